#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

enum class CameraClear { Sky, SolidColor };

// A perspective camera looking along its transform's forward (+z). The scene behind everything
// is a vertical sky gradient (or a plain clear colour), and fog fades distant surfaces into the
// sky's horizon colour so far objects melt into the background.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 300.0f;
  float aspect = 9.0f / 16.0f;  // width / height; the renderer sets it from the window
  int depth = 0;                // with several cameras the highest draws the scene

  CameraClear clearMode = CameraClear::Sky;
  glm::vec4 backgroundColor{0.45f, 0.70f, 0.92f, 1.0f};
  glm::vec3 skyTop{0.30f, 0.58f, 0.93f};
  glm::vec3 skyHorizon{0.80f, 0.90f, 0.98f};
  glm::vec3 skyBottom{0.62f, 0.72f, 0.80f};

  bool fog = true;
  float fogStart = 25.0f;
  float fogEnd = 110.0f;

  // The enabled camera tagged "MainCamera" in the current world, else the deepest enabled one.
  static Camera* main();

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
  // Window pixels (origin top-left, y down) of a world point, z = distance along the view.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const;
  // Ray through a window pixel: origin on the near plane, unit direction.
  void ScreenPointToRay(const glm::vec2& pixel, const glm::vec2& screenSize, glm::vec3& origin,
                        glm::vec3& direction) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
