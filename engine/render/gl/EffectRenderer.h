#pragma once

#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/gl/GlProgram.h"

namespace engine {

class ParticleSystem;
class TrailRenderer;

// Draws particle systems (instanced soft discs facing the camera) and trails (ribbons turned
// towards the camera). Expects premultiplied blending and depth writes off. Needs a current GL
// context.
class EffectRenderer {
 public:
  struct View {
    glm::mat4 viewProj;
    glm::vec3 cameraPosition;
    glm::vec3 cameraRight;
    glm::vec3 cameraUp;
  };

  EffectRenderer();
  ~EffectRenderer();
  EffectRenderer(const EffectRenderer&) = delete;
  EffectRenderer& operator=(const EffectRenderer&) = delete;

  // Each returns the draw calls made (0 when there was nothing to draw).
  int Draw(const ParticleSystem& system, const View& view);
  int Draw(const TrailRenderer& trail, const View& view);
  // One clear particle (or one clear piece of trail), so the driver has built what drawing
  // either takes before a scene needs it.
  int WarmUp(const View& view, bool particles);

 private:
  struct ParticleInstance {
    glm::vec4 positionSize;
    glm::vec4 color;
  };
  struct ColorVertex {
    glm::vec3 position;
    glm::vec4 color;
  };

  GlProgram particleProgram_;
  GlProgram colorProgram_;
  GLuint particleVao_ = 0;
  GLuint particleBuffer_ = 0;
  GLuint colorVao_ = 0;
  GLuint colorBuffer_ = 0;
  std::vector<ParticleInstance> particles_;
  std::vector<ColorVertex> vertices_;
};

}  // namespace engine
