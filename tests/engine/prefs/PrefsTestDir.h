#pragma once
// A fresh folder under the test temp dir, removed with everything in it when the test ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace engine {

struct PrefsTestDir {
  std::filesystem::path path;
  PrefsTestDir() {
    static std::atomic<int> counter{0};
    path = std::filesystem::path(::testing::TempDir()) /
           ("skyhook-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~PrefsTestDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  PrefsTestDir(const PrefsTestDir&) = delete;
  PrefsTestDir& operator=(const PrefsTestDir&) = delete;
};

}  // namespace engine
