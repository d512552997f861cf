#pragma once

#include <glm/glm.hpp>

#include "engine/render/gl/ShapeBatch.h"

namespace engine {

class SpriteRenderer;
class TextMesh;

// The world-space quads of sprites and world text for the shape batch. A billboard faces the
// camera (its axes are the camera's, scaled like the object's); otherwise the object's own axes.
ShapeBatch::Instance SpriteQuad(const SpriteRenderer& sprite, const glm::vec3& camRight,
                                const glm::vec3& camUp);
// One quad per glyph, added to `batch`.
void AddTextQuads(const TextMesh& text, const glm::vec3& camRight, const glm::vec3& camUp,
                  ShapeBatch& batch);

}  // namespace engine
