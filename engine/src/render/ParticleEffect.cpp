/*
 * Moves, ages and draws a list of short-lived particles. OnUpdate passes the frame time to
 * Simulate, which first advances and removes old particles and then, while playing, emits new ones
 * by rate and in a burst at each cycle start. New particles are made in EmitOne, which enforces
 * the limit. Stopping ends only the emission, so particles already out live on unless cleared.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// The two ends may come in either order.
float Pick(Vec2 range) {
  return range.x == range.y ? range.x : Random::Range(std::min(range.x, range.y), std::max(range.x, range.y));
}
}  // namespace

// Restarts the cycle and bursts at once; particles from an earlier run stay.
void ParticleEffect::Play() {
  playing_ = true;
  cycleTime_ = 0.0f;
  emitDebt_ = 0.0f;
  Emit(burst);
}

void ParticleEffect::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleEffect::Clear() {
  particles_.clear();
}

void ParticleEffect::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleEffect::EmitOne() {
  // At the limit the particle is dropped, not postponed.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  Vec2 origin = GetObject() ? transform().Position() : Vec2{};
  if (radius > 0.0f) {
    // The square root spreads points evenly over the disc: a quarter of the area lies within half
    // the radius.
    float a = Random::Range(0.0f, 360.0f), r = radius * std::sqrt(Random::Value());
    origin += Vec2::Rotate({r, 0}, a);
  }
  // The spread is the full angle: direction 90 with spread 40 gives 70 to 110.
  float angle = direction + Random::Range(-0.5f, 0.5f) * spread;
  p.position = origin;
  p.velocity = Vec2::Rotate({Pick(speed), 0}, angle);
  // The floor keeps age / life in Draw from dividing by zero.
  p.life = std::max(1e-3f, Pick(lifetime));
  p.size = Pick(size);
  p.angle = Random::Range(0.0f, 360.0f);
  p.spin = shape == ParticleShape::Confetti ? Pick(spin) : 0.0f;
  p.color = colors.empty() ? Color::White()
                           : colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
  particles_.push_back(p);
}

void ParticleEffect::Simulate(float dt) {
  if (dt <= 0.0f) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
      particles_.end());
  if (!playing_) return;
  float remaining = dt;
  while (remaining > 0.0f && playing_) {
    float cycleDuration = std::max(1e-3f, duration);
    // Steps are cut at the cycle end, so a long frame still gets its bursts: at 0.8 of a 1 s
    // cycle, dt 0.5 runs as 0.2, burst, 0.3.
    float step = std::min(remaining, cycleDuration - cycleTime_);
    emitDebt_ += rate * step;
    // Only whole particles are emitted and the fraction carries over: 0.16 per frame reaches 1.12
    // on the seventh, emits one and keeps 0.12.
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    cycleTime_ += step;
    remaining -= step;
    // The tolerance absorbs rounding in the summed steps.
    if (cycleTime_ >= cycleDuration - 1e-6f) {
      if (looping) {
        cycleTime_ = 0.0f;
        Emit(burst);
      } else {
        playing_ = false;
      }
    }
  }
}

void ParticleEffect::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleEffect::OnUpdate() {
  Simulate(Time::deltaTime());
}

void ParticleEffect::Draw(Canvas& canvas, const Camera&) {
  for (const Particle& p : particles_) {
    Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
    if (fadeOut) c.a *= 1.0f - math::Clamp01(p.age / p.life);
    if (c.a <= 0.0f) continue;
    if (shape == ParticleShape::Dot) {
      canvas.FillCircle(p.position, p.size * 0.5f, c);
    } else {
      // A paper square seen turning: its width narrows with the spin.
      Vec2 half{p.size * 0.5f * std::fabs(std::cos(p.angle * 2.0f * kDeg2Rad)) + 0.05f * p.size,
                p.size * 0.5f};
      // The 0.05 term leaves a sliver visible edge-on: at size 1, half.x is 0.55 at angle 0 and
      // 0.05 at 45.
      Vec2 quad[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
      for (Vec2& q : quad) q = p.position + Vec2::Rotate(q, p.angle);
      canvas.FillPolygon(quad, c);
    }
  }
}

void ParticleEffect::Reflect(TypeBuilder<ParticleEffect>& t) {
  t.Base<Renderer>()
      .Field("duration", &ParticleEffect::duration)
      .Field("looping", &ParticleEffect::looping)
      .Field("playOnAwake", &ParticleEffect::playOnAwake)
      .Field("burst", &ParticleEffect::burst)
      .Field("rate", &ParticleEffect::rate)
      .Field("maxParticles", &ParticleEffect::maxParticles)
      .Field("lifetime", &ParticleEffect::lifetime)
      .Field("speed", &ParticleEffect::speed)
      .Field("size", &ParticleEffect::size)
      .Field("direction", &ParticleEffect::direction)
      .Field("spread", &ParticleEffect::spread)
      .Field("radius", &ParticleEffect::radius)
      .Field("gravity", &ParticleEffect::gravity)
      .Field("colors", &ParticleEffect::colors)
      .Field("shape", &ParticleEffect::shape)
      .Field("spin", &ParticleEffect::spin)
      .Field("fadeOut", &ParticleEffect::fadeOut)
      .Field("tint", &ParticleEffect::tint);
  t.Op("Play", &ParticleEffect::Play).Op("Stop", &ParticleEffect::Stop).Op("Clear", &ParticleEffect::Clear);
}

}  // namespace engine
