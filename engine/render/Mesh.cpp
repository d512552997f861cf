#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> gNextMeshId{1};
}  // namespace

Mesh::Mesh() : id_(gNextMeshId++) {}

void Mesh::RecalculateBounds() {
  boundedCount_ = vertices.size();
  if (vertices.empty()) {
    boundsMin = boundsMax = glm::vec3(0.0f);
    return;
  }
  boundsMin = boundsMax = vertices.front().position;
  for (const MeshVertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

void Mesh::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       const glm::vec4& color) {
  vertices.push_back({a, color});
  vertices.push_back({b, color});
  vertices.push_back({c, color});
}

void Mesh::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                   const glm::vec4& color) {
  AddTriangle(a, b, c, color);
  AddTriangle(a, c, d, color);
}

void Mesh::Append(const Mesh& other, const glm::mat4& matrix, const glm::vec4& tint) {
  // A mirroring matrix flips the winding; swap two corners so faces keep facing out.
  const bool mirrored = glm::determinant(glm::mat3(matrix)) < 0.0f;
  const size_t first = vertices.size();
  // Grow geometrically: a mesh built of hundreds of parts must not be copied at every one.
  const size_t needed = first + other.vertices.size();
  if (needed > vertices.capacity()) vertices.reserve(std::max(needed, vertices.capacity() * 2));
  for (size_t i = 0; i + 2 < other.vertices.size(); i += 3) {
    const size_t order[3] = {i, mirrored ? i + 2 : i + 1, mirrored ? i + 1 : i + 2};
    for (size_t k : order) {
      const MeshVertex& v = other.vertices[k];
      vertices.push_back({glm::vec3(matrix * glm::vec4(v.position, 1.0f)), v.color * tint});
    }
  }
  // Bounds that were up to date only need the new corners; anything else gets a full pass.
  if (boundedCount_ != first || first == 0) {
    RecalculateBounds();
  } else {
    for (size_t i = first; i < vertices.size(); ++i) {
      boundsMin = glm::min(boundsMin, vertices[i].position);
      boundsMax = glm::max(boundsMax, vertices[i].position);
    }
    boundedCount_ = vertices.size();
  }
  MarkChanged();
}

}  // namespace engine
