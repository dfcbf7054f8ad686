// An input script is read one event at a time: its memory is its text and its events, not a whole
// JSON tree of them (a 200 MB script once peaked at 2.48 GB). Measured with this program's counting
// operator new.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AllocStats.h"
#include "engine/base/Log.h"
#include "engine/render/InputModule.h"

namespace {

namespace fs = std::filesystem;

TEST(InputScriptMemory, AScriptTakesLittleMoreThanItsTextAndEvents) {
  const fs::path file = fs::temp_directory_path() / ("skyhook-bigscript-" + std::to_string(::getpid()) + ".json");
  constexpr int kEvents = 150000;
  {
    std::ofstream out(file);
    out << "{\"events\": [\n";
    for (int i = 0; i < kEvents; ++i)
      out << (i ? ",\n" : "") << "{\"t\": " << i * 0.016 << ", \"type\": \"move\", \"x\": " << 100 + i % 800
          << ".25, \"y\": " << 300 + i % 1200 << ".5, \"units\": \"design\"}";
    out << "\n]}\n";
  }
  const auto bytes = static_cast<long long>(fs::file_size(file));
  allocstats::BeginPeak();
  auto script = engine::InputScript::Load(file);
  const long long peak = allocstats::EndPeak();
  fs::remove(file);
  ASSERT_TRUE(script);
  EXPECT_EQ(script->events.size(), static_cast<size_t>(kEvents));
  EXPECT_LT(peak, 4 * bytes) << "peak " << peak << " bytes for a " << bytes << "-byte script";
}

TEST(InputScriptMemory, AScriptPastItsSizeIsRefusedUnread) {
  const fs::path file = fs::temp_directory_path() / ("skyhook-hugescript-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << "{\"events\": []}";
  fs::resize_file(file, engine::InputScript::kMaxBytes + 1);  // sparse
  engine::LogCapture log;
  allocstats::BeginPeak();
  EXPECT_FALSE(engine::InputScript::Load(file));
  EXPECT_LT(allocstats::EndPeak(), 1 << 20);
  fs::remove(file);
  EXPECT_TRUE(log.Contains("is larger than 67108864 bytes")) << log.Text();
}

}  // namespace
