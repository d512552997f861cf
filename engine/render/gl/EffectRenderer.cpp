/*
 * Draws particle systems as instanced quads and trails as ribbons turned to the camera. Each Draw
 * rebuilds its vertices on the CPU in a reused member vector, uploads them to a streamed buffer
 * and issues a single draw call, returning 1, or 0 when there was nothing to draw or the program
 * is not valid. WarmUp sends a token primitive down the same two paths. The methods here set no
 * blend or depth state, so what the caller has set applies.
 */
#include "engine/render/gl/EffectRenderer.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/ShaderSources.h"

namespace engine {

// Needs a current GL context, as it builds both programs and creates the buffers at once. Each
// vertex array records its attribute layout here, so drawing only has to bind it and refill its
// buffer.
EffectRenderer::EffectRenderer() {
  const std::string header = ShaderSources::kHeader;
  particleProgram_.Build("particle", header + ShaderSources::kParticleVertex,
                         header + ShaderSources::kParticleFragment);
  colorProgram_.Build("color", header + ShaderSources::kColorVertex,
                      header + ShaderSources::kColorFragment);

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  // Two vec4 attributes at byte offsets 0 and 16: position with size in w, then colour. They match
  // the order in which Draw fills ParticleInstance.
  for (GLuint i = 0; i < 2; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(i * sizeof(glm::vec4)));
    // Steps once per instance, so all six vertices of a quad read the same particle.
    glVertexAttribDivisor(i, 1);
  }

  glGenVertexArrays(1, &colorVao_);
  glGenBuffers(1, &colorBuffer_);
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        reinterpret_cast<const void*>(offsetof(ColorVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        reinterpret_cast<const void*>(offsetof(ColorVertex, color)));
  glBindVertexArray(0);
}

EffectRenderer::~EffectRenderer() {
  // GL calls need a current context; without one the names are left alone.
  if (!GlContextCurrent()) return;
  glDeleteBuffers(1, &particleBuffer_);
  glDeleteBuffers(1, &colorBuffer_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteVertexArrays(1, &colorVao_);
}

int EffectRenderer::Draw(const ParticleSystem& system, const View& view) {
  if (system.particles().empty() || !particleProgram_.valid()) return 0;
  // Particles simulated in local space are brought to world space here, since uViewProj starts
  // from world space. World-space ones pass through an identity matrix.
  const glm::mat4 toWorld =
      system.worldSpace ? glm::mat4(1.0f) : system.transform().LocalToWorldMatrix();
  // A particle has a single size, so the x scale stands for all axes: an object scaled (2, 1, 1)
  // doubles its local particles both ways.
  const float sizeScale = system.worldSpace ? 1.0f : system.transform().lossyScale().x;
  particles_.clear();
  particles_.reserve(system.particles().size());
  for (const ParticleSystem::Particle& p : system.particles()) {
    // Fraction of life used, the 0..1 key of both curves. At age 0.3 of a 0.6 second life it is
    // 0.5, where the default fade halves the alpha.
    const float life = p.age / p.lifetime;
    const glm::vec4 color = p.color * system.colorOverLifetime.Evaluate(life);
    const float size = p.size * system.sizeOverLifetime.Evaluate(life) * sizeScale;
    const glm::vec3 position = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
    particles_.push_back({glm::vec4(position, size), color});
  }
  particleProgram_.Use();
  glUniformMatrix4fv(particleProgram_.Uniform("uViewProj"), 1, GL_FALSE,
                     glm::value_ptr(view.viewProj));
  glUniform3fv(particleProgram_.Uniform("uCameraRight"), 1, glm::value_ptr(view.cameraRight));
  glUniform3fv(particleProgram_.Uniform("uCameraUp"), 1, glm::value_ptr(view.cameraUp));
  glUniform1f(particleProgram_.Uniform("uAdditive"),
              system.blend == ParticleBlend::Additive ? 1.0f : 0.0f);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  // Respecifying the whole store lets the driver keep the old one for draws still pending, so
  // systems drawn one after another can share this buffer.
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(particles_.size() * sizeof(ParticleInstance)),
               particles_.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particles_.size()));
  glBindVertexArray(0);
  return 1;
}

// Drivers may put off part of a program's preparation until its first draw, so this draws one
// primitive with zero colour through the chosen program, vertex array and buffer. It overwrites
// the buffer, which is harmless because each Draw uploads its own data first.
int EffectRenderer::WarmUp(const View& view, bool particles) {
  GlProgram& program = particles ? particleProgram_ : colorProgram_;
  if (!program.valid()) return 0;
  program.Use();
  glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
  if (particles) {
    glUniform3fv(program.Uniform("uCameraRight"), 1, glm::value_ptr(view.cameraRight));
    glUniform3fv(program.Uniform("uCameraUp"), 1, glm::value_ptr(view.cameraUp));
    glUniform1f(program.Uniform("uAdditive"), 0.0f);
    const ParticleInstance clear{glm::vec4(0.0f, 0.0f, 4.0f, 0.5f), glm::vec4(0.0f)};
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(clear), &clear, GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, 1);
  } else {
    const ColorVertex clear[3] = {{glm::vec3(-0.5f, 0.0f, 4.0f), glm::vec4(0.0f)},
                                  {glm::vec3(0.5f, 0.0f, 4.0f), glm::vec4(0.0f)},
                                  {glm::vec3(0.0f, 0.5f, 4.0f), glm::vec4(0.0f)}};
    glBindVertexArray(colorVao_);
    glBindBuffer(GL_ARRAY_BUFFER, colorBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(clear), clear, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glBindVertexArray(0);
  return 1;
}

int EffectRenderer::Draw(const TrailRenderer& trail, const View& view) {
  const auto& points = trail.points();
  if (points.size() < 2 || !colorProgram_.valid()) return 0;
  vertices_.clear();
  const size_t count = points.size();
  // Colour is multiplied by alpha, for a blend of ONE, ONE_MINUS_SRC_ALPHA. Zero coverage then
  // leaves the background whole, making the trail additive without a change of blend state: (1, 1,
  // 1, 0.8) becomes (0.8, 0.8, 0.8, 0) when additive and (0.8, 0.8, 0.8, 0.8) otherwise.
  auto premultiply = [&](glm::vec4 c) {
    const float coverage = trail.additive ? 0.0f : c.a;
    return glm::vec4(glm::vec3(c) * c.a, coverage);
  };
  glm::vec3 previousLeft(0.0f), previousRight(0.0f);
  glm::vec4 previousColor(0.0f);
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3 p = points[i].position;
    // The direction at a point runs from its previous to its next neighbour, which smooths the
    // corners. The end points stand in for their own missing neighbour.
    const glm::vec3 next = points[i + 1 < count ? i + 1 : i].position;
    const glm::vec3 prev = points[i > 0 ? i - 1 : i].position;
    glm::vec3 along = next - prev;
    // Points can coincide, as when an object that has not moved records its first two; a fixed
    // direction avoids a zero vector.
    if (glm::dot(along, along) < 1e-10f) along = glm::vec3(0, 0, 1);
    // Perpendicular to both the trail and the line to the camera, so the ribbon shows its broad
    // side. The product vanishes when the trail points straight at the camera, and normalizing it
    // would give NaN, hence the fixed axis.
    glm::vec3 side = glm::cross(along, view.cameraPosition - p);
    side = glm::dot(side, side) > 1e-10f ? glm::normalize(side) : glm::vec3(1, 0, 0);
    // Age 0 is the head (newest): full width and start colour.
    const float t = std::min(points[i].age / std::max(trail.time, 1e-4f), 1.0f);
    // With the default trail, a point aged 0.175 of 0.35 seconds has t = 0.5 and a width of 0.25.
    const float width = trail.startWidth + (trail.endWidth - trail.startWidth) * t;
    const glm::vec4 color = premultiply(glm::mix(trail.startColor, trail.endColor, t));
    const glm::vec3 left = p - side * width * 0.5f;
    const glm::vec3 right = p + side * width * 0.5f;
    // The first point only sets the previous edge; each later one adds two triangles joining that
    // edge to its own, so 5 points give 24 vertices.
    if (i > 0) {
      vertices_.push_back({previousLeft, previousColor});
      vertices_.push_back({previousRight, previousColor});
      vertices_.push_back({right, color});
      vertices_.push_back({previousLeft, previousColor});
      vertices_.push_back({right, color});
      vertices_.push_back({left, color});
    }
    previousLeft = left;
    previousRight = right;
    previousColor = color;
  }
  colorProgram_.Use();
  glUniformMatrix4fv(colorProgram_.Uniform("uViewProj"), 1, GL_FALSE,
                     glm::value_ptr(view.viewProj));
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(ColorVertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  return 1;
}

}  // namespace engine
