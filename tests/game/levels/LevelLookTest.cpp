// What a player sees at the start of a level, through the real scenes, headless, at phone sizes:
// the speech bubble and the tutorial hand stay on the screen and off each other and off faces, the
// hint's line stands out from whatever lies under it, and a cannon shows its range, its aim and a
// glow as the character nears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/app/App.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/gfx/Display.h"
#include "engine/gfx/InputEvent.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "game/GameStatics.h"
#include "game/app/StageController.h"
#include "game/gameplay/DrawPhysicsLine.h"
#include "game/gameplay/Finish.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/SpeechBubble.h"
#include "game/hazards/CannonManager.h"
#include "game/hazards/CannonSight.h"
#include "game/hazards/ZorbikTrap.h"
#include "sdk/Services.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/GameRun.h"

namespace {

using engine::Color;
using engine::Object;
using engine::Rect;
using engine::Vec2;

struct Size {
  int w, h;
};

// The levels a check is about, chosen by what they hold rather than by number, so that a level moved
// in the play order keeps its checks: the numbers of the level templates in the source assets that
// `pick` accepts, in order.
bool Holds(const engine::Json& o, const std::string& templ) {
  if (o.is_object() && o.value("template", "") == templ) return true;
  if (o.is_object() && o.contains("children"))
    for (const auto& c : o["children"])
      if (Holds(c, templ)) return true;
  return false;
}
std::vector<int> LevelsWhere(const std::function<bool(const engine::Json&)>& pick) {
  std::vector<int> out;
  for (int n = 1;; ++n) {
    std::ifstream in(std::string(SKYHOOK_SOURCE_ASSETS) + "/StageLevel/Level_" + std::to_string(n) + ".json");
    if (!in) break;
    if (pick(engine::Json::parse(in))) out.push_back(n);
  }
  return out;
}
std::vector<int> LevelsWith(std::initializer_list<const char*> templates) {
  return LevelsWhere([&](const engine::Json& level) {
    return std::any_of(templates.begin(), templates.end(), [&](const char* t) { return Holds(level, t); });
  });
}
bool StartsOnTheRight(const engine::Json& level) {
  for (const auto& c : level["children"])
    if (c.value("template", "") == "Shared/Player") return c["position"][0].get<float>() > 0;
  return false;
}

class LevelLook : public ::testing::Test {
 protected:
  void TearDown() override { run.reset(); }
  // Starts `level` as --level does, on a fresh data folder, and runs until drawing is allowed.
  void Boot(int level, Size size, std::function<void(engine::Engine&)> beforeFirstScene = {}) {
    testsupport::GameRunOptions o;
    o.assets = SKYHOOK_SOURCE_ASSETS;
    o.dataDir = data.path;
    o.services = false;
    o.level = level;
    o.width = size.w;
    o.height = size.h;
    o.beforeFirstScene = std::move(beforeFirstScene);
    run = std::make_unique<testsupport::GameRun>(o);
    ASSERT_TRUE(run->Started());
    ASSERT_TRUE(RunUntil(testsupport::GameRun::DrawingAllowed, 20));
    Frames(40);  // the cover fades out
  }
  void Frames(int n) { run->Frames(n); }
  bool RunUntil(const std::function<bool()>& done, float seconds) { return run->RunUntil(done, seconds); }
  static const engine::Image& Frame() { return engine::RenderModule::Find()->LastFrame(); }
  // The frame's colour under a world point (nullopt off the frame).
  static std::optional<Color> PixelAt(Vec2 world) {
    const Vec2 s = engine::Camera::main()->WorldToScreenPoint(world);
    const engine::Image& f = Frame();
    const int x = static_cast<int>(s.x), y = f.Height() - 1 - static_cast<int>(s.y);
    if (x < 0 || y < 0 || x >= f.Width() || y >= f.Height()) return std::nullopt;
    const engine::Rgba8 p = f.Get(x, y);
    return Color::FromRGBA8(p.r, p.g, p.b, 255);
  }
  // World bounds of every shape and line drawn under `o`.
  static Rect Bounds(const Object& o) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    auto add = [&](Vec2 p) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    };
    for (auto* s : o.GetComponentsInChildren<engine::ShapeRenderer>()) {
      const engine::Affine2D m = s->LocalToWorld();
      for (Vec2 p : s->Outline()) add(m.Apply(p));
    }
    for (auto* l : o.GetComponentsInChildren<engine::LineRenderer>())
      for (Vec2 p : l->WorldPoints()) add(p);
    return Rect::FromCorners({x0, y0}, {x1, y1});
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
  }
  static bool Inside(const Rect& in, const Rect& out) {
    return in.x >= out.x && in.Right() <= out.Right() && in.y >= out.y && in.Bottom() <= out.Bottom();
  }

  gametest::TempDir data{"look"};
  std::unique_ptr<testsupport::GameRun> run;
};

std::string SizeName(Size s) {
  return std::to_string(s.w) + "x" + std::to_string(s.h);
}

// ---- the "Draw a path!" bubble and the tutorial hand ----

struct BubbleCase {
  int level;
  Size size;
};

class BubbleAndHand : public LevelLook, public ::testing::WithParamInterface<BubbleCase> {};

// The bubble lies on the screen, clear of the two faces, and the hand never passes over it while it
// loops along its guide.
TEST_P(BubbleAndHand, BubbleOnScreenClearOfFacesAndOfTheHandsWay) {
  Boot(GetParam().level, GetParam().size);
  auto* gp = game::GamePlayController::instance.Get();
  ASSERT_TRUE(gp && gp->speechBall && gp->speechBall->ActiveInHierarchy());
  const Rect bubble = Bounds(*gp->speechBall);
  const Rect view = engine::Camera::main()->WorldViewBounds();
  EXPECT_TRUE(Inside(bubble, view)) << "bubble x " << bubble.x << ".." << bubble.Right() << ", view x "
                                    << view.x << ".." << view.Right();
  // Faces: the character's head at the start (under the anchor) and the goal's.
  const Vec2 player = game::PlayerController::instance->transform().Position();
  const Vec2 goal = game::Finish::instance->transform().Position();
  for (Vec2 face : {player + Vec2{0, 2.14f}, goal + Vec2{0, 2.1f}}) {
    EXPECT_FALSE(Overlap(bubble, {face.x - 0.4f, face.y - 0.4f, 0.8f, 0.8f}))
        << "a face at " << face.x << ", " << face.y;
  }
  Object* hand = gp->tutorial.Get();
  if (!hand || !hand->ActiveInHierarchy()) return;
  // The hand's first loop along its guide, looked at every few frames.
  for (int i = 0; i < 40; ++i) {
    const Rect h = Bounds(*hand);
    ASSERT_FALSE(Overlap(h, bubble)) << "the hand covers the bubble " << i * 5 << " frames in";
    Frames(5);
  }
}

std::vector<BubbleCase> BubbleCases() {
  std::vector<BubbleCase> out;
  // The tutorial levels (the hand is shown) and every level whose start is on the right.
  for (int level : LevelsWhere([](const engine::Json& l) {
         return Holds(l, "Shared/TutorialHand") || StartsOnTheRight(l);
       }))
    for (Size s : {Size{540, 960}, Size{390, 844}}) out.push_back({level, s});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, BubbleAndHand, ::testing::ValuesIn(BubbleCases()),
                         [](const ::testing::TestParamInfo<BubbleCase>& i) {
                           return "Level_" + std::to_string(i.param.level) + "_" + SizeName(i.param.size);
                         });

// ---- the hint's line ----

float Luminance(Color c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(Color a, Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Color Over(Color top, Color under) {
  return Color::Lerp(under, Color{top.r, top.g, top.b, 1}, top.a);
}

class HintContrast : public LevelLook, public ::testing::WithParamInterface<int> {};

// Wherever the hint's line runs, one of its colours (a casing or a core) stands out at least 3:1
// from what the frame shows there without it.
TEST_P(HintContrast, SomeColourOfTheLineStandsOutEverywhereAlongIt) {
  Boot(GetParam(), {540, 960});
  auto* gp = game::GamePlayController::instance.Get();
  ASSERT_TRUE(gp && gp->hint);
  ASSERT_FALSE(gp->hint->ActiveInHierarchy());
  std::vector<Color> colours;
  for (auto* l : gp->hint->GetComponentsInChildren<engine::LineRenderer>(true)) {
    colours.push_back(l->startColor);
    colours.push_back(l->endColor);
  }
  ASSERT_FALSE(colours.empty());
  Frames(1);  // a frame without the line
  gp->hint->SetActive(true);
  const std::vector<Vec2> line = gp->hint->GetComponent<engine::LineRenderer>()->WorldPoints();
  ASSERT_GE(line.size(), 2u);
  int checked = 0;
  float worst = 1e9f;
  for (size_t i = 1; i < line.size(); ++i)
    for (float t = 0; t < 1; t += 0.25f) {
      const Vec2 p = line[i - 1] + (line[i] - line[i - 1]) * t;
      const auto under = PixelAt(p);
      if (!under) continue;
      float best = 0;
      for (Color c : colours) best = std::max(best, Contrast(Over(c, *under), *under));
      worst = std::min(worst, best);
      ++checked;
    }
  EXPECT_GT(checked, 4);
  EXPECT_GE(worst, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, HintContrast, ::testing::ValuesIn(LevelsWhere([](const engine::Json&) { return true; })),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "Level_" + std::to_string(i.param);
                         });

// ---- cannons ----

class CannonTelegraph : public LevelLook, public ::testing::WithParamInterface<int> {};

bool Reddish(Color c) {
  return c.r > c.g + 0.2f && c.r > c.b + 0.2f;
}

// Before anything fires the frame shows the ball's flight as red dots and the range's edge, and a
// shot flies over the dots; with the character's core brought next to the range the cannon heats up
// and the frame around its barrel turns warmer.
TEST_P(CannonTelegraph, AimAndRangeDrawnAndGlowFollowsTheCore) {
  Boot(GetParam(), {540, 960});
  auto cannons = engine::FindObjectsOfType<game::CannonManager>();
  ASSERT_FALSE(cannons.empty());
  game::CannonManager* cannon = cannons.front();
  auto* sight = cannon->GetObject()->GetComponentInChildren<game::CannonSight>();
  ASSERT_TRUE(sight);
  EXPECT_FLOAT_EQ(cannon->Heat(), 0.0f) << "the character starts away from the range";

  int dots = 0, red = 0;
  for (Vec2 d : sight->AimDots()) {
    if (auto c = PixelAt(d)) {
      ++dots;
      red += Reddish(*c);
    }
  }
  EXPECT_GE(dots, 5);
  EXPECT_GE(red, dots * 4 / 5) << "aim dots are not drawn";
  Vec2 corners[4];
  ASSERT_TRUE(cannon->RangeCorners(corners));
  int edge = 0, onEdge = 0;
  for (int i = 0; i < 4; ++i)
    for (float t = 0.05f; t < 1; t += 0.1f) {
      // Dashes cover about 60 % of the edge.
      if (auto c = PixelAt(corners[i] + (corners[(i + 1) % 4] - corners[i]) * t)) {
        ++edge;
        onEdge += Reddish(*c);
      }
    }
  EXPECT_GE(onEdge, edge / 3) << "the range's edge is not drawn";

  // The dots are the flight a ball really takes: a shot passes over every one of them.
  const std::vector<Vec2> aim = sight->AimDots();
  cannon->Fire();
  std::vector<Vec2> flight;
  for (int i = 0; i < 50; ++i) {
    for (auto* b : engine::FindObjectsOfType<engine::Rigidbody2D>())
      if (b->GetObject()->name == "bullet" && b->GetObject()->ActiveInHierarchy())
        flight.push_back(b->transform().Position());
    Frames(1);
  }
  ASSERT_GE(flight.size(), 10u);
  for (size_t k = 0; k < aim.size(); ++k) {
    float nearest = 1e9f;
    for (size_t i = 1; i < flight.size(); ++i) {
      const Vec2 a = flight[i - 1], ab = flight[i] - a, ap = aim[k] - a;
      const float len2 = ab.x * ab.x + ab.y * ab.y;
      const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
      nearest = std::min(nearest, Vec2::Distance(aim[k], a + ab * t));
    }
    EXPECT_LT(nearest, 0.1f) << "aim dot " << k << " is off the ball's flight";
  }
  Frames(40);  // the cannon cools down and the barrel comes home

  // Warmth around the barrel, away from the cannon's own art.
  const Vec2 at = sight->transform().Position();
  auto warmth = [&] {
    float sum = 0;
    for (int k = 0; k < 12; ++k) {
      const float a = 6.2832f * k / 12;
      if (auto c = PixelAt(at + Vec2{std::cos(a), std::sin(a)} * 0.6f)) sum += c->r - c->b;
    }
    return sum;
  };
  const float cold = warmth();
  // The core 1 unit outside the range, beside its middle.
  const Vec2 mid = (corners[1] + corners[2]) * 0.5f, centre = (corners[0] + corners[2]) * 0.5f;
  const Vec2 out = mid + (mid - centre) * (1.0f / Vec2::Distance(mid, centre));
  for (const auto& c : game::PlayerController::instance->colliders)
    if (c && c->GetObject()->CompareTag("Player")) c->transform().SetPosition(out);
  Frames(1);
  EXPECT_NEAR(cannon->Heat(), game::CannonManager::HeatAt(1.0f), 0.05f);
  EXPECT_GT(warmth(), cold + 0.5f) << "no glow near the barrel";
}

INSTANTIATE_TEST_SUITE_P(Levels, CannonTelegraph, ::testing::ValuesIn(LevelsWith({"Shared/Cannon"})),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "Level_" + std::to_string(i.param);
                         });

// ---- props near the goal ----

class PropsClearOfTheGoal : public LevelLook, public ::testing::WithParamInterface<int> {};

// No umbrella pole or handle and no mace post is drawn across the goal's head.
TEST_P(PropsClearOfTheGoal, NoPoleOrPostAcrossTheGoalsHead) {
  Boot(GetParam(), {540, 960});
  const Vec2 head = game::Finish::instance->transform().Position() + Vec2{0, 2.1f};
  const Rect face{head.x - 0.4f, head.y - 0.4f, 0.8f, 0.8f};
  int props = 0;
  for (auto* r : engine::FindObjectsOfType<engine::Renderer>()) {
    Object* o = r->GetObject();
    const std::string& name = o->name;
    if ((name != "Shaft" && name != "Handle" && name != "Post") || !o->ActiveInHierarchy()) continue;
    ++props;
    EXPECT_FALSE(Overlap(Bounds(*o), face)) << o->Path();
  }
  EXPECT_GT(props, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, PropsClearOfTheGoal, ::testing::ValuesIn(LevelsWith({"Shared/Umbrella", "Shared/Mace"})),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "Level_" + std::to_string(i.param);
                         });

// ---- creatures that kill ----

class KillingCreature : public LevelLook, public ::testing::WithParamInterface<int> {};

// Where the toilet creature's bite kills (the lose trigger on its "Jaws"), the frame shows the
// creature itself through its idle loop, in its warning colours (red skin, yellow eyes, a dark
// mouth), not porcelain, sky or a calm green.
TEST_P(KillingCreature, ItsDeadlyAreaShowsTheCreatureInWarningColours) {
  Boot(GetParam(), {540, 960});
  auto creatures = engine::FindObjectsOfType<game::ZorbikTrap>();
  ASSERT_FALSE(creatures.empty());
  Object* jaws = creatures.front()->GetObject()->Find("Jaws");
  ASSERT_TRUE(jaws);
  auto* bite = jaws->GetComponent<engine::CircleCollider2D>();
  ASSERT_TRUE(bite);
  int samples = 0, warning = 0;
  for (int moment = 0; moment < 4; ++moment) {
    const Vec2 centre = jaws->transform.TransformPoint(bite->offset);
    for (Vec2 d : {Vec2{0, 0}, Vec2{-0.3f, 0}, Vec2{0.3f, 0}, Vec2{0, 0.3f}, Vec2{0, -0.25f}}) {
      if (auto c = PixelAt(centre + d)) {
        ++samples;
        const bool warm = c->r > c->b + 0.25f && c->r > c->g;
        const bool dark = std::max({c->r, c->g, c->b}) < 0.3f;
        warning += warm || dark;
      }
    }
    Frames(24);  // a quarter of the 1.6 s idle loop
  }
  ASSERT_GE(samples, 8);
  EXPECT_GE(warning, samples * 7 / 10) << warning << " of " << samples << " samples in warning colours";
}

INSTANTIATE_TEST_SUITE_P(Levels, KillingCreature, ::testing::ValuesIn(LevelsWith({"Shared/Zorbik"})),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "Level_" + std::to_string(i.param);
                         });

// ---- the hat while the anchor carries the character ----

// With a hat chosen, once the first press has made the character a ragdoll hanging from the
// anchor, the frame shows the hat's own colours where its shapes are (the anchor's looks sit on the
// head there and used to cover it).
TEST_F(LevelLook, ChosenHatShowsOverTheAnchorThatCarriesTheCharacter) {
  Boot(4, {540, 960}, [](engine::Engine&) { engine::Prefs::SetInt("OnUseHelmet", 3); });
  auto* gp = game::GamePlayController::instance.Get();
  engine::Camera* cam = engine::Camera::main();
  const Vec2 press = cam->WorldToScreenPoint(gp->StartPoint() + Vec2{0.6f, 0.6f});
  engine::InputEvent e;
  e.type = engine::InputEventType::PointerDown;
  e.position = press;
  engine::Input::Feed(e);
  Frames(3);
  Object* hat = nullptr;
  for (const auto& h : game::PlayerController::instance->lsHats)
    if (h && h->ActiveInHierarchy()) hat = h.Get();
  ASSERT_TRUE(hat) << "no hat shown on the ragdoll";
  int shapes = 0, seen = 0;
  for (auto* s : hat->GetComponentsInChildren<engine::ShapeRenderer>()) {
    const std::vector<Vec2> outline = s->Outline();
    if (outline.size() < 3 || s->fillColor.a < 0.9f) continue;
    Vec2 c{0, 0};
    for (Vec2 p : outline) c = c + p;
    c = s->LocalToWorld().Apply(c * (1.0f / outline.size()));
    const auto px = PixelAt(c);
    if (!px) continue;
    ++shapes;
    const Color want = s->fillColor;
    seen += std::abs(px->r - want.r) + std::abs(px->g - want.g) + std::abs(px->b - want.b) < 0.15f;
  }
  ASSERT_GE(shapes, 2);
  EXPECT_GE(seen, shapes * 2 / 3) << "the hat is hidden under the anchor";
}

// Before the first press the figure stands at the start with its hands on the anchor's bar and the
// chosen hat on its head, under the anchor's looks: the hat's own colours show there all the same.
TEST_F(LevelLook, ChosenHatShowsOverTheAnchorBeforeTheFirstPress) {
  engine::Prefs::ResetForTests();
  ASSERT_TRUE(engine::Prefs::Open(data.path / "prefs.sqlite"));
  engine::Prefs::SetInt("OnUseHelmet", 3);
  engine::Prefs::Save();
  engine::Prefs::Close();
  Boot(4, {540, 960});
  game::SpineAnimManager* figure = game::PlayerController::instance->spineStickman.Get();
  ASSERT_TRUE(figure && figure->spine && figure->GetObject()->ActiveInHierarchy());
  engine::SkeletonAnimation* skeleton = figure->spine.Get();
  const engine::Skeleton* pose = skeleton->GetSkeleton();
  ASSERT_TRUE(pose);
  const engine::Slot* hatSlot = nullptr;
  for (const engine::Slot& s : pose->Slots())
    if (s.data->name == "hat") hatSlot = &s;
  ASSERT_TRUE(hatSlot);
  const int hat = static_cast<int>(hatSlot - pose->Slots().data());
  const engine::Transform& at = skeleton->transform();
  int shapes = 0, seen = 0;
  for (const engine::DrawItem& item : skeleton->BuildDrawList()) {
    if (item.slot != hat || item.kind != engine::DrawKind::Polygon || item.points.size() < 3 ||
        item.color.a < 0.9f)
      continue;
    Vec2 c{0, 0};
    for (Vec2 p : item.points) c = c + p;
    const auto px = PixelAt(at.TransformPoint(c * (1.0f / item.points.size())));
    if (!px) continue;
    ++shapes;
    seen += std::abs(px->r - item.color.r) + std::abs(px->g - item.color.g) + std::abs(px->b - item.color.b) <
            0.15f;
  }
  ASSERT_GE(shapes, 2);
  EXPECT_GE(seen, shapes * 2 / 3) << "the hat is hidden under the anchor";
}

}  // namespace
