// Placeholder until the tween manager lands.
#include "engine/core/Tween.h"
namespace engine {
void Tweens::Update(float, float) {}
void Tweens::Reset() {}
}  // namespace engine
