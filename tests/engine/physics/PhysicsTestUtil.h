/*
 * Gives the physics tests a world to step, a component that records callbacks as text, and a
 * builder for box objects. A test constructs PhysicsWorld first, then makes its objects, then
 * calls Step; the hooks raised during those steps end up in each Recorder's log, which the test
 * compares with expected strings. The log keeps growing until the test clears it.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace skyhook_test {

using namespace engine;

// An engine with the physics module; one RunFrame of 0.02 s is exactly one physics step.
struct PhysicsWorld {
  Engine engine;
  // Added before any object exists, because a body in an engine without this module asserts.
  PhysicsWorld() { engine.AddModule(std::make_unique<PhysicsModule>()); }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.02f);
  }
};

// Logs every contact and pointer hook as "Hook:OtherObjectName"; `react` runs after logging.
class Recorder : public Component, public ContactHandler, public PointerHandler {
 public:
  std::vector<std::string> log;
  std::vector<Collision2D> collisions;
  std::function<void(const std::string& hook, Object* other)> react;

  void OnTriggerEnter(Collider2D& o) override { Add("TriggerEnter", o.GetObject()); }
  void OnTriggerStay(Collider2D& o) override { Add("TriggerStay", o.GetObject()); }
  void OnTriggerExit(Collider2D& o) override { Add("TriggerExit", o.GetObject()); }
  void OnCollisionEnter(const Collision2D& c) override {
    collisions.push_back(c);
    Add("CollisionEnter", c.other);
  }
  void OnCollisionExit(const Collision2D& c) override { Add("CollisionExit", c.other); }
  void OnPointerEnterCollider() override { Add("PointerEnter", nullptr); }
  void OnPointerOverCollider() override { Add("PointerOver", nullptr); }
  void OnPointerDownCollider() override { Add("PointerDown", nullptr); }
  void OnPointerExitCollider() override { Add("PointerExit", nullptr); }

  // The log without trigger stays (they repeat every step).
  std::vector<std::string> Changes() const {
    std::vector<std::string> out;
    // Starting rfind at position 0 makes it a prefix test: "TriggerStay:Box" gives 0 and is
    // dropped, while other hooks give npos and are kept.
    for (auto& s : log)
      if (s.rfind("TriggerStay", 0) != 0) out.push_back(s);
    return out;
  }
  int Count(const std::string& entry) const {
    int n = 0;
    // The whole entry must match, name included: "TriggerEnter" does not count "TriggerEnter:Box".
    for (auto& s : log) n += s == entry;
    return n;
  }

 private:
  void Add(const std::string& hook, Object* other) {
    // Pointer hooks pass null and are logged without a colon or name.
    log.push_back(other ? hook + ":" + other->name : hook);
    // The entry is already last in the log when react sees it. The check is needed because calling
    // an empty std::function throws.
    if (react) react(hook, other);
  }
};

enum class BodyKind { None, Static, Kinematic, Dynamic };

// An object with a box collider (and a body unless kind is None) and a Recorder.
inline BoxCollider2D* MakeBox(const std::string& name, Vec2 at, Vec2 size, BodyKind kind,
                              bool trigger = false, Recorder** recorder = nullptr) {
  Object* o = Object::Create(name);
  o->transform.SetPosition(at);
  // With None the collider stands alone, and ray hits on it report a null rigidbody.
  if (kind != BodyKind::None) {
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->bodyType = kind == BodyKind::Static      ? RigidbodyType2D::Static
                   : kind == BodyKind::Kinematic ? RigidbodyType2D::Kinematic
                                                 : RigidbodyType2D::Dynamic;
  }
  auto* box = o->AddComponent<BoxCollider2D>();
  box->size = size;
  box->isTrigger = trigger;
  auto* rec = o->AddComponent<Recorder>();
  if (recorder) *recorder = rec;
  return box;
}

}  // namespace skyhook_test
