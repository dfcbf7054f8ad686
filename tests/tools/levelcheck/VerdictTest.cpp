// Whether a level passes, from its replays' results alone, and the two pieces of bookkeeping around
// it: stale golden entries and the result line a child process hands back.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Golden.h"
#include "Replay.h"
#include "Verdict.h"

namespace {

using namespace levelcheck;

// The defaults describe a replay with nothing to object to: step and hash equal kMatching and the
// joint gap of 0.1 is under the 0.25 limit. A case then changes just the thing it is about.
// `attempt` matters for probes, whose number shows up in the verdict's text.
Job Replay(int level, Stroke stroke, std::string outcome, int attempt = 0) {
  Job j;
  j.level = level;
  j.stroke = stroke;
  j.attempt = attempt;
  j.result.outcome = std::move(outcome);
  j.result.step = 300;
  j.result.hash = 0xabcdef;
  j.result.closest = 2.0f;
  j.result.jointGap = 0.1f;
  return j;
}
// Takes the job by value and returns it, so a shared job such as `win` stays as it was and helpers
// can be nested, as in Gap(Through(...)).
Job Gap(Job j, float gap) {
  j.result.jointGap = gap;
  j.result.gapAt = "UpperArm at step 90, while carried";
  return j;
}
Job Through(Job j) {
  j.result.passThrough = "Body 0.20 deep in Level_5/Wall for 4 steps at step 40";
  return j;
}

// Must stay equal to the step and hash that Replay fills in, or the cases that expect "golden ok"
// fail.
constexpr Golden kMatching{300, 0xabcdef};

// One row of the verdict table: the replays handed to Judge and what it must make of them. An
// empty `golden` stands for a level without an entry and reaches Judge as a null pointer.
struct Case {
  const char* name;
  int level;
  std::vector<Job> jobs;
  GoldenMode mode;
  std::optional<Golden> golden;
  bool pass;
  const char* says;  // found in one of the verdict's texts ("" for nothing to look for)
};

// Several rows work in pairs around a limit. A random win fails level 4 but not level 3. A gap of
// 0.26 fails the solution and 0.3 fails the stroke from home, while a random stroke passes with
// 0.4, though it is counted as over 0.25, and fails with 0.6. In Update mode a golden value of {1,
// 2}, which the win does not match, still passes.
std::vector<Case> Cases() {
  // The passing baseline for level 5; rows add one more replay to it or bend a copy of it.
  const Job win = Replay(5, Stroke::Solution, "win");
  // Losing is the good outcome for the straight stroke, so this job must not cost the level its
  // pass.
  const Job straightLoses = Replay(5, Stroke::Straight, "lose");
  return {
      {"WinAtGolden", 5, {win, straightLoses}, GoldenMode::Check, kMatching, true, "golden ok"},
      {"ChangedGoldenHash",
       5,
       {win, straightLoses},
       GoldenMode::Check,
       Golden{300, 0xabcdee},
       false,
       "DIFFERS FROM GOLDEN (step 300, hash 0000000000abcdee)"},
      {"ChangedGoldenStep",
       5,
       {win, straightLoses},
       GoldenMode::Check,
       Golden{301, 0xabcdef},
       false,
       "DIFFERS FROM GOLDEN"},
      {"NoGoldenValue", 5, {win}, GoldenMode::Check, std::nullopt, false, "NO GOLDEN VALUE"},
      {"UpdatedGoldenTakesTheWin", 5, {win}, GoldenMode::Update, Golden{1, 2}, true, "golden updated"},
      {"GoldenOff", 5, {win}, GoldenMode::Off, std::nullopt, true, "golden not checked"},
      {"SolutionLoses", 5, {Replay(5, Stroke::Solution, "lose")}, GoldenMode::Check, kMatching, false, ""},
      {"SolutionTimesOut",
       5,
       {Replay(5, Stroke::Solution, "timeout")},
       GoldenMode::Check,
       kMatching,
       false,
       ""},
      {"LevelPastTheLimitIsNoPass",
       5,
       {Replay(5, Stroke::Solution, "skipped")},
       GoldenMode::Check,
       kMatching,
       false,
       ""},
      {"StraightStrokeWins",
       5,
       {win, Replay(5, Stroke::Straight, "win")},
       GoldenMode::Check,
       kMatching,
       false,
       "straight stroke: win (MUST NOT WIN)"},
      {"StraightStrokeEndsInAnError",
       5,
       {win, Replay(5, Stroke::Straight, "error")},
       GoldenMode::Check,
       kMatching,
       false,
       "straight stroke: error"},
      {"FromHomeWins",
       5,
       {win, Replay(5, Stroke::FromHome, "win")},
       GoldenMode::Check,
       kMatching,
       true,
       "from the home screen: win at step 300 after the opening attack"},
      {"FromHomeLoses",
       5,
       {win, Replay(5, Stroke::FromHome, "lose")},
       GoldenMode::Check,
       kMatching,
       false,
       "from the home screen: lose (MUST WIN)"},
      {"RandomWinFromLevel4",
       4,
       {Replay(4, Stroke::Solution, "win"), Replay(4, Stroke::Probe, "lose", 0),
        Replay(4, Stroke::Probe, "win", 1)},
       GoldenMode::Check,
       kMatching,
       false,
       "NO RANDOM STROKE MAY WIN: attempt 1 (line)"},
      {"RandomWinBeforeLevel4",
       3,
       {Replay(3, Stroke::Solution, "win"), Replay(3, Stroke::Probe, "win", 1)},
       GoldenMode::Check,
       kMatching,
       true,
       "random wins 1/1 (100%)"},
      {"SolutionJointGapPastTheLimit",
       5,
       {Gap(win, 0.26f)},
       GoldenMode::Check,
       kMatching,
       false,
       "TORN APART: solution, UpperArm"},
      {"RandomStrokeGapWithinTheTear",
       5,
       {win, Gap(Replay(5, Stroke::Probe, "lose", 2), 0.4f)},
       GoldenMode::Check,
       kMatching,
       true,
       "over 0.25 in 1 of 2 replays, widest: random stroke 2"},
      {"RandomStrokeTornApart",
       5,
       {win, Gap(Replay(5, Stroke::Probe, "lose", 2), 0.6f)},
       GoldenMode::Check,
       kMatching,
       false,
       "TORN APART: random stroke 2"},
      {"FromHomeHeldToTheSolutionsGap",
       5,
       {win, Gap(Replay(5, Stroke::FromHome, "win"), 0.3f)},
       GoldenMode::Check,
       kMatching,
       false,
       "TORN APART: from the home screen"},
      {"PassThroughInAStraightStroke",
       5,
       {win, Through(straightLoses)},
       GoldenMode::Check,
       kMatching,
       false,
       "PASSES THROUGH THE CORE: straight stroke: Body"},
      {"OtherLevelsDoNotCount",
       5,
       {win, Replay(6, Stroke::Straight, "win"), Gap(Replay(6, Stroke::Probe, "win"), 0.9f)},
       GoldenMode::Check,
       kMatching,
       true,
       "joints within 0.100"},
  };
}

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Case. Without it a failing row would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class VerdictTable : public ::testing::TestWithParam<Case> {};

TEST_P(VerdictTable, PassesOnlyWhatItShould) {
  const Case& c = GetParam();
  // The pointer leads into the test parameter, which outlives the call.
  const Verdict v = Judge(c.jobs, c.level, c.mode, c.golden ? &*c.golden : nullptr);
  // The texts are joined so that a row need not say which of them holds its phrase; they also
  // serve as the failure message.
  const std::string text = v.golden + v.straight + v.home + v.probe + v.ragdoll;
  EXPECT_EQ(v.pass, c.pass) << text;
  // An empty `says` is found at position 0 of any text, so such rows check `pass` alone.
  EXPECT_NE(text.find(c.says), std::string::npos) << "wanted '" << c.says << "' in: " << text;
}

// GoogleTest wants these names unique and made of letters, digits and underscores, so a new row's
// name must follow that too.
INSTANTIATE_TEST_SUITE_P(Cases, VerdictTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// A skipped level is flagged as such and still does not pass, so a caller can tell it from a
// failed one while never counting it as good.
TEST(Verdict, SkippedLevelSaysSo) {
  const Verdict v = Judge({Replay(37, Stroke::Solution, "skipped")}, 37, GoldenMode::Check, nullptr);
  EXPECT_TRUE(v.skipped);
  EXPECT_FALSE(v.pass);
}

TEST(GoldenFile, StaleEntriesAreTheNamesWithoutALevel) {
  // The map sorts names as text, which puts Level_10 before Level_2; the last expectation below
  // relies on that order.
  const std::map<std::string, Golden> golden{
      {"Level_1", {}}, {"Level_10", {}}, {"Level_2", {}}, {"Level_37", {}}};
  EXPECT_EQ(StaleEntries(golden, {1, 2, 10}), std::vector<std::string>{"Level_37"});
  EXPECT_EQ(StaleEntries(golden, {1, 2, 10, 37}), std::vector<std::string>{});
  // With no levels at all, every entry is stale.
  EXPECT_EQ(StaleEntries(golden, {}),
            (std::vector<std::string>{"Level_1", "Level_10", "Level_2", "Level_37"}));
}

// Sends a job through Encode and Decode with values that could break a one-line format: line
// breaks in two texts and a hash with its top bit set, which a signed 64-bit number could not
// hold.
TEST(ChildResult, TravelsThroughItsLineWhole) {
  Job sent = Gap(Through(Replay(7, Stroke::Probe, "lose", 4)), 0.31f);
  sent.seconds = 1.5;
  sent.result.errors = 2;
  // The line break in the note comes back as a space, whereas those in firstErrors must survive,
  // since they lay out the error list.
  sent.result.note = "a note\nover two lines";
  sent.result.firstErrors = "\n      first error\n      second error";
  sent.result.hash = 0xfedcba9876543210ull;
  Job got;
  Decode(Encode(sent), got);
  EXPECT_EQ(got.result.outcome, "lose");
  EXPECT_EQ(got.result.step, 300);
  EXPECT_EQ(got.result.hash, sent.result.hash);
  EXPECT_EQ(got.result.errors, 2);
  EXPECT_EQ(got.result.note, "a note over two lines");
  EXPECT_EQ(got.result.firstErrors, sent.result.firstErrors);
  EXPECT_FLOAT_EQ(got.result.jointGap, 0.31f);
  EXPECT_EQ(got.result.gapAt, sent.result.gapAt);
  EXPECT_EQ(got.result.passThrough, sent.result.passThrough);

  // The first field already reads "win", yet a line with too few fields must decode to an error,
  // or a crashed child could count as a win.
  Job cut;
  Decode("win\t12\n", cut);  // a child that died mid-line
  EXPECT_EQ(cut.result.outcome, "error");
}

}  // namespace
