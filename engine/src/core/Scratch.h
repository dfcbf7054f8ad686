#pragma once
// A borrowed list for a walk over the object tree. Walks nest (a hook run by one may activate or
// deactivate other objects), so each walk borrows its own list from a pool and gives it back at
// its end; once the deepest nesting has been seen, walking allocates nothing. Main thread only.
#include <utility>
#include <vector>

namespace engine::detail {

template <class T>
class Scratch {
 public:
  Scratch() {
    std::vector<std::vector<T>>& pool = Pool();
    if (!pool.empty()) {
      list_ = std::move(pool.back());
      pool.pop_back();
    }
    list_.clear();
  }
  ~Scratch() { Pool().push_back(std::move(list_)); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::vector<T>& operator*() { return list_; }
  std::vector<T>* operator->() { return &list_; }

 private:
  static std::vector<std::vector<T>>& Pool() {
    static std::vector<std::vector<T>> pool;
    return pool;
  }
  std::vector<T> list_;
};

}  // namespace engine::detail
