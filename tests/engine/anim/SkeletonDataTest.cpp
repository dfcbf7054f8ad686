/*
 * Checks what skeleton JSON turns into: the values and defaults of a good file, null with a single
 * error when no skeleton can be built, and the loss of just the broken pieces otherwise. Most
 * tests hand text straight to ParseSkeletonData under an invented file name, then look for that
 * name in the log; the cache test goes by path through GetSkeletonData instead. Each test creates
 * its LogCapture before the load, because the error counts are read from it afterwards.
 */
#include <gtest/gtest.h>

#include "Fixture.h"
#include "engine/anim/SkeletonData.h"
#include "engine/base/Log.h"

using namespace engine;

TEST(SkeletonData, LoadsTheFixture) {
  LogCapture log;
  auto data = anim_test::Fixture();
  ASSERT_TRUE(data);
  EXPECT_EQ(log.Errors(), 0) << log.Text();
  // The JSON holds no name of its own: this one is the "fixture.json" passed to the parser, less
  // its extension.
  EXPECT_EQ(data->name, "fixture");
  // Bones are addressed by their position in the file, root 0 and arm 1, and a parent is stored as
  // such an index too.
  EXPECT_EQ(data->FindBone("arm"), 1);
  EXPECT_EQ(data->bones[1].parent, 0);
  // The fourth pair of hex digits is the alpha: "#ff000080" ends in 80, which is 128.
  EXPECT_EQ(data->slots[1].color, Color::FromRGBA8(255, 0, 0, 128));
  ASSERT_TRUE(data->DefaultSkin());
  // By character code "Red" sorts before "default", so a list ordered by plain name would fail
  // here.
  EXPECT_EQ(data->skins.front().name, "default");
  // Durations default to the last key time unless given.
  EXPECT_FLOAT_EQ(data->FindAnimation("Swing")->duration, 1.0f);
  // Blink's last key is at 0.5, so a duration of 1 can come only from the value given in the file.
  // Swing gives none and gets 1 from its last key.
  EXPECT_FLOAT_EQ(data->FindAnimation("Blink")->duration, 1.0f);
  // A mix pair works in one direction. Swing to Lift is listed with 0; Lift to Swing is not listed
  // and falls back to the default of 0.5.
  EXPECT_FLOAT_EQ(data->GetMix(data->FindAnimation("Swing"), data->FindAnimation("Lift")), 0.0f);
  EXPECT_FLOAT_EQ(data->GetMix(data->FindAnimation("Lift"), data->FindAnimation("Swing")), 0.5f);
  // A rounded-off rect becomes a 4-point outline in the bone's space.
  const Attachment* hat = data->FindSkin("Red")->Find(2, "hat");
  ASSERT_TRUE(hat);
  ASSERT_EQ(hat->shapes[0].points.size(), 4u);
  // The rect is centred on the origin: width 2 and height 1 give half sizes of 1 and 0.5, so the
  // first corner is (-1, -0.5).
  EXPECT_EQ(hat->shapes[0].points[0], Vec2(-1, -0.5f));
}

// One row of the table below. It holds bare pointers, so the texts must outlive the tests:
// literals do, and DeepJson keeps its string static for the same reason.
struct BrokenFile {
  const char* name;
  const char* json;
  const char* logged;  // the error must name this path
};

// Well-formed JSON with a good bone list and 100 nested arrays under "x", so that depth alone is
// the reason to refuse it.
const std::string& DeepJson() {
  static const std::string deep =
      "{\"bones\": [{\"name\": \"r\"}], \"x\": " + std::string(100, '[') + std::string(100, ']') + "}";
  return deep;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenFile. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenFile& c, std::ostream* os) {
  *os << c.name;
}

class BrokenSkeletonFile : public testing::TestWithParam<BrokenFile> {};

// Files that cannot give a skeleton: null and exactly one error naming the place.
TEST_P(BrokenSkeletonFile, ReturnsNullWithOneError) {
  LogCapture log;
  EXPECT_EQ(ParseSkeletonData(GetParam().json, "bad.json"), nullptr);
  // An exact count: a parser that went on after the first fault and reported what followed from it
  // would fail here.
  EXPECT_EQ(log.Errors(), 1) << log.Text();
  EXPECT_TRUE(log.Contains("bad.json")) << log.Text();
  EXPECT_TRUE(log.Contains(GetParam().logged)) << log.Text();
}

// The lambda turns each row's name into the test's name, so names must be unique and hold no
// spaces or punctuation. The bone rows fix the order rule: a parent must stand earlier in the list
// than its child, and only the first bone may go without one.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSkeletonFile,
    testing::Values(
        BrokenFile{"NotJson", "{\"bones\": [", "not valid JSON"},
        BrokenFile{"NoBones", "{\"slots\": []}", "/bones"},
        BrokenFile{"EmptyBones", "{\"bones\": []}", "/bones"},
        BrokenFile{
            "ParentAfterChild",
            R"({"bones": [{"name": "r"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "r"}]})",
            "/bones/1/parent"},
        BrokenFile{"TwoRoots", R"({"bones": [{"name": "r"}, {"name": "q"}]})", "/bones/1/parent"},
        BrokenFile{"DuplicateBone", R"({"bones": [{"name": "r"}, {"name": "r", "parent": "r"}]})",
                   "duplicate bone"},
        BrokenFile{"BoneNumberIsText", R"({"bones": [{"name": "r", "x": "1"}]})", "/bones/0/x"},
        BrokenFile{"TooDeep", DeepJson().c_str(), "nested deeper"}),
    [](const auto& tp) { return std::string(tp.param.name); });

// A broken piece costs only that piece: one error each, everything else loads.
TEST(SkeletonData, SkipsBrokenPiecesAndKeepsTheRest) {
  LogCapture log;
  auto data = ParseSkeletonData(R"({
    "bones": [{"name": "root"}],
    "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "nope"}, {"name": "c", "bone": "root"}],
    "skins": {"default": {
      "a": {"ok": {"type": "circle", "radius": 1}, "neg": {"type": "circle", "radius": -1},
            "odd": {"type": "polygon", "points": [0, 0, 1]}, "few": {"type": "polyline", "points": [0, 0], "width": 1},
            "what": {"type": "star"}, "empty": {"type": "group", "shapes": []}},
      "b": {"x": {"type": "circle", "radius": 1}},
      "c": {"col": {"type": "circle", "radius": 1, "color": "#12345"}}}},
    "animations": {
      "Good": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 2, "angle": 10}],
                                  "spin": [{"time": 0}]}}},
      "Unordered": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}},
      "BadCurve": {"slots": {"a": {"color": [{"time": 0, "color": "#ffffff", "curve": "bezier"}]}}},
      "Ghost": {"slots": {"zz": {"color": [{"time": 0, "color": "#ffffff"}]}}}
    },
    "mix": {"pairs": [{"from": "Good", "to": "Missing", "duration": 1}]}
  })",
                                "pieces.json");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->slots.size(), 2u);  // "b" names an unknown bone
  const Skin* def = data->DefaultSkin();
  EXPECT_EQ(def->attachments.size(), 1u);  // only "a/ok"
  EXPECT_TRUE(def->Find(0, "ok"));
  ASSERT_TRUE(data->FindAnimation("Good"));
  // The unknown "spin" timeline is dropped without taking "rotate" along, and the last rotate key,
  // at 2, sets the duration.
  EXPECT_EQ(data->FindAnimation("Good")->boneTimelines.size(), 1u);
  EXPECT_FLOAT_EQ(data->FindAnimation("Good")->duration, 2.0f);
  // Animations whose only timeline broke still exist, empty.
  EXPECT_TRUE(data->FindAnimation("Unordered")->boneTimelines.empty());
  // The only pair names an animation that does not exist, so no mix is left.
  EXPECT_TRUE(data->mixes.empty());
  for (const char* path :
       {"/slots/1/bone", "/skins/default/a/neg/radius", "/skins/default/a/odd/points",
        "/skins/default/a/few/points", "/skins/default/a/what/type", "/skins/default/a/empty/shapes",
        "/skins/default/b", "/skins/default/c/col/color", "/animations/Good/bones/root/spin",
        "/animations/Unordered/bones/root/rotate/1/time", "/animations/BadCurve/slots/a/color/0/curve",
        "/animations/Ghost/slots/zz", "/mix/pairs/0/to"})
    EXPECT_TRUE(log.Contains(std::string("pieces.json: ") + path)) << path << "\n" << log.Text();
  // One error for each of the 13 paths above and nothing more. Slot "b" accounts for two of them:
  // its own unknown bone, and the skin entry that then refers to a slot that was not loaded.
  EXPECT_EQ(log.Errors(), 13) << log.Text();
}

TEST(SkeletonData, MissingFileLogsAndCachesTheFailure) {
  LogCapture log;
  // The cache outlives a single test. A failure remembered from an earlier lookup of this path
  // would log nothing here, and the count below would be 0 instead of 1.
  ClearSkeletonDataCache();
  EXPECT_EQ(GetSkeletonData("skeletons/does_not_exist.json"), nullptr);
  // The second lookup must answer null from the remembered failure, without a second error.
  EXPECT_EQ(GetSkeletonData("skeletons/does_not_exist.json"), nullptr);
  EXPECT_EQ(log.Errors(), 1) << log.Text();
  EXPECT_TRUE(log.Contains("does_not_exist.json")) << log.Text();
}

// A circle's outline has 24 to 64 points by its size; a radius whose scaled size is past the int
// range once gave the smallest outline (and undefined behaviour) instead of the largest.
TEST(SkeletonData, CircleOutlinesHoldTheirPointCountForAnySize) {
  // The radius is text because it is pasted into the JSON. 0.01 and 1 land on the two limits, 0.3
  // falls between them with 48, and 3e38 is close to the largest float, about 3.4e38, but still
  // finite.
  struct Case {
    const char* radius;
    size_t points;
  } cases[] = {{"0.01", 24}, {"0.3", 48}, {"1", 64}, {"3e7", 64}, {"3e38", 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    LogCapture log;
    // The five closing braces after the radius end the circle, its slot, the default skin, the
    // skins and the whole file.
    auto data = ParseSkeletonData(std::string(R"({"bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "root"}],
        "skins": {"default": {"a": {"c": {"type": "circle", "radius": )") + c.radius + "}}}}}",
                                  "circle.json");
    ASSERT_TRUE(data) << log.Text();
    const Attachment* a = data->DefaultSkin()->Find(0, "c");
    ASSERT_TRUE(a) << log.Text();
    EXPECT_EQ(a->shapes.at(0).points.size(), c.points);
  }
}
