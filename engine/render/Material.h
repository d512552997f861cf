#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// Surface look shared by every renderer that holds it: changing a shared material changes them
// all (a boss's damage flash turns the whole boss).
class Material {
 public:
  static constexpr std::string_view kEmissionKeyword = "_EMISSION";

  glm::vec4 color{1.0f};  // multiplies the vertex colours; alpha for transparency
  glm::vec3 emissionColor{1.0f, 0.2f, 0.1f};  // added light, only while "_EMISSION" is on
  bool transparent = false;  // blended and drawn after the opaque scene, back to front
  bool unlit = false;        // ignores the light (glowing pickups, telegraphs)
  int renderQueue = 0;       // among transparent materials, higher draws later

  void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;

  // The emission the shader adds this frame.
  glm::vec3 ActiveEmission() const {
    return IsKeywordEnabled(kEmissionKeyword) ? emissionColor : glm::vec3(0.0f);
  }

  static std::shared_ptr<Material> Make(const glm::vec4& color, bool transparent = false);

 private:
  std::set<std::string, std::less<>> keywords_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
