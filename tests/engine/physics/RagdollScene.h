#pragma once
// The test and benchmark scene: a 6-body ragdoll (torso, head, two arms, two legs joined by hinges)
// hanging by two fixed joints from a kinematic anchor that follows a path at 10 units per second
// by position requests, as the level's anchor does; optionally a crowd of loose bodies in a bin.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace skyhook_test {

using namespace engine;

// Moves its body towards each path point in turn by `speed` per step length, resting one step on
// every point (the anchor's rule).
class PathMover : public Component {
 public:
  std::vector<Vec2> path;
  float speed = 10.0f;
  size_t index = 0;
  Rigidbody2D* body = nullptr;
  std::vector<Vec2> requested;  // every position asked for, in order

  void OnFixedUpdate() override {
    if (!body || index >= path.size()) return;
    Vec2 target = path[index];
    Vec2 from = body->Position();
    float step = speed * 0.02f;
    Vec2 d = target - from;
    Vec2 next = d.Length() <= step ? target : from + d.Normalized() * step;
    body->MovePosition(next);
    requested.push_back(next);
    if ((from - target).SqrLength() < 1e-10f) ++index;
  }
};

struct Ragdoll {
  Object* root = nullptr;
  Rigidbody2D* anchor = nullptr;
  PathMover* mover = nullptr;
  std::vector<Rigidbody2D*> bodies;  // torso, head, arm L, arm R, leg L, leg R
};

inline Rigidbody2D* AddBoxBody(Object* o, Vec2 size) {
  auto* rb = o->AddComponent<Rigidbody2D>();
  o->AddComponent<BoxCollider2D>()->size = size;
  return rb;
}

inline Ragdoll BuildRagdoll(Vec2 at) {
  Ragdoll r;
  r.root = Object::Create("Ragdoll");
  Object* anchorObj = Object::Create("Anchor", r.root);
  anchorObj->transform.SetPosition(at);
  r.anchor = anchorObj->AddComponent<Rigidbody2D>();
  r.anchor->bodyType = RigidbodyType2D::Kinematic;
  r.mover = anchorObj->AddComponent<PathMover>();
  r.mover->body = r.anchor;

  struct Part {
    const char* name;
    Vec2 offset;
    Vec2 size;
    Vec2 hingeOnTorso;
  };
  const Part parts[] = {
      {"Torso", {0, -1.2f}, {0.5f, 1.0f}, {}},
      {"Head", {0, -0.45f}, {0.45f, 0.45f}, {0, 0.5f}},
      {"ArmL", {-0.45f, -1.05f}, {0.4f, 0.15f}, {-0.25f, 0.35f}},
      {"ArmR", {0.45f, -1.05f}, {0.4f, 0.15f}, {0.25f, 0.35f}},
      {"LegL", {-0.15f, -2.1f}, {0.18f, 0.8f}, {-0.15f, -0.5f}},
      {"LegR", {0.15f, -2.1f}, {0.18f, 0.8f}, {0.15f, -0.5f}},
  };
  for (const Part& p : parts) {
    Object* o = Object::Create(p.name, r.root);
    o->transform.SetPosition(at + p.offset);
    o->tag = r.bodies.size() < 2 ? "Player" : "FourLimbs";
    Rigidbody2D* rb = AddBoxBody(o, p.size);
    rb->gravityScale = r.bodies.empty() ? 1.0f : (r.bodies.size() == 1 ? 20.0f : 1.0f);
    if (!r.bodies.empty()) {
      auto* h = o->AddComponent<HingeJoint2D>();
      h->connectedBody = r.bodies[0];
      h->anchor = p.hingeOnTorso + (parts[0].offset - p.offset);
      h->useLimits = true;
      h->lowerAngle = -60;
      h->upperAngle = 60;
    }
    r.bodies.push_back(rb);
  }
  // The torso and the head hang from the anchor.
  for (int i = 0; i < 2; ++i) {
    auto* fixed = r.bodies[i]->GetObject()->AddComponent<FixedJoint2D>();
    fixed->connectedBody = r.anchor;
  }
  return r;
}

// `count` loose boxes and circles dropped into an open bin below the ragdoll's path.
inline void BuildCrowd(int count, Vec2 binCentre) {
  Object* bin = Object::Create("Bin");
  bin->transform.SetPosition(binCentre);
  auto* edge = bin->AddComponent<EdgeCollider2D>();
  edge->points = {{-6, 8}, {-6, 0}, {6, 0}, {6, 8}};
  for (int i = 0; i < count; ++i) {
    Object* o = Object::Create("Loose" + std::to_string(i));
    o->transform.SetPosition(
        binCentre + Vec2{-5.0f + static_cast<float>(i % 10), 1.0f + static_cast<float>(i / 10) * 0.9f});
    o->transform.SetRotation(static_cast<float>(i * 37 % 90));
    o->AddComponent<Rigidbody2D>();
    if (i % 2)
      o->AddComponent<CircleCollider2D>()->radius = 0.35f;
    else
      o->AddComponent<BoxCollider2D>()->size = {0.6f, 0.6f};
  }
}

inline std::vector<Vec2> ZigZagPath(Vec2 start) {
  return {start + Vec2{3, 0}, start + Vec2{3, -2}, start + Vec2{-2, -1}, start + Vec2{-2, 2},
          start + Vec2{4, 1}};
}

// FNV-1a over the bit patterns of every body's pose.
inline uint64_t HashBodies(const std::vector<Rigidbody2D*>& bodies) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      h ^= (bits >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  };
  for (Rigidbody2D* b : bodies) {
    mix(b->Position().x);
    mix(b->Position().y);
    mix(b->Rotation());
  }
  return h;
}

}  // namespace skyhook_test
