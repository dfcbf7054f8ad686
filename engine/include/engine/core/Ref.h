#pragma once
// Handles between objects. A Ref reads empty (nullptr) once its target has been destroyed,
// so "test a missing object before use" is always safe, never a dangling pointer.
#include <memory>

namespace engine {

// Shared by an Object or Component and every Ref to it; cleared when the target is destroyed.
struct LifeToken {
  bool alive = true;
};

// Anything a Ref may point at (Object, Component) derives from this.
class RefTarget {
 public:
  RefTarget() : token_(std::make_shared<LifeToken>()) {}
  RefTarget(const RefTarget&) = delete;
  RefTarget& operator=(const RefTarget&) = delete;
  virtual ~RefTarget() { token_->alive = false; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }
  // True until the engine has destroyed the target (destroy is deferred to the frame's end).
  bool IsAlive() const { return token_->alive; }

 protected:
  void MarkDead() { token_->alive = false; }

 private:
  std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }  // NOLINT(google-explicit-constructor): handles read like pointers
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {  // NOLINT(google-explicit-constructor)
    Reset(other.Get());
  }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    token_ = target ? static_cast<const RefTarget*>(target)->Token() : nullptr;
  }
  T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
