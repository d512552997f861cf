/*
 * Reads single pixels from an RGBA8 picture and saves it as a PNG through stb_image_write, whose
 * implementation is compiled here.
 */
#include "engine/render/PixelImage.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

glm::u8vec4 PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return glm::u8vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
}

bool PixelImage::WritePng(const std::string& path) const {
  // The writer reads width * height * 4 bytes without knowing the buffer's size, so a short buffer
  // is refused first.
  if (empty() || pixels.size() < static_cast<size_t>(width) * height * 4) {
    Log::Error("Screenshot '" + path + "' not written: no picture");
    return false;
  }
  if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
    Log::Error("Screenshot '" + path + "' could not be written");
    return false;
  }
  return true;
}

}  // namespace engine
