#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// An RGBA8 picture, top row first (a screenshot).
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4

  bool empty() const { return width <= 0 || height <= 0; }
  glm::u8vec4 At(int x, int y) const;  // (0, 0) is top-left; outside reads as zero
  // Writes a PNG; logs and returns false when the file cannot be written.
  bool WritePng(const std::string& path) const;
};

}  // namespace engine
