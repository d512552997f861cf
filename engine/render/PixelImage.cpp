/*
 * Reads single pixels of a picture and saves the whole picture as a PNG, encoding it in memory
 * first and then writing the bytes with file calls whose results are tested.
 */
#include "engine/render/PixelImage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

glm::u8vec4 PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
  // Four bytes a pixel, rows from the top: in a picture 4 wide, (1, 2) starts at (2 * 4 + 1) * 4 =
  // 36. The cast makes the whole sum size_t.
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return glm::u8vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
}

bool PixelImage::WritePng(const std::string& path) const {
  // The encoder reads width * height * 4 bytes with no size to check against, so a shorter buffer
  // has to stop here.
  if (empty() || pixels.size() < static_cast<size_t>(width) * height * 4) {
    Log::Error("Screenshot '" + path + "' not written: no picture");
    return false;
  }
  // Encoded in memory and written here, so a full disk is seen: the encoder's own file writes
  // are not checked.
  std::string png;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
  };
  if (stbi_write_png_to_func(append, &png, width, height, 4, pixels.data(), width * 4) == 0) {
    Log::Error("Screenshot '" + path + "' could not be encoded");
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    Log::Error("Screenshot '" + path + "' could not be written: " + std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() &&
                       std::fflush(file) == 0;
  // Kept now because fclose may change errno.
  const int error = errno;
  // fclose stands first in the test so the file is closed after a failed write too.
  if (std::fclose(file) != 0 || !written) {
    Log::Error("Screenshot '" + path + "' could not be written: " +
               std::strerror(written ? errno : error));
    return false;
  }
  return true;
}

}  // namespace engine
