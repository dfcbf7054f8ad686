#pragma once
// An event whose invocation carries one integer code.
#include <functional>
#include <vector>

namespace game {

class MissionSuccessEvent {
 public:
  void AddListener(std::function<void(int)> listener) { listeners_.push_back(std::move(listener)); }
  void Invoke(int code) const {
    auto copy = listeners_;  // a listener may add listeners
    for (auto& l : copy)
      if (l) l(code);
  }

 private:
  std::vector<std::function<void(int)>> listeners_;
};

}  // namespace game
