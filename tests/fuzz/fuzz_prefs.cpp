// The preference file loader: the input is the store's file as found on disk (a damaged page, a
// foreign database, rows of any type). Opening never aborts; whatever opens takes a write, saves,
// and reads back what was saved. The folder is removed when the run ends.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"

namespace fs = std::filesystem;

namespace {
// In memory where the machine has it (a save waits for the disk otherwise); removed at exit.
fs::path FolderPath() {
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  return base / ("skyhook-fuzz-prefs-" + std::to_string(::getpid()));
}
const fs::path& Folder() {
  static const fs::path path = [] {
    engine::log::SetQuiet(true);
    std::error_code ec;
    fs::remove_all(FolderPath(), ec);
    fs::create_directories(FolderPath());
    std::atexit([] {
      std::error_code e;
      fs::remove_all(FolderPath(), e);
    });
    return FolderPath();
  }();
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = Folder();
  const fs::path file = dir / "prefs.sqlite";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  {
    engine::PrefStore store;
    store.Open(file);
    store.SetInt("fuzz.level", 7);
    store.SetString("fuzz.text", std::string("a\0b", 3));
    if (!store.Save()) return 0;
  }
  engine::PrefStore again;
  again.OpenReadOnly(file);
  if (again.GetInt("fuzz.level") != 7 || again.GetString("fuzz.text") != std::string("a\0b", 3)) std::abort();
  return 0;
}
