/*
 * Keeps a mutex-guarded first-in, first-out queue of callbacks, filled by PostFrameTask and
 * drained by RunFrameTasks on the thread that calls it. A task that throws is logged, still
 * counted, and does not stop the ones behind it.
 */
#include "engine/core/FrameTasks.h"

#include <deque>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {
namespace {
struct Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> tasks;
};
Queue& Q() {
  static Queue q;
  return q;
}
}  // namespace

void PostFrameTask(std::function<void()> task) {
  if (!task) return;
  std::lock_guard lock(Q().mutex);
  Q().tasks.push_back(std::move(task));
}

int RunFrameTasks() {
  int ran = 0;
  for (;;) {
    std::function<void()> task;
    {
      // The lock ends before the task runs, so a task may post another; that one runs in this same
      // call.
      std::lock_guard lock(Q().mutex);
      if (Q().tasks.empty()) return ran;
      task = std::move(Q().tasks.front());
      Q().tasks.pop_front();
    }
    try {
      task();
    } catch (const std::exception& e) {
      LogException("frame task", e);
    } catch (...) {
      LogError("frame task: unknown exception");
    }
    ++ran;
  }
}

}  // namespace engine
