#pragma once
// The engine: scenes, the frame loop and the subsystems (modules) plugged into it.
//
// One frame, in this order (RunFrame):
//   input (modules' OnFrameBegin) →
//   fixed steps: 0..8 steps of 0.02 s of game time, each: fixed hooks, modules' OnFixedStep
//     (physics step + contact hooks), routines waiting for a physics step →
//   frame hooks → routines and delayed calls → tweens → late hooks →
//   modules' OnRender → deferred destroys → scene switch.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class RoutineScheduler;
class InvokeScheduler;

// A subsystem plugged into the loop (physics, rendering, audio, input, UI).
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void OnFrameBegin(float /*realDelta*/) {}
  virtual void OnFixedStep(float /*dt*/) {}
  virtual void OnAfterLateUpdate() {}
  virtual void OnRender() {}
  // Called for each component just before it is destroyed (after its OnDestroy).
  virtual void OnComponentDestroyed(Component&) {}
  virtual void OnSceneWillUnload(Scene&) {}
};

class Scene {
 public:
  explicit Scene(std::string sceneName) : name(std::move(sceneName)) {}
  std::string name;
  std::vector<Object*> Roots() const;
  Object* FindRoot(std::string_view rootName) const;
  // Finds by path from a root: "Canvas/Panel/Button".
  Object* Find(std::string_view path) const;
  bool IsLoaded() const { return loaded_; }

 private:
  friend class Engine;
  friend class Object;
  friend struct ObjectAccess;
  std::vector<std::unique_ptr<Object>> roots_;
  bool loaded_ = false;
};

// A background scene load (LoadSceneAsync). The scene is built when activation is allowed, at the
// end of a frame; until then `progress` stays at 0.9 and `isDone` false.
struct SceneLoadOperation {
  std::string sceneName;
  bool allowSceneActivation = true;
  float progress = 0.0f;
  bool isDone = false;
};

// Builds a scene's content into the given (empty, active) scene. Scenes come from files
// assets/Scenes/<name>.json, or from builders registered in code (tests, tools).
using SceneBuilder = std::function<void(Scene&)>;

struct EngineConfig {
  bool headless = true;
  unsigned seed = 0;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The live engine (exactly one at a time).
  static Engine& Get();
  static bool Exists();
  // State that lives outside every engine (a game's class-wide fields) and that a new engine puts
  // back: each `reset` runs at the start of every engine's construction, in the order added, so a
  // fresh engine is a fresh game. Added at start-up, before the first engine.
  static void AddFreshStateReset(void (*reset)());

  void AddModule(std::unique_ptr<EngineModule> module);
  template <class T>
  T* GetModule() const {
    // Asked many times a frame (physics per body): the answer for T is kept until modules change.
    const size_t slot = ContextSlot<T>();
    if (slot < moduleCache_.size() && moduleCache_[slot].modules == modules_.size() + 1)
      return static_cast<T*>(moduleCache_[slot].module);
    T* found = nullptr;
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) {
        found = t;
        break;
      }
    if (slot >= moduleCache_.size()) moduleCache_.resize(slot + 1);
    moduleCache_[slot] = {found, modules_.size() + 1};
    return found;
  }

  // Advances one frame by `realDelta` seconds of real time.
  void RunFrame(float realDelta);

  // ---- scenes ----
  void RegisterScene(const std::string& name, SceneBuilder builder);
  // Loads a scene now (replacing the active one) when called outside a frame; inside a frame the
  // switch happens at the frame's end. Unknown scenes log an error and change nothing.
  void LoadScene(const std::string& name);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  Scene* ActiveScene() const { return active_.get(); }
  const std::string& ActiveSceneName() const;
  Scene* PersistentScene() const { return persistent_.get(); }
  // Moves a root object (or the root of the given object) to the scene that survives loads.
  void DontDestroyOnLoad(Object* object);
  bool HasScene(const std::string& name) const;

  // ---- lookups ----
  void ForEachLiveComponent(const std::function<void(Component*)>& f) const;
  // Changes whenever the answer of a FindObjectOfType may change: a component created or destroyed,
  // an object activated, deactivated, moved or queued for destruction. Never repeats within a run,
  // across engines too, so lookups can cache their answer against it.
  static unsigned long LookupGeneration() { return lookupGeneration_; }
  static void InvalidateLookups() { ++lookupGeneration_; }

  // ---- internals used by Object/Component ----
  void RegisterComponent(Component* c);
  void RequestDestroy(Object* o);
  void RequestDestroy(Component* c);
  RoutineScheduler& Routines() { return *routines_; }
  InvokeScheduler& Invokes() { return *invokes_; }
  bool InFrame() const { return inFrame_; }
  // Runs OnCreate/OnEnable for every component under `root` that has not been created yet, in tree
  // order, then queues their OnStart. Used after a batch (template copy, scene build) is complete.
  void ActivateTree(Object* root);
  // True while a batch is being built: new components wait for ActivateTree.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch() { --batchDepth_; }
  bool InBatch() const { return batchDepth_ > 0; }
  // Runs OnStart for every component that needs it.
  void RunPendingStarts();
  // Destroys everything now (tests' teardown, app exit).
  void Shutdown();

  // ---- time (see Time.h) ----
  struct Clock {
    double time = 0, realtime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float timeScale = 1.0f;
    long frameCount = 0;
    bool inFixed = false;
    int targetFrameRate = -1;
    bool quitRequested = false;
  };
  Clock& GetClock() { return clock_; }
  const EngineConfig& Config() const { return config_; }
  static constexpr float kFixedDelta = 0.02f;
  static constexpr int kMaxFixedSteps = 8;

  // ---- per-engine state ----
  // The state of a subsystem (tweens, input, the UI system, camera, renderer and layer lists, asset
  // caches) belongs to the engine: made on first use, destroyed after the engine's scenes and
  // modules (by Shutdown and the destructor), so a new engine starts from a fresh world.
  template <class T>
  T& Context() {
    size_t slot = ContextSlot<T>();
    if (slot >= context_.size()) context_.resize(slot + 1);
    if (!context_[slot]) {
      auto made = std::make_unique<ContextHolder<T>>();  // may make other state first
      if (slot >= context_.size()) context_.resize(slot + 1);
      context_[slot] = std::move(made);
      contextOrder_.push_back(slot);
    }
    return static_cast<ContextHolder<T>*>(context_[slot].get())->value;
  }
  // The live engine's state; with no engine (tools and tests that only load assets) one kept for
  // the process. For caches, which are correct either way.
  template <class T>
  static T& ContextOrProcess() {
    if (Exists()) return Get().Context<T>();
    static T process;
    return process;
  }
  // The state when this engine has made it, else null.
  template <class T>
  T* FindContext() const {
    size_t slot = ContextSlot<T>();
    if (slot >= context_.size() || !context_[slot]) return nullptr;
    return &static_cast<ContextHolder<T>*>(context_[slot].get())->value;
  }

 private:
  struct ContextBase {
    virtual ~ContextBase() = default;
  };
  template <class T>
  struct ContextHolder final : ContextBase {
    T value;
  };
  static size_t NextContextSlot();
  template <class T>
  static size_t ContextSlot() {
    static const size_t slot = NextContextSlot();
    return slot;
  }
  void DestroyContext();

  void DoDestroys();
  void DestroyObjectNow(Object* o);
  void DestroyComponentNow(Component* c);
  void SwitchScene(const std::string& name);
  void BuildScene(const std::string& name);
  void UnloadScene(std::unique_ptr<Scene>& scene);
  // The per-frame hook lists: every created component starts on all three and leaves one for good
  // once its hook there turned out to be the empty base one.
  enum HookList { kFixedHooks, kUpdateHooks, kLateHooks, kHookLists };
  template <class F>
  void RunHookList(HookList list, const char* hookName, F&& call);
  void CompactLists();

  EngineConfig config_;
  Clock clock_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::pair<std::string, SceneBuilder>> sceneBuilders_;
  std::string pendingScene_;
  std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads_;
  std::vector<Component*> live_;  // created, not destroyed; nulls compacted at frame end
  std::vector<Component*> hooks_[kHookLists];  // in creation order, nulls compacted at frame end
  bool liveHoles_ = false;
  bool hookHoles_[kHookLists] = {};
  std::vector<Component*> needStart_;
  // Handles, so that a queued target freed meanwhile (by a scene unload) reads empty.
  std::vector<Ref<Object>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<InvokeScheduler> invokes_;
  bool inFrame_ = false;
  int batchDepth_ = 0;
  static inline unsigned long lookupGeneration_ = 1;
  float fixedAccumulator_ = 0;
  std::vector<std::unique_ptr<ContextBase>> context_;  // by slot
  struct CachedModule {
    EngineModule* module = nullptr;
    size_t modules = 0;  // modules_.size() + 1 when found; 0: not looked up
  };
  mutable std::vector<CachedModule> moduleCache_;  // by slot
  std::vector<size_t> contextOrder_;                   // slots in the order they were made
};

}  // namespace engine
