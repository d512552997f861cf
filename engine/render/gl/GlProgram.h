#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>

namespace engine {

// False once the context is gone; GL objects then went with it and must not be freed again.
bool GlContextCurrent();

// A linked shader program with cached uniform locations. A program that fails to build logs
// its compiler output once and stays invalid; drawing with it does nothing.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
  bool valid() const { return id_ != 0; }
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine
