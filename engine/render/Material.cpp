/*
 * Switches keywords off, tells whether one is on, and builds materials from a colour.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::DisableKeyword(std::string_view keyword) {
  // The set's std::less<> comparator lets find take the string_view without building a
  // std::string.
  const auto it = keywords_.find(keyword);
  if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return keywords_.find(keyword) != keywords_.end();
}

std::shared_ptr<Material> Material::Make(const glm::vec4& color, bool transparent) {
  auto material = std::make_shared<Material>();
  material->color = color;
  material->transparent = transparent;
  return material;
}

}  // namespace engine
