#pragma once
// Simple particle effects: bursts and steady emitters of coloured dots or spinning confetti
// (the goal celebration, impacts, explosions, purchase sparkles). Particles live in world space
// once emitted and move under their speed and `gravity`; they are stepped in the frame hook with
// the scaled game delta. Every random pick goes through the engine's Random, so a seeded run
// replays the same particles.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleShape { Dot, Confetti };

// Colour = a tint multiplied into every particle.
class ParticleEffect : public Renderer {
 public:
  float duration = 1.0f;    // seconds of emission per cycle
  bool looping = false;     // starts a new cycle (and burst) after each duration
  bool playOnAwake = true;  // plays whenever the component becomes active-and-enabled
  int burst = 0;            // particles emitted at the start of each cycle
  float rate = 10.0f;       // particles per second during the cycle
  int maxParticles = 500;
  Vec2 lifetime{1, 1};        // seconds, picked in [x, y]
  Vec2 speed{2, 4};           // world units per second
  Vec2 size{0.1f, 0.2f};      // diameter (Dot) or side (Confetti), world units
  float direction = 90.0f;    // degrees, 90 = up
  float spread = 360.0f;      // full angle around `direction`
  float radius = 0.0f;        // particles start within this distance of the object
  float gravity = 0.0f;       // world units / s^2, pulling down (negative y)
  std::vector<Color> colors;  // each particle picks one; empty = white
  ParticleShape shape = ParticleShape::Dot;
  Vec2 spin{-360, 360};  // Confetti: degrees per second, picked in [x, y]
  bool fadeOut = true;   // alpha falls to 0 over each particle's life
  Color tint = Color::White();

  void Play();                    // restarts the cycle (a running effect starts over; particles alive stay)
  void Stop(bool clear = false);  // stops emitting; live particles finish unless `clear`
  void Clear();                   // removes every live particle
  void Emit(int count);           // emits now, playing or not
  bool IsPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // Advances by dt seconds (the frame hook calls it with Time::deltaTime()).
  void Simulate(float dt);

  void OnEnable() override;
  void OnUpdate() override;
  void Draw(Canvas& canvas, const Camera& camera) override;
  Color GetColor() const override { return tint; }
  void SetColor(Color c) override { tint = c; }

  static void Reflect(TypeBuilder<ParticleEffect>& t);

 private:
  struct Particle {
    Vec2 position, velocity;
    float age = 0, life = 1, size = 0.1f, angle = 0, spin = 0;
    Color color;
  };
  void EmitOne();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0.0f;
  float emitDebt_ = 0.0f;
};

}  // namespace engine
