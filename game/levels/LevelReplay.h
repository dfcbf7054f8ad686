#pragma once
// Pieces of the level checker's replay that are plain functions: the finger's positions along a
// stroke and the fingerprint of the physics state at the end of an attempt.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"

namespace game {

// Where a finger moving along `stroke` (world units) is after each frame when it covers at most
// `stepPerFrame` units per frame: every corner of the stroke is visited, the last point is the last
// entry, and the first point (where the finger went down) is not repeated. Points of the stroke
// that repeat the previous one are skipped. `stepPerFrame` <= 0 gives the corners only.
std::vector<engine::Vec2> FingerPath(std::span<const engine::Vec2> stroke, float stepPerFrame);

// FNV-1a (64 bit) over the bits of the world x, y and rotation of the object of every dynamic
// Rigidbody2D under `root` (the physics writes each body's pose there after every step), the root
// included, in tree order, inactive objects included. Kinematic and static bodies are left out: they
// go where game code puts them (the anchor's flight away even turns at random), so they say nothing
// about the physics. Equal states give equal hashes on the same build; any change of a dynamic
// body's pose by one bit changes it.
uint64_t HashBodies(const engine::Object& root);

// The 64-bit FNV-1a step over `bytes`, continuing from `hash`.
constexpr uint64_t kFnvOffset = 1469598103934665603ull;
uint64_t Fnv1a(uint64_t hash, std::span<const unsigned char> bytes);

}  // namespace game
