/*
 * Simulates particles on the CPU: Update passes the frame's time to Simulate, which moves the live
 * particles, drops the expired ones and then emits what the rate and the bursts have made due. New
 * particles come through Emit, which seeds the generator on first use and stops at maxParticles.
 * Every random draw advances the same state_, so adding or reordering draws changes how an effect
 * looks for a given seed.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 9.81f;
}  // namespace

void ParticleSystem::Play() {
  // Xorshift can never leave zero, so a zero seed becomes 1. Seeding happens once: a later Play
  // carries the sequence on instead of repeating it.
  if (state_ == 0) state_ = seed == 0 ? 1u : seed;
  playing_ = true;
  cycleTime_ = 0.0f;
  emitCarry_ = 0.0f;
  // Bursts at time 0 go off at once, so a Play in a frame shows in that frame.
  for (const ParticleBurst& burst : bursts) {
    if (burst.time <= 0.0f) Emit(burst.count);
  }
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  if (state_ == 0) state_ = seed == 0 ? 1u : seed;
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
}

float ParticleSystem::Random01() {
  // xorshift32: cheap, and private to this effect.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The low 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends possible.
  return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float ParticleSystem::RandomRange(const glm::vec2& range) {
  return range.x + (range.y - range.x) * Random01();
}

glm::vec3 ParticleSystem::RandomDirection(glm::vec3& offset) {
  const float azimuth = 2.0f * kPi * Random01();
  const glm::vec3 around(std::sin(azimuth), 0.0f, std::cos(azimuth));
  switch (shape) {
    case ParticleShape::Point:
      offset = glm::vec3(0.0f);
      return glm::vec3(0, 1, 0);
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      // Bands of equal height on a sphere have equal area, so an even pick of y spreads directions
      // evenly.
      const float y = shape == ParticleShape::Sphere ? Random01() * 2.0f - 1.0f : Random01();
      const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
      const glm::vec3 dir = around * r + glm::vec3(0, y, 0);
      offset = dir * shapeRadius * Random01();
      return dir;
    }
    case ParticleShape::Circle:
      offset = around * shapeRadius;
      return around;
    case ParticleShape::Cone:
      break;
  }
  // The square root makes up for area growing with radius; without it particles would crowd the
  // axis. With a 25 degree cone, a draw of 0.25 tilts by 12.5 degrees.
  const float tilt = glm::radians(coneAngle) * std::sqrt(Random01());
  offset = around * shapeRadius * std::sqrt(Random01());
  return glm::normalize(around * std::sin(tilt) + glm::vec3(0, std::cos(tilt), 0));
}

void ParticleSystem::Spawn() {
  glm::vec3 offset;
  glm::vec3 dir = RandomDirection(offset);
  Particle p;
  p.velocity = dir * RandomRange(startSpeed);
  p.position = offset;
  if (worldSpace) {
    const Transform& t = transform();
    p.position = t.TransformPoint(offset);
    p.velocity = t.rotation() * p.velocity;
  }
  p.color = glm::mix(startColor, startColor2, Random01());
  p.size = RandomRange(startSize);
  p.age = 0.0f;
  p.lifetime = std::max(0.01f, RandomRange(startLifetime));
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  // Local particles need gravity in the object's own frame, or it would tilt along with the
  // object.
  if (!worldSpace) gravity = transform().InverseTransformDirection(gravity);
  // Clamped so that heavy drag over a long step stops a particle rather than reversing it: drag 2
  // over 0.1 s keeps 0.8.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  if (!playing_) return;
  const float before = cycleTime_;
  cycleTime_ += dt;
  for (const ParticleBurst& burst : bursts) {
    // Leaving out the lower end keeps a burst on the boundary of two steps from firing twice;
    // those at time 0 were fired by Play.
    if (burst.time > before && burst.time <= cycleTime_) Emit(burst.count);
  }
  // Fractions carry over between steps: 10 a second at 0.016 s adds 0.16 each time, so the first
  // particle comes on the seventh step.
  emitCarry_ += rateOverTime * dt;
  const int due = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(due);
  Emit(due);
  if (cycleTime_ >= duration) {
    if (looping) {
      cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
      for (const ParticleBurst& burst : bursts) {
        // The time has wrapped, so bursts from the start of the new cycle up to now fire here; the
        // next step only looks past cycleTime_.
        if (burst.time <= cycleTime_) Emit(burst.count);
      }
    } else {
      playing_ = false;
    }
  }
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  world().GetSystem<RenderScene>().particles.Add(this);
}

void ParticleSystem::OnDisable() {
  if (auto* scene = world().FindSystem<RenderScene>()) scene->particles.Remove(this);
}

void ParticleSystem::Update() {
  Simulate(Time::deltaTime);
}

}  // namespace engine
