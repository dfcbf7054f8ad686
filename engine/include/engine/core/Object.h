#pragma once
// Scene objects: name, tag, layer, activity, hierarchy, transform and components.
//
// Objects are owned by their parent (roots by their scene). Create them with Object::Create; remove
// them with Object::Destroy, which is deferred to the end of the frame (the object and its subtree
// still exist, inactive for lookups, until then). Components are added with AddComponent<T>.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Object;
class Scene;

// Position, rotation (degrees about z, counter-clockwise) and scale, local to the parent.
// World values are computed through the parent chain on demand.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Vec2 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec2 p);
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vec2 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec2 s);
  // Local z is kept for sorting and for data that carries it; it does not affect 2D maths.
  float LocalZ() const { return localZ_; }
  void SetLocalZ(float z) { localZ_ = z; }

  Vec2 Position() const;
  void SetPosition(Vec2 world);
  float Rotation() const;  // world rotation, degrees
  void SetRotation(float worldDegrees);
  Vec2 LossyScale() const;  // product of the scales up the chain

  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  Vec2 TransformDirection(Vec2 local) const;  // rotation only
  Vec2 Right() const { return TransformDirection({1, 0}); }
  Vec2 Up() const { return TransformDirection({0, 1}); }
  void Translate(Vec2 worldDelta) { SetPosition(Position() + worldDelta); }
  void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

  // Bumped by every setter on this transform or any ancestor's; lets subsystems (physics) notice
  // that game code moved an object.
  unsigned Version() const;
  // Bumped by every setter on this transform alone.
  unsigned LocalVersion() const { return version_; }

  // Used by subsystems (physics) that write poses back without counting as a user move.
  void SetWorldPoseSilently(Vec2 position, float degrees);

 private:
  friend class Object;
  void Touch();  // a setter ran: the version moves, and so do WatchedMoves() for a watched object
  Object& owner_;
  Vec2 localPosition_;
  float localRotation_ = 0.0f;
  Vec2 localScale_{1, 1};
  float localZ_ = 0.0f;
  unsigned version_ = 0;
};

class Object final : public RefTarget {
 public:
  // Creates an active object under `parent`, or as a root of the active scene when null.
  static Object* Create(std::string name, Object* parent = nullptr);
  // Deferred to the end of the frame; the subtree goes with it. Safe to call twice or on null.
  static void Destroy(Object* object);
  // Destroys only the component, at the end of the frame.
  static void DestroyComponent(Component* component);

  std::string name;
  std::string tag;
  Transform transform{*this};

  int Layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31; out of range is clamped with an error line

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  // Runs enable/disable hooks for the components whose effective activity changes; deactivation
  // stops their routines.
  void SetActive(bool active);
  bool IsPendingDestroy() const { return pendingDestroy_; }
  bool CompareTag(std::string_view t) const { return tag == t; }

  Object* Parent() const { return parent_; }
  // Moves the object under `newParent` (null = a root of its scene). With worldPositionStays the
  // world pose is kept, otherwise the local values are kept.
  void SetParent(Object* newParent, bool worldPositionStays = true);
  size_t ChildCount() const { return children_.size(); }
  Object* Child(size_t i) const { return children_[i].get(); }
  std::vector<Object*> Children() const;
  // Finds a descendant by a path of names separated by '/' ("Body/Head"); "" is this object.
  Object* Find(std::string_view path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // Path from the scene root, names joined by '/'.
  std::string Path() const;
  Scene* GetScene() const { return scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c), typeid(T));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDead(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDead(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first, this object first; inactive objects included only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || ActiveInHierarchy())
      if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // For observers that keep what they computed from a set of objects (the UI's layout): once
  // watched, a change to the object's components, children, activity or place in the tree (its own
  // or a direct child's) bumps WatchedGeneration().
  void Watch() { watched_ = true; }
  static unsigned long WatchedGeneration() { return watchedGeneration_; }
  // Bumped whenever a watched object's own transform is set: with WatchedGeneration() unchanged
  // too, nothing the observer watches has moved, so it need not read the transforms to know.
  static unsigned long WatchedMoves() { return watchedMoves_; }
  // No longer observed (left the observer's set); changes to it bump nothing from now on.
  void Unwatch() { watched_ = false; }
  void NoteStructureChange() const {
    if (watched_ || (parent_ && parent_->watched_)) ++watchedGeneration_;
  }

  ~Object() override;

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend struct ObjectAccess;
  Object() = default;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || ActiveInHierarchy())
      for (T* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  static bool IsComponentDead(const Component* c);
  void AttachComponent(std::unique_ptr<Component> c, const std::type_info& type);
  void PropagateActivity(bool wasActive);
  void SetSceneRecursive(Scene* s);

  int layer_ = 0;
  bool watched_ = false;
  static inline unsigned long watchedGeneration_ = 1;
  static inline unsigned long watchedMoves_ = 1;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
