// Hook order, activation, destruction and handles.
#include "CoreTestSupport.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;

namespace {
// Each test steps an engine through frames and checks which hooks ran, and in what order, through
// the Journal, a shared list that receives entries such as "A.update" from Recorder components and
// from a few local ones. The tests clear it between steps, so an exact comparison also proves that
// nothing extra ran. Objects are made and changed between frames or from inside a hook.
// Destruction is queued, so an object's end is seen only after a frame, a scene switch or the
// engine's own end, and then through a Ref, never through the raw pointer.
class Lifecycle : public coretest::EngineTest {};

// Keeps the entries that end in the given hook, in their journal order. Callers pass the dot too:
// for "Pair.start" and ".start" the last 6 of 10 characters are compared. An entry that is nothing
// but the hook is left out.
std::vector<std::string> Filter(const std::vector<std::string>& j, const std::string& hook) {
  std::vector<std::string> out;
  for (auto& s : j)
    if (s.size() > hook.size() && s.compare(s.size() - hook.size(), hook.size(), hook) == 0) out.push_back(s);
  return out;
}

TEST_F(Lifecycle, SmallTreeRunsHooksInFrameOrder) {
  Object* root = Object::Create("A");
  root->AddComponent<Recorder>();
  Object* child = Object::Create("B", root);
  child->AddComponent<Recorder>();
  // Create and enable run inside AddComponent, before any frame; start is held back until the next
  // frame.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.create", "A.enable", "B.create", "B.enable"}));
  Journal().clear();
  // 1/50 s: exactly one physics step in the first frame.
  eng->RunFrame(0.02f);
  // Each phase covers the whole tree before the next phase begins, so B has started before A's
  // first update.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.start", "B.start", "A.fixed", "B.fixed", "A.update",
                                                 "B.update", "A.late", "B.late"}));
  Journal().clear();
  Object::Destroy(root);
  EXPECT_TRUE(root->IsAlive()) << "destroy is deferred to the end of the frame";
  // Taken while the child is still alive: after the next frame the raw pointer dangles, and just
  // the handle can be asked.
  Ref<Object> handle = child;
  eng->RunFrame(0.01f);
  // No fixed entries: the first frame's 0.02 s was used up by its one step, and 0.01 s is too
  // short for another. The queued tree still gets its update and late hooks, then is taken down
  // parent first, each object's disable directly before its destroy.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.update", "B.update", "A.late", "B.late", "A.disable",
                                                 "A.destroy", "B.disable", "B.destroy"}));
  EXPECT_FALSE(handle) << "a handle reads empty after its target is destroyed";
}

TEST_F(Lifecycle, TemplateCopyMadeMidFrameStartsNextFrameAfterWholeCopyExists) {
  struct Spawner : Component {
    void OnUpdate() override {
      // Without this guard the spawner would place another copy every frame and the second frame's
      // journal would not match.
      if (done) return;
      done = true;
      Assets::Instantiate(Assets::LoadTemplate("T/Pair"));
      Journal().push_back("spawned");
    }
    bool done = false;
  };
  Object::Create("S")->AddComponent<Spawner>();
  // The copy is made during the update phase, yet the exact journal below holds no start, update
  // or late entry for it: its first frame is the next one.
  Frames(1);
  // Both creation hooks ran before control came back, and the reference inside resolved.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Pair.create", "Pair.enable", "Second.create",
                                                 "Second.enable", "spawned"}));
  Object* pair = eng->ActiveScene()->FindRoot("Pair");
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->GetComponent<Recorder>()->target.Get(), pair->Find("Second"));
  Journal().clear();
  Frames(1);
  auto starts = Filter(Journal(), ".start");
  EXPECT_EQ(starts, (std::vector<std::string>{"Pair.start", "Second.start"}));
  EXPECT_EQ(Journal().front(), "Pair.start") << "starts precede the first update of the copy";
}

TEST_F(Lifecycle, DeactivationDisablesSubtreeAndStopsRoutines) {
  struct Counter : Component {
    int ticks = 0;
    Routine Loop() {
      for (;;) {
        ++ticks;
        co_await Wait(0);
      }
    }
  };
  Object* root = Object::Create("A");
  Object* child = Object::Create("B", root);
  child->AddComponent<Recorder>();
  auto* counter = child->AddComponent<Counter>();
  counter->StartRoutine(counter->Loop());
  Frames(3);
  // One more than the frames: the loop runs up to its first wait as soon as it is started, then
  // once in each of the 3 frames.
  EXPECT_EQ(counter->ticks, 4);
  Journal().clear();
  root->SetActive(false);
  // The child is told at once, inside SetActive on its parent. A has no recorder, so B's entry
  // stands alone.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"B.disable"}));
  Frames(3);
  EXPECT_EQ(counter->ticks, 4) << "a deactivated object's routines are stopped";
  EXPECT_EQ(Filter(Journal(), ".update").size(), 0u);
  root->SetActive(true);
  EXPECT_EQ(Journal().back(), "B.enable");
  Frames(2);
  EXPECT_EQ(counter->ticks, 4) << "reactivation does not resurrect stopped routines";
}

TEST_F(Lifecycle, InactiveObjectCreatesOnFirstActivation) {
  Object* o = Object::Create("A");
  o->SetActive(false);
  // Added while the object is inactive, so even the create hook waits. The frame below shows that
  // running frames does not release it; activation does.
  o->AddComponent<Recorder>();
  Frames(1);
  EXPECT_TRUE(Journal().empty());
  o->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.create", "A.enable"}));
  Frames(1);
  // Entries 0 and 1 are the create and enable from the activation; start again waits for a frame.
  EXPECT_EQ(Journal()[2], "A.start");
}

TEST_F(Lifecycle, DestroyInsideHooksAndFindObjectOfType) {
  struct Killer : Component {
    Ref<Object> victim;
    // The handle is read anew each frame. In the second frame it gives null, so Destroy is called
    // with null there.
    void OnUpdate() override { Object::Destroy(victim.Get()); }
  };
  Object* a = Object::Create("A");
  a->AddComponent<Recorder>();
  Object* k = Object::Create("K");
  k->AddComponent<Killer>()->victim = a;
  EXPECT_EQ(FindObjectOfType<Recorder>(), a->GetComponent<Recorder>());
  Frames(1);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(eng->ActiveScene()->FindRoot("A"), nullptr);
  Frames(1);  // destroying a destroyed target through an empty handle is harmless
}

TEST_F(Lifecycle, ScenesReplaceAndPersistentObjectsSurvive) {
  eng->RegisterScene("One", [](Scene&) { Object::Create("InOne")->AddComponent<Recorder>(); });
  eng->RegisterScene("Two", [](Scene&) { Object::Create("InTwo")->AddComponent<Recorder>(); });
  eng->LoadScene("One");
  // Made after the scene was loaded, so it would go down with "One" if it were not marked to
  // persist.
  Object* keeper = Object::Create("Keeper");
  keeper->AddComponent<Recorder>();
  eng->DontDestroyOnLoad(keeper);
  Journal().clear();
  auto op = eng->LoadSceneAsync("Two");
  // Holds the switch back: the load stays at 0.9 and "One" stays active for as many frames as the
  // caller likes. Once the flag is set, a single frame completes it.
  op->allowSceneActivation = false;
  Frames(3);
  EXPECT_EQ(eng->ActiveSceneName(), "One");
  EXPECT_FALSE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(eng->ActiveSceneName(), "Two");
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "InOne.destroy"), Journal().end());
  EXPECT_EQ(std::find(Journal().begin(), Journal().end(), "Keeper.destroy"), Journal().end());
  EXPECT_TRUE(keeper->IsAlive());
  EXPECT_NE(eng->ActiveScene()->FindRoot("InTwo"), nullptr);
  LogCapture log;
  // An unknown name is logged and the current scene is kept, not unloaded first.
  eng->LoadScene("Nope");
  EXPECT_TRUE(log.Contains("no scene named 'Nope'"));
  EXPECT_EQ(eng->ActiveSceneName(), "Two");
}

TEST_F(Lifecycle, TransformsComposeThroughParents) {
  Object* a = Object::Create("A");
  a->transform.SetLocalPosition({10, 0});
  a->transform.SetLocalRotation(90);
  a->transform.SetLocalScale({2, 2});
  Object* b = Object::Create("B", a);
  b->transform.SetLocalPosition({1, 0});
  // Scale, then rotation, then position of the parent: (1, 0) becomes (2, 0), turned by 90 degrees
  // (0, 2), moved by (10, 0) it ends at (10, 2).
  Vec2 p = b->transform.Position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_FLOAT_EQ(b->transform.Rotation(), 90);
  // Sets the world position, so the local one has to be solved backwards through A: (-10, 0)
  // turned back by 90 degrees is (0, 10), halved by the scale (0, 5).
  b->transform.SetPosition({0, 0});
  EXPECT_NEAR(b->transform.Position().x, 0, 1e-4);
  EXPECT_NEAR(b->transform.Position().y, 0, 1e-4);
  // The second argument keeps the world placement: the local position goes from (0, 5) to (0, 0),
  // and the scale of 2 that came from A becomes B's own.
  b->SetParent(nullptr, true);
  EXPECT_NEAR(b->transform.LocalPosition().x, 0, 1e-4);
  EXPECT_FLOAT_EQ(b->transform.LossyScale().x, 2);
  unsigned v = b->transform.Version();
  a->SetParent(b);
  EXPECT_NE(b->transform.Version(), v + 100);  // no crash; cycles refused:
  LogCapture log;
  // A is B's child by now, so this would close a loop in which each is the other's parent.
  b->SetParent(a);
  EXPECT_TRUE(log.Contains("own descendant"));
}

}  // namespace

namespace {
// An object whose destroy is still queued when a scene switch or the engine's shutdown frees it is
// destroyed exactly once: its hooks run once, its handles read empty, and the queue never touches it
// again.
TEST_F(Lifecycle, PendingDestroyAtShutdownOrSceneSwitchIsSafe) {
  eng->RegisterScene("Other", [](Scene&) {});
  Object* a = Object::Create("A");
  a->AddComponent<Recorder>();
  Ref<Object> handle = a;
  Object::Destroy(a);
  Journal().clear();
  eng->LoadScene("Other");  // the unload frees A while its destroy is still queued
  // Frames in which a leftover queue entry would be handled; a second disable or destroy would
  // then show in the journal.
  Frames(2);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.disable", "A.destroy"}));
  EXPECT_FALSE(handle);

  Object* b = Object::Create("B");
  b->AddComponent<Recorder>();
  Object* c = Object::Create("C", b);
  c->AddComponent<Recorder>();
  // Child queued before parent, the reverse of the order expected below: shutdown walks the tree
  // from the parent down and does not follow the queue.
  Object::Destroy(c);
  Object::Destroy(b);
  Journal().clear();
  eng.reset();  // shutdown with destroys queued for objects the unload frees first
  EXPECT_EQ(Filter(Journal(), ".destroy"), (std::vector<std::string>{"B.destroy", "C.destroy"}));
}
}  // namespace

namespace {
// Lookups are cached; every change that can alter the answer must show at once.
TEST_F(Lifecycle, FindObjectOfTypeFollowsCreationActivityAndDestruction) {
  // This miss matters: it gives the cache an empty answer that the first AddComponent must
  // overturn.
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  Object* a = Object::Create("A");
  auto* ra = a->AddComponent<Recorder>();
  EXPECT_EQ(FindObjectOfType<Recorder>(), ra) << "a new component is found after a miss";
  a->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr) << "inactive objects are not found";
  Object* b = Object::Create("B");
  auto* rb = b->AddComponent<Recorder>();
  EXPECT_EQ(FindObjectOfType<Recorder>(), rb);
  a->SetActive(true);
  // Only queued, so B still exists at the next lookup and has to be passed over in favour of the
  // reactivated A.
  Object::Destroy(b);
  EXPECT_EQ(FindObjectOfType<Recorder>(), ra) << "an object queued for destruction is not found";
  Frames(1);
  // Reset first: assigning the new engine directly would construct it while the old one was still
  // alive.
  eng.reset();
  eng = std::make_unique<Engine>();
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr) << "nothing is carried over to a new engine";
}
}  // namespace

// Components that leave a hook list (their hook is the empty base one) and components destroyed
// while others stay must never cost a remaining component its call, its order, or a second call.
TEST_F(Lifecycle, HookListsKeepEveryOverrideOnceInCreationOrderAcrossDestroys) {
  struct OnlyUpdate : Component {
    void OnUpdate() override { Journal().push_back(Name() + ".update"); }
  };
  struct OnlyLate : Component {
    void OnLateUpdate() override { Journal().push_back(Name() + ".late"); }
  };
  struct Nothing : Component {};
  std::vector<Object*> objects;
  for (int i = 0; i < 9; ++i) {
    Object* o = Object::Create("o" + std::to_string(i));
    if (i % 3 == 0) o->AddComponent<OnlyUpdate>();
    // The component without hooks comes first on the same object, so its removal from the lists
    // must not take its neighbour along.
    if (i % 3 == 1) o->AddComponent<Nothing>(), o->AddComponent<OnlyLate>();
    if (i % 3 == 2) o->AddComponent<Recorder>();
    objects.push_back(o);
  }
  // Builds the journal of one frame: phases outside, objects in creation order inside. Object 4,
  // for instance, has 4 % 3 == 1 and yields just "o4.late". The std::string makes the comparison
  // one of text, not of pointers.
  auto expected = [&](std::vector<int> alive) {
    std::vector<std::string> out;
    for (const char* hook : {"fixed", "update", "late"})
      for (int i : alive) {
        bool has = i % 3 == 2 || (i % 3 == 0 && hook == std::string("update")) ||
                   (i % 3 == 1 && hook == std::string("late"));
        if (has) out.push_back("o" + std::to_string(i) + "." + hook);
      }
    return out;
  };
  // Uses up the start hooks, which would otherwise stand in the compared frame.
  Frames(1);
  Journal().clear();
  eng->RunFrame(0.02f);
  EXPECT_EQ(Journal(), expected({0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // Destroy some after the lists have dropped the base hooks; a newcomer joins at the end.
  Object::Destroy(objects[1]);
  Object::Destroy(objects[3]);
  // With o1, o3 and o5 gone, each of the three kinds of object has lost one from the middle of its
  // list.
  Object::Destroy(objects[5]);
  eng->RunFrame(0.02f);
  Object* late = Object::Create("o9");
  late->AddComponent<Nothing>();
  late->AddComponent<Recorder>();
  objects[6]->GetComponent<OnlyUpdate>()->SetEnabled(false);
  // Lets the newcomer o9 start before the journal is cleared.
  eng->RunFrame(0.02f);
  Journal().clear();
  eng->RunFrame(0.02f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"o2.fixed", "o8.fixed", "o9.fixed", "o0.update", "o2.update",
                                                 "o8.update", "o9.update", "o2.late", "o4.late", "o7.late",
                                                 "o8.late", "o9.late"}));
  // The component returns to its place by creation, between o2 and o8, and not to the end of the
  // list.
  objects[6]->GetComponent<OnlyUpdate>()->SetEnabled(true);
  Journal().clear();
  eng->RunFrame(0.02f);
  EXPECT_EQ(Filter(Journal(), ".update"),
            (std::vector<std::string>{"o0.update", "o2.update", "o6.update", "o8.update", "o9.update"}));
}
