// The shipped skeletons must hold every animation, skin and face name the game passes by text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

// One skeleton file with the names that are looked up in it by text. A renamed clip or skin still
// compiles, so this table is where the mismatch shows.
struct Shipped {
  const char* file;
  std::vector<std::string> animations;
  std::vector<std::string> skins;
};
// Makes GoogleTest show the file name for a failing case.
void PrintTo(const Shipped& s, std::ostream* os) {
  *os << s.file;
}

// Shared by both figures, so a hat added here is required of player.json and goal.json alike. The
// "default" entry stands for wearing no hat.
const std::vector<std::string> kHats = {"default",    "Hat_Cat",     "Hat_Elf",   "Hat_Royal", "Hat_Toilet",
                                        "Hat_Banana", "Hat_Fighter", "Hat_Witch", "Hat_Spider"};

class ShippedSkeleton : public testing::TestWithParam<Shipped> {};

TEST_P(ShippedSkeleton, LoadsCleanlyWithEveryNameTheGameUses) {
  // Has to exist before the load, so that errors logged while parsing are counted.
  LogCapture log;
  auto data = LoadSkeletonData(std::string(SKYHOOK_DEFAULT_ASSETS) + "/skeletons/" + GetParam().file);
  ASSERT_TRUE(data);
  EXPECT_EQ(log.Errors(), 0) << log.Text();
  for (const std::string& a : GetParam().animations) {
    const Animation* anim = data->FindAnimation(a);
    // Stops the test on a missing clip, because the next line reads through the pointer.
    ASSERT_TRUE(anim) << a;
    EXPECT_GT(anim->duration, 0.0f) << a;
  }
  for (const std::string& s : GetParam().skins) EXPECT_TRUE(data->FindSkin(s)) << s;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShippedSkeleton,
    testing::Values(
        Shipped{"player.json", {"Idle", "Happy", "Pee", "Scared", "Desire", "Angry", "Thirsty"}, kHats},
        Shipped{"goal.json", {"Idle", "Happy"}, kHats},
        Shipped{"tarvo.json", {"Angry_Attack", "Angry_Idle"}, {"default"}},
        Shipped{"zorbik.json", {"Attack", "Toilet_Idle"}, {"default"}},
        Shipped{"ice_catapult.json", {"Ice_Start", "Ice_Idle", "Ice_End", "Ice_Hide"}, {"default"}},
        Shipped{"preview_brush.json",
                {"Idle"},
                {"default", "Pen_Blue", "Pen_Green", "Pen_Red", "Pen_Yellow", "Pen_Purple", "Pen_Pink"}},
        Shipped{"preview_bird.json", {"Idle"}, {"default"}},
        Shipped{"preview_shit.json", {"Idle"}, {"default"}},
        Shipped{"preview_balloon.json",
                {"Airplane", "Balloon_Blue", "Balloon_Orange_Purple_Blue", "Balloon_RidOdi"},
                {"default"}}),
    [](const auto& tp) {
      // Test names may hold only letters, digits and underscores, so the extension goes:
      // "ice_catapult.json" becomes "ice_catapult".
      std::string n = tp.param.file;
      return n.substr(0, n.find('.'));
    });

}  // namespace

TEST(ShippedSkeletons, FiguresHaveAFacePerEmotionAndAHatPerHatSkin) {
  for (const char* file : {"player.json", "goal.json"}) {
    SCOPED_TRACE(file);
    auto data = LoadSkeletonData(std::string(SKYHOOK_DEFAULT_ASSETS) + "/skeletons/" + file);
    ASSERT_TRUE(data);
    int face = data->FindSlot("face"), hat = data->FindSlot("hat");
    // A missing slot gives a negative index, so both are checked before they are used to search
    // the skins.
    ASSERT_GE(face, 0);
    ASSERT_GE(hat, 0);
    // Each face is an attachment of the one face slot and has to be in the default skin, so it can
    // be found whichever hat is worn.
    for (const char* e : {"Normal", "Cross", "Irritated", "Worried", "Thinking", "Excited", "Envious",
                          "Angry", "Crying_1", "Crying_2", "Dead"})
      EXPECT_TRUE(data->DefaultSkin()->Find(face, e)) << e;
    EXPECT_FALSE(data->DefaultSkin()->Find(hat, "hat")) << "the default skin is bare-headed";
    for (const std::string& s : kHats) {
      // Skipped because the default skin was just checked to have no hat; the other skins must
      // fill the slot.
      if (s == "default") continue;
      EXPECT_TRUE(data->FindSkin(s)->Find(hat, "hat")) << s;
    }
  }
}

// The ice catapult clears its tracks 0.3 s after starting "Ice_End"; the follow-up "Ice_Hide" must
// have started by then or the ice would freeze half-melted.
TEST(ShippedSkeletons, IceEndIsShorterThanTheClearDelay) {
  auto data = LoadSkeletonData(std::string(SKYHOOK_DEFAULT_ASSETS) + "/skeletons/ice_catapult.json");
  ASSERT_TRUE(data);
  // The bound is strict: a clip of exactly 0.3 s would end just as the tracks are cleared.
  EXPECT_LT(data->FindAnimation("Ice_End")->duration, 0.3f);
}
