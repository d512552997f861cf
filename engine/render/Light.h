#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

// The scene's directional light, shining along its transform's forward, with a sky/ground
// ambient term so faces turned away from the sun are tinted rather than black.
class Light : public Behaviour {
 public:
  glm::vec3 color{1.0f, 0.95f, 0.86f};
  float intensity = 1.0f;
  glm::vec3 ambientSky{0.55f, 0.62f, 0.75f};
  glm::vec3 ambientGround{0.38f, 0.34f, 0.32f};

  bool shadows = true;           // drawn only on quality levels that have shadow maps
  float shadowStrength = 0.65f;  // 0: no darkening, 1: only ambient in shadow
  float shadowDistance = 45.0f;  // shadows are cast within this distance of the camera

  glm::vec3 direction() const;

  // The first enabled light of the current world.
  static Light* main();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
