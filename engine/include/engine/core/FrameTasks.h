#pragma once
// Work handed to the main thread between frames. Where there are no threads (the browser build)
// the services' "background" tasks are posted here instead of running on a worker; every frame
// runs what is queued before its input step, and RunFrameTasks() runs it on demand (a caller
// waiting for its tasks). Safe to post from any thread; tasks run on the thread that runs them,
// in posting order, and a task may post more (they run in the same call).
#include <functional>

namespace engine {

void PostFrameTask(std::function<void()> task);
// Runs every queued task, and those they queue. Returns how many ran.
int RunFrameTasks();

}  // namespace engine
