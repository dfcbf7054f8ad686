/*
 * Keeps one process-wide paused flag and two lists of callbacks, one told of pause and resume, the
 * other of lost focus. Adding returns an id that the matching remove call takes. Notifying works
 * on a copy of the list and runs each callback through CallGuarded.
 */
#include "engine/render/AppLifecycle.h"
#include "engine/core/Guard.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
struct Registry {
  std::vector<std::pair<int, AppLifecycle::Listener>> listeners;
  std::vector<std::pair<int, AppLifecycle::BackgroundListener>> background;
  // Shared by both lists, so a pause listener and a background listener never hold the same id.
  int nextId = 1;
  bool paused = false;
};
Registry& R() {
  static Registry r;
  return r;
}
}  // namespace

int AppLifecycle::AddPauseListener(Listener listener) {
  int id = R().nextId++;
  R().listeners.emplace_back(id, std::move(listener));
  return id;
}

void AppLifecycle::RemovePauseListener(int id) {
  auto& v = R().listeners;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->first == id) {
      v.erase(it);
      return;
    }
}

bool AppLifecycle::IsPaused() {
  return R().paused;
}

void AppLifecycle::NotifyPause(bool paused) {
  // Only a change is passed on; a second pause in a row calls nobody.
  if (R().paused == paused) return;
  R().paused = paused;
  // A copy: listeners may add or remove listeners while being told.
  auto listeners = R().listeners;
  for (auto& [id, f] : listeners)
    if (f) CallGuarded(HookSite(static_cast<const Object*>(nullptr), "pause listener"), [&fn = f, paused] { fn(paused); });
  // Pausing also counts as losing focus, so background listeners run after the pause listeners.
  // Resuming does not call them.
  if (paused) NotifyFocusLost();
}

int AppLifecycle::AddBackgroundListener(BackgroundListener listener) {
  int id = R().nextId++;
  R().background.emplace_back(id, std::move(listener));
  return id;
}

void AppLifecycle::RemoveBackgroundListener(int id) {
  auto& v = R().background;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->first == id) {
      v.erase(it);
      return;
    }
}

void AppLifecycle::NotifyFocusLost() {
  // With a copy, a listener removed during this round is still called once more.
  auto listeners = R().background;
  for (auto& [id, f] : listeners)
    if (f) CallGuarded(HookSite(static_cast<const Object*>(nullptr), "background listener"), [&fn = f] { fn(); });
}

void AppLifecycle::ResetForTests() {
  R() = Registry{};
}

}  // namespace engine
