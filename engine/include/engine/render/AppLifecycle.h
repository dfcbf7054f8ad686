#pragma once
// App pause and resume: the window was minimised / restored, or the phone sent the app to the
// background and back. The input module reports them at the start of a frame; listeners run on the
// main thread, in the order they were added, once per change (a repeated pause is not reported).
//
// Background listeners hear every moment from which the app may be stopped without warning: each
// pause and each loss of the input focus. They save what must not be lost.
#include <functional>

namespace engine {

struct AppLifecycle {
  using Listener = std::function<void(bool paused)>;
  // Returns an id for RemovePauseListener. Components remove theirs in OnDisable/OnDestroy.
  static int AddPauseListener(Listener listener);
  static void RemovePauseListener(int id);
  static bool IsPaused();
  // Reports a change to every listener (no-op when `paused` is the current state).
  static void NotifyPause(bool paused);

  using BackgroundListener = std::function<void()>;
  static int AddBackgroundListener(BackgroundListener listener);
  static void RemoveBackgroundListener(int id);
  // Reports a loss of focus to the background listeners (a pause reports to them as well).
  static void NotifyFocusLost();
  static void ResetForTests();
};

}  // namespace engine
