// Fixture of the game's state scan: every line marked refused must be refused, nothing else.
#pragma once
#include <string>
#include <vector>

#include "game/common/ClassWide.h"

namespace game {

int gLooseCounter = 0;                // refused
inline std::string gLooseName = "x";  // refused
constexpr int kLimit = 3;
const std::string kTitle = "title";
const char* const kText = "text";
extern int gDeclaredElsewhere;
using Names = std::vector<std::string>;

namespace {
std::vector<int> gHidden;  // refused
bool gHiddenFlag{false};   // refused
}  // namespace

enum class Mode { A, B };
struct Plain {
  int each = 0;
  std::vector<int> list{1, 2};
  static constexpr int kMax = 4;
  static const int kMin;
};

class Planted {
 public:
  static inline int Count = 0;                  // refused
  static inline engine::Ref<Planted> Instance;  // refused
  static std::vector<int> Pending;              // refused
  static thread_local int PerThread;            // refused
  GAME_CLASS_WIDE(int, Registered, 0);
  GAME_CLASS_WIDE(engine::Vec2, Size, 1, 2);
  static inline const std::string kName = "planted";
  static constexpr float kSpeed = 10;
  int field = 0;
  Mode mode = Mode::A;
  static int Twice(int x) { return x * 2; }
  static void Reset();
  static inline std::vector<int> cache;  // process-wide: a fixture's allowed example
  int Sum() const {
    static int calls = 0;  // refused
    static const int kStep = 1;
    int total = 0;
    for (int i : {1, 2}) total += i;
    auto add = [&](int v) { total += v; };
    add(kStep);
    ++calls;
    return total;
  }

 private:
  static inline bool hidden_ = false;  // refused
  std::string name_{"n"};
};

struct Nested {
  struct Inner {
    static inline int depth = 0;  // refused
  };
};

inline int Counter() {
  // process-wide: a fixture's allowed example
  static int n = 0;
  thread_local int perThread = 0;  // refused
  return ++n + perThread;
}

}  // namespace game
