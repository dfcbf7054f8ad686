#pragma once
// Helpers shared by the hazards that move their objects.
//
// A hazard whose object carries a moving (dynamic or kinematic) rigid body moves it in the physics
// step through position and rotation requests, so the body sweeps through the step and pushes the
// ragdoll instead of jumping through it; a hazard without one moves its transform in the frame
// step. Periodic motions count their phase from the level's start (the hazard's first start, which
// is the level's first frame for everything placed with the level), so a level replays the same
// way however long the game ran before it.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

// The moving rigid body on the component's own object, or null (none, or a static one).
engine::Rigidbody2D* MovingBody(const engine::Component& c);

// Turns the object by `degrees` about z: a rotation request on its moving body, else the transform.
void TurnBy(engine::Object& o, float degrees);
// Puts the object at a world point: a position request on its moving body, else the transform.
void PlaceAt(engine::Object& o, engine::Vec2 world);

// Half a turn about the vertical axis, in 2D: mirrored (local x scale negative) or not.
void SetMirrored(engine::Object& o, bool mirrored);
bool IsMirrored(const engine::Object& o);

// (−180, 180]
float WrapDegrees(float degrees);

}  // namespace game
