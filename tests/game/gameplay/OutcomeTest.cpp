#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameplayFixture.h"
#include "game/characters/RepositoryController.h"
#include "game/gameplay/Fail.h"
#include "game/gameplay/Finish.h"

namespace gameplaytest {
namespace {

// The contact table: which part of the character touching which trigger ends the attempt.
TEST_F(GameplayTest, ContactTable) {
  struct Case {
    const char* part;  // "core" or "limb"
    const char* kind;  // "goal" or a lose trigger as "tag/name"
    bool win, lose, impact;
  } cases[] = {
      {"core", "goal", true, false, false},      {"limb", "goal", true, false, false},
      {"core", "/Spikes", false, true, true},    {"limb", "/Spikes", false, false, false},
      {"core", "Sea/Sea", false, true, true},    {"core", "Bullet/Shot", false, true, true},
      {"limb", "/bullet", false, true, false},   {"limb", "Sea/Sea", false, false, false},
      {"other", "/bullet", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.part) + " x " + c.kind);
    TearDown();
    SetUp();
    auto* sounds = engine::Object::Create("Sounds")->AddComponent<CountingSounds>();
    Build();
    drawer->IsActive = true;
    engine::Collider2D* touching = std::string(c.part) == "core"   ? player->colliders[1].Get()
                                   : std::string(c.part) == "limb" ? player->colliders[3].Get()
                                                                   : nullptr;
    engine::Object* stranger = engine::Object::Create("Stone");
    auto* strangerCollider = stranger->AddComponent<engine::CircleCollider2D>();
    if (!touching) touching = strangerCollider;
    if (std::string(c.kind) == "goal") {
      game::Finish::instance->OnTriggerEnter(*touching);
    } else {
      const std::string k = c.kind;
      engine::Object* hazard = engine::Object::Create(k.substr(k.find('/') + 1));
      hazard->tag = k.substr(0, k.find('/'));
      hazard->AddComponent<game::Fail>()->Touch(*touching);
    }
    EXPECT_EQ(sounds->fireworks, c.win ? 1 : 0);
    EXPECT_EQ(gp->isLose, c.lose);
    EXPECT_EQ(drawer->isEnded, c.win || c.lose);
    EXPECT_EQ(drawer->eImpact->IsPlaying(), c.impact);
  }
}

TEST_F(GameplayTest, TwoLimbsEnteringTheGoalAreBothFrozenAndTheWinCountsOnce) {
  auto* sounds = engine::Object::Create("Sounds")->AddComponent<CountingSounds>();
  // The goal right under the hanging character's feet: both legs enter in the same step.
  Build({-2, 0}, {-2, -1.2f});
  drawer->IsActive = true;
  Down(game::GamePlayController::instance->StartPoint() + Vec2{0.5f, 0});
  for (int i = 0; i < 60 && !drawer->isEnded; ++i) Frames(1);
  ASSERT_TRUE(drawer->isEnded);
  Frames(10);
  EXPECT_EQ(sounds->fireworks, 1);
  EXPECT_FALSE(gp->isLose);
  EXPECT_TRUE(player->rigidbody2Ds[4]->freezePositionX && player->rigidbody2Ds[4]->freezePositionY);
  EXPECT_TRUE(player->rigidbody2Ds[5]->freezePositionX && player->rigidbody2Ds[5]->freezePositionY);
  for (auto& j : player->physicJoint2Ds)
    EXPECT_EQ(j->connectedBody.Get(), game::Finish::instance->GetComponent<engine::Rigidbody2D>());
  // 0.5 s later the character is hidden and the goal shows its end scene.
  Frames(30);
  EXPECT_FALSE(player->object().ActiveSelf());
  EXPECT_TRUE(game::Finish::instance->object().Find("Hearts")->ActiveSelf());
}

TEST_F(GameplayTest, ALoseTriggerTouchedWhileStillDrawingLosesAndTheGoalThenIgnoresTheCharacter) {
  auto* sounds = engine::Object::Create("Sounds")->AddComponent<CountingSounds>();
  // Spikes around the hanging character's torso.
  Json spikes = Json::array({{{"template", "Shared/Spikes"}, {"name", "Spikes"}, {"position", {-2, 1.2}}}});
  Build({-2, 0}, {3, -4}, spikes);
  drawer->IsActive = true;
  Down(Start() + Vec2{0.5f, 0});
  for (int i = 0; i < 30 && !drawer->isEnded; ++i) Frames(1);
  EXPECT_TRUE(gp->isLose);
  EXPECT_EQ(drawer->countDraw, 1);  // the stroke is still open
  // Lost: joints off, limbs solid, face "Dead".
  for (auto& j : player->physicJoint2Ds) EXPECT_FALSE(j->Enabled());
  EXPECT_FALSE(player->colliders[2]->isTrigger);
  EXPECT_EQ(player->face->sprite, "Pictures/Faces/Dead.png");
  game::Finish::instance->OnTriggerEnter(*player->colliders[0]);
  EXPECT_EQ(sounds->fireworks, 0);
}

// States of the character through an attempt, up to the path's end.
TEST_F(GameplayTest, PlayerStatesThroughAnAttempt) {
  Build();
  // Start: figure shown, ragdoll kinematic at scale 0, hinges off, fixed joints on the anchor.
  EXPECT_TRUE(player->spineStickman->object().ActiveSelf());
  for (auto& b : player->rigidbody2Ds) {
    EXPECT_EQ(b->bodyType, engine::RigidbodyType2D::Kinematic);
    EXPECT_EQ(b->transform().LocalScale(), (Vec2{0, 0}));
  }
  for (auto& h : player->physicHingeJoint2D) EXPECT_FALSE(h->Enabled());
  for (auto& j : player->physicJoint2Ds) EXPECT_EQ(j->connectedBody.Get(), anchor->Body());
  EXPECT_EQ(player->face->sprite, "Pictures/Faces/Normal.png");
  drawer->IsActive = true;
  // First press: dynamic ragdoll at scale 1, hinges on, second body's gravity 20.
  Down(Start() + Vec2{0.5f, 0});
  for (auto& b : player->rigidbody2Ds) EXPECT_EQ(b->transform().LocalScale(), (Vec2{1, 1}));
  for (auto& h : player->physicHingeJoint2D) EXPECT_TRUE(h->Enabled());
  for (auto& j : player->physicJoint2Ds) EXPECT_TRUE(j->Enabled());
  EXPECT_FALSE(player->spineStickman->object().ActiveSelf());
  // Path running: limbs are triggers; path ended: fixed joints off, gravity 2.
  MoveTo(Start() + Vec2{1.5f, 0});
  Up();
  EXPECT_TRUE(player->colliders[5]->isTrigger);
  EXPECT_FLOAT_EQ(player->rigidbody2Ds[1]->gravityScale, 20.0f);
  for (int i = 0; i < 60 && anchor->isMoving; ++i) Frames(1);
  for (auto& j : player->physicJoint2Ds) EXPECT_FALSE(j->Enabled());
  EXPECT_FLOAT_EQ(player->rigidbody2Ds[1]->gravityScale, 2.0f);
  EXPECT_TRUE(player->colliders[5]->isTrigger);
}

// The hat shown is the one at the chosen hat's position among the store's hat cells.
TEST_F(GameplayTest, HatsByPosition) {
  struct Case {
    int chosen;
    int shown;  // -1 = none
    const char* skin;
  } cases[] = {{11, 3, "Hat_Toilet"}, {5, 0, "Hat_Cat"}, {6, -1, "default"}, {-1, -1, "default"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    TearDown();
    SetUp();
    auto* repo = engine::Object::Create("Repository")->AddComponent<game::RepositoryController>();
    using game::ItemType, game::UnlockConditions;
    repo->ListItemInShop = {{5, UnlockConditions::Level, ItemType::Helmet, "", {}},
                            {6, UnlockConditions::DailyLogin, ItemType::Helmet, "", {}},
                            {7, UnlockConditions::VideoReward, ItemType::Helmet, "", {}},
                            {1, UnlockConditions::Level, ItemType::Brush, "", {}},
                            {9, UnlockConditions::VideoReward, ItemType::Helmet, "", {}},
                            {11, UnlockConditions::VideoReward, ItemType::Helmet, "", {}}};
    engine::Prefs::SetInt("OnUseHelmet", c.chosen);
    Build();
    for (size_t i = 0; i < player->lsHats.size(); ++i)
      EXPECT_EQ(player->lsHats[i]->ActiveSelf(), static_cast<int>(i) == c.shown) << i;
    EXPECT_EQ(player->spineStickman->spine->GetSkeleton()->SkinName(), c.skin);
  }
}

TEST_F(GameplayTest, EmotionsPickTheFaceByName) {
  Build();
  player->emotions = game::Emotions::Worried;
  player->SetEmotions(true);
  EXPECT_EQ(player->face->sprite, "Pictures/Faces/Worried.png");
  player->SetEmotions(false);
  EXPECT_EQ(player->face->sprite, "Pictures/Faces/Dead.png");
  // A name without an entry leaves the face as it is.
  player->lsEmotions.erase(player->lsEmotions.begin());  // "Normal"
  player->emotions = game::Emotions::Normal;
  player->SetEmotions(true);
  EXPECT_EQ(player->face->sprite, "Pictures/Faces/Dead.png");
}

// An attempt that no trigger ends still ends: after the path, a character stuck in place (lying
// still or jittering on the spot), out of the level's area or still going after 15 s loses through
// the fail path, and the goal then changes nothing. A return to the start keeps the attempt alive.
TEST_F(GameplayTest, AStrandedAttemptEndsAsALoss) {
  enum class Motion { None, Jitter, Slide };
  struct Case {
    const char* name;
    bool ground;         // a floor under the character
    Motion motion;       // the core kept jittering on the spot, or sliding slowly (never far)
    bool returnToStart;  // ResetAnchor right after the path ended
    bool lose, stuck;
    float minSeconds, maxSeconds;  // when the loss comes, counted from the path's end (the fall
                                   // to the ground and the toppling over take a second or two)
  } cases[] = {
      {"rests on the ground", true, Motion::None, false, true, true, 3.0f, 4.5f},
      {"jitters on the spot", true, Motion::Jitter, false, true, true, 3.0f, 6.0f},
      {"falls out of the level", false, Motion::None, false, true, false, 0.1f, 3.0f},
      {"keeps sliding", true, Motion::Slide, false, true, false, 14.9f, 15.2f},
      {"returns to the start", true, Motion::None, true, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    auto* sounds = engine::Object::Create("Sounds")->AddComponent<CountingSounds>();
    Json extra = Json::array();
    if (c.ground)
      extra.push_back({{"name", "Ground"},
                       {"position", {0, -1}},
                       {"components", Json::array({{{"type", "BoxCollider2D"}, {"size", {20, 1}}}})}});
    Build({-2, 0}, {3, 4}, extra);  // the goal up and away: nothing falls into it
    drawer->IsActive = true;
    Down(Start() + Vec2{0.5f, 0});
    Up();
    for (int i = 0; i < 120 && anchor->isMoving; ++i) Frames(1);
    ASSERT_FALSE(anchor->isMoving);
    if (c.returnToStart) gp->ResetAnchor();
    float seconds = 0;
    for (int frame = 0; seconds < 20 && !drawer->isEnded; seconds += 1.0f / 60, ++frame) {
      // Jitter: 1 unit per second, turning every 0.1 s (never more than 0.1 from where it began).
      const float vx = c.motion == Motion::Slide ? 0.4f : (frame / 6) % 2 ? -1.0f : 1.0f;
      if (c.motion != Motion::None)
        for (int b = 0; b < 2; ++b) player->rigidbody2Ds[b]->SetVelocity({vx, 0});
      Frames(1);
    }
    EXPECT_EQ(gp->isLose, c.lose);
    EXPECT_EQ(drawer->isEnded, c.lose);
    EXPECT_EQ(gp->EndedStuck(), c.stuck);
    if (!c.lose) continue;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    // The attempt is over: the goal reached afterwards wins nothing.
    game::Finish::instance->OnTriggerEnter(*player->colliders[1]);
    Frames(5);
    EXPECT_EQ(sounds->fireworks, 0);
    EXPECT_TRUE(gp->isLose);
  }
}

// A heavy lid hinged on the rim of a pit falls shut on the character just dropped into it. The lid
// comes to lie on the character instead of passing through its core, and the wedged character ends
// the attempt as a loss, said to be stuck, within 4 s of the path's end.
TEST_F(GameplayTest, ALidClosingOnTheCharacterEndsTheAttemptSoon) {
  Json level;
  ASSERT_TRUE(engine::Assets::ReadJsonFile(SKYHOOK_TEST_DATA "/gameplay/LidOverPit.json", level));
  Build({0, 0}, {6, 6}, level["children"]);
  engine::Transform& lid = root->Find("Lid")->transform;
  drawer->IsActive = true;
  Down(Start());
  MoveTo(Start() + Vec2{0, -0.5f});
  Up();
  for (int i = 0; i < 120 && anchor->isMoving; ++i) Frames(1);
  ASSERT_FALSE(anchor->isMoving);
  float seconds = 0;
  int deepFrames = 0, longestDeep = 0;
  float mostClosed = -90;
  for (; seconds < 20 && !drawer->isEnded; seconds += 1.0f / 60) {
    Frames(1);
    mostClosed = std::max(mostClosed, lid.Rotation() > 180 ? lid.Rotation() - 360 : lid.Rotation());
    bool deep = false;
    for (int i = 0; i < 2; ++i)
      for (const auto& o : engine::Physics2D::OverlapColliderAll(*player->colliders[i]))
        deep = deep || (o.depth > 0.05f && o.collider->GetObject()->name == "Lid");
    deepFrames = deep ? deepFrames + 1 : 0;
    longestDeep = std::max(longestDeep, deepFrames);
  }
  EXPECT_TRUE(gp->isLose);
  EXPECT_LE(seconds, 4.0f);
  EXPECT_TRUE(gp->EndedStuck());
  // The lid came down onto the character and was held up by it.
  EXPECT_GT(mostClosed, -60.0f);
  EXPECT_LT(mostClosed, -5.0f);
  EXPECT_LE(longestDeep, 3) << "the lid sat in the character's core";
}

}  // namespace
}  // namespace gameplaytest
