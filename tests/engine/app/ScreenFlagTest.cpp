// --screen WxH: the headless frame's size, or the window's starting size.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/App.h"

namespace {

// Feeds ParseArgs a table of --screen values and checks the parsed size, or a refusal whose
// message names the flag. A last call without the flag pins the default size.
TEST(ScreenFlag, TakesWidthByHeightAndRefusesAnythingElse) {
  struct Case {
    const char* value;
    bool ok;
    int width, height;
  };
  const Case cases[] = {
      {"1170x2532", true, 1170, 2532}, {"16x16", true, 16, 16},   {"540x", false, 0, 0},
      {"540x960x2", false, 0, 0},      {"540 x960", false, 0, 0}, {"0x960", false, 0, 0},
      {"540x9000", false, 0, 0},       {"-540x960", false, 0, 0}, {"wide", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const char* argv[] = {"skyhook", "--headless", "--screen", c.value};
    // Made anew for each row, so a size or message left by an earlier row can't satisfy this one.
    engine::AppOptions options;
    std::string error;
    ASSERT_EQ(engine::ParseArgs(4, argv, {}, options, error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(options.screen.width, c.width);
      EXPECT_EQ(options.screen.height, c.height);
    } else {
      EXPECT_NE(error.find("--screen"), std::string::npos) << error;
    }
  }
  // With no --screen, parsing succeeds and leaves 540 by 960.
  engine::AppOptions plain;
  std::string error;
  const char* none[] = {"skyhook", "--headless"};
  ASSERT_TRUE(engine::ParseArgs(2, none, {}, plain, error));
  EXPECT_EQ(plain.screen.width, 540);
  EXPECT_EQ(plain.screen.height, 960);
}

}  // namespace
