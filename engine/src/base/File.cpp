#include "engine/base/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

bool Within(const fs::path& real, const fs::path& folder) {
  auto f = folder.begin(), r = real.begin();
  for (; f != folder.end(); ++f, ++r) {
    if (f->empty() && std::next(f) == folder.end()) break;  // a trailing slash
    if (r == real.end() || *r != *f) return false;
  }
  return true;
}

// The real path of an open descriptor (where the links led), or empty where the system cannot say.
fs::path PathOf(int fd) {
  char buf[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
  if (n <= 0) return {};
  return fs::path(std::string(buf, static_cast<size_t>(n)));
}

std::string OutsideError(const fs::path& folder) {
  return "leads out of " + folder.string() + " through a link";
}

template <class Buffer>
bool ReadAll(const fs::path& file, Buffer& out, std::string& error, std::size_t maxBytes, const fs::path& folder) {
  out.clear();
  fs::path realFolder;
  if (!folder.empty()) {
    std::error_code ec;
    realFolder = fs::weakly_canonical(folder, ec);
    const fs::path real = fs::weakly_canonical(file, ec);
    if (ec || realFolder.empty() || !Within(real, realFolder)) {
      // Refused before opening: opening some devices already does something.
      error = OutsideError(folder);
      return false;
    }
  }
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
  // A link swapped in between the check and the open is caught here.
  if (!realFolder.empty()) {
    const fs::path opened = PathOf(fd);
    if (!opened.empty() && !Within(opened, realFolder)) {
      error = OutsideError(folder);
      return false;
    }
  }
  struct stat st {};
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

bool ReadFileText(const fs::path& file, std::string& out, std::string& error, std::size_t maxBytes,
                  const fs::path& folder) {
  return ReadAll(file, out, error, maxBytes, folder);
}

bool ReadFileBytes(const fs::path& file, std::vector<std::uint8_t>& out, std::string& error,
                   std::size_t maxBytes, const fs::path& folder) {
  return ReadAll(file, out, error, maxBytes, folder);
}

bool StaysInside(const fs::path& file, const fs::path& folder) {
  std::error_code ec;
  const fs::path realFolder = fs::weakly_canonical(folder, ec);
  if (ec || realFolder.empty()) return false;
  const fs::path real = fs::weakly_canonical(file, ec);
  return !ec && Within(real, realFolder);
}

int OpenForAppend(const fs::path& file, std::string& error) {
  // O_NOFOLLOW: a link planted in the file's place is refused (ELOOP), never written through.
  const int fd = ::open(file.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = errno == ELOOP ? "is a link; the game writes only its own files" : std::strerror(errno);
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

bool RotateFile(const fs::path& file, std::string& note) {
  note.clear();
  for (int n = 1; n <= 9; ++n) {
    const fs::path aside = file.string() + "." + std::to_string(n);
    struct stat st {};
    // A file or a link there is replaced (the link itself, nothing it points to); anything else
    // (a folder, a FIFO) keeps its name and the next one is tried.
    if (::lstat(aside.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) continue;
    if (::rename(file.c_str(), aside.c_str()) != 0) continue;
    if (n > 1)
      note = file.filename().string() + ".1 is not a file; " + file.filename().string() + " moved to " +
             aside.filename().string() + " instead";
    return true;
  }
  const int fd = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  const bool emptied = fd >= 0 && ::ftruncate(fd, 0) == 0;
  if (fd >= 0) ::close(fd);
  note = file.filename().string() + " cannot move aside (no free name from .1 to .9); " +
         (emptied ? "it starts again empty" : "it cannot be emptied either");
  return emptied;
}

bool AppendFileText(const fs::path& file, std::string_view text, std::string& error, std::uintmax_t rotateAt,
                    std::string* rotateNote) {
  int fd = OpenForAppend(file, error);
  if (fd < 0) return false;
  if (rotateAt > 0) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && static_cast<std::uintmax_t>(st.st_size) >= rotateAt) {
      ::close(fd);
      std::string note;
      RotateFile(file, note);
      if (rotateNote) *rotateNote = note;
      fd = OpenForAppend(file, error);
      if (fd < 0) return false;
    }
  }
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
