#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/render/Gradient.h"

namespace engine {

enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Circle };
enum class ParticleBlend { Alpha, Additive };

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 10;
};

// CPU-simulated camera-facing particles. Emission runs in cycles of `duration` (repeating when
// `looping`), with a steady rate and bursts at set times. Shapes emit along the object's local
// up axis. The simulation follows scaled time and has its own random generator so effects never
// change the game's random sequence.
class ParticleSystem : public Behaviour {
 public:
  struct Particle {
    glm::vec3 position;  // world space, or local when !worldSpace
    glm::vec3 velocity;
    glm::vec4 color;
    float size;
    float age;
    float lifetime;
  };

  float duration = 1.0f;
  bool looping = false;
  bool playOnAwake = false;
  float rateOverTime = 0.0f;  // particles a second while playing
  std::vector<ParticleBurst> bursts;
  int maxParticles = 500;

  glm::vec2 startLifetime{0.6f, 1.0f};  // each start value is picked in [x, y]
  glm::vec2 startSpeed{2.0f, 4.0f};
  glm::vec2 startSize{0.15f, 0.3f};
  glm::vec4 startColor{1.0f};
  glm::vec4 startColor2{1.0f};  // start colours are picked between the two

  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 0.1f;
  float coneAngle = 25.0f;  // degrees from the axis

  float gravityModifier = 0.0f;  // multiples of 9.81 down
  float drag = 0.0f;             // velocity lost per second, as a fraction
  ColorGradient colorOverLifetime = ColorGradient::Fade(glm::vec4(1.0f), glm::vec4(1, 1, 1, 0));
  FloatCurve sizeOverLifetime;
  bool worldSpace = true;
  ParticleBlend blend = ParticleBlend::Alpha;
  uint32_t seed = 12345;

  void Play();
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances by `dt` seconds; Update calls it with the frame's scaled delta.
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float RandomRange(const glm::vec2& range);
  float Random01();
  glm::vec3 RandomDirection(glm::vec3& offset);
  void Spawn();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0.0f;
  float emitCarry_ = 0.0f;
  uint32_t state_ = 0;
};

}  // namespace engine
