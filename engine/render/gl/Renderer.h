#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/core/System.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/PixelImage.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

class Camera;
class EffectRenderer;
class Light;
class Mesh;
class MeshRenderer;
class RenderScene;
class QualitySettings;
class ShapeBatch;
struct QualityPreset;

// Counts of the last frame, for tests and benchmarks.
struct RenderStats {
  int drawCalls = 0;
  int meshInstances = 0;  // opaque and transparent meshes drawn
  int culled = 0;         // meshes outside the view
  int shadowCasters = 0;
  int uploads = 0;  // meshes copied to the GPU
  bool shadows = false;
  glm::ivec2 sceneSize{0, 0};  // what the 3D scene was drawn at
};

// Draws the world's main camera view and then the 2D layer into the default framebuffer, in
// the render phase. Create it only while a GL ES 3 context is current (the App does); a world
// without one simply never renders. Opaque meshes sharing a mesh go out in one instanced call.
class Renderer : public System {
 public:
  explicit Renderer(World& world);
  ~Renderer() override;

  // Pixel size of the default framebuffer; the App sets it whenever the window changes.
  void SetOutputSize(const glm::ivec2& size);
  const glm::ivec2& outputSize() const { return output_; }
  bool ok() const { return ok_; }
  // True on a rasteriser that draws on the processor.
  bool software() const { return software_; }
  const RenderStats& stats() const { return stats_; }
  // False when the last frame left the window as it was (its picture had not changed): there is
  // nothing new to present.
  bool presented() const { return presented_; }
  // Where whatever a frame draws into the window is shown (a page's canvas), every frame that
  // draws into it finishes the picture. The app says so.
  void SetDrawsAreShown(bool shown) { drawsShown_ = shown; }
  // The window lost its picture (uncovered, or back from the background): the next frame is
  // presented whatever it holds.
  void ShowAgain() { showAgain_ = true; }

  void OnRender() override;

  // The default framebuffer as it is now (call before the buffers are swapped).
  PixelImage ReadPixels() const;

  // Dedicated video memory the driver reports, in MB: 0 for a software rasteriser, which has
  // none of its own; -1 when the driver does not say.
  static int QueryGraphicsMemoryMB();
  // True when the context draws on the processor (llvmpipe and the like).
  static bool SoftwareRasteriser();

 private:
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei count = 0;  // indices
    uint32_t version = 0;
    long lastUsed = 0;
  };
  struct Instance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 emission;  // rgb, a = 1 when unlit
  };
  struct DrawItem {
    const Mesh* mesh;
    Instance instance;
    float depth = 0.0f;   // distance along the view, for front-to-back order
    float radius = 0.0f;  // bounding sphere in world units
    int look = 0;         // kFogless and kUnshadowed: what the thing can skip without a change
  };
  // A software rasteriser runs both sides of a shader's branches on every pixel, so what a thing
  // cannot show is left out of its program instead: fog for what lies wholly nearer than the fog,
  // the shadow map for what lies wholly outside it.
  static constexpr int kFogless = 1;
  static constexpr int kUnshadowed = 2;
  static constexpr int kLooks = 4;
  struct Group {
    size_t start;
    size_t end;
    float radius;  // the largest instance's
  };
  struct Target {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    glm::ivec2 size{0};
    int samples = 0;
    bool texture = false;  // colour in a texture (to be sampled) rather than a renderbuffer
  };
  enum class TransparentKind { Mesh, Particles, Trail, Text, Sprite };
  struct Transparent {
    TransparentKind kind;
    int order;
    float distance;
    const void* what;
    size_t meshIndex;
  };

  bool BuildPrograms();
  // The mesh program for a shadow filter of `taps` (0: no shadow map), with or without fog,
  // built on first use.
  GlProgram& MeshProgram(int taps, bool fog = true);
  GlProgram& LookProgram(int look);
  // This frame's program for each look of an opaque thing, its uniforms set.
  void PrepareLooks(Camera& camera, const Light* light);
  GpuMesh& Upload(const Mesh& mesh);
  void SweepMeshes();
  // Uploads meshes of `scene` not yet on the GPU, up to a budget of corners this frame.
  void PrepareMeshes(const RenderScene& scene);
  void EnsureTarget(Target& target, const glm::ivec2& size, int samples, bool withDepth,
                    bool texture = false);
  static void ReleaseTarget(Target& target);
  void EnsureShadowMap(int size);
  // A frame with nothing 3D: the 2D layer is kept in a target of its own, where only what changed
  // since the last frame is drawn again, and the window is not presented when nothing did (where
  // draws are shown, only when nothing else went into it either: `drawnOver`).
  void DrawLayerOnly(const DrawList2D& list, bool drawnOver);
  // Copies the offscreen scene to the window, resolving and scaling it.
  void Present(const glm::ivec2& sceneSize, bool msaa);
  // Copies the scene (a texture target) to the window with its edges smoothed.
  void PresentSmoothed(const glm::ivec2& sceneSize);

  void DrawScene(RenderScene& scene, Camera& camera, const QualityPreset& quality,
                 const glm::ivec2& size, GLuint framebuffer);
  void CollectMeshes(RenderScene& scene, const Camera& camera, const glm::mat4& viewProj,
                     const glm::mat4* lightViewProj);
  void DrawShadows(const glm::mat4& lightViewProj, int size);
  void DrawOpaque();
  // With `looks`, each group is drawn with the program of its items' look.
  int DrawGroups(std::vector<DrawItem>& items, GlProgram* const* looks = nullptr);
  void BindInstances(size_t firstInstance);
  void MoveInstances(const Mesh& mesh);
  void DrawSky(Camera& camera, const glm::mat4& viewProj);
  void DrawSkyGrid();
  void DrawTransparents(RenderScene& scene, Camera& camera, const glm::mat4& viewProj);
  void SetSceneUniforms(GlProgram& program, bool mesh, Camera& camera, const Light* light);
  // One pass of the scene drawn with a small box, in the state and into the target the scene
  // will use, while nothing 3D is shown; false once every pass was drawn for this preset.
  bool WarmUp(const QualityPreset& quality, const glm::ivec2& size, GLuint framebuffer);

  QualitySettings* quality_ = nullptr;
  bool ok_ = false;
  glm::ivec2 output_{1, 1};
  RenderStats stats_;
  long frame_ = 0;

  static constexpr int kFilterSizes[] = {0, 1, 4, 9};
  // Cells of the sky's grid across and down the view: enough to keep its colour within a level
  // or two of the exact one, as every edge costs a software rasteriser the blocks along it.
  static constexpr int kSkyColumns = 4;
  static constexpr int kSkyRows = 20;
  GlProgram meshPrograms_[2][std::size(kFilterSizes)];  // without fog, with fog
  bool meshTried_[2][std::size(kFilterSizes)] = {};
  GlProgram* meshProgram_ = nullptr;  // this frame's
  GlProgram* looks_[kLooks] = {};     // this frame's, by look
  GlProgram shadowProgram_;
  GlProgram skyProgram_;
  GlProgram smoothProgram_;
  GlProgram copyProgram_;  // in one pass
  // In two: a copy that marks the edges in the window's depth, then the blend of the marked
  // pixels only. A software rasteriser shades both sides of a branch, but not pixels that fail
  // the depth test.
  GlProgram smoothMark_;
  GlProgram smoothBlend_;
  bool smoothSteps_ = false;
  // Multisampling multiplies a software rasteriser's work on every pixel; there the presets that
  // ask for it get the smoothing pass instead, and no preset scales the scene down.
  bool software_ = false;
  // A software rasteriser starts on the picture only when handed the draws so far, and the
  // smoothing pass, the shadow map's readers and the frame's end must wait for all of it; handed
  // in parts, its threads draw while the rest is still being sent. (On a tiling GPU a flush
  // mid-frame costs a pass.)
  static constexpr long kFlushTriangles = 3000;
  long unflushedTriangles_ = 0;
  std::unique_ptr<ShapeBatch> shapes_;
  std::unique_ptr<EffectRenderer> effects_;
  GLuint emptyVao_ = 0;
  GLuint instanceBuffer_ = 0;
  GLuint shadowTexture_ = 0;
  GLuint shadowFbo_ = 0;
  int shadowSize_ = 0;
  int maxSamples_ = 1;
  GLenum colorFormat_ = GL_RGBA8;
  enum class Support { Unknown, Yes, No };
  Support directResolve_ = Support::Unknown;
  // A driver builds a program's machine code for each state it is drawn in, at the first such
  // draw (a software rasteriser takes milliseconds to tens of them each): the passes are drawn
  // once, a pass a frame, before a scene needs them.
  std::shared_ptr<Mesh> warmBox_;
  std::shared_ptr<Mesh> warmMoved_;  // its instances' places moved often
  int warmPass_ = 0;
  bool smoothWarmed_ = false;  // the smoothing pass was run once while nothing was shown
  std::array<int, 6> warmKey_{};
  Target scene_;
  Target resolve_;
  Target layer_;                        // the 2D layer of frames with nothing 3D
  std::vector<DrawItem2D> layerItems_;  // what it holds
  bool layerValid_ = false;
  bool presented_ = true;
  bool drawsShown_ = false;
  bool showAgain_ = false;

  std::unordered_map<uint64_t, GpuMesh> gpuMeshes_;
  std::vector<DrawItem> opaque_;
  std::vector<DrawItem> casters_;
  std::vector<DrawItem> transparentMeshes_;
  std::vector<Instance> instanceData_;
  std::vector<Group> groups_;
  std::vector<Transparent> transparents_;

  // Per-frame uniforms shared by the mesh passes.
  glm::mat4 viewProj_{1.0f};
  glm::mat4 lightViewProj_{1.0f};
  int shadowTaps_ = 0;
};

}  // namespace engine
