/*
 * Runs the game loop and owns what lives in it: scenes, modules, component lists, schedulers and
 * the clock. RunFrame fixes the order of a frame, from starts and fixed steps through updates and
 * rendering to destroys and scene switches. ActivateTree enters components into the lists, and
 * DestroyComponentNow takes them out by nulling their slots, so every loop has to skip nulls until
 * CompactLists closes the gaps. Requested destroys and scene loads made inside a frame are queued,
 * which keeps objects in place while hooks run. Time and Application give access to the current
 * engine's clock and settings.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "Schedulers.h"
#include "Scratch.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTasks.h"
#include "engine/core/Guard.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace engine {
namespace {
// The newest engine, set by the constructor; Engine::Get and the Time functions go through it.
Engine* gEngine = nullptr;

// A static inside the function exists as soon as the first caller needs it, so other files can
// register during their own static initialisation in whatever order that happens.
std::vector<void (*)()>& FreshStateResets() {
  static std::vector<void (*)()> resets;  // added at start-up, before main
  return resets;
}

// Component hooks are called through here, so each call carries its component and hook name to
// CallGuarded.
template <class F>
void Guard(Component* c, const char* hook, F&& f) {
  CallGuarded(HookSite(c, hook), std::forward<F>(f));
}
}  // namespace

// ---- Scene ----
std::vector<Object*> Scene::Roots() const {
  std::vector<Object*> out;
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}
Object* Scene::FindRoot(std::string_view rootName) const {
  for (auto& r : roots_)
    if (r->name == rootName && !r->IsPendingDestroy()) return r.get();
  return nullptr;
}
Object* Scene::Find(std::string_view path) const {
  // The first part names a root and the rest is searched below it: "Ship/Gun/Tip" looks for
  // "Gun/Tip" under "Ship". Without a slash the root itself is the answer.
  size_t slash = path.find('/');
  Object* root = FindRoot(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->Find(path.substr(slash + 1));
}

// ---- Engine ----
Engine::Engine(EngineConfig config)
    : config_(config),
      routines_(std::make_unique<RoutineScheduler>()),
      invokes_(std::make_unique<InvokeScheduler>()) {
  if (gEngine) LogError("a second Engine was created while one lives; the newest one is used");
  gEngine = this;
  for (void (*reset)() : FreshStateResets()) reset();
  // Both scenes count as loaded from the start, since ActivateTree ignores objects in a scene that
  // is not.
  active_ = std::make_unique<Scene>("Untitled");
  active_->loaded_ = true;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  persistent_->loaded_ = true;
  Random::Seed(config.seed);
}

void Engine::AddFreshStateReset(void (*reset)()) {
  FreshStateResets().push_back(reset);
}

Engine::~Engine() {
  // Runs before gEngine is cleared, because the OnDisable and OnDestroy hooks it triggers may call
  // Engine::Get. An older engine that dies later leaves the newer one's pointer alone.
  Shutdown();
  if (gEngine == this) gEngine = nullptr;
}

// The counter belongs to the process, not to one engine, so a slot number means the same in each
// engine.
size_t Engine::NextContextSlot() {
  static size_t next = 0;
  return next++;
}

void Engine::DestroyContext() {
  // Newest first; state destroyed here may still look up older state.
  while (!contextOrder_.empty()) {
    // The slot is emptied before its state is destroyed, so a destructor that looks at the slot
    // finds null instead of an object half gone.
    size_t slot = contextOrder_.back();
    contextOrder_.pop_back();
    std::unique_ptr<ContextBase> doomed = std::move(context_[slot]);
    doomed.reset();
  }
  context_.clear();
}

Engine& Engine::Get() {
  ENGINE_ASSERT(gEngine != nullptr,
                "no Engine exists: create an engine::Engine before creating objects or using time, "
                "scenes or modules (a test needs one in its fixture)");
  return *gEngine;
}
bool Engine::Exists() {
  return gEngine != nullptr;
}

// RunFrame walks modules_ with range loops, which a push_back in the middle would invalidate;
// hence the assertion. Cached lookups are dropped because they may no longer fit the new list.
void Engine::AddModule(std::unique_ptr<EngineModule> module) {
  ENGINE_ASSERT(!inFrame_,
                "a module was added inside a frame (or a scene build): add every module at start-up, "
                "right after creating the Engine");
  modules_.push_back(std::move(module));
  moduleCache_.clear();
}

// Scenes go first, while modules and schedulers still exist, because destroying a component calls
// both. DoDestroys then handles what the hooks requested meanwhile. The two empty scenes at the
// end leave the engine in a state like that of a new one.
void Engine::Shutdown() {
  inFrame_ = false;
  if (active_) UnloadScene(active_);
  if (persistent_) UnloadScene(persistent_);
  DoDestroys();
  routines_->Clear();
  invokes_->Clear();
  live_.clear();
  for (auto& list : hooks_) list.clear();
  needStart_.clear();
  modules_.clear();
  moduleCache_.clear();
  DestroyContext();
  active_ = std::make_unique<Scene>("Untitled");
  active_->loaded_ = true;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  persistent_->loaded_ = true;
}

// Each component remembers its position in every list, so DestroyComponentNow can clear its slots
// without a search. All components join all hook lists at first; RunHookList drops those that do
// not need one.
void Engine::RegisterComponent(Component* c) {
  InvalidateLookups();
  c->liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(c);
  for (int h = 0; h < kHookLists; ++h) {
    c->hookIndex_[h] = static_cast<int>(hooks_[h].size());
    hooks_[h].push_back(c);
  }
}

void Engine::ForEachLiveComponent(const std::function<void(Component*)>& f) const {
  // Goes by index and reads the size each time, because `f` may create components and make live_
  // grow.
  for (size_t i = 0; i < live_.size(); ++i) {
    Component* c = live_[i];
    if (c && !c->destroyed_ && !c->GetObject()->IsPendingDestroy()) f(c);
  }
}

// Runs OnCreate once for each component and OnEnable where it is due, parents before children;
// OnStart waits for RunPendingStarts. Components of an inactive object are not even created until
// a later call finds it active.
void Engine::ActivateTree(Object* root) {
  if (!root->ActiveInHierarchy() || !root->scene_ || !root->scene_->IsLoaded()) return;
  detail::Scratch<Object*> scratch;
  std::vector<Object*>& stack = *scratch;
  stack.push_back(root);
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (!o->IsAlive() || !o->ActiveInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed_) continue;
      if (!c->created_) {
        // Set before the hook, so a nested ActivateTree call from OnCreate does not create the
        // component twice.
        c->created_ = true;
        RegisterComponent(c);
        Guard(c, "OnCreate", [&] { c->OnCreate(); });
        needStart_.push_back(c);
      }
      // Checked afresh because OnCreate may have disabled the component or deactivated its object.
      if (c->enabled_ && !c->enabledHookState_ && !c->destroyed_ && o->ActiveInHierarchy()) {
        c->enabledHookState_ = true;
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
      }
    }
    // Pushed in reverse so the first child is popped first: for children A and B, all of A's
    // subtree comes before B.
    for (size_t i = o->children_.size(); i-- > 0;) stack.push_back(o->children_[i].get());
  }
}

void Engine::RunPendingStarts() {
  // Starts run in creation order; components created by a start are started in the same pass.
  for (size_t i = 0; i < needStart_.size(); ++i) {
    Component* c = needStart_[i];
    if (!c || c->started_ || c->destroyed_) continue;
    if (!c->IsActiveAndEnabled()) continue;  // kept: started when it first runs
    c->started_ = true;
    Guard(c, "OnStart", [&] { c->OnStart(); });
  }
  needStart_.erase(std::remove_if(needStart_.begin(), needStart_.end(),
                                  [](Component* c) { return !c || c->started_ || c->destroyed_; }),
                   needStart_.end());
}

// Positions stay fixed during the pass, since removals only null a slot. When a call leaves
// baseFrameHookRan pointing at its component, that component leaves this list and is not called
// for this hook again.
template <class F>
void Engine::RunHookList(HookList list, const char* hookName, F&& call) {
  std::vector<Component*>& v = hooks_[list];
  const size_t n = v.size();  // components created by a hook wait for the next pass
  for (size_t i = 0; i < n; ++i) {
    Component* c = v[i];
    if (!c || !c->started_ || !c->enabledHookState_ || c->destroyed_) continue;
    detail::baseFrameHookRan = nullptr;
    Guard(c, hookName, [&] { call(c); });
    // The second test covers a hook that destroyed its own component, whose slot is null by then.
    if (detail::baseFrameHookRan == c && v[i] == c) {
      v[i] = nullptr;
      c->hookIndex_[list] = -1;
      hookHoles_[list] = true;
    }
  }
}

// Closes gaps in place and keeps the order: A, null, B becomes A, B, and B's stored index changes
// from 2 to 1. It must not run while a list is being walked, so RunFrame calls it last.
void Engine::CompactLists() {
  if (liveHoles_) {
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r)
      if (live_[r]) {
        live_[r]->liveIndex_ = static_cast<int>(w);
        live_[w++] = live_[r];
      }
    live_.resize(w);
    liveHoles_ = false;
  }
  for (int h = 0; h < kHookLists; ++h) {
    if (!hookHoles_[h]) continue;
    std::vector<Component*>& v = hooks_[h];
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r)
      if (v[r]) {
        v[r]->hookIndex_[h] = static_cast<int>(w);
        v[w++] = v[r];
      }
    v.resize(w);
    hookHoles_[h] = false;
  }
}

void Engine::RunFrame(float realDelta) {
  inFrame_ = true;
  Clock& k = clock_;
  realDelta = std::max(0.0f, realDelta);
  k.unscaledDeltaTime = realDelta;
  k.realtime += realDelta;
  // The cap applies before the time scale: a stall of 2 s at scale 0.5 advances game time by 1/6
  // s, while unscaledDeltaTime still shows 2 s.
  float dt = std::min(realDelta, 1.0f / 3.0f) * k.timeScale;  // a long stall advances at most 1/3 s
  k.deltaTime = dt;
  k.time += dt;
  ++k.frameCount;

  RunFrameTasks();
  for (auto& m : modules_) m->OnFrameBegin(realDelta);
  RunPendingStarts();

  // Fixed steps.
  fixedAccumulator_ += dt;
  int steps = 0;
  // Runs as many whole steps as the saved time holds and keeps the rest: 2.5 steps' worth runs two
  // and leaves half a step for the next frame. The small tolerance lets a step run when rounding
  // left the sum just short.
  while (fixedAccumulator_ + 1e-9 >= kFixedDelta && steps < kMaxFixedSteps) {
    k.inFixed = true;
    k.fixedTime += kFixedDelta;
    float frameDelta = k.deltaTime;
    // Inside a step Time::deltaTime() reports the fixed step; the frame's value is put back
    // afterwards.
    k.deltaTime = kFixedDelta;
    RunHookList(kFixedHooks, "OnFixedUpdate", [](Component* c) { c->OnFixedUpdate(); });
    for (auto& m : modules_) m->OnFixedStep(kFixedDelta);
    routines_->ResumeFixed();
    k.deltaTime = frameDelta;
    k.inFixed = false;
    // Lets components created during this step start before the next one.
    RunPendingStarts();
    fixedAccumulator_ -= kFixedDelta;
    ++steps;
  }
  if (steps == kMaxFixedSteps && fixedAccumulator_ >= kFixedDelta) fixedAccumulator_ = 0;  // drop the backlog

  RunHookList(kUpdateHooks, "OnUpdate", [](Component* c) { c->OnUpdate(); });
  routines_->ResumeFrame();
  invokes_->Run();
  Tweens::Update(k.deltaTime, k.unscaledDeltaTime);
  RunHookList(kLateHooks, "OnLateUpdate", [](Component* c) { c->OnLateUpdate(); });
  for (auto& m : modules_) m->OnAfterLateUpdate();
  for (auto& m : modules_) m->OnRender();

  DoDestroys();
  inFrame_ = false;

  // Scene switches: a plain load wins over background loads started in the same frame.
  if (!pendingScene_.empty()) {
    // Taken out before the switch, because hooks of the new scene may call LoadScene again, and
    // that request has to survive until the next frame.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    SwitchScene(name);
  }
  for (size_t i = 0; i < asyncLoads_.size(); ++i) {
    // A copy of the shared pointer, since SwitchScene runs hooks that may add to asyncLoads_ and
    // move its elements.
    auto op = asyncLoads_[i];
    if (!op->allowSceneActivation) {
      op->progress = 0.9f;
      continue;
    }
    SwitchScene(op->sceneName);
    op->progress = 1.0f;
    op->isDone = true;
  }
  asyncLoads_.erase(
      std::remove_if(asyncLoads_.begin(), asyncLoads_.end(), [](auto& op) { return op->isDone; }),
      asyncLoads_.end());

  CompactLists();  // only lists that lost a component
}

void Engine::RequestDestroy(Object* o) {
  InvalidateLookups();
  destroyObjects_.push_back(o);  // always at the end of the current (or next) frame
}
void Engine::RequestDestroy(Component* c) {
  InvalidateLookups();
  destroyComponents_.push_back(c);
}

// Runs the last hooks and detaches the component from modules, schedulers and lists; freeing it is
// up to the caller. OnDisable runs only if OnEnable did, and OnDestroy only if the component was
// created.
void Engine::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  InvalidateLookups();
  if (c->object_) c->object_->NoteStructureChange();
  if (c->enabledHookState_) {
    c->enabledHookState_ = false;
    Guard(c, "OnDisable", [&] { c->OnDisable(); });
  }
  if (c->created_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
  c->destroyed_ = true;
  for (auto& m : modules_) m->OnComponentDestroyed(*c);
  routines_->StopAll(c);
  invokes_->Cancel(c, {});
  // The index is compared with the pointer before the slot is cleared. Slots are nulled, not
  // erased, because a hook loop may be walking the list.
  if (c->liveIndex_ >= 0 && c->liveIndex_ < static_cast<int>(live_.size()) && live_[c->liveIndex_] == c) {
    live_[c->liveIndex_] = nullptr;
    liveHoles_ = true;
  }
  for (int h = 0; h < kHookLists; ++h) {
    const int at = c->hookIndex_[h];
    if (at >= 0 && at < static_cast<int>(hooks_[h].size()) && hooks_[h][at] == c) {
      hooks_[h][at] = nullptr;
      hookHoles_[h] = true;
    }
    c->hookIndex_[h] = -1;
  }
  for (auto& s : needStart_)
    if (s == c) s = nullptr;
  c->liveIndex_ = -1;
  c->MarkDead();
}

void Engine::DestroyObjectNow(Object* o) {
  // Hooks first for the whole subtree (parents before children), then free it.
  o->NoteStructureChange();
  // Grows while it is read, giving the tree level by level: o, its children, then their children.
  std::vector<Object*> order{o};
  for (size_t i = 0; i < order.size(); ++i)
    for (auto& ch : order[i]->children_) order.push_back(ch.get());
  for (Object* x : order) {
    x->pendingDestroy_ = true;
    for (size_t i = 0; i < x->components_.size(); ++i) DestroyComponentNow(x->components_[i].get());
  }
  for (Object* x : order) x->MarkDead();
  auto& list = o->parent_ ? o->parent_->children_ : o->scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [o](auto& p) { return p.get() == o; });
  if (it != list.end()) {
    // Held until the list is consistent again, so the subtree is freed after the erase.
    std::unique_ptr<Object> doomed = std::move(*it);
    list.erase(it);
  }
}

void Engine::DoDestroys() {
  // Repeats because OnDestroy hooks can request more destroys. Each queue is moved out before it
  // is walked, so those requests land in a fresh one.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : comps) {
      Component* c = ref.Get();
      if (!c) continue;
      Object* o = c->GetObject();
      DestroyComponentNow(c);
      auto& list = o->components_;
      auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
      if (it != list.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
      }
    }
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& ref : objs)
      if (Object* o = ref.Get()) DestroyObjectNow(o);
  }
}

// Modules hear of the unload while the objects still exist. The loop reads roots_ again each time,
// so roots that hooks add on the way out go too.
void Engine::UnloadScene(std::unique_ptr<Scene>& scene) {
  for (auto& m : modules_) m->OnSceneWillUnload(*scene);
  while (!scene->roots_.empty()) DestroyObjectNow(scene->roots_.back().get());
  scene->loaded_ = false;
}

// ---- scenes ----
void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  for (auto& [n, b] : sceneBuilders_)
    if (n == name) {
      b = std::move(builder);
      return;
    }
  sceneBuilders_.emplace_back(name, std::move(builder));
}

bool Engine::HasScene(const std::string& name) const {
  for (auto& [n, b] : sceneBuilders_)
    if (n == name) return true;
  std::error_code ec;
  return std::filesystem::exists(Assets::Resolve("Scenes/" + name + ".json"), ec);
}

void Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    LogError("LoadScene: no scene named '" + name + "'");
    return;
  }
  // Inside a frame only the name is kept, so the last of several calls wins. Outside a frame the
  // switch happens before this returns.
  if (inFrame_)
    pendingScene_ = name;
  else
    SwitchScene(name);
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName = name;
  if (!HasScene(name)) {
    LogError("LoadSceneAsync: no scene named '" + name + "'");
    return op;  // never completes, as a failed load would not
  }
  op->progress = 0.9f;
  // Only queues the request; the scene is built in one go by RunFrame once allowSceneActivation
  // permits.
  asyncLoads_.push_back(op);
  return op;
}

const std::string& Engine::ActiveSceneName() const {
  return active_->name;
}

// Moves the whole tree, since only roots belong directly to a scene. The object keeps its address
// and no hook runs.
void Engine::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  while (object->parent_) object = object->parent_;
  if (object->scene_ == persistent_.get()) return;
  Scene* from = object->scene_;
  auto it =
      std::find_if(from->roots_.begin(), from->roots_.end(), [object](auto& p) { return p.get() == object; });
  if (it == from->roots_.end()) return;
  std::unique_ptr<Object> self = std::move(*it);
  from->roots_.erase(it);
  persistent_->roots_.push_back(std::move(self));
  object->SetSceneRecursive(persistent_.get());
}

void Engine::SwitchScene(const std::string& name) {
  // This also makes a LoadScene from a hook wait in pendingScene_ instead of switching within a
  // switch.
  inFrame_ = true;  // destroys during unload/build are deferred to the batch end
  UnloadScene(active_);
  DoDestroys();
  active_ = std::make_unique<Scene>(name);
  BuildScene(name);
  DoDestroys();
  inFrame_ = false;
}

void Engine::BuildScene(const std::string& name) {
  Scene* scene = active_.get();
  BeginBatch();
  bool built = false;
  // A registered builder wins over a scene file of the same name.
  for (auto& [n, b] : sceneBuilders_)
    if (n == name) {
      b(*scene);
      built = true;
      break;
    }
  if (!built) {
    std::string file = Assets::Resolve("Scenes/" + name + ".json").string();
    Json data;
    // One context for the whole file, so all its objects share one budget.
    LoadContext ctx(file);
    if (Assets::ReadJsonFile(file, data)) {
      if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array()) {
        ctx.Error("", "a scene file needs an \"objects\" list");
      } else {
        Json objects = data["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
          // Caught for each object, so one bad entry does not cost the others.
          try {
            Assets::BuildTree(Assets::ExpandSceneObject(objects[i], ctx, i), ctx, nullptr, scene);
          } catch (const std::exception& e) {
            ctx.Error("/objects/" + std::to_string(i), std::string("not built: ") + e.what());
          }
        }
        try {
          // Waits until all roots exist, because references may cross from one root to another.
          ctx.ResolveAll([scene](std::string_view path) { return scene->Find(path); });
        } catch (const std::exception& e) {
          ctx.Error("", std::string("references not resolved: ") + e.what());
        }
      }
    }
  }
  EndBatch();
  // Must precede the loop below, since ActivateTree returns at once for a scene that is not
  // loaded.
  scene->loaded_ = true;
  for (Object* r : scene->Roots()) ActivateTree(r);
}

// ---- time ----
float Time::time() {
  return static_cast<float>(Engine::Get().GetClock().time);
}
float Time::deltaTime() {
  return Engine::Get().GetClock().deltaTime;
}
float Time::unscaledDeltaTime() {
  return Engine::Get().GetClock().unscaledDeltaTime;
}
float Time::realtimeSinceStartup() {
  return static_cast<float>(Engine::Get().GetClock().realtime);
}
float Time::fixedDeltaTime() {
  return Engine::kFixedDelta;
}
float Time::fixedTime() {
  return static_cast<float>(Engine::Get().GetClock().fixedTime);
}
float Time::timeScale() {
  return Engine::Get().GetClock().timeScale;
}
void Time::SetTimeScale(float scale) {
  ENGINE_ASSERT(scale >= 0.0f, "Time::SetTimeScale: the scale is 0 (paused) or more, never negative or NaN");
  // 0 comes first on purpose: std::max then gives 0 for NaN, as 0 < NaN is false. The new scale
  // counts from the next RunFrame.
  Engine::Get().GetClock().timeScale = std::max(0.0f, scale);
}
long Time::frameCount() {
  return Engine::Get().GetClock().frameCount;
}
bool Time::inFixedStep() {
  return Engine::Get().GetClock().inFixed;
}

int Application::targetFrameRate() {
  return Engine::Get().GetClock().targetFrameRate;
}
// Stores the wish only; RunFrame itself does not wait.
void Application::SetTargetFrameRate(int fps) {
  Engine::Get().GetClock().targetFrameRate = fps;
}
bool Application::isHeadless() {
  return Engine::Get().Config().headless;
}
// Sets a flag and returns, so the current frame still runs to its end.
void Application::Quit() {
  Engine::Get().GetClock().quitRequested = true;
}
bool Application::quitRequested() {
  return Engine::Get().GetClock().quitRequested;
}

}  // namespace engine
