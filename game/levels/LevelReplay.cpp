/*
 * Stateless helpers that cut a stroke into per-frame finger positions and fold body poses into one
 * number. HashBodies passes each result of Fnv1a on as the start of the next, so the order of the
 * bodies counts as well as their poses.
 */
#include "game/levels/LevelReplay.h"

#include <cmath>
#include <cstring>

#include "engine/physics/Rigidbody2D.h"

namespace game {

std::vector<engine::Vec2> FingerPath(std::span<const engine::Vec2> stroke, float stepPerFrame) {
  std::vector<engine::Vec2> out;
  if (stroke.empty()) return out;
  engine::Vec2 at = stroke[0];
  for (size_t i = 1; i < stroke.size(); ++i) {
    const engine::Vec2 to = stroke[i];
    const float dx = to.x - at.x, dy = to.y - at.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.0f) continue;
    if (stepPerFrame > 0.0f) {
      // Rounding up keeps each part within the limit: length 1 with step 0.3 gives 4 parts of
      // 0.25, three added in the loop and the corner after it.
      const int steps = static_cast<int>(std::ceil(length / stepPerFrame));
      for (int s = 1; s < steps; ++s) {
        const float f = static_cast<float>(s) / static_cast<float>(steps);
        out.push_back({at.x + dx * f, at.y + dy * f});
      }
    }
    // The corner is added as given, not computed, so rounding errors do not build up along the
    // stroke.
    out.push_back(to);
    at = to;
  }
  return out;
}

uint64_t Fnv1a(uint64_t hash, std::span<const unsigned char> bytes) {
  for (unsigned char b : bytes) {
    hash ^= b;
    // Unsigned overflow is well defined and wraps modulo 2^64, which the hash relies on.
    hash *= 1099511628211ull;
  }
  return hash;
}

uint64_t HashBodies(const engine::Object& root) {
  uint64_t hash = kFnvOffset;
  for (engine::Rigidbody2D* body : root.GetComponentsInChildren<engine::Rigidbody2D>(true)) {
    if (body->bodyType != engine::RigidbodyType2D::Dynamic) continue;
    const engine::Transform& t = body->GetObject()->transform;
    const engine::Vec2 p = t.Position();
    // Hashed as raw bytes, so 0.0 and -0.0 count as different although they compare equal.
    const float values[3] = {p.x, p.y, t.Rotation()};
    unsigned char bytes[sizeof(values)];
    std::memcpy(bytes, values, sizeof(values));
    hash = Fnv1a(hash, bytes);
  }
  return hash;
}

}  // namespace game
