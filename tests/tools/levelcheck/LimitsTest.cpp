// The limits on each level's random wins, timing and margin by its place in the game.
#include <gtest/gtest.h>

#include <string>

#include "Verdict.h"

namespace {

// Table-driven check of the level limits: each row pairs a call to one limit function with the
// exact text it must return, and the suite below turns each row into its own test.
struct LimitCase {
  // Becomes the test's suffix, so it must be unique and hold only letters, digits or underscores.
  std::string name;
  // A plain function pointer, so a row's lambda can capture nothing and must return std::string
  // itself.
  std::string (*verdict)();
  // Empty when the values keep within the limit.
  std::string expected;
};

class LimitsTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitsTest, PassesOrNamesTheLimit) {
  EXPECT_EQ(GetParam().verdict(), GetParam().expected);
}

using levelcheck::MarginLimit;
using levelcheck::ProbeLimit;
using levelcheck::TimingLimit;

// The rows sit on either side of each threshold: 1 win in 500 is 2 in 1,000 and fails, and 18/23
// is about 0.783, just under 0.8. The last row joins two verdicts, so it is empty only if both
// are.
INSTANTIATE_TEST_SUITE_P(
    Cases, LimitsTest,
    ::testing::Values(
        LimitCase{"TeachingLevelsMayBeWonAtRandom", [] { return ProbeLimit(3, 40, 100, 1); }, ""},
        LimitCase{"OneRandomWinUnderCiSeed", [] { return ProbeLimit(4, 1, 100, 1); }, "NO RANDOM STROKE MAY WIN"},
        LimitCase{"OneInAThousandOverTenSeeds", [] { return ProbeLimit(30, 1, 1000, 10); }, ""},
        LimitCase{"TwoInAThousandOverTenSeeds", [] { return ProbeLimit(30, 2, 1000, 10); },
                  "AT MOST 1 RANDOM WIN IN 1,000"},
        LimitCase{"OneInFiveHundredIsOverTheRate", [] { return ProbeLimit(30, 1, 500, 5); },
                  "AT MOST 1 RANDOM WIN IN 1,000"},
        LimitCase{"OneInTwoHundredOverTwoSeeds", [] { return ProbeLimit(30, 1, 200, 2); },
                  "AT MOST 1 RANDOM WIN IN 1,000"},
        LimitCase{"TimingAtTheLimit", [] { return TimingLimit(20, 0.8); }, ""},
        LimitCase{"TimingJustUnder", [] { return TimingLimit(20, 18.0 / 23.0); }, "UNDER 0.8"},
        LimitCase{"TimingOfATeachingLevel", [] { return TimingLimit(2, 0.1); }, ""},
        LimitCase{"MarginTooTight", [] { return MarginLimit(5, 0.18); }, "UNDER 0.2"},
        LimitCase{"MarginLooseInTheFirstChapter", [] { return MarginLimit(12, 1.0); }, ""},
        LimitCase{"MarginLooseLater", [] { return MarginLimit(13, 0.92); }, "OVER 0.9"},
        LimitCase{"MarginAtBothEnds", [] { return MarginLimit(40, 0.9) + MarginLimit(40, 0.2); }, ""}),
    [](const ::testing::TestParamInfo<LimitCase>& i) { return i.param.name; });

}  // namespace
