/*
 * Reads whole files into memory and appends text to files, reporting failure through the return
 * value and a short error text. Both paths open without blocking and then accept only regular
 * files, so a pipe or device given as a path cannot hang the caller.
 */
#include "engine/base/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace engine {
namespace {

template <class Buffer>
bool ReadAll(const std::filesystem::path& file, Buffer& out, std::string& error, std::size_t maxBytes) {
  out.clear();
  // O_NONBLOCK: opening a FIFO without a writer must not wait for one.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Asks the open descriptor and not the path, so the checks apply to the very file that is read
  // even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = "is a folder, not a file";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "is not a regular file";
    return false;
  }
  // Checked before the buffer grows. A file of exactly maxBytes is accepted.
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    error = "is larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  try {
    out.resize(static_cast<std::size_t>(st.st_size));
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return false;
  }
  // One read may deliver less than asked for, so this loops until the buffer is full. Bytes added
  // to the file after fstat are not read.
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      out.clear();
      return false;
    }
    if (n == 0) break;  // the file shrank while we read it
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return true;
}

}  // namespace

bool ReadFileText(const std::filesystem::path& file, std::string& out, std::string& error,
                  std::size_t maxBytes) {
  return ReadAll(file, out, error, maxBytes);
}

bool ReadFileBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out, std::string& error,
                   std::size_t maxBytes) {
  return ReadAll(file, out, error, maxBytes);
}

// Creates the file when needed, but not its folder. The caller owns the returned descriptor and
// must close it; -1 means failure with error set.
int OpenForAppend(const std::filesystem::path& file, std::string& error) {
  const int fd =
      ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "is not a regular file";
    ::close(fd);
    return -1;
  }
  // Writes may block again like any file write; only the open had to be guarded.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Empty text still creates the file and succeeds. After a failed write, the part already written
// stays in the file.
bool AppendFileText(const std::filesystem::path& file, std::string_view text, std::string& error) {
  const int fd = OpenForAppend(file, error);
  if (fd < 0) return false;
  std::size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::strerror(errno);
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return ok;
}

}  // namespace engine
