#include "game/common/DontDestroyController.h"

#include "engine/core/Engine.h"

namespace game {

void DontDestroyController::OnCreate() {
  engine::Engine::Get().DontDestroyOnLoad(GetObject());
  if (Instance && Instance != this) {
    // Deactivating first keeps the children's creation hooks from running in this batch.
    object().SetActive(false);
    engine::Object::Destroy(GetObject());
    return;
  }
  Instance.Reset(this);
}

void DontDestroyController::OnDestroy() {
  if (Instance == this) Instance.Reset();
}

SKYHOOK_REGISTER_APP_COMPONENT(DontDestroyController);

}  // namespace game
