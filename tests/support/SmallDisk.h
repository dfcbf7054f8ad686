#pragma once
// A small folder of its own file system (a tmpfs of a few hundred kilobytes) for tests of a full disk
// and of a read-only folder: tests run as root, which ignores a folder's mode, so only a real full
// or read-only file system shows what the game does there. Where the machine allows no mounts,
// Mounted() is false and the test skips, saying why.
#ifndef __EMSCRIPTEN__
#include <sys/mount.h>
#endif
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class SmallDisk {
 public:
  explicit SmallDisk(const char* size = "256k") {
    static std::atomic<int> n{0};
    path_ = std::filesystem::temp_directory_path() /
            ("skyhook-disk-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::create_directories(path_);
#ifdef __EMSCRIPTEN__
    (void)size;
    why_ = "the browser build has no file systems to mount";
#else
    const std::string options = std::string("size=") + size;
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0)
      mounted_ = true;
    else
      why_ = std::string("this machine allows no tmpfs mount (") + std::strerror(errno) + ")";
#endif
  }
  ~SmallDisk() {
#ifndef __EMSCRIPTEN__
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
#endif
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& WhyNot() const { return why_; }
  const std::filesystem::path& Path() const { return path_; }

  // Fills every free byte with one file; Free() gives the space back.
  void Fill() {
    std::ofstream out(path_ / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (out.write(block.data(), block.size())) {
    }
    out.close();
    // The last partial block too.
    std::ofstream tail(path_ / "filler-tail", std::ios::binary);
    while (tail.put('f')) tail.flush();
  }
  void Free() {
    std::error_code ec;
    std::filesystem::remove(path_ / "filler", ec);
    std::filesystem::remove(path_ / "filler-tail", ec);
  }
  bool SetReadOnly(bool readOnly) {
#ifdef __EMSCRIPTEN__
    (void)readOnly;
    return false;
#else
    return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
#endif
  }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace testsupport
