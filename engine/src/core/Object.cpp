/*
 * Builds and edits the tree of scene objects and works out their world poses. Each object is held
 * by a unique_ptr in its parent's child list or in its scene's root list, and raw pointers such as
 * parent_ are only links. Transforms store local values and recompute world values by walking up
 * the parents on each call, so no cached pose can go stale. Destruction is only requested here and
 * handed to the Engine, while activity changes flow from SetActive, SetParent and AttachComponent
 * into enabling or disabling components.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "Scratch.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Reflect.h"

namespace engine {

// ---- Transform ----
void Transform::Touch() {
  ++version_;
  if (owner_.watched_) ++Object::watchedMoves_;
}
void Transform::SetLocalPosition(Vec2 p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  Touch();
}
void Transform::SetLocalScale(Vec2 s) {
  localScale_ = s;
  Touch();
}

Vec2 Transform::Position() const {
  const Object* p = owner_.Parent();
  return p ? p->transform.TransformPoint(localPosition_) : localPosition_;
}
// Angles are summed up the chain without wrapping: a parent at 350 with a local 20 gives 370.
float Transform::Rotation() const {
  const Object* p = owner_.Parent();
  return p ? p->transform.Rotation() + localRotation_ : localRotation_;
}
Vec2 Transform::LossyScale() const {
  const Object* p = owner_.Parent();
  return p ? Vec2::Scale(p->transform.LossyScale(), localScale_) : localScale_;
}
void Transform::SetPosition(Vec2 world) {
  const Object* p = owner_.Parent();
  SetLocalPosition(p ? p->transform.InverseTransformPoint(world) : world);
}
void Transform::SetRotation(float worldDegrees) {
  const Object* p = owner_.Parent();
  SetLocalRotation(p ? worldDegrees - p->transform.Rotation() : worldDegrees);
}
// Scales, then rotates, then translates. InverseTransformPoint undoes these steps in reverse, so a
// change to the order here must be mirrored there.
Vec2 Transform::TransformPoint(Vec2 local) const {
  return Position() + Vec2::Rotate(Vec2::Scale(local, LossyScale()), Rotation());
}
Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  Vec2 d = Vec2::Rotate(world - Position(), -Rotation());
  Vec2 s = LossyScale();
  // An axis with zero scale maps to 0 instead of dividing by zero. With position (10, 0), rotation
  // 0 and scale 2, world x 14 gives local x 2.
  return {s.x != 0 ? d.x / s.x : 0.0f, s.y != 0 ? d.y / s.y : 0.0f};
}
Vec2 Transform::TransformDirection(Vec2 local) const {
  return Vec2::Rotate(local, Rotation());
}

// Adds up the counters of the whole parent chain, so moving an ancestor also changes the result
// here: own 2 plus parent 3 gives 5, then 6 once the parent moves.
unsigned Transform::Version() const {
  const Object* p = owner_.Parent();
  return version_ + (p ? p->transform.Version() : 0u);
}

// Writes the fields directly instead of using the setters, so Touch is not run and neither
// version_ nor the watched-move count changes.
void Transform::SetWorldPoseSilently(Vec2 position, float degrees) {
  const Object* p = owner_.Parent();
  localPosition_ = p ? p->transform.InverseTransformPoint(position) : position;
  localRotation_ = p ? degrees - p->transform.Rotation() : degrees;
}

// ---- Object ----
Object* Object::Create(std::string name, Object* parent) {
  ENGINE_ASSERT(Engine::Exists(), "Object::Create with no Engine: create the engine::Engine first");
  Engine& e = Engine::Get();
  auto o = std::unique_ptr<Object>(new Object());
  o->name = std::move(name);
  // Taken before the unique_ptr is moved into a list; the returned pointer does not own the
  // object.
  Object* raw = o.get();
  if (parent) {
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    parent->children_.push_back(std::move(o));
  } else {
    Scene* s = e.ActiveScene();
    raw->scene_ = s;
    s->roots_.push_back(std::move(o));
  }
  raw->NoteStructureChange();
  return raw;
}

Object::~Object() {
  // Children and components go first, while this object still exists for them.
  children_.clear();
  components_.clear();
}

// The pending flag makes a repeated call a no-op, and Find skips a flagged child from then on.
void Object::Destroy(Object* object) {
  if (!object || object->pendingDestroy_ || !object->IsAlive()) return;
  object->pendingDestroy_ = true;
  object->NoteStructureChange();
  Engine::Get().RequestDestroy(object);
}

void Object::DestroyComponent(Component* component) {
  if (!component || component->pendingDestroy_ || !component->IsAlive()) return;
  component->pendingDestroy_ = true;
  if (component->object_) component->object_->NoteStructureChange();
  Engine::Get().RequestDestroy(component);
}

bool Object::IsComponentDead(const Component* c) {
  return c->destroyed_;
}

void Object::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    LogError("object '" + name + "': layer " + std::to_string(layer) + " out of range 0..31");
    layer = std::clamp(layer, 0, 31);
  }
  layer_ = layer;
}

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Must be read before the flag changes, since PropagateActivity compares the old state with the
  // new one. Under an inactive ancestor both are false and no hooks run.
  bool was = ActiveInHierarchy();
  activeSelf_ = active;
  NoteStructureChange();
  PropagateActivity(was);
}

void Object::PropagateActivity(bool wasActive) {
  bool now = ActiveInHierarchy();
  if (now == wasActive || !scene_ || !scene_->IsLoaded()) return;
  Engine::InvalidateLookups();
  Engine& e = Engine::Get();
  if (now) {
    e.ActivateTree(this);
  } else {
    // Depth-first: disable hooks and stop routines of everything that was running.
    detail::Scratch<Object*> scratch;
    std::vector<Object*>& stack = *scratch;
    stack.push_back(this);
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      // Indexed, with the size read again each round, because OnDisable is user code that may
      // attach components and reallocate the vector.
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->enabledHookState_) {
          // Cleared before the call, so a nested pass started from the hook does not call
          // OnDisable twice.
          c->enabledHookState_ = false;
          CallGuarded(HookSite(c, "OnDisable"), [&] { c->OnDisable(); });
        }
        c->StopAllRoutines();
      }
      // Pushed in reverse so that the first child is popped first. Children that are switched off
      // themselves were already inactive, so their subtrees are skipped.
      for (size_t i = o->children_.size(); i-- > 0;)
        if (o->children_[i]->activeSelf_) stack.push_back(o->children_[i].get());
    }
  }
}

void Object::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetSceneRecursive(s);
}

std::vector<Object*> Object::Children() const {
  std::vector<Object*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

// Walks one path segment at a time from this object. For "../Door" it steps to the parent, then to
// its first child named Door. An empty path returns this object, and empty segments are ignored,
// so a leading slash does not start at a root. Going above a root or missing a name gives null.
Object* Object::Find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      cur = cur->parent_;
      continue;
    }
    const Object* next = nullptr;
    for (auto& ch : cur->children_)
      if (ch->name == part && !ch->pendingDestroy_) {
        next = ch.get();
        break;
      }
    cur = next;
  }
  return const_cast<Object*>(cur);
}

int Object::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Object::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int cur = SiblingIndex();
  if (cur < 0) return;
  // The index is the final position, after removal. Moving A to 2 in A B C D first leaves B C D,
  // then gives B C A D.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == cur) return;
  NoteStructureChange();  // the order of a parent's children (the UI's draw order) changed
  auto self = std::move(list[cur]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(self));
}

std::string Object::Path() const {
  return parent_ ? parent_->Path() + "/" + name : name;
}

void Object::SetParent(Object* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // The walk starts at newParent itself, so parenting an object to itself is refused too. A cycle
  // would make every walk up the parents endless.
  for (Object* p = newParent; p; p = p->parent_)
    if (p == this) {
      LogError("object '" + name + "': cannot be parented under its own descendant");
      return;
    }
  // The world pose is captured while the old parent link still stands, because these calls compute
  // it through parent_.
  Vec2 wp = transform.Position();
  float wr = transform.Rotation();
  Vec2 ws = transform.LossyScale();
  bool wasActive = ActiveInHierarchy();
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
  if (it == from.end()) return;
  NoteStructureChange();  // leaving
  // Ownership is taken out before the erase; otherwise erasing the entry would destroy this object
  // in the middle of the call.
  std::unique_ptr<Object> self = std::move(*it);
  from.erase(it);
  parent_ = newParent;
  NoteStructureChange();  // arriving
  Scene* targetScene = newParent ? newParent->scene_ : scene_;
  (newParent ? newParent->children_ : targetScene->roots_).push_back(std::move(self));
  if (targetScene != scene_) SetSceneRecursive(targetScene);
  if (worldPositionStays) {
    transform.SetPosition(wp);
    transform.SetRotation(wr);
    Vec2 ps = newParent ? newParent->transform.LossyScale() : Vec2{1, 1};
    // Divides out the new parent's scale: world scale 2 under a parent scale of 4 gives local 0.5.
    // A zero parent axis keeps the old world value as the local one.
    transform.SetLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y});
  } else {
    // Local values stay the same but the world pose may differ under the new parent, so the
    // version is still bumped.
    transform.Touch();
  }
  PropagateActivity(wasActive);
}

void Object::AttachComponent(std::unique_ptr<Component> c, const std::type_info& type) {
  Component* raw = c.get();
  raw->object_ = this;
  raw->type_ = TypeRegistry::Get().Find(std::type_index(type));
  components_.push_back(std::move(c));
  NoteStructureChange();
  Engine& e = Engine::Get();
  // Activates at once only in a loaded scene, outside a batch and when the whole parent chain is
  // active; otherwise the component is just stored.
  if (scene_ && scene_->IsLoaded() && !e.InBatch() && ActiveInHierarchy()) e.ActivateTree(this);
}

}  // namespace engine
