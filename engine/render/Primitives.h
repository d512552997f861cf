#pragma once

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// Low-poly building blocks, centred on the origin unless said otherwise, one vertex colour each.
// Faces wind so that the renderer's back-face culling keeps the outside.
namespace Primitives {

MeshPtr Box(const glm::vec3& size = glm::vec3(1.0f), const glm::vec4& color = glm::vec4(1.0f));
// A box with only some of its faces, for parts whose other faces are always covered: a hidden
// face costs as much to draw as a seen one.
enum BoxFace : unsigned {
  kLeft = 1u << 0,    // -x
  kRight = 1u << 1,   // +x
  kBottom = 1u << 2,  // -y
  kTop = 1u << 3,     // +y
  kBack = 1u << 4,    // -z
  kFront = 1u << 5,   // +z
  kAllFaces = 63u,
};
MeshPtr BoxFaces(unsigned faces, const glm::vec3& size = glm::vec3(1.0f),
                 const glm::vec4& color = glm::vec4(1.0f));
// Axis along y, from y = 0 to y = height.
MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12,
                 const glm::vec4& color = glm::vec4(1.0f));
MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 12,
             const glm::vec4& color = glm::vec4(1.0f));
MeshPtr Sphere(float radius = 0.5f, int rings = 6, int segments = 10,
               const glm::vec4& color = glm::vec4(1.0f));
// A flat circular sector (or ring piece when innerRadius > 0) lying on the xz plane, facing up,
// centred on +z and spanning `angleDegrees` (360 makes a full disc or ring). `height` > 0 gives
// it a thickness upwards.
MeshPtr Sector(float angleDegrees, float outerRadius = 1.0f, float innerRadius = 0.0f,
               int segmentsPer360 = 48, float height = 0.0f,
               const glm::vec4& color = glm::vec4(1.0f));
// A ramp: a triangular prism, full height at +z and zero at -z.
MeshPtr Wedge(const glm::vec3& size = glm::vec3(1.0f), const glm::vec4& color = glm::vec4(1.0f));
// A quad on the xz plane facing up.
MeshPtr Plane(float width = 1.0f, float depth = 1.0f, const glm::vec4& color = glm::vec4(1.0f));

// Adds a planar polygon face whose outside is `outward`, fixing the winding.
void AddFace(Mesh& mesh, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
             const glm::vec3& outward, const glm::vec4& color);
void AddFace(Mesh& mesh, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
             const glm::vec3& d, const glm::vec3& outward, const glm::vec4& color);

}  // namespace Primitives
}  // namespace engine
