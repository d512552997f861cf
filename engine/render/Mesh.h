#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// One corner of a triangle. Normals are not stored: the renderer shades every face flat from its
// corners' positions, which also stays right under non-uniform scale. A face is drawn in one
// colour, that of its last corner.
struct MeshVertex {
  glm::vec3 position;
  glm::vec4 color;
};

// Triangle list in local space with vertex colours (no index buffer: flat faces share no
// corners). Meshes are shared by renderers through shared_ptr; the renderer uploads a mesh once
// and again whenever `version` changes.
class Mesh {
 public:
  std::vector<MeshVertex> vertices;

  size_t triangleCount() const { return vertices.size() / 3; }
  // Bounds of the vertices, recomputed by RecalculateBounds (the primitives call it).
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
  void RecalculateBounds();
  // Call after editing `vertices` of a mesh that has been drawn.
  void MarkChanged() { ++version_; }
  uint32_t version() const { return version_; }
  uint64_t id() const { return id_; }

  void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                   const glm::vec4& color);
  void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
               const glm::vec4& color);  // a b c d counter-clockwise seen from the front
  // Appends `other` transformed by `matrix` and tinted by `tint`, to build one mesh of parts.
  void Append(const Mesh& other, const glm::mat4& matrix, const glm::vec4& tint = glm::vec4(1.0f));

  Mesh();

 private:
  uint32_t version_ = 0;
  uint64_t id_;
  size_t boundedCount_ = 0;  // how many vertices the bounds were last computed over
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
