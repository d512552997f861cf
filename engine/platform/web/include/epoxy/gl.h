#pragma once
// WebGL 2 is OpenGL ES 3 as it is: the renderer's GL loader header maps onto it here.
#include <GLES3/gl3.h>
#include <string.h>

static inline bool epoxy_has_gl_extension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* extension = (const char*)glGetStringi(GL_EXTENSIONS, (GLuint)i);
    if (extension != NULL && strcmp(extension, name) == 0) return true;
  }
  return false;
}
