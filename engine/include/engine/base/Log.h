#pragma once
// The debug log: two levels plus caught exceptions. Lines go to stderr and, once a file is set,
// to that file (flushed per line). Nothing logged is shown to the player.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Error };

void LogInfo(std::string_view message);
void LogError(std::string_view message);
// A caught exception: logged at error level as "<where>: exception: <what>".
void LogException(std::string_view where, const std::exception& e);

namespace log {
// A log file that reaches this size moves to "<file>.1" and a fresh one starts.
inline constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{4} << 20;
// Opens (appending) the log file; an unopenable file keeps logging to stderr only. A line that
// repeats the one before is written once to stderr and the file, then counted: "(the line above
// came N more times)" follows when another line comes. The capture sink sees every line.
void SetFile(const std::filesystem::path& file);
void CloseFile();
// Silences stderr (tests that expect errors); the file and the capture still receive lines.
void SetQuiet(bool quiet);
// Test hook: every line also goes to `sink` until reset with nullptr.
using Sink = std::function<void(LogLevel, std::string_view)>;
void SetCapture(Sink sink);
}  // namespace log

// Test helper: collects every line logged while it lives, and keeps stderr quiet.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::string& Text() const { return text_; }
  int Errors() const { return errors_; }
  bool Contains(std::string_view s) const { return text_.find(s) != std::string::npos; }
  void Clear() {
    text_.clear();
    errors_ = 0;
  }

 private:
  std::string text_;
  int errors_ = 0;
};

}  // namespace engine
