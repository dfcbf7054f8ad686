// A fresh engine is a fresh game: every class-wide field back at its default, a new game state; the
// one reset does the same under a live engine.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/GameStatics.h"
#include "game/app/LeaderboardController.h"
#include "game/app/LevelController.h"
#include "game/app/StageController.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundManager.h"
#include "game/characters/RepositoryController.h"
#include "game/common/DontDestroyController.h"
#include "game/common/GameState.h"
#include "game/common/GlobalController.h"
#include "game/curves/CurveLineDrawer.h"
#include "game/economy/AssetController.h"
#include "game/gameplay/DrawPhysicsLine.h"
#include "game/gameplay/Finish.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/MoveOnLine.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/TouchController.h"
#include "game/hazards/CheckEnvironment.h"
#include "game/persistence/DataController.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/GradientBackground.h"
#include "game/presentation/ObjectPoolManager.h"
#include "game/presentation/PixelMap3DController.h"
#include "game/presentation/PlaneBackground.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AppsflyerController.h"
#include "game/services/GoogleAdsController.h"
#include "game/services/MAXAdsController.h"
#include "game/ui/GameUIController.h"

namespace {

using namespace game;

// One row per class-wide field, pairing a way to disturb it with a check that reads it. Plain
// values, references and optional notices can then go through the same loops. A field without a
// row is covered by neither test, so a new static needs its own entry in the table.
struct StaticField {
  // Points at a string literal, so it stays valid after the engine is destroyed. It is used only
  // in failure messages.
  const char* name;
  // Takes the holder because a reference row must attach a component to point at; value rows
  // ignore the argument. The value written has to differ from the default: isPlayingAudio1 starts
  // true, so its row writes false, while most flags are set to true.
  std::function<void(engine::Object&)> change;  // away from its default
  // Takes no argument and captures nothing, so it can still be called when the holder and its
  // engine are gone. The rows that go through State() are called only while an engine is live.
  std::function<bool()> isDefault;
};

// A live component of type T on an inactive holder (no hooks run), for the class-wide references.
template <class T>
T* Live(engine::Object& holder) {
  // Every call adds a new component to the same holder, and the raw pointer returned is not owned
  // by the caller. T cannot be deduced from the argument, so each row names its type.
  return holder.AddComponent<T>();
}

// Moves every field of the table away from its default, on an inactive holder of the live engine.
std::vector<StaticField> ChangeEveryField() {
  // The holder is made in the current engine, so the caller must have built one before calling
  // this.
  engine::Object* holder = engine::Object::Create("Holder");
  // This has to come before the first row runs. If the holder were active while components were
  // added, a start-up hook that wrote one of these fields could disturb a row before its default
  // had been checked.
  holder->SetActive(false);
  using engine::Vec2;
  // Building the table only stores functions; no field is read or written until the loop below.
  // Each written value must differ from what its check expects, for example 9 against a default of
  // 5 for StageCameraSize. The gift draws row writes 1, so it works only as long as kGiftDrawSeed
  // is not 1.
  std::vector<StaticField> fields = {
      // app
      {"GlobalController::Instance", [](auto& h) { GlobalController::Instance = Live<GlobalController>(h); },
       [] { return !GlobalController::Instance; }},
      {"ScreenResolution",
       [](auto&) {
         // The braces build a whole new vector, so both components move away from 1080 by 1920.
         GlobalController::ScreenResolution = {1, 2};
       },
       [] { return GlobalController::ScreenResolution == Vec2(1080, 1920); }},
      {"StageCameraSize", [](auto&) { GlobalController::StageCameraSize = 9; },
       [] { return GlobalController::StageCameraSize == 5; }},
      {"FixedStageResolution",
       [](auto&) {
         // This field has the same default as ScreenResolution, which an earlier row has already
         // set to 1 by 2. If this row's check read that field by mistake, its first expectation in
         // the loop would fail.
         GlobalController::FixedStageResolution = {3, 4};
       },
       [] { return GlobalController::FixedStageResolution == Vec2(1080, 1920); }},
      {"IsTutDone", [](auto&) { GlobalController::IsTutDone = true; },
       [] { return !GlobalController::IsTutDone; }},
      {"IsHapticOn", [](auto&) { GlobalController::IsHapticOn = true; },
       [] { return !GlobalController::IsHapticOn; }},
      {"IsSoundOn", [](auto&) { GlobalController::IsSoundOn = true; },
       [] { return !GlobalController::IsSoundOn; }},
      {"IsMusicOn", [](auto&) { GlobalController::IsMusicOn = true; },
       [] { return !GlobalController::IsMusicOn; }},
      {"IsDailyShown", [](auto&) { GlobalController::IsDailyShown = true; },
       [] { return !GlobalController::IsDailyShown; }},
      {"LoginDay", [](auto&) { GlobalController::LoginDay = 3; },
       [] { return GlobalController::LoginDay == 0; }},
      {"IsRated", [](auto&) { GlobalController::IsRated = true; }, [] { return !GlobalController::IsRated; }},
      {"PlayTimes", [](auto&) { GlobalController::PlayTimes = 4; },
       [] { return GlobalController::PlayTimes == 0; }},
      {"TotalLoseTimes", [](auto&) { GlobalController::TotalLoseTimes = 5; },
       [] { return GlobalController::TotalLoseTimes == 0; }},
      {"TotalDistance", [](auto&) { GlobalController::TotalDistance = 6; },
       [] { return GlobalController::TotalDistance == 0; }},
      {"CurrentLevelIndex", [](auto&) { GlobalController::CurrentLevelIndex = 7; },
       [] { return GlobalController::CurrentLevelIndex == 0; }},
      {"CurrentLevelInGame", [](auto&) { GlobalController::CurrentLevelInGame = 8; },
       [] { return GlobalController::CurrentLevelInGame == 0; }},
      {"CurrentLevelSpecialIndex", [](auto&) { GlobalController::CurrentLevelSpecialIndex = 9; },
       [] { return GlobalController::CurrentLevelSpecialIndex == 0; }},
      {"StartSceneName", [](auto&) { GlobalController::StartSceneName = "Splash"; },
       [] { return GlobalController::StartSceneName == "Game"; }},
      {"ReplayingLevel", [](auto&) { GlobalController::ReplayingLevel = 2; },
       [] { return GlobalController::ReplayingLevel == 0; }},
      {"ReplayCount", [](auto&) { GlobalController::ReplayCount = 2; },
       [] { return GlobalController::ReplayCount == 0; }},
      {"CurrentStage", [](auto&) { GlobalController::CurrentStage = StageScreen::InGame; },
       [] { return GlobalController::CurrentStage == StageScreen::None; }},
      {"CurrentLevelType", [](auto&) { GlobalController::CurrentLevelType = LevelType::Special; },
       [] { return GlobalController::CurrentLevelType == LevelType::Main; }},
      {"DontDestroyController::Instance",
       [](auto& h) { DontDestroyController::Instance = Live<DontDestroyController>(h); },
       [] { return !DontDestroyController::Instance; }},
      {"StageController::Instance", [](auto& h) { StageController::Instance = Live<StageController>(h); },
       [] { return !StageController::Instance; }},
      {"LeaderboardController::Instance",
       [](auto& h) { LeaderboardController::Instance = Live<LeaderboardController>(h); },
       [] { return !LeaderboardController::Instance; }},
      {"LevelController instance", [](auto& h) { LevelController::SetInstance(Live<LevelController>(h)); },
       [] { return !LevelController::HasInstance(); }},
      // persistence, economy, characters
      {"DataController::Instance", [](auto& h) { DataController::Instance = Live<DataController>(h); },
       [] { return !DataController::Instance; }},
      {"AssetController::Instance", [](auto& h) { AssetController::Instance = Live<AssetController>(h); },
       [] { return !AssetController::Instance; }},
      {"RepositoryController::Instance",
       [](auto& h) { RepositoryController::Instance = Live<RepositoryController>(h); },
       [] { return !RepositoryController::Instance; }},
      // gameplay
      {"DrawPhysicsLine::instance", [](auto& h) { DrawPhysicsLine::instance = Live<DrawPhysicsLine>(h); },
       [] { return !DrawPhysicsLine::instance; }},
      {"DrawPhysicsLine::OverButtonsCount", [](auto&) { DrawPhysicsLine::OverButtonsCount = 2; },
       [] { return DrawPhysicsLine::OverButtonsCount == 0; }},
      {"GamePlayController::instance",
       [](auto& h) { GamePlayController::instance = Live<GamePlayController>(h); },
       [] { return !GamePlayController::instance; }},
      {"MoveOnLine::instance", [](auto& h) { MoveOnLine::instance = Live<MoveOnLine>(h); },
       [] { return !MoveOnLine::instance; }},
      {"PlayerController::instance", [](auto& h) { PlayerController::instance = Live<PlayerController>(h); },
       [] { return !PlayerController::instance; }},
      {"Finish::instance", [](auto& h) { Finish::instance = Live<Finish>(h); },
       [] { return !Finish::instance; }},
      {"TouchController instance", [](auto& h) { TouchController::SetInstance(Live<TouchController>(h)); },
       [] { return !TouchController::HasInstance(); }},
      {"CheckEnvironment::instance", [](auto& h) { CheckEnvironment::instance = Live<CheckEnvironment>(h); },
       [] { return !CheckEnvironment::instance; }},
      // presentation, ui, audio, services
      {"CameraController instance", [](auto& h) { CameraController::SetInstance(Live<CameraController>(h)); },
       [] { return !CameraController::HasInstance(); }},
      {"GradientBackground::Instance",
       [](auto& h) { GradientBackground::Instance = Live<GradientBackground>(h); },
       [] { return !GradientBackground::Instance; }},
      {"PlaneBackground::Instance", [](auto& h) { PlaneBackground::Instance = Live<PlaneBackground>(h); },
       [] { return !PlaneBackground::Instance; }},
      {"ObjectPoolManager::Instance",
       [](auto& h) { ObjectPoolManager::Instance = Live<ObjectPoolManager>(h); },
       [] { return !ObjectPoolManager::Instance; }},
      {"GameUIController::Instance", [](auto& h) { GameUIController::Instance = Live<GameUIController>(h); },
       [] { return !GameUIController::Instance; }},
      {"SoundController::Instance", [](auto& h) { SoundController::Instance = Live<SoundController>(h); },
       [] { return !SoundController::Instance; }},
      {"SoundManager::instance", [](auto& h) { SoundManager::instance = Live<SoundManager>(h); },
       [] { return !SoundManager::instance; }},
      {"SoundManager::isPlayingAudio1", [](auto&) { SoundManager::isPlayingAudio1 = false; },
       [] { return SoundManager::isPlayingAudio1; }},
      {"SoundManager::spawned", [](auto&) { SoundManager::spawned = true; },
       [] { return !SoundManager::spawned; }},
      {"AnalyticsController instance",
       [](auto& h) { AnalyticsController::SetInstance(Live<AnalyticsController>(h)); },
       [] { return !AnalyticsController::HasInstance(); }},
      {"AppsflyerController instance",
       [](auto& h) { AppsflyerController::SetInstance(Live<AppsflyerController>(h)); },
       [] { return !AppsflyerController::HasInstance(); }},
      {"MAXAdsController instance", [](auto& h) { MAXAdsController::SetInstance(Live<MAXAdsController>(h)); },
       [] { return !MAXAdsController::HasInstance(); }},
      {"GoogleAdsController instance",
       [](auto& h) { GoogleAdsController::SetInstance(Live<GoogleAdsController>(h)); },
       [] { return !GoogleAdsController::HasInstance(); }},
      // curves and pixel figures: toolkits outside the game's flow
      {"CurveLineDrawer::DrawPointOffset",
       [](auto&) {
         // Changing z alone is enough, since the check compares the whole vector with zero.
         CurveLineDrawer::DrawPointOffset = {0, 0, 2};
       },
       [] { return CurveLineDrawer::DrawPointOffset == engine::Vec3(0, 0, 0); }},
      {"PixelMap3DController instance",
       [](auto& h) { PixelMap3DController::SetInstance(Live<PixelMap3DController>(h)); },
       [] { return !PixelMap3DController::HasInstance(); }},
      // the game state the engine owns
      {"pending notice", [](auto&) { State().pendingNotice = Notice::NoVideo; },
       [] { return !State().pendingNotice; }},
      {"launch level", [](auto&) { State().launchLevel = 4; }, [] { return State().launchLevel == 0; }},
      {"gift draws", [](auto&) { State().giftDraws = 1; },
       [] { return State().giftDraws == GameState::kGiftDrawSeed; }},
  };
  // Rows run in table order, and each is checked just before and just after its own change. A
  // change that also moved a later row's field would therefore show up as that later row not
  // starting at its default.
  for (const StaticField& f : fields) {
    // Catches a wrong default in the table and a value left over from an earlier test in the same
    // process. Being an expectation and not an assertion, it lets the loop go on and report every
    // bad row.
    EXPECT_TRUE(f.isDefault()) << f.name << " starts at its default";
    // All rows share one holder, which ends up carrying the components of all the reference rows.
    f.change(*holder);
    // Without this, a change that did nothing, or a check that was true for any value, would let
    // the tests pass without a reset. LoginDay, for example, is now 3, so its check against 0 has
    // to be false.
    EXPECT_FALSE(f.isDefault()) << f.name << " was changed";
  }
  // The fields are left changed on purpose of the callers, which reset them in their own way and
  // then run the same checks again.
  return fields;
}

// References also read empty once their engine is gone; the values show the reset.
TEST(GameStatics, AFreshEngineRestoresEveryClassWideField) {
  // The optional lets the engine be destroyed and rebuilt within one scope. With std::in_place it
  // is constructed at once, as the next call needs a live engine.
  std::optional<engine::Engine> eng(std::in_place);
  // The table is kept outside the engine and its functions hold no pointer into it, so it can be
  // used again after the engine is replaced.
  const auto fields = ChangeEveryField();
  // The first engine is fully destroyed before the second is built, so the two never overlap.
  eng.reset();
  // The checks wait for the new engine because the last rows read its game state. They see only
  // the result of destroying and rebuilding together, not which of the two steps restored a field.
  eng.emplace();
  // LoginDay went from 0 to 3 and must read 0 again here, and a failure names its field.
  for (const StaticField& f : fields) EXPECT_TRUE(f.isDefault()) << f.name;
}

// Complements the test above for the references: the holder and its components are still alive
// here, so an Instance field can read empty only if the reset cleared it.
TEST(GameStatics, TheOneResetRestoresThemUnderALiveEngine) {
  // Lives until the end of the test, so no check below can pass because an engine was torn down.
  engine::Engine eng;
  const auto fields = ChangeEveryField();
  // Has to cover the game state as well as the static members: the pending notice must be empty
  // again, the launch level go from 4 to 0 and the gift draws from 1 to their seed.
  ResetStatics();
  // Runs the same checks as the fresh engine test, so both ways of starting over are held to one
  // set of defaults.
  for (const StaticField& f : fields) EXPECT_TRUE(f.isDefault()) << f.name;
}

}  // namespace
