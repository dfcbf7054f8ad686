#pragma once
// Reading whole files from disk (assets, saves, scripts) without surprises: nothing here throws,
// blocks or reads without bound. Anything that is not a regular file (a folder, a FIFO, a device)
// is refused at once, and so is a file larger than the caller's limit; the error text says why
// ("is a folder", "Permission denied", ...) so the caller can write its usual one-line error.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Default size limit for one asset or data file.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

bool ReadFileText(const std::filesystem::path& file, std::string& out, std::string& error,
                  std::size_t maxBytes = kMaxFileBytes);
bool ReadFileBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out, std::string& error,
                   std::size_t maxBytes = kMaxFileBytes);

// Opens `file` for appending (creating it), refusing anything that is not a regular file without
// blocking on it. Returns the descriptor, or -1 with `error` set.
int OpenForAppend(const std::filesystem::path& file, std::string& error);
// Appends `text` to `file` (see OpenForAppend).
bool AppendFileText(const std::filesystem::path& file, std::string_view text, std::string& error);

}  // namespace engine
