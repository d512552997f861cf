/*
 * Compiles and links shader programs and looks up their uniforms by name. Build compiles both
 * stages, links them and stores the program id only on success, so valid() tells whether there is
 * something to draw with. Uniform fills a cache that belongs to the program last built.
 */
#include "engine/render/gl/GlProgram.h"

#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

GLuint Compile(std::string_view name, GLenum type, std::string_view source) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.data();
  const GLint length = static_cast<GLint>(source.size());
  // The length is passed because a string_view need not end in a null character.
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint logLength = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
  // The extra byte keeps the text terminated even when the driver reports a log length of 0.
  std::vector<char> log(static_cast<size_t>(logLength) + 1, '\0');
  glGetShaderInfoLog(shader, logLength, nullptr, log.data());
  Log::Error("Shader '" + std::string(name) + "' (" +
             (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
             ") does not compile: " + log.data());
  glDeleteShader(shader);
  return 0;
}

}  // namespace

bool GlContextCurrent() {
  return SDL_GL_GetCurrentContext() != nullptr;
}

GlProgram::~GlProgram() {
  if (id_ != 0 && GlContextCurrent()) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource,
                      std::string_view fragmentSource) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Both stages are compiled before this check, so errors in either are logged in one go; the
  // stage that did compile is freed.
  if (vs == 0 || fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Detached, the stages' compiled code is freed now rather than kept for the program's life.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint logLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    std::vector<char> log(static_cast<size_t>(logLength) + 1, '\0');
    glGetProgramInfoLog(program, logLength, nullptr, log.data());
    Log::Error("Shader '" + std::string(name) + "' does not link: " + log.data());
    glDeleteProgram(program);
    return false;
  }
  id_ = program;
  // Locations hold for one linked program only, so those of an earlier build are dropped.
  uniforms_.clear();
  return true;
}

// A name the program does not use gives -1, which is cached too and which glUniform calls ignore.
// Those calls act on the program in use, so Use() must come before setting values.
GLint GlProgram::Uniform(const char* name) {
  const auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint location = glGetUniformLocation(id_, name);
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace engine
