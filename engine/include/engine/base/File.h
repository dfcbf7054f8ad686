#pragma once
// Reading and writing the game's files (assets, the data folder, scripts) without surprises:
// nothing here throws, blocks or reads without bound, and nothing writes through a planted link.
// Anything that is not a regular file (a folder, a FIFO, a device) is refused at once, and so is a
// file larger than the caller's limit; the error text says why ("is a folder", "Permission
// denied", ...) so the caller can write its usual one-line error.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Size limits by kind of file: no file may make a load take gigabytes.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;     // anything else
inline constexpr std::size_t kMaxSettingsBytes = std::size_t{1} << 20;   // settings in the data folder
inline constexpr std::size_t kMaxJsonAssetBytes = std::size_t{16} << 20; // templates, scenes, skeletons
inline constexpr std::size_t kMaxMediaAssetBytes = std::size_t{64} << 20; // pictures, sounds, fonts

// Reads a whole file. With `folder` given, the file must also stay inside that folder once every
// link on its way is followed: a link that leads out of it is refused ("leads out of <folder>")
// before anything is opened, and the opened file is checked again.
bool ReadFileText(const std::filesystem::path& file, std::string& out, std::string& error,
                  std::size_t maxBytes = kMaxFileBytes, const std::filesystem::path& folder = {});
bool ReadFileBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out, std::string& error,
                   std::size_t maxBytes = kMaxFileBytes, const std::filesystem::path& folder = {});

// True when `file`, with every link followed, lies inside `folder` (also followed). A file that
// does not exist yet counts by the folder it would be made in.
bool StaysInside(const std::filesystem::path& file, const std::filesystem::path& folder);

// Opens one of the game's own files for appending (creating it), refusing a link in its place and
// anything that is not a regular file, without blocking on it. Returns the descriptor, or -1 with
// `error` set.
int OpenForAppend(const std::filesystem::path& file, std::string& error);
// Appends `text` to `file` (see OpenForAppend). With `rotateAt` > 0, a file that has reached that
// size first moves aside (see RotateFile), so it never outgrows two files; `rotateNote` receives
// RotateFile's note for the caller to log.
bool AppendFileText(const std::filesystem::path& file, std::string_view text, std::string& error,
                    std::uintmax_t rotateAt = 0, std::string* rotateNote = nullptr);

// Moves a full file to "<file>.1", replacing the one before. When that name is taken by something
// that is not a file (a folder, say), the next free name of "<file>.2" ... "<file>.9" is used and
// `note` says so; when none is free the file is emptied in place instead (`note` says that too).
// Returns false, with `note` set, only when the file could neither move nor be emptied.
bool RotateFile(const std::filesystem::path& file, std::string& note);

}  // namespace engine
