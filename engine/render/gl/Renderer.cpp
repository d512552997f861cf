/*
 * Draws one frame of the world through OpenGL. OnRender picks the scene, camera and picture size,
 * DrawScene draws shadows, opaque meshes, sky and see-through things in that order, and the result
 * is copied or smoothed into the window before the 2D overlay goes on top. CollectMeshes fills
 * lists that DrawGroups turns into instanced calls, with geometry kept on the GPU by Upload.
 * Without a camera, frames go to WarmUp and to a cached 2D layer instead. The passes share GL
 * state, looks_, shadowTaps_ and the view matrices, so their order matters.
 */
#include "engine/render/gl/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Viewers.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/EffectRenderer.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/render/gl/ShapeBatch.h"
#include "engine/render/gl/WorldQuads.h"

namespace engine {

namespace {
constexpr long kMeshIdleFrames = 240;  // GPU copies of meshes unused this long are freed

using Planes = std::array<glm::vec4, 6>;

// Reads the planes straight out of a view-projection matrix: a point is inside when -w <= x, y, z
// <= w in clip space, and each of those six tests is a sum or difference of two matrix rows. glm
// stores columns, so m[column][row] is gathered into rows first. The normals point inwards.
Planes FrustumPlanes(const glm::mat4& m) {
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  Planes planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  // Dividing the whole vec4 by the length of its normal makes dot(n, p) + w a distance in world
  // units, which SphereVisible compares with a radius.
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

// Rejects a sphere only when it lies wholly outside one single plane. One near a corner of the
// frustum can be outside and still pass, which costs a draw but never loses a visible mesh.
bool SphereVisible(const Planes& planes, const glm::vec3& center, float radius) {
  for (const glm::vec4& p : planes) {
    if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
  }
  return true;
}

// A mesh's bounds in the world, as a box along the world's axes.
struct Box {
  glm::vec3 center;
  glm::vec3 half;
};

// Moves the centre by the matrix and adds up how far each local axis reaches along the world's
// axes. A strip with half sizes (10, 0, 1) turned 45 degrees about Y gets 0.707 * 10 + 0.707 * 1 =
// 7.8 along both X and Z. The absolute values keep mirrored scales from giving negative sizes.
Box WorldBox(const glm::mat4& m, const glm::vec3& lo, const glm::vec3& hi) {
  const glm::vec3 half = (hi - lo) * 0.5f;
  Box box{glm::vec3(m * glm::vec4((lo + hi) * 0.5f, 1.0f)), glm::vec3(0.0f)};
  for (int axis = 0; axis < 3; ++axis) box.half += glm::abs(glm::vec3(m[axis])) * half[axis];
  return box;
}

// Tighter than the sphere for long, flat things (a strip of land, a stretch of road), whose
// sphere reaches far past their ends.
bool BoxVisible(const Planes& planes, const Box& box) {
  for (const glm::vec4& p : planes) {
    const glm::vec3 n(p);
    // The middle term is the box's reach along the plane's normal, so the sum is the signed
    // distance of its innermost corner. If even that corner is behind the plane, the whole box is.
    if (glm::dot(n, box.center) + glm::dot(glm::abs(n), box.half) + p.w < 0.0f) return false;
  }
  return true;
}

// Zero for a point inside the box. For a box at the origin with half sizes of 1, the point (4, 5,
// 0) is (3, 4, 0) outside it, so 5 away.
float DistanceToBox(const glm::vec3& point, const Box& box) {
  const glm::vec3 outside = glm::max(glm::abs(point - box.center) - box.half, glm::vec3(0.0f));
  return glm::length(outside);
}

// What the GPU gets of a mesh corner. Lighting is flat: the shaders take a face's light from its
// last corner (the provoking one), so a corner carries the normal of the faces it ends.
struct Corner {
  // Upload describes this layout to GL by offsetof, at attributes 0 (position), 1 (colour) and 8
  // (normal); a changed or added field has to be matched there.
  glm::vec3 position;
  glm::vec4 color;
  glm::vec3 normal;
};
// Hashes the same fields PlaceEqual compares, as the map needs equal keys to have equal hashes. A
// field added to one must be added to the other.
struct PlaceHash {
  size_t operator()(const MeshVertex& v) const {
    size_t h = 0;
    // The multiplication comes before the exclusive or, so the order of the values counts: (1, 2,
    // 0) and (2, 1, 0) mix differently.
    const auto mix = [&](float f) { h = h * 1000003u ^ std::hash<float>()(f); };
    for (int i = 0; i < 3; ++i) mix(v.position[i]);
    for (int i = 0; i < 4; ++i) mix(v.color[i]);
    return h;
  }
};
// Exact comparison without tolerance: corners that differ by a rounding error stay apart, as do
// corners at one place with different colours, which keeps colour borders sharp.
struct PlaceEqual {
  bool operator()(const MeshVertex& a, const MeshVertex& b) const {
    return a.position == b.position && a.color == b.color;
  }
};

// Faces that meet share corners of the same colour, so each corner is shaded once per instance
// instead of once per triangle. Each triangle is turned (keeping its winding) so that it ends on
// a corner that ends no face of another slant; only where none is free is a corner doubled.
void IndexCorners(const std::vector<MeshVertex>& triangles, std::vector<Corner>& corners,
                  std::vector<uint32_t>& indices) {
  // Marks a corner that ends no face yet. A zero vector cannot be mistaken for a face's normal,
  // which has length 1.
  constexpr glm::vec3 kUnset(0.0f);
  std::unordered_map<MeshVertex, std::vector<uint32_t>, PlaceHash, PlaceEqual> copies;
  indices.reserve(triangles.size());
  // One or two vertices left over after the last whole triangle are ignored, and an empty list
  // gives empty outputs.
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const glm::vec3 a = triangles[t].position;
    const glm::vec3 b = triangles[t + 1].position;
    const glm::vec3 c = triangles[t + 2].position;
    // The order of the operands fits left-handed space with counter-clockwise front faces: for a =
    // (0,0,0), b = (1,0,0), c = (0,1,0) the result is (0,0,-1), towards a viewer looking along +Z.
    // Swapping them would light every face from behind.
    const glm::vec3 cross = glm::cross(c - a, b - a);
    const float length = glm::length(cross);
    // A face with no area draws nothing; any normal will do for it.
    const glm::vec3 normal = length > 1e-12f ? cross / length : glm::vec3(0.0f, 1.0f, 0.0f);
    // Pointers to the map's values stay good while later corners are inserted, because an
    // unordered_map does not move its elements when it rehashes.
    std::vector<uint32_t>* place[3];
    for (int i = 0; i < 3; ++i) {
      auto& list = copies[triangles[t + i]];
      // The first copy at a place is the one other faces refer to when they merely pass through
      // it; further copies exist just to carry another normal.
      if (list.empty()) {
        list.push_back(static_cast<uint32_t>(corners.size()));
        corners.push_back({triangles[t + i].position, triangles[t + i].color, kUnset});
      }
      place[i] = &list;
    }
    int turn = -1;
    uint32_t last = 0;
    // Tries each corner as the last: r = 0 ends on corner 2, r = 1 on corner 0, r = 2 on corner 1.
    // Rotating 0,1,2 to 1,2,0 keeps the winding, so culling is not affected.
    for (int r = 0; r < 3 && turn < 0; ++r) {
      for (uint32_t index : *place[(r + 2) % 3]) {
        // A copy will do if it is unclaimed or already has exactly this normal. That lets the two
        // triangles of a flat quad share: six vertices in, four corners and six indices out.
        if (corners[index].normal == normal || corners[index].normal == kUnset) {
          turn = r;
          last = index;
          break;
        }
      }
    }
    // All three places are claimed by faces of other slants, so corner 2 gets one more copy. It
    // joins the list of its place, where later faces with the same normal can find it.
    if (turn < 0) {
      turn = 0;
      last = static_cast<uint32_t>(corners.size());
      corners.push_back({triangles[t + 2].position, triangles[t + 2].color, normal});
      place[2]->push_back(last);
    }
    // Claims the corner for this slant. The first two indices may point at corners with a foreign
    // normal, which does not matter as flat shading takes the normal from the last one.
    corners[last].normal = normal;
    indices.push_back(place[turn]->front());
    indices.push_back(place[(turn + 1) % 3]->front());
    indices.push_back(last);
  }
  // Corners that no face ended on still get a unit normal, so the vertex shader is never handed a
  // zero vector.
  for (Corner& corner : corners) {
    if (corner.normal == kUnset) corner.normal = glm::vec3(0.0f, 1.0f, 0.0f);
  }
}

// The first camera tagged MainCamera wins whatever its depth. Failing that, the greatest depth
// wins, and among equals the one earlier in the list. Null when the scene has no camera, which
// OnRender takes as nothing 3D to show.
Camera* PickCamera(const RenderScene& scene) {
  Camera* best = nullptr;
  for (Camera* camera : scene.cameras.items()) {
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
    if (best == nullptr || camera->depth > best->depth) best = camera;
  }
  return best;
}

}  // namespace

Renderer::Renderer(World& world) : System(world) {
  Viewers::Count(1);
  // Made now: creating systems from inside the render phase would disturb the world's walk.
  quality_ = &world.GetSystem<QualitySettings>();
  // Must be known before BuildPrograms, which chooses the form of the smoothing pass by it.
  software_ = SoftwareRasteriser();
  ok_ = BuildPrograms();
  shapes_ = std::make_unique<ShapeBatch>();
  effects_ = std::make_unique<EffectRenderer>();
  ok_ = ok_ && shapes_->ok();
  // A vertex array without attributes, bound for the full-screen passes and the sky grid: a core
  // profile context refuses to draw with none bound.
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceBuffer_);
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  // Offscreen colour like the window's, so a multisampled scene can resolve straight into it.
  GLint alphaBits = 8;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK,
                                        GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
  // Read by EnsureTarget whenever it makes a target. If the query fails, the format keeps its
  // initial value.
  if (glGetError() == GL_NO_ERROR && alphaBits == 0) colorFormat_ = GL_RGB8;
  // One texel is enough to give the mesh programs' shadow sampler a depth texture to be bound to,
  // even if shadows are never drawn. DrawShadows enlarges it to the size it needs.
  EnsureShadowMap(1);
  if (!ok_) Log::Error("Renderer: shaders failed to build; nothing will be drawn");
}

Renderer::~Renderer() {
  // Balances the constructor's count, and stands before the context check so that it happens even
  // when the context has gone first.
  Viewers::Count(-1);
  if (!GlContextCurrent()) return;
  for (auto& [id, gpu] : gpuMeshes_) {
    glDeleteBuffers(1, &gpu.ibo);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteVertexArrays(1, &gpu.vao);
  }
  ReleaseTarget(scene_);
  ReleaseTarget(resolve_);
  ReleaseTarget(layer_);
  if (shadowFbo_ != 0) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_ != 0) glDeleteTextures(1, &shadowTexture_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &emptyVao_);
}

// Each build that counts is written before "&& ok", so a failure does not stop the later ones from
// being tried and logged; the result is true only if all of them worked.
bool Renderer::BuildPrograms() {
  const std::string header = ShaderSources::kHeader;
  const std::string sky = ShaderSources::kSkyFunctions;
  bool ok = MeshProgram(0).valid();
  ok = shadowProgram_.Build("shadow", header + ShaderSources::kShadowVertex,
                            header + ShaderSources::kShadowFragment) &&
       ok;
  // Gives the shader the same grid size that DrawSkyGrid uses to count its vertices, so the two
  // cannot drift apart.
  const std::string grid = "#define SKY_COLUMNS " + std::to_string(kSkyColumns) +
                           "\n#define SKY_ROWS " + std::to_string(kSkyRows) + "\n";
  ok = skyProgram_.Build("sky", header + grid + sky + ShaderSources::kSkyVertex,
                         header + ShaderSources::kSkyFragment) &&
       ok;
  // The window's depth holds the marks of the smoothing in two steps.
  GLint depthBits = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                        GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  // A failed query counts as a window without depth, which leads to the smoothing in one pass.
  if (glGetError() != GL_NO_ERROR) depthBits = 0;
  // One source gives three programs: step 0 does the smoothing in a single pass, step 1 copies and
  // marks the edges, step 2 blends where marked.
  const auto smooth = [&](GlProgram& program, int step) {
    const std::string defines = header + "#define STEP " + std::to_string(step) + "\n";
    return program.Build("smooth " + std::to_string(step), defines + ShaderSources::kSmoothVertex,
                         defines + ShaderSources::kSmoothFragment);
  };
  // The && chain builds the pair only when it can be used. If either half fails, the single pass
  // is built instead, and just that one counts towards ok. PresentSmoothed has to follow
  // smoothSteps_, since smoothProgram_ stays unbuilt when it is true.
  smoothSteps_ = software_ && depthBits > 0 && smooth(smoothMark_, 1) && smooth(smoothBlend_, 2);
  if (!smoothSteps_) ok = smooth(smoothProgram_, 0) && ok;
  ok = copyProgram_.Build("copy", header + ShaderSources::kSmoothVertex,
                          header + ShaderSources::kCopyFragment) &&
       ok;
  return ok;
}

// Programs are built on first request and kept by fog and filter size. The size taken is the last
// entry of kFilterSizes not above taps, so the table has to rise, and its first entry is used when
// none qualifies.
GlProgram& Renderer::MeshProgram(int taps, bool fog) {
  size_t index = 0;
  for (size_t i = 0; i < std::size(kFilterSizes); ++i) {
    if (taps >= kFilterSizes[i]) index = i;
  }
  GlProgram& program = meshPrograms_[fog ? 1 : 0][index];
  // Set before building and kept after a failure: a filter that does not compile is tried once
  // rather than at every call.
  if (!meshTried_[fog ? 1 : 0][index]) {
    meshTried_[fog ? 1 : 0][index] = true;
    const std::string header = std::string(ShaderSources::kHeader) + "#define SHADOW_TAPS " +
                               std::to_string(kFilterSizes[index]) + "\n#define FOG " +
                               (fog ? "1" : "0") + "\n";
    program.Build("mesh " + std::to_string(kFilterSizes[index]) + (fog ? "" : " fogless"),
                  header + ShaderSources::kSkyFunctions + ShaderSources::kMeshVertex,
                  header + ShaderSources::kMeshFragment);
  }
  // A filter that failed to build draws without shadows rather than not at all.
  if (program.valid()) return program;
  // Falls back to the fogged program asked for with no taps, so a fogless one that fails loses its
  // shadows too. The request for index 0 with fog returns the program even when invalid, which
  // ends the recursion; BuildPrograms has already made ok_ depend on it.
  return index == 0 && fog ? program : MeshProgram(0, true);
}

// The mesh program of a look: no shadow taps when unshadowed, no fog when fogless.
GlProgram& Renderer::LookProgram(int look) {
  // A look is a set of bits. Both set gives MeshProgram(0, false), the cheapest shader; none set
  // gives the frame's full filter with fog.
  return MeshProgram((look & kUnshadowed) != 0 ? 0 : shadowTaps_, (look & kFogless) == 0);
}

// Uniforms belong to a program, so each look's program gets the scene's values. Two looks may
// share a program, as the shadowed and unshadowed ones do when shadowTaps_ is 0; setting it twice
// does no harm. Call it after the shadow pass, when shadowTaps_, lightViewProj_ and the shadow
// map's size are settled.
void Renderer::PrepareLooks(Camera& camera, const Light* light) {
  for (int look = 0; look < kLooks; ++look) {
    GlProgram& program = LookProgram(look);
    looks_[look] = &program;
    program.Use();
    SetSceneUniforms(program, true, camera, light);
  }
}

void Renderer::SetOutputSize(const glm::ivec2& size) {
  // At least one pixel each way, so the aspect ratio and the texel sizes never divide by zero and
  // no target is made empty.
  output_ = glm::max(size, glm::ivec2(1));
}

bool Renderer::SoftwareRasteriser() {
  // glGetString returns null when it fails, for instance without a current context; the empty name
  // then counts as hardware.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name != nullptr ? name : "";
  for (const char* software : {"llvmpipe", "softpipe", "SwiftShader"}) {
    if (renderer.find(software) != std::string::npos) return true;
  }
  return false;
}

// Megabytes, with 0 meaning no graphics memory of its own and -1 meaning unknown; callers have to
// keep the two apart. The drivers answer in kilobytes, so 8388608 becomes 8192.
int Renderer::QueryGraphicsMemoryMB() {
  // A software rasteriser draws in system memory: it has no graphics memory of its own.
  if (SoftwareRasteriser()) return 0;
  // Only some drivers say; the device layer falls back to an estimate.
  if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
    GLint kb = 0;
    glGetIntegerv(0x9047, &kb);  // GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX
    return kb / 1024;
  }
  if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
    GLint info[4] = {0, 0, 0, 0};
    glGetIntegerv(0x87FC, info);  // TEXTURE_FREE_MEMORY_ATI
    return info[0] / 1024;
  }
  return -1;
}

// ---------------------------------------------------------------- resources

Renderer::GpuMesh& Renderer::Upload(const Mesh& mesh) {
  GpuMesh& gpu = gpuMeshes_[mesh.id()];
  // Marked before the early return, so a mesh drawn from its existing copy is also kept from
  // SweepMeshes.
  gpu.lastUsed = frame_;
  // A mesh whose vertices change has to raise its version, or the GPU goes on drawing the old
  // copy.
  if (gpu.vao != 0 && gpu.version == mesh.version()) return gpu;
  if (gpu.vao == 0) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    // The vertex array remembers the index buffer and the attribute layout, so this is done once
    // per mesh. A later version refills the same buffers and the pointers stay right.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Corner),
                          reinterpret_cast<const void*>(offsetof(Corner, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Corner),
                          reinterpret_cast<const void*>(offsetof(Corner, color)));
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, sizeof(Corner),
                          reinterpret_cast<const void*>(offsetof(Corner, normal)));
    // Attributes 2 to 7 advance once per instance: four columns of the model matrix, the colour
    // and the emission. Their pointers are left to BindInstances, because they change from draw to
    // draw.
    for (GLuint i = 2; i < 8; ++i) {
      glEnableVertexAttribArray(i);
      glVertexAttribDivisor(i, 1);
    }
  }
  ++stats_.uploads;
  std::vector<Corner> corners;
  std::vector<uint32_t> indices;
  IndexCorners(mesh.vertices, corners, indices);
  // The index buffer's binding is part of the vertex array, so this has to come before the index
  // upload below, which would otherwise fill the buffer of whichever array was bound.
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Corner)),
               corners.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  // Counts indices, not corners: it is what the draw calls take, and a third of it is the number
  // of triangles.
  gpu.count = static_cast<GLsizei>(indices.size());
  gpu.version = mesh.version();
  glBindVertexArray(0);
  return gpu;
}

// OnRender calls this every 120 frames, and the limit is strict. A mesh last used in frame 119
// goes at frame 360, being 241 frames old; one last used in frame 120 is exactly 240 old then and
// stays until frame 480.
void Renderer::SweepMeshes() {
  for (auto it = gpuMeshes_.begin(); it != gpuMeshes_.end();) {
    if (frame_ - it->second.lastUsed > kMeshIdleFrames) {
      glDeleteBuffers(1, &it->second.ibo);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteVertexArrays(1, &it->second.vao);
      // Erasing invalidates the iterator, so the walk goes on from the one erase returns.
      it = gpuMeshes_.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::PrepareMeshes(const RenderScene& scene) {
  // About a road chunk's worth a frame: a few milliseconds of indexing and copying.
  constexpr size_t kCornersPerFrame = 12000;
  size_t corners = 0;
  for (const MeshRenderer* renderer : scene.meshes.items()) {
    // The far mesh is prepared as well, so stepping back from an object in the new scene does not
    // cause an upload then.
    for (const Mesh* mesh : {renderer->mesh.get(), renderer->farMesh.get()}) {
      if (mesh == nullptr || mesh->vertices.empty()) continue;
      const auto it = gpuMeshes_.find(mesh->id());
      if (it != gpuMeshes_.end() && it->second.vao != 0 && it->second.version == mesh->version()) {
        // Counts as a use although nothing was drawn, which keeps a prepared mesh from being swept
        // before its scene is shown.
        it->second.lastUsed = frame_;
        continue;
      }
      // Checked before the upload, so the last mesh may overshoot and a huge one still gets its
      // turn: with meshes of 7000 vertices, two go up in one frame (14000) and the third waits for
      // the next call.
      if (corners >= kCornersPerFrame) return;
      Upload(*mesh);
      corners += mesh->vertices.size();
    }
  }
}

// The colour name belongs to a texture or to a renderbuffer, and the texture flag tells which call
// may free it. The reset to an empty Target makes a second release harmless and makes EnsureTarget
// build anew.
void Renderer::ReleaseTarget(Target& target) {
  if (target.fbo != 0) glDeleteFramebuffers(1, &target.fbo);
  if (target.color != 0 && target.texture) glDeleteTextures(1, &target.color);
  if (target.color != 0 && !target.texture) glDeleteRenderbuffers(1, &target.color);
  if (target.depth != 0) glDeleteRenderbuffers(1, &target.depth);
  target = Target{};
}

// Keeps the target when it already fits and otherwise builds it from nothing, so it can be called
// each frame. It leaves the window's framebuffer bound after building; callers bind the target
// themselves.
void Renderer::EnsureTarget(Target& target, const glm::ivec2& size, int samples, bool withDepth,
                            bool texture) {
  // Brought to the value that will really be used before it is compared: a request for 8 samples
  // where 4 is the most is stored as 4, and comparing the raw 8 would rebuild the target every
  // frame. One sample is the same as none and is stored as 0.
  samples = texture ? 0 : std::clamp(samples, 0, std::max(1, maxSamples_));
  if (samples == 1) samples = 0;
  if (target.fbo != 0 && target.size == size && target.samples == samples &&
      (target.depth != 0) == withDepth && target.texture == texture) {
    return;
  }
  ReleaseTarget(target);
  glGenFramebuffers(1, &target.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  if (texture) {
    glGenTextures(1, &target.color);
    glBindTexture(GL_TEXTURE_2D, target.color);
    // Storage made this way cannot change its size, which is why a resize goes through
    // ReleaseTarget.
    glTexStorage2D(GL_TEXTURE_2D, 1, colorFormat_, size.x, size.y);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
  } else {
    glGenRenderbuffers(1, &target.color);
    glBindRenderbuffer(GL_RENDERBUFFER, target.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colorFormat_, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
  }
  if (withDepth) {
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    // Depth takes the same sample count as the colour, without which the framebuffer would be
    // incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Renderer: offscreen target " + std::to_string(size.x) + "x" +
               std::to_string(size.y) + " is incomplete");
  }
  // Recorded for the comparison at the top, even for an incomplete target, so its error is logged
  // when it is made and not again in each frame that asks for the same.
  target.size = size;
  target.samples = samples;
  target.texture = texture;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Made with glTexImage2D, so the same texture is given a new size in place and its name stays
// valid for the programs that bind it.
void Renderer::EnsureShadowMap(int size) {
  size = std::max(size, 1);
  if (shadowTexture_ != 0 && shadowSize_ == size) return;
  if (shadowTexture_ == 0) glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  // Sixteen bits resolve far finer than the receivers' bias, at half the bytes to write and read
  // (a shadowed pixel reads up to sixteen of them).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  // With the comparison mode below, linear filtering blends the results of comparisons rather than
  // depths, so one read already gives a soft edge. The comparison yields 1 where the receiver is
  // no deeper than the stored caster, that is where it is lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  if (shadowFbo_ == 0) glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // The framebuffer has depth alone, so drawing and reading of colour are switched off for it.
  // This is stored in the framebuffer and needs no repeating per frame.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowSize_ = size;
}

// ---------------------------------------------------------------- frame

void Renderer::OnRender() {
  // Cleared even when nothing can be drawn, so the numbers of an earlier frame do not linger.
  stats_ = RenderStats{};
  unflushedTriangles_ = 0;
  ++frame_;
  if (!ok_) return;
  const QualityPreset& quality = quality_->preset();
  RenderScene* scene = world_.FindSystem<RenderScene>();
  // While another scene is shown or about to be, this one's meshes stay on the GPU for its
  // return.
  const bool aside =
      scene != nullptr && (scene->shownInstead != nullptr || scene->shownNext != nullptr);
  if (frame_ % 120 == 0 && !aside) SweepMeshes();
  // The next scene's meshes are uploaded a few per frame while the present one is still showing,
  // so that the first frame after the change does not carry them all.
  if (scene != nullptr && scene->shownNext != nullptr && scene->shownInstead == nullptr) {
    PrepareMeshes(*scene->shownNext);
  }
  if (scene != nullptr && scene->shownInstead != nullptr) scene = scene->shownInstead;
  Camera* camera = scene != nullptr ? PickCamera(*scene) : nullptr;

  // A software rasteriser's threads share the pixels, so a smaller picture saves it little, while
  // scaling it up costs a pass at the window's size that must wait for the whole scene: there
  // (even on two cores) the scene is drawn straight at the window's size.
  const float scale = software_ ? 1.0f : quality.resolutionScale;
  // At a scale of 0.75 a window of 1920x1080 gives a scene of 1440x810. The lower bound keeps tiny
  // windows from rounding to zero.
  const glm::ivec2 sceneSize =
      glm::max(glm::ivec2(glm::round(glm::vec2(output_) * scale)), glm::ivec2(1));
  stats_.sceneSize = sceneSize;
  // Softened edges come from multisampling or from the smoothing pass, never both. With 4 samples
  // asked for, a graphics card that can multisample uses msaa; a software rasteriser, or a driver
  // with at most one sample, smooths instead.
  const bool smoothEdges = quality.msaaSamples > 1 && (software_ || maxSamples_ <= 1);
  const bool msaa = quality.msaaSamples > 1 && !smoothEdges;
  const bool offscreen = msaa || smoothEdges || sceneSize != output_;
  GLuint framebuffer = 0;
  if (offscreen) {
    // The smoothing shader reads the scene as a texture, so its target is one; otherwise a
    // renderbuffer will do, as it is just blitted from.
    EnsureTarget(scene_, sceneSize, msaa ? quality.msaaSamples : 0, true, smoothEdges);
    framebuffer = scene_.fbo;
  }

  if (camera == nullptr) {
    // Nothing 3D to show (a loading screen): the time to have the scene's passes built. The
    // window is covered after, so the picture is the same as without.
    const bool warming =
        frame_ > 2 && WarmUp(quality, offscreen ? sceneSize : output_, framebuffer);
    // The smoothing pass is left out below, so it gets its own turn once the others are done.
    const bool smoothing = frame_ > 2 && !warming && smoothEdges && !smoothWarmed_;
    // Runs in a frame of its own once WarmUp reports no more work. What it puts in the window is
    // meaningless, so DrawLayerOnly is told that the window was drawn over and covers it.
    if (smoothing) {
      PresentSmoothed(sceneSize);
      smoothWarmed_ = true;
    }
    // Then only the 2D layer, straight at the window's size: smoothing it or scaling it up would
    // be a full-screen pass for nothing.
    static const DrawList2D kNothing;
    const Overlay2D* overlay = world_.FindSystem<Overlay2D>();
    DrawLayerOnly(overlay != nullptr ? overlay->list : kNothing, warming || smoothing);
    // Every path leaves blending off and depth writes on. The latter matters because glClear
    // leaves depth alone while its writes are masked.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return;
  }
  // The layer serves frames without a camera, so its memory is given back here. The item list goes
  // with it: a later loading screen must not be compared with a picture that no longer exists.
  if (layer_.fbo != 0) {
    ReleaseTarget(layer_);
    layerItems_.clear();
    layerValid_ = false;
  }
  presented_ = true;

  // Taken from the window rather than the scaled scene, whose rounded size could have slightly
  // other proportions. It has to be set before DrawScene asks for the projection.
  camera->aspect = static_cast<float>(output_.x) / static_cast<float>(output_.y);
  DrawScene(*scene, *camera, quality, offscreen ? sceneSize : output_, framebuffer);
  if (smoothEdges) {
    PresentSmoothed(sceneSize);
  } else if (offscreen) {
    Present(sceneSize, msaa);
  }
  // The overlay is drawn after scaling and smoothing, at the window's own size, so neither blurs
  // it.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, output_.x, output_.y);
  if (const Overlay2D* overlay = world_.FindSystem<Overlay2D>()) {
    stats_.drawCalls += shapes_->DrawList(overlay->list, output_);
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void Renderer::DrawLayerOnly(const DrawList2D& list, bool drawnOver) {
  // Has to come before EnsureTarget, which takes on the new size and so hides that the contents
  // are gone.
  if (layer_.size != output_ || layer_.fbo == 0) layerValid_ = false;
  EnsureTarget(layer_, output_, 0, false, true);
  // EnsureTarget gives new textures linear filtering, so this is set again whenever the layer may
  // have been rebuilt.
  if (!layerValid_) {
    // Read back pixel for pixel.
    glBindTexture(GL_TEXTURE_2D, layer_.color);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  glm::vec4 area(0.0f, 0.0f, static_cast<float>(output_.x), static_cast<float>(output_.y));
  // With no valid layer ChangedArea is not asked, and area keeps the whole window as set above.
  // Otherwise it is the part to draw again.
  const bool changed = !layerValid_ || ShapeBatch::ChangedArea(layerItems_, list.items, area);
  // Outside a page what went into the window shows only once presented.
  presented_ = changed || showAgain_ || (drawnOver && drawsShown_);
  showAgain_ = false;
  // Neither the layer nor the window is touched. ReadPixels goes by presented_ and reads the layer
  // in this case.
  if (!presented_) return;
  if (changed) {
    // Only the changed part is cleared and drawn again: what lies around it is already there.
    const glm::ivec2 lo =
        glm::clamp(glm::ivec2(glm::floor(glm::vec2(area))), glm::ivec2(0), output_);
    // Rounded outwards, so a shape that covers part of a pixel has all of it redrawn: 10.3 to 20.2
    // becomes 10 to 21. Clamping to lo keeps the width and height from going negative, which
    // glScissor rejects.
    const glm::ivec2 hi =
        glm::clamp(glm::ivec2(glm::ceil(glm::vec2(area.z, area.w))), lo, output_);
    glBindFramebuffer(GL_FRAMEBUFFER, layer_.fbo);
    glViewport(0, 0, output_.x, output_.y);
    glEnable(GL_SCISSOR_TEST);
    // The list counts rows from the top and GL from the bottom. In a window 720 high, rows 100 to
    // 150 start at 720 - 150 = 570.
    glScissor(lo.x, output_.y - hi.y, hi.x - lo.x, hi.y - lo.y);
    glClearColor(0.08f, 0.09f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // The scissor is off again by now, so the same whole-pixel bounds are handed to DrawList;
    // drawing beyond them would blend see-through shapes a second time over what the layer holds.
    const glm::vec4 within{glm::vec2(lo), glm::vec2(hi)};
    stats_.drawCalls += shapes_->DrawList(list, output_, &within);
    // A copy, to be compared with the next frame's list after this one has changed.
    layerItems_ = list.items;
    layerValid_ = true;
  }
  // The whole layer replaces what the window held. Drawn by a program of our own rather than
  // blitted: a software rasteriser keeps our program in its cache, and builds its own blit anew
  // at every start (30 ms of the first frame here).
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const GLenum color = GL_COLOR;
  // The copy below replaces all of the window's colour, so the driver is told it need not keep or
  // reload the old one. The window's framebuffer names its colour GL_COLOR rather than an
  // attachment number.
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &color);
  glViewport(0, 0, output_.x, output_.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  copyProgram_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, layer_.color);
  glUniform1i(copyProgram_.Uniform("uScene"), 0);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDepthMask(GL_TRUE);
}

// Takes up to three ways: a resolve straight into the window, a resolve into resolve_ followed by
// a blit, or a plain blit of a scaled scene. The direct one needs equal sizes, because a
// multisampled blit cannot scale.
void Renderer::Present(const glm::ivec2& sceneSize, bool msaa) {
  if (msaa && sceneSize == output_ && directResolve_ != Support::No) {
    // Straight into the window when the driver takes it (some refuse a multisampled source of
    // another format); otherwise through a buffer of our own. Asked once.
    if (directResolve_ == Support::Unknown) {
      // Errors left from earlier calls are emptied out first, so that the check after the blit
      // speaks for the blit alone.
      while (glGetError() != GL_NO_ERROR) {
      }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, output_.x, output_.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (directResolve_ == Support::Unknown) {
      // When the answer is no, control goes on to the route through resolve_ in the same frame, so
      // the trial does not cost a picture.
      directResolve_ = glGetError() == GL_NO_ERROR ? Support::Yes : Support::No;
    }
    if (directResolve_ == Support::Yes) return;
  }
  GLuint source = scene_.fbo;
  if (msaa) {
    // A multisampled buffer resolves only into one of the same size.
    EnsureTarget(resolve_, sceneSize, 0, false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
    glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, sceneSize.x, sceneSize.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolve_.fbo;
  }
  // This second blit is where scaling happens. Equal sizes are copied pixel for pixel; others are
  // filtered so the enlarged picture does not turn blocky.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, output_.x, output_.y, GL_COLOR_BUFFER_BIT,
                    sceneSize == output_ ? GL_NEAREST : GL_LINEAR);
}

// Reads scene_.color as a texture, so scene_ must have been made as one, which OnRender does
// whenever it smooths.
void Renderer::PresentSmoothed(const glm::ivec2& sceneSize) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, output_.x, output_.y);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.color);
  glBindVertexArray(emptyVao_);
  const auto pass = [&](GlProgram& program) {
    program.Use();
    glUniform1i(program.Uniform("uScene"), 0);
    // The step from one scene pixel to the next in texture coordinates: 1/1440 across for a scene
    // 1440 wide, whatever the window's size.
    glUniform2f(program.Uniform("uTexel"), 1.0f / static_cast<float>(sceneSize.x),
                1.0f / static_cast<float>(sceneSize.y));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
  };
  if (smoothSteps_) {
    // Every pixel copied and the edges marked; then the blend only where marked. The first
    // step writes every pixel's depth, so the window's depth needs no clear.
    glEnable(GL_DEPTH_TEST);
    // GL writes depth only while the depth test is on, so the marking pass keeps it on with
    // GL_ALWAYS instead of switching it off.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_ALWAYS);
    pass(smoothMark_);
    glDepthMask(GL_FALSE);
    // The marks are read through the depth test: a pixel passes where the blend's depth is greater
    // than the one stored by the first step, and elsewhere the costly shader can be skipped. Depth
    // writes are off so that the marks stay as they are.
    glDepthFunc(GL_GREATER);
    pass(smoothBlend_);
    // Back to the comparison the scene's passes use.
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    pass(smoothProgram_);
  }
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDepthMask(GL_TRUE);
}

// Draws into the given framebuffer, 0 being the window. The meshes are collected first because
// both the shadow pass and the opaque pass draw from those lists.
void Renderer::DrawScene(RenderScene& scene, Camera& camera, const QualityPreset& quality,
                         const glm::ivec2& size, GLuint framebuffer) {
  viewProj_ = camera.ViewProjectionMatrix();
  // The first light in the list is the one that lights the scene; without any, SetSceneUniforms
  // supplies defaults.
  const Light* light = scene.lights.items().empty() ? nullptr : scene.lights.items().front();

  const bool shadows = quality.shadows && light != nullptr && light->shadows;
  shadowTaps_ = 0;
  if (shadows) {
    const glm::vec3 l = light->direction();
    // Half the width of the square the shadow map covers. A shadowDistance of 50 gives a radius of
    // 25, and the centre below then sits 20 ahead of the camera, so most of the map is spent on
    // what is in front.
    const float radius = std::max(light->shadowDistance * 0.5f, 1.0f);
    const Transform& ct = camera.transform();
    const glm::vec3 center = ct.position() + ct.forward() * radius * 0.8f;
    // lookAt needs an up vector that is not parallel to the view, so a light shining almost
    // straight down uses Z.
    const glm::vec3 up = std::abs(l.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Looks from the origin, so it turns without moving. The texel grid used for the snapping is
    // then fixed in the world rather than tied to the camera.
    const glm::mat4 rotation = glm::lookAtLH(glm::vec3(0.0f), l, up);
    // Snap the box to whole texels so shadow edges do not crawl as the camera moves.
    glm::vec3 c = glm::vec3(rotation * glm::vec4(center, 1.0f));
    // The world size of one texel: with a radius of 25 and a map of 2048 it is 50 / 2048, about
    // 0.024. The box moves in steps of that size, so a still object falls on the same texels in
    // each frame.
    const float texel = 2.0f * radius / static_cast<float>(quality.shadowMapSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Depth starts three radii before the centre, towards the light, to take in casters standing
    // outside the lit square, and ends one radius behind it.
    const glm::mat4 projection = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius,
                                                 c.y + radius, c.z - radius * 3.0f, c.z + radius);
    lightViewProj_ = projection * rotation;
    // At least one, as zero taps selects the shader without shadows.
    shadowTaps_ = std::max(1, quality.shadowFilterTaps);
  }

  CollectMeshes(scene, camera, viewProj_, shadows ? &lightViewProj_ : nullptr);
  if (shadows) DrawShadows(lightViewProj_, quality.shadowMapSize);
  stats_.shadows = shadows;

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, size.x, size.y);
  const glm::vec4 clear = camera.backgroundColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  // Before the clear, which would otherwise leave the depth of the last frame in place.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // After DrawShadows, which binds its own program and may change shadowSize_, from which the
  // shadow texel uniform is worked out.
  PrepareLooks(camera, light);
  // The full look, with shadows and fog. See-through meshes are drawn with it whatever their own
  // look says.
  meshProgram_ = looks_[0];
  DrawOpaque();
  // After the opaque meshes, so that sky pixels hidden behind them fail the depth test and are not
  // shaded.
  if (camera.clearMode == CameraClear::Sky) {
    skyProgram_.Use();
    SetSceneUniforms(skyProgram_, false, camera, light);
    DrawSky(camera, viewProj_);
  }
  DrawTransparents(scene, camera, viewProj_);
}

// Does one pass per call, so a loading screen keeps moving while programs are built, and returns
// false once nothing is left. It draws with the state of the real passes, because a driver may
// finish a program only when it meets the state it is used with.
bool Renderer::WarmUp(const QualityPreset& quality, const glm::ivec2& size, GLuint framebuffer) {
  // The settings the passes depend on. A change, such as a resized window, starts the round again
  // from the first pass.
  const std::array<int, 6> key{quality.shadows ? 1 : 0, quality.shadowMapSize,
                               quality.shadowFilterTaps, quality.msaaSamples, size.x, size.y};
  if (key != warmKey_) {
    warmKey_ = key;
    warmPass_ = 0;
  }
  // The scene's passes, then the shapes of the 2D layer drawn in the scene (text, sprites) and
  // over it (each shape's program, then the plain one opaque and see-through).
  // The shadow and opaque passes come twice: the second time with a box whose instances were
  // read from many places (below).
  enum Pass {
    kShadows, kOpaque, kMovedShadows, kMovedOpaque, kSky, kTransparent, kParticles, kTrail,
    kShapes
  };
  // The first shape pass has number 8. kShapeCount passes draw shapes in the scene, as many again
  // draw them over it, and the last one draws the plain rectangle.
  const int passes = kShapes + 2 * ShapeBatch::kShapeCount + 1;
  while ((warmPass_ == kShadows || warmPass_ == kMovedShadows) && !quality.shadows) ++warmPass_;
  if (warmPass_ >= passes) return false;
  if (!warmBox_) warmBox_ = Primitives::Box();

  // A box a few units ahead of a camera at the origin, lit from above and behind.
  viewProj_ = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 100.0f) *
              glm::lookAtLH(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  // These matrices stand in the members the real passes use; DrawScene sets them anew before it
  // draws with shadows.
  lightViewProj_ = glm::orthoLH_NO(-4.0f, 4.0f, -4.0f, 4.0f, -10.0f, 10.0f) *
                   glm::lookAtLH(glm::vec3(0.0f), glm::vec3(0, -0.7f, 0.7f), glm::vec3(0, 1, 0));
  DrawItem item;
  item.mesh = warmBox_.get();
  item.instance.model = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 4));
  item.instance.color = glm::vec4(1.0f);
  item.instance.emission = glm::vec4(0.0f);
  item.radius = 1.0f;
  std::vector<DrawItem> items{item};
  // A driver may build a program's vertex code again for a mesh whose instances were read from
  // other places often (Mesa then stops merging the mesh's attribute bindings), as every mesh's
  // are from frame to frame: the moved passes draw a second box whose places moved so.
  if (!warmMoved_) warmMoved_ = Primitives::Box();
  // Worked out as in DrawScene, so the programs built here are the ones the scene will ask for.
  shadowTaps_ = quality.shadows ? std::max(1, quality.shadowFilterTaps) : 0;
  // Advanced before drawing: each pass gets one turn, and the next call goes on with the following
  // one.
  int pass = warmPass_++;
  const bool moved = pass == kMovedShadows || pass == kMovedOpaque;
  if (moved) {
    items[0].mesh = warmMoved_.get();
    pass = pass == kMovedShadows ? kShadows : kOpaque;
  }

  if (pass == kShadows) {
    casters_ = items;
    if (moved) {
      // MoveInstances draws with whatever program and framebuffer are bound, so the shadow pass's
      // own are set up for it first.
      glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
      shadowProgram_.Use();
      MoveInstances(*warmMoved_);
    }
    DrawShadows(lightViewProj_, quality.shadowMapSize);
    casters_.clear();
    return true;
  }
  if (pass >= kShapes + ShapeBatch::kShapeCount) {
    // Over the scene, into the window (which the frame then covers with the scene). Off whole
    // pixels a rectangle or a gradient has a program of its own; on them, the plain one, which
    // draws an opaque run without blending.
    const int shape = pass - kShapes - ShapeBatch::kShapeCount;
    const bool plain = shape == ShapeBatch::kShapeCount;
    // Half a pixel off the grid for the shapes' own programs, exactly on it for the plain one.
    const float at = plain ? 0.0f : 0.5f;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, output_.x, output_.y);
    // The plain rectangle is drawn see-through (alpha 0) and then opaque (alpha 1), as these take
    // different blending states; other shapes are drawn once with alpha 0.
    for (int opaque = 0; opaque < (plain ? 2 : 1); ++opaque) {
      DrawList2D list;
      DrawItem2D item;
      item.corners[0] = {at, at};
      item.corners[1] = {at + 8.0f, at};
      item.corners[2] = {at + 8.0f, at + 8.0f};
      item.corners[3] = {at, at + 8.0f};
      item.color = glm::vec4(0.0f, 0.0f, 0.0f, static_cast<float>(opaque));
      item.color2 = item.color;
      item.shape = plain ? Shape2D::Rect : static_cast<Shape2D>(shape);
      list.Add(item);
      stats_.drawCalls += shapes_->DrawList(list, output_);
    }
    glDisable(GL_BLEND);
    return true;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // At most 64x64 pixels: a program gets built however little it covers, and a small picture costs
  // little to fill.
  glViewport(0, 0, std::min(size.x, 64), std::min(size.y, 64));
  // Counts down so that look 0 is bound last. The see-through pass below calls DrawGroups without
  // looks, which draws with the program in use.
  for (int look = kLooks - 1; look >= 0; --look) {
    GlProgram& mesh = LookProgram(look);
    looks_[look] = &mesh;
    mesh.Use();
    glUniformMatrix4fv(mesh.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj_));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glUniform1i(mesh.Uniform("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE0);
  }
  meshProgram_ = looks_[0];
  if (pass == kOpaque) {
    if (moved) MoveInstances(*warmMoved_);
    opaque_.clear();
    // The same box once per look, which DrawGroups splits into groups by look, so each look's
    // program makes a draw.
    for (int look = 0; look < kLooks; ++look) {
      opaque_.push_back(items[0]);
      opaque_.back().look = look;
    }
    DrawOpaque();
    opaque_.clear();
    return true;
  }
  // The sky and what follows expect the depth test as DrawOpaque leaves it, but here each pass may
  // be the first of its frame.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  if (pass == kSky) {
    glDisable(GL_BLEND);
    skyProgram_.Use();
    glUniformMatrix4fv(skyProgram_.Uniform("uInverseViewProj"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(viewProj_)));
    DrawSkyGrid();
    return true;
  }
  // The transparent part's state.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (pass == kTransparent) {
    glEnable(GL_CULL_FACE);
    stats_.drawCalls += DrawGroups(items);
  } else {
    glDisable(GL_CULL_FACE);
    const EffectRenderer::View view{viewProj_, glm::vec3(0.0f), glm::vec3(1, 0, 0),
                                    glm::vec3(0, 1, 0)};
    if (pass == kParticles || pass == kTrail) {
      stats_.drawCalls += effects_->WarmUp(view, pass == kParticles);
    } else {
      // A quad one unit wide, four units ahead of the camera. Its corner is at the upper left, so
      // axisV points down.
      ShapeBatch::Instance quad{};
      quad.origin = glm::vec3(-0.5f, 0.5f, 4.0f);
      quad.axisU = glm::vec3(1, 0, 0);
      quad.axisV = glm::vec3(0, -1, 0);
      quad.uv = glm::vec4(0, 0, 1, 1);
      quad.sizeFill = glm::vec4(8.0f, 8.0f, 1.0f, 0.0f);
      quad.misc = glm::vec4(static_cast<float>(pass - kShapes), 1.5f, 0.0f, 0.0f);
      shapes_->Add(quad);
      stats_.drawCalls += shapes_->Flush(viewProj_);
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return true;
}

void Renderer::MoveInstances(const Mesh& mesh) {
  // Drawn over and over with the instances read from another place each time.
  const GpuMesh& gpu = Upload(mesh);
  // A zero matrix collapses every corner to one point, so these draws cover no pixels and leave
  // the target as it was.
  const Instance none{glm::mat4(0.0f), glm::vec4(0.0f), glm::vec4(0.0f)};
  const Instance two[2] = {none, none};
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(two), two, GL_STREAM_DRAW);
  glBindVertexArray(gpu.vao);
  constexpr int kMoves = 32;
  for (int i = 0; i < kMoves; ++i) {
    // Alternates between the two instances, so the attribute pointers differ from those of the
    // draw before.
    BindInstances(static_cast<size_t>(i % 2));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr, 1);
  }
  glBindVertexArray(0);
}

// The program must be in use already, since glUniform calls act on the current one. The sky takes
// just the first part; mesh asks for the rest.
void Renderer::SetSceneUniforms(GlProgram& program, bool mesh, Camera& camera, const Light* light) {
  const bool sky = camera.clearMode == CameraClear::Sky;
  const glm::vec3 solid(camera.backgroundColor);
  const glm::vec3 lightDir = light != nullptr ? light->direction() : glm::vec3(0, -1, 0);
  const glm::vec3 lightColor = light != nullptr ? light->color * light->intensity : glm::vec3(0.0f);
  // Without a sky the three colours are all the background's, so fog, which fades into the sky's
  // colour, ends in the plain background.
  glUniform3fv(program.Uniform("uSkyTop"), 1, glm::value_ptr(sky ? camera.skyTop : solid));
  glUniform3fv(program.Uniform("uSkyHorizon"), 1, glm::value_ptr(sky ? camera.skyHorizon : solid));
  glUniform3fv(program.Uniform("uSkyBottom"), 1, glm::value_ptr(sky ? camera.skyBottom : solid));
  const glm::vec3 sunDir = -lightDir;
  // No sun in a plain background, or it would show up in the fog as a glow that the background
  // lacks.
  const glm::vec3 sunColor = sky ? lightColor : glm::vec3(0.0f);
  glUniform3fv(program.Uniform("uSunDir"), 1, glm::value_ptr(sunDir));
  glUniform3fv(program.Uniform("uSunColor"), 1, glm::value_ptr(sunColor));
  const glm::vec3 eye = camera.transform().position();
  glUniform3fv(program.Uniform("uCameraPos"), 1, glm::value_ptr(eye));
  if (!mesh) return;

  glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj_));
  glUniformMatrix4fv(program.Uniform("uLightViewProj"), 1, GL_FALSE,
                     glm::value_ptr(lightViewProj_));
  glUniform3fv(program.Uniform("uLightDir"), 1, glm::value_ptr(lightDir));
  glUniform3fv(program.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
  // A scene without a light is lit by ambient light alone, 0.6 from above and 0.4 from below,
  // rather than being black.
  const glm::vec3 ambientSky = light != nullptr ? light->ambientSky : glm::vec3(0.6f);
  const glm::vec3 ambientGround = light != nullptr ? light->ambientGround : glm::vec3(0.4f);
  glUniform3fv(program.Uniform("uAmbientSky"), 1, glm::value_ptr(ambientSky));
  glUniform3fv(program.Uniform("uAmbientGround"), 1, glm::value_ptr(ambientGround));
  glUniform3f(program.Uniform("uFog"), camera.fogStart, camera.fogEnd, camera.fog ? 1.0f : 0.0f);
  glUniform1f(program.Uniform("uShadowStrength"), light != nullptr ? light->shadowStrength : 0.0f);
  const float texel = 1.0f / static_cast<float>(std::max(shadowSize_, 1));
  glUniform2f(program.Uniform("uShadowTexel"), texel, texel);
  // The shadow map has unit 1 to itself. Going back to unit 0 afterwards keeps later texture
  // bindings from displacing it.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glUniform1i(program.Uniform("uShadowMap"), 1);
  glActiveTexture(GL_TEXTURE0);
}

// Sorts each mesh into up to two lists: casters_ if it may throw a shadow into the lit box, and
// opaque_ or transparentMeshes_ if the camera can see it. lightViewProj is null when shadows are
// off, and casters_ then stays empty.
void Renderer::CollectMeshes(RenderScene& scene, const Camera& camera, const glm::mat4& viewProj,
                             const glm::mat4* lightViewProj) {
  opaque_.clear();
  casters_.clear();
  transparentMeshes_.clear();
  const Planes view = FrustumPlanes(viewProj);
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 forward = camera.transform().forward();
  // Past the fog's end a surface is exactly the colour of the sky behind it.
  const float farthest = camera.fog ? camera.fogEnd : std::numeric_limits<float>::max();
  // The view's matrix is a mere filler when there is no light matrix; each use of these planes
  // checks lightViewProj first.
  const Planes light = FrustumPlanes(lightViewProj != nullptr ? *lightViewProj : viewProj);
  for (MeshRenderer* renderer : scene.meshes.items()) {
    const Mesh* mesh = renderer->mesh.get();
    const Material* material = renderer->material.get();
    if (mesh == nullptr || mesh->vertices.empty()) continue;
    static const Material kFallback;
    if (material == nullptr) material = &kFallback;

    DrawItem item;
    item.mesh = mesh;
    item.instance.model = renderer->transform().LocalToWorldMatrix();
    item.instance.color = material->color;
    // The fourth component carries the unlit flag to the shader, sparing an attribute of its own.
    item.instance.emission = glm::vec4(material->ActiveEmission(), material->unlit ? 1.0f : 0.0f);

    const glm::mat4& m = item.instance.model;
    const glm::vec3 center =
        glm::vec3(m * glm::vec4((mesh->boundsMin + mesh->boundsMax) * 0.5f, 1.0f));
    // The longest of the three axes, so the sphere still encloses a mesh scaled unevenly: a cube
    // of side 2 has a radius of 1.73, and scaled by (1, 3, 1) it gets 5.2.
    const float scale = std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    const float radius = glm::length(mesh->boundsMax - mesh->boundsMin) * 0.5f * scale;
    item.radius = radius;
    // Depth along the view direction, used by DrawGroups to put near instances first.
    item.depth = glm::dot(center - eye, forward);

    const Box box = WorldBox(m, mesh->boundsMin, mesh->boundsMax);
    // Tested before the view, because an object behind the camera can still throw its shadow into
    // the picture. The item is copied before the far mesh is chosen below, so shadows come from
    // the near mesh.
    if (lightViewProj != nullptr && renderer->castShadows && !material->transparent &&
        SphereVisible(light, center, radius) && BoxVisible(light, box)) {
      casters_.push_back(item);
    }
    const float distance = DistanceToBox(eye, box);
    // The sphere is tried first as the cheaper of the two tests, and the box catches long things
    // it lets through. Culled counts what the camera misses, even if it casts a shadow.
    if (!SphereVisible(view, center, radius) || !BoxVisible(view, box) || distance > farthest) {
      ++stats_.culled;
      continue;
    }
    // Swaps just the geometry. The bounds used for culling remain those of the near mesh, so the
    // far one should fit within them.
    if (renderer->farMesh != nullptr && !renderer->farMesh->vertices.empty() &&
        distance > renderer->farFrom) {
      item.mesh = renderer->farMesh.get();
    }
    // The farthest point of the box, with a little to spare for the pixels' rounding.
    const float farEnd = glm::length(glm::abs(eye - box.center) + box.half) * 1.001f + 0.01f;
    // If even the farthest corner lies before the fog's start, the fog changes nothing. A box 20
    // away along X with half sizes (5, 1, 5) ends about 25.5 away, so a fog starting at 30 lets it
    // use the cheaper shader.
    if (!camera.fog || farEnd <= camera.fogStart) item.look |= kFogless;
    // Nothing inside the shadow map can fall on a box that lies outside it. With shadows off the
    // bit is not needed, as shadowTaps_ is 0 then.
    if (lightViewProj != nullptr && !BoxVisible(light, box)) item.look |= kUnshadowed;
    if (material->transparent) {
      transparentMeshes_.push_back(item);
    } else {
      opaque_.push_back(item);
    }
  }
}

// Chooses the first instance by moving the attribute pointers, which plain instanced calls have no
// argument for: firstInstance 3 starts each attribute three Instance sizes into the buffer. The
// pointers are stored in the bound vertex array, so the mesh's own must be bound before.
void Renderer::BindInstances(size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t base = firstInstance * sizeof(Instance);
  for (GLuint column = 0; column < 4; ++column) {
    // A mat4 attribute takes four slots, one per column, 16 bytes apart.
    glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + offsetof(Instance, model) +
                                                        column * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<const void*>(base + offsetof(Instance, color)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<const void*>(base + offsetof(Instance, emission)));
}

// Sorts the caller's list in place and draws it with as few calls as it has pairs of mesh and
// look. With looks null, the look is ignored and the program in use draws everything, as the
// shadow and see-through passes need.
int Renderer::DrawGroups(std::vector<DrawItem>& items, GlProgram* const* looks) {
  if (items.empty()) return 0;
  // One instanced call per mesh (and look), each front to back. Groups of small things go first
  // and the big ones (ground, road) last, so most of their hidden pixels fail the depth test
  // before they are shaded.
  const auto lookOf = [looks](const DrawItem& item) { return looks != nullptr ? item.look : 0; };
  std::sort(items.begin(), items.end(), [&](const DrawItem& a, const DrawItem& b) {
    if (a.mesh->id() != b.mesh->id()) return a.mesh->id() < b.mesh->id();
    if (lookOf(a) != lookOf(b)) return lookOf(a) < lookOf(b);
    return a.depth < b.depth;
  });
  groups_.clear();
  for (size_t start = 0; start < items.size();) {
    // Extends each run while mesh and look stay the same, which the sort above has made
    // neighbours. The group's radius is that of its largest instance.
    Group group{start, start + 1, items[start].radius};
    while (group.end < items.size() && items[group.end].mesh == items[start].mesh &&
           lookOf(items[group.end]) == lookOf(items[start])) {
      group.radius = std::max(group.radius, items[group.end].radius);
      ++group.end;
    }
    groups_.push_back(group);
    start = group.end;
  }
  // Stable, so groups of equal size keep the order of mesh id and look and do not change places
  // from frame to frame.
  std::stable_sort(groups_.begin(), groups_.end(),
                   [](const Group& a, const Group& b) { return a.radius < b.radius; });
  instanceData_.clear();
  instanceData_.reserve(items.size());
  // In the sorted order, so that group.start is also the group's first instance in the buffer.
  for (const DrawItem& item : items) instanceData_.push_back(item.instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // One upload serves all groups. Giving the buffer new storage leaves draws already queued with
  // the old contents, so DrawGroups can be called many times in a frame.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(Instance)),
               instanceData_.data(), GL_STREAM_DRAW);
  int calls = 0;
  GlProgram* current = nullptr;
  for (const Group& group : groups_) {
    if (looks != nullptr && looks[items[group.start].look] != current) {
      current = looks[items[group.start].look];
      current->Use();
    }
    // Before the vertex array is bound, because Upload unbinds it when it has to send data.
    GpuMesh& gpu = Upload(*items[group.start].mesh);
    glBindVertexArray(gpu.vao);
    BindInstances(group.start);
    const auto instances = static_cast<GLsizei>(group.end - group.start);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr, instances);
    ++calls;
    unflushedTriangles_ += static_cast<long>(gpu.count / 3) * instances;
    // A software rasteriser may hold back its work until flushed, so it is set going once enough
    // triangles have gathered. The count runs on across the frame's passes and is reset in
    // OnRender.
    if (software_ && unflushedTriangles_ >= kFlushTriangles) {
      glFlush();
      unflushedTriangles_ = 0;
    }
  }
  glBindVertexArray(0);
  return calls;
}

// Draws casters_ as CollectMeshes left them. With an empty list the map is still cleared, so no
// shadows remain from an earlier frame.
void Renderer::DrawShadows(const glm::mat4& lightViewProj, int size) {
  EnsureShadowMap(size);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more so on slopes, so that a lit surface does not
  // shadow itself in stripes.
  glPolygonOffset(1.5f, 2.0f);
  shadowProgram_.Use();
  glUniformMatrix4fv(shadowProgram_.Uniform("uLightViewProj"), 1, GL_FALSE,
                     glm::value_ptr(lightViewProj));
  stats_.shadowCasters = static_cast<int>(casters_.size());
  stats_.drawCalls += DrawGroups(casters_);
  // Switched off again, or the scene's own depths would be shifted as well.
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Sets its whole state rather than relying on the pass before, which may have been a shadow pass
// or the last frame's overlay. looks_ must be filled, as DrawGroups picks its programs from there.
void Renderer::DrawOpaque() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  stats_.meshInstances += static_cast<int>(opaque_.size());
  stats_.drawCalls += DrawGroups(opaque_, looks_);
}

// Expects skyProgram_ in use. Besides the matrix it works out where within a row of the grid the
// horizon falls, so that the shader can shift the rows to meet it.
void Renderer::DrawSky(Camera& camera, const glm::mat4& viewProj) {
  glUniformMatrix4fv(skyProgram_.Uniform("uInverseViewProj"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(viewProj)));
  const glm::vec3 eye = camera.transform().position();
  glUniform3fv(skyProgram_.Uniform("uCameraPos"), 1, glm::value_ptr(eye));
  // Where the horizon crosses the view, in rows of the grid.
  float shift = 0.0f;
  const glm::vec3 forward = camera.transform().forward();
  const glm::vec2 level(forward.x, forward.z);
  // Looking straight up or down there is no direction ahead, so the shift stays 0.
  if (glm::length(level) > 1e-3f) {
    const glm::vec2 ahead = glm::normalize(level) * camera.farClipPlane;
    // A point at the eye's own height far ahead lies on the horizon, and its place on the screen
    // tells where that crosses the view.
    const glm::vec4 clip = viewProj * glm::vec4(eye + glm::vec3(ahead.x, 0.0f, ahead.y), 1.0f);
    if (clip.w > 0.0f) {
      // Turns clip space's -1 to 1 into rows and keeps the fraction: a height of 0.1 is 0.55 of
      // the way up, which on a grid of 10 rows would be 5.5 rows and a shift of 0.5.
      const float rows = (clip.y / clip.w + 1.0f) * 0.5f * static_cast<float>(kSkyRows);
      shift = rows - std::floor(rows);
    }
  }
  glUniform1f(skyProgram_.Uniform("uSkyRowShift"), shift);
  DrawSkyGrid();
}

// A grid over the whole view, at the far plane, behind everything already drawn.
void Renderer::DrawSkyGrid() {
  // The grid lies at the far plane, so it needs the GL_LEQUAL test set earlier to pass where depth
  // was just cleared. It writes none itself.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  // Six vertices for the two triangles of a cell, and one row more than kSkyRows, which leaves
  // room for the shift.
  glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * (kSkyRows + 1) * 6);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

// Puts five kinds of things into one list, so that they can be drawn in a common order whatever
// their kind.
void Renderer::DrawTransparents(RenderScene& scene, Camera& camera, const glm::mat4& viewProj) {
  const Transform& ct = camera.transform();
  const glm::vec3 eye = ct.position();
  transparents_.clear();
  auto distanceTo = [&](const glm::vec3& p) { return glm::length(p - eye); };
  for (size_t i = 0; i < transparentMeshes_.size(); ++i) {
    // The fourth column of the matrix is the mesh's origin in the world. Distances are taken to
    // origins, not to the nearest surface.
    const glm::vec3 p(transparentMeshes_[i].instance.model[3]);
    transparents_.push_back({TransparentKind::Mesh, 0, distanceTo(p), nullptr, i});
  }
  for (ParticleSystem* p : scene.particles.items()) {
    if (p->particleCount() == 0) continue;
    transparents_.push_back(
        {TransparentKind::Particles, 0, distanceTo(p->transform().position()), p, 0});
  }
  for (TrailRenderer* t : scene.trails.items()) {
    // A ribbon needs two points to have any length.
    if (t->points().size() < 2) continue;
    transparents_.push_back(
        {TransparentKind::Trail, 0, distanceTo(t->transform().position()), t, 0});
  }
  for (TextMesh* t : scene.texts.items()) {
    if (t->text.empty()) continue;
    transparents_.push_back(
        {TransparentKind::Text, t->sortingOrder, distanceTo(t->transform().position()), t, 0});
  }
  for (SpriteRenderer* s : scene.sprites.items()) {
    transparents_.push_back(
        {TransparentKind::Sprite, s->sortingOrder, distanceTo(s->transform().position()), s, 0});
  }
  if (transparents_.empty()) return;
  // The sorting order comes first, then far before near, so nearer things blend over farther ones.
  // A sprite of order 1 at distance 50 is drawn after one of order 0 at distance 5. Meshes,
  // particles and trails have order 0, and ties keep the order of collection.
  std::stable_sort(transparents_.begin(), transparents_.end(),
                   [](const Transparent& a, const Transparent& b) {
                     if (a.order != b.order) return a.order < b.order;
                     return a.distance > b.distance;
                   });

  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  // The depth test stays on, so opaque things still hide these, but see-through ones do not cut
  // holes in each other.
  glDepthMask(GL_FALSE);

  EffectRenderer::View view{viewProj, eye, ct.right(), ct.up()};
  const glm::vec3 camRight = ct.right();
  const glm::vec3 camUp = ct.up();
  std::vector<DrawItem> single(1);
  for (const Transparent& entry : transparents_) {
    const bool shape = entry.kind == TransparentKind::Text || entry.kind == TransparentKind::Sprite;
    // Texts and sprites that follow one another gather in shapes_ and go out together. The batch
    // has to be flushed before anything else is drawn, or a farther shape would end up over a
    // nearer mesh.
    if (!shape && !shapes_->empty()) stats_.drawCalls += shapes_->Flush(viewProj);
    switch (entry.kind) {
      case TransparentKind::Mesh: {
        glEnable(GL_CULL_FACE);
        // Bound again each time, as the effects and shapes drawn in between use programs of their
        // own.
        meshProgram_->Use();
        // One mesh per call: grouping several by mesh, as DrawGroups would, could break the order
        // from far to near.
        single[0] = transparentMeshes_[entry.meshIndex];
        stats_.drawCalls += DrawGroups(single);
        ++stats_.meshInstances;
        break;
      }
      case TransparentKind::Particles:
        glDisable(GL_CULL_FACE);
        stats_.drawCalls += effects_->Draw(*static_cast<const ParticleSystem*>(entry.what), view);
        break;
      case TransparentKind::Trail:
        glDisable(GL_CULL_FACE);
        stats_.drawCalls += effects_->Draw(*static_cast<const TrailRenderer*>(entry.what), view);
        break;
      case TransparentKind::Sprite:
        glDisable(GL_CULL_FACE);
        shapes_->Add(SpriteQuad(*static_cast<const SpriteRenderer*>(entry.what), camRight, camUp));
        break;
      case TransparentKind::Text:
        glDisable(GL_CULL_FACE);
        AddTextQuads(*static_cast<const TextMesh*>(entry.what), camRight, camUp, *shapes_);
        break;
    }
  }
  // Draws the shapes still waiting when the list ends on a text or sprite.
  stats_.drawCalls += shapes_->Flush(viewProj);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Returns the last picture with its top row first. glReadPixels into memory waits until the GPU
// has finished drawing, so this is slow to call every frame.
PixelImage Renderer::ReadPixels() const {
  PixelImage image;
  image.width = output_.x;
  image.height = output_.y;
  std::vector<uint8_t> raw(static_cast<size_t>(output_.x) * output_.y * 4);
  // A frame that left the window alone has its picture in the layer only.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, presented_ ? 0 : layer_.fbo);
  // No padding at the ends of rows, which is what the size of raw assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, output_.x, output_.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  image.pixels.resize(raw.size());
  const size_t row = static_cast<size_t>(output_.x) * 4;
  for (int y = 0; y < output_.y; ++y) {
    // GL delivers the bottom row first, so the rows are turned over: with a height of 3, row 0
    // comes from row 2.
    std::copy_n(raw.data() + (output_.y - 1 - y) * row, row, image.pixels.data() + y * row);
  }
  // Alpha left over from blending, or missing in the window's format, would make the image partly
  // see-through, so it is set to opaque.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return image;
}

}  // namespace engine
