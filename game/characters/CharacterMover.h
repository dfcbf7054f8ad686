#pragma once
// The mover a Character walks with: moved by a displacement each frame, with a ground test.
// KinematicMover2D is the one the game ships: a kinematic 2D body whose feet are kept on the
// ground found by a downward line cast.
#include "engine/base/Math.h"
#include "engine/core/Reflect.h"

namespace game {

class ICharacterMover {
 public:
  virtual ~ICharacterMover() = default;
  // Moves by `displacement` (world units), stopping on the ground below.
  virtual void Move(engine::Vec2 displacement) = 0;
  // The feet were on the ground after the last Move.
  virtual bool IsGrounded() const = 0;
  virtual bool MoverEnabled() const = 0;
};

// Needs a kinematic Rigidbody2D on its object (the body follows the object). The object's origin
// is the centre of the character; the feet are `footOffset` below it. The ground is the first
// collider on `groundMask` layers hit by a line from the centre down to `probeDepth` below the
// feet; colliders of this character's own bodies are skipped.
class KinematicMover2D : public engine::Component, public ICharacterMover {
 public:
  float footOffset = 0.5f;
  float probeDepth = 0.5f;
  int groundMask = -1;
  float groundTolerance = 0.02f;  // feet this close above the ground count as on it

  void Move(engine::Vec2 displacement) override;
  bool IsGrounded() const override { return grounded_; }
  bool MoverEnabled() const override { return IsActiveAndEnabled(); }

  static void Reflect(engine::TypeBuilder<KinematicMover2D>& t);

 private:
  bool grounded_ = false;
};

}  // namespace game
