#pragma once

#include <glm/vec2.hpp>

#include "engine/app/GlSurface.h"

namespace testing_support {

// One hidden surface per test program, opened on first use: making a context is the slow part on
// a software renderer. Returns null where there is no OpenGL ES 3. The first caller's size wins,
// so the tests of one program ask for the same size.
inline engine::GlSurface* SharedGlSurface(glm::ivec2 size) {
  static engine::GlSurface* surface = [size] {
    auto* s = new engine::GlSurface();
    engine::GlSurface::Options options;
    options.size = size;
    options.hidden = true;
    if (!s->Open(options)) {
      delete s;
      return static_cast<engine::GlSurface*>(nullptr);
    }
    return s;
  }();
  return surface;
}

}  // namespace testing_support
