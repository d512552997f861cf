#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "common/GlRequired.h"
#include "common/SharedGlSurface.h"
#include "engine/app/GlSurface.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/Renderer.h"

// Meshes drawn by the real renderer: how a face is lit and how its edges meet the background.

namespace engine {
namespace {

GlSurface* Surface() {
  return testing_support::SharedGlSurface({1280, 960});  // the size every engine render test asks
}

constexpr glm::ivec2 kWindow{320, 320};

class MeshRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Surface() == nullptr) {
      ASSERT_FALSE(testing_support::GlRequired()) << "no OpenGL ES 3 context, and REQUIRE_GL=1";
      GTEST_SKIP() << "no OpenGL ES 3 context here";
    }
    Time::Reset();
    SceneObject& eye = world.CreateObject("Camera");
    eye.transform().SetLocalPosition({0.0f, 0.0f, -6.0f});
    camera = &eye.AddBehaviour<Camera>();
    camera->clearMode = CameraClear::SolidColor;
    camera->backgroundColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    camera->fog = false;
    SceneObject& sun = world.CreateObject("Light");
    sun.transform().SetLocalEulerAngles({40.0f, 25.0f, 0.0f});
    light = &sun.AddBehaviour<Light>();
    light->color = glm::vec3(1.0f);
    light->intensity = 0.7f;
    light->ambientSky = glm::vec3(0.3f);
    light->ambientGround = glm::vec3(0.1f);
    light->shadows = false;
  }

  // A white wedge at the origin, its sloped face towards the camera, stretched along z so that
  // its normal is not its axes' image.
  MeshRenderer& Wedge(bool unlit) {
    SceneObject& object = world.CreateObject("Wedge");
    object.transform().SetLocalScale({2.0f, 2.0f, 6.0f});
    object.transform().SetLocalEulerAngles({0.0f, 0.0f, 20.0f});
    auto& renderer = object.AddBehaviour<MeshRenderer>();
    renderer.mesh = Primitives::Wedge();
    renderer.material = Material::Make(glm::vec4(1.0f));
    renderer.material->unlit = unlit;
    return renderer;
  }

  PixelImage Draw(int quality) {
    world.GetSystem<QualitySettings>().SetQualityLevel(quality);
    auto& renderer = world.GetSystem<Renderer>();
    EXPECT_TRUE(renderer.ok());
    renderer.SetOutputSize(kWindow);
    for (int i = 0; i < 2; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return renderer.ReadPixels();
  }

  World world;
  Camera* camera = nullptr;
  Light* light = nullptr;
};

TEST_F(MeshRenderTest, AStretchedFaceIsLitEvenlyByItsTrueNormal) {
  const MeshRenderer& wedge = Wedge(false);
  const PixelImage image = Draw(2);

  // The sloped face's normal in the wedge's space, carried to the world by the inverse transpose.
  const glm::mat3 model(wedge.transform().LocalToWorldMatrix());
  const glm::vec3 n = glm::normalize(glm::transpose(glm::inverse(model)) * glm::vec3(0, 1, -1));
  const float facing = glm::dot(n, -light->direction());
  ASSERT_GT(facing, 0.2f) << "the face looks at the light";
  const float diffuse = std::clamp(facing * 0.85f + 0.15f, 0.0f, 1.0f);
  const float ambient = 0.1f + (0.3f - 0.1f) * (n.y * 0.5f + 0.5f);
  const int expected = static_cast<int>(std::round((ambient + 0.7f * diffuse) * 255.0f));

  const glm::u8vec4 middle = image.At(kWindow.x / 2, kWindow.y / 2);
  EXPECT_NEAR(middle.r, expected, 3) << "lit as its normal says";
  for (int dy = -12; dy <= 12; dy += 4) {
    for (int dx = -12; dx <= 12; dx += 4) {
      const glm::u8vec4 c = image.At(kWindow.x / 2 + dx, kWindow.y / 2 + dy);
      EXPECT_NEAR(c.r, middle.r, 1) << "flat across the face at " << dx << "," << dy;
    }
  }
}

TEST_F(MeshRenderTest, TheBestLevelSmoothsEdgesAndTheCheaperOnesDoNot) {
  Wedge(true);
  // Pixels that are neither the white face nor the black background: the edges' blend.
  auto blended = [](const PixelImage& image) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const int r = image.At(x, y).r;
        count += r > 8 && r < 247 ? 1 : 0;
      }
    }
    return count;
  };
  const int best = blended(Draw(0));
  const int plain = blended(Draw(2));
  EXPECT_EQ(plain, 0) << "no smoothing at level 2";
  EXPECT_GT(best, 100) << "the slanted edges blend into the background";
}

// Where the rasteriser smooths edges itself, the best level's picture is the plain one with each
// edge pixel blended along its edge and every other pixel exactly as it was. The blend is worked
// out here from the plain picture (bilinear reads, clamped at the border); the driver's filter
// weights are coarser than a double's, hence the small tolerance where pixels are blended.
TEST_F(MeshRenderTest, SmoothingBlendsEachEdgePixelAndKeepsTheRestAsTheyWere) {
  if (!world.GetSystem<Renderer>().software()) GTEST_SKIP() << "the GPU multisamples instead";
  Wedge(true);
  SceneObject& box = world.CreateObject("Box");
  box.transform().SetLocalPosition({-1.6f, 1.2f, -1.0f});
  box.transform().SetLocalEulerAngles({0.0f, 0.0f, -35.0f});
  box.AddBehaviour<MeshRenderer>(Primitives::Box(),
                                 Material::Make(glm::vec4(1.0f, 0.4f, 0.2f, 1.0f)))
      .material->unlit = true;
  const PixelImage plain = Draw(2);
  const PixelImage smooth = Draw(0);
  const int w = plain.width;
  const int h = plain.height;
  // In the GL's way up: row 0 at the bottom.
  const auto texel = [&](int x, int y) {
    const glm::u8vec4 c = plain.At(std::clamp(x, 0, w - 1), h - 1 - std::clamp(y, 0, h - 1));
    return glm::dvec3(c) / 255.0;
  };
  const auto luma = [](const glm::dvec3& c) {
    return glm::dot(c, glm::dvec3(0.299, 0.587, 0.114));
  };
  const auto sample = [&](glm::dvec2 uv) {
    const glm::dvec2 p = uv * glm::dvec2(w, h) - 0.5;
    const glm::ivec2 i(glm::floor(p));
    const glm::dvec2 f = p - glm::floor(p);
    return glm::mix(glm::mix(texel(i.x, i.y), texel(i.x + 1, i.y), f.x),
                    glm::mix(texel(i.x, i.y + 1), texel(i.x + 1, i.y + 1), f.x), f.y);
  };
  int blended = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const glm::dvec3 middle = texel(x, y);
      const double nw = luma(texel(x - 1, y + 1));
      const double ne = luma(texel(x + 1, y + 1));
      const double sw = luma(texel(x - 1, y - 1));
      const double se = luma(texel(x + 1, y - 1));
      const double m = luma(middle);
      const double lo = std::min({m, nw, ne, sw, se});
      const double hi = std::max({m, nw, ne, sw, se});
      glm::dvec3 expected = middle;
      int tolerance = 0;
      if (hi - lo >= std::max(0.0312, hi * 0.0625)) {
        glm::dvec2 dir((sw + se) - (nw + ne), (nw + sw) - (ne + se));
        const double reduce = std::max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
        dir = glm::clamp(dir / (std::min(std::abs(dir.x), std::abs(dir.y)) + reduce),
                         glm::dvec2(-8.0), glm::dvec2(8.0)) /
              glm::dvec2(w, h);
        const glm::dvec2 uv = (glm::dvec2(x, y) + 0.5) / glm::dvec2(w, h);
        const glm::dvec3 near = 0.5 * (sample(uv - dir / 6.0) + sample(uv + dir / 6.0));
        const glm::dvec3 far =
            0.5 * near + 0.25 * (sample(uv - dir * 0.5) + sample(uv + dir * 0.5));
        const double f = luma(far);
        expected = f < lo || f > hi ? near : far;
        tolerance = 3;
        ++blended;
      }
      const glm::ivec3 got(smooth.At(x, h - 1 - y));
      const glm::ivec3 want(glm::round(expected * 255.0));
      const glm::ivec3 off = glm::abs(got - want);
      ASSERT_LE(std::max({off.r, off.g, off.b}), tolerance)
          << "at " << x << "," << y << (tolerance > 0 ? " (an edge)" : " (off the edges)");
    }
  }
  EXPECT_GT(blended, 200) << "the shapes' edges";
}

// The camera looks along +z from z = -6, with fog from 10 to 40 in the culling cases.
TEST_F(MeshRenderTest, LongFlatThingsAreLeftOutWhenTheirBoxIsOutOfSight) {
  camera->fog = true;
  camera->fogStart = 10.0f;
  camera->fogEnd = 40.0f;
  struct Case {
    const char* name;
    glm::vec3 position;
    bool drawn;
  };
  // A flat strip of land 40 wide and 60 long, whose bounding sphere (radius 36) still reaches
  // into the view or the fog in every case left out.
  const Case cases[] = {
      {"ahead", {0, -1, 20}, true},
      {"behind the camera", {0, -1, -40}, false},
      {"beside, out of the view", {44, -1, 0}, false},
      {"its near end past the fog", {0, -1, 65}, false},
      {"its near end inside the fog", {0, -1, 60}, true},
  };
  SceneObject& strip = world.CreateObject("Strip");
  strip.transform().SetLocalScale({40.0f, 0.2f, 60.0f});
  strip.AddBehaviour<MeshRenderer>(Primitives::Box(), Material::Make(glm::vec4(1.0f)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strip.transform().SetLocalPosition(c.position);
    Draw(2);
    const RenderStats& stats = world.GetSystem<Renderer>().stats();
    EXPECT_EQ(stats.meshInstances, c.drawn ? 1 : 0);
    EXPECT_EQ(stats.culled, c.drawn ? 0 : 1);
  }
}

TEST_F(MeshRenderTest, AFarMeshIsDrawnOnlyPastItsDistance) {
  SceneObject& object = world.CreateObject("Thing");
  auto& renderer = object.AddBehaviour<MeshRenderer>(
      Primitives::Box(glm::vec3(1.0f), glm::vec4(0, 1, 0, 1)), Material::Make(glm::vec4(1.0f)));
  renderer.material->unlit = true;
  renderer.farMesh = Primitives::Box(glm::vec3(1.0f), glm::vec4(1, 0, 0, 1));
  struct Case {
    float farFrom;
    bool far;
  };
  // The box's near face is 5.5 from the camera.
  for (const Case c : {Case{20.0f, false}, Case{5.6f, false}, Case{5.4f, true}}) {
    SCOPED_TRACE(c.farFrom);
    renderer.farFrom = c.farFrom;
    const glm::u8vec4 middle = Draw(2).At(kWindow.x / 2, kWindow.y / 2);
    EXPECT_EQ(middle.r, c.far ? 255 : 0);
    EXPECT_EQ(middle.g, c.far ? 0 : 255);
  }
}

TEST_F(MeshRenderTest, OnlyAGpuDrawsTheSceneSmallerForTheCheaperLevels) {
  Wedge(true);
  Draw(6);
  const Renderer& renderer = world.GetSystem<Renderer>();
  const glm::ivec2 scaled = glm::ivec2(
      glm::round(glm::vec2(kWindow) * world.GetSystem<QualitySettings>().preset().resolutionScale));
  ASSERT_NE(scaled, kWindow);
  EXPECT_EQ(renderer.stats().sceneSize, renderer.software() ? kWindow : scaled);
}

// Fog and the shadow map are left out of a thing's program only where it cannot show them: a
// floor reaching into the fog is fogged at its far end, one wholly nearer is drawn as without
// fog, and a long floor reaching out of the shadow map still takes a shadow on its near part.
TEST_F(MeshRenderTest, FogAndShadowsAreLeftOutOnlyWhereNothingOfThemShows) {
  camera->backgroundColor = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
  camera->fogStart = 10.0f;
  camera->fogEnd = 14.0f;
  SceneObject& floorObject = world.CreateObject("Floor");
  auto& floor =
      floorObject.AddBehaviour<MeshRenderer>(Primitives::Box(), Material::Make(glm::vec4(1.0f)));
  const auto bottomHalf = [&](const PixelImage& image) {
    return std::vector<uint8_t>(image.pixels.begin() + image.pixels.size() / 2, image.pixels.end());
  };
  const auto withFog = [&](bool fog) {
    camera->fog = fog;
    return Draw(2);
  };
  floor.material->unlit = true;
  floorObject.transform().SetLocalScale({4.0f, 1.0f, 60.0f});
  floorObject.transform().SetLocalPosition({0.0f, -1.5f, 26.0f});
  EXPECT_FALSE(withFog(true).pixels == withFog(false).pixels) << "the far end is in the fog";
  floorObject.transform().SetLocalScale({4.0f, 1.0f, 4.0f});
  floorObject.transform().SetLocalPosition({0.0f, -1.5f, -1.0f});
  EXPECT_TRUE(withFog(true).pixels == withFog(false).pixels) << "all of it is nearer than the fog";

  camera->fog = false;
  floor.material->unlit = false;
  floorObject.transform().SetLocalScale({4.0f, 1.0f, 200.0f});
  floorObject.transform().SetLocalPosition({0.0f, -1.5f, 96.0f});
  light->shadows = true;
  light->shadowDistance = 20.0f;
  light->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  const std::vector<uint8_t> bare = bottomHalf(Draw(2));
  SceneObject& caster = world.CreateObject("Caster");
  caster.transform().SetLocalPosition({0.0f, 1.5f, 2.0f});
  caster.AddBehaviour<MeshRenderer>(Primitives::Box(), Material::Make(glm::vec4(1.0f)));
  EXPECT_FALSE(bottomHalf(Draw(2)) == bare) << "the box overhead shades the floor";
}

// The sky without a sun, by the height of a unit direction: from the horizon colour up to the
// top one, or down to the bottom one.
glm::vec3 SkyWithoutSun(const Camera& camera, float y) {
  const auto smooth = [](float edge, float x) {
    const float t = std::clamp(x / edge, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
  };
  return y > 0.0f ? glm::mix(camera.skyHorizon, camera.skyTop, std::sqrt(smooth(0.75f, y)))
                  : glm::mix(camera.skyHorizon, camera.skyBottom, smooth(0.25f, -y));
}

// Where a ray first meets a box along the world's axes, or a negative distance.
float RayHitsBox(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& lo,
                 const glm::vec3& hi) {
  float enter = 0.0f;
  float leave = 1e9f;
  for (int axis = 0; axis < 3; ++axis) {
    const float a = (lo[axis] - origin[axis]) / direction[axis];
    const float b = (hi[axis] - origin[axis]) / direction[axis];
    enter = std::max(enter, std::min(a, b));
    leave = std::min(leave, std::max(a, b));
  }
  return enter <= leave ? enter : -1.0f;
}

// The sky fills only what nothing covers, in its gradient about the horizon wherever the camera
// looks; a post in the fog fades by its distance at each pixel into the sky behind it.
TEST_F(MeshRenderTest, TheSkyFillsWhatNothingCoversAndTheFogFadesIntoIt) {
  camera->clearMode = CameraClear::Sky;
  // The top far from the horizon, so a colour taken from the wrong height shows; the bottom a
  // little darker than the horizon, as the game's is.
  camera->skyTop = {0.1f, 0.3f, 0.9f};
  camera->skyHorizon = {0.9f, 0.85f, 0.7f};
  camera->skyBottom = {0.75f, 0.7f, 0.6f};
  camera->fog = true;
  camera->fogStart = 8.0f;
  camera->fogEnd = 30.0f;
  light->intensity = 0.0f;  // no sun glow in the sky
  SceneObject& box = world.CreateObject("Box");
  box.AddBehaviour<MeshRenderer>(Primitives::Box(), Material::Make(glm::vec4(1, 0, 0, 1)))
      .material->unlit = true;
  SceneObject& post = world.CreateObject("Post");
  post.transform().SetLocalScale({1.0f, 2.0f, 1.0f});
  post.AddBehaviour<MeshRenderer>(Primitives::Box(), Material::Make(glm::vec4(1.0f)))
      .material->unlit = true;
  struct Case {
    const char* name;
    float pitch;  // degrees down
    glm::vec3 post;
  };
  // The horizon falls inside the view in both, off its middle; each post is where the sky
  // changes evenly, above the horizon or past the bottom colour's reach.
  const Case cases[] = {
      {"looking up", -9.0f, {3.0f, 1.5f, 14.0f}},
      {"looking down", 17.0f, {3.0f, -7.0f, 12.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->transform().SetLocalEulerAngles({c.pitch, 0.0f, 0.0f});
    post.transform().SetLocalPosition(c.post);
    // The box in the middle of the view, nearer than the fog.
    const glm::vec3 boxAt = camera->transform().position() + camera->transform().forward() * 6.0f;
    box.transform().SetLocalPosition(boxAt);
    const PixelImage image = Draw(2);
    EXPECT_EQ(image.At(kWindow.x / 2, kWindow.y / 2), glm::u8vec4(255, 0, 0, 255))
        << "the sky leaves what was drawn alone";
    const glm::vec3 eye = camera->transform().position();
    const glm::vec3 postLo = c.post - glm::vec3(0.5f, 1.0f, 0.5f);
    const glm::vec3 postHi = c.post + glm::vec3(0.5f, 1.0f, 0.5f);
    const glm::vec3 margin(0.1f);
    int posts = 0;
    int skies = 0;
    for (int y = 1; y < kWindow.y; y += 3) {
      for (int x = 1; x < kWindow.x; x += 3) {
        glm::vec3 origin;
        glm::vec3 direction;
        camera->ScreenPointToRay(glm::vec2(x, y) + 0.5f, glm::vec2(kWindow), origin, direction);
        // The box is in front of everything, and its pixels are checked above.
        if (RayHitsBox(origin, direction, boxAt - 0.6f, boxAt + 0.6f) >= 0.0f) continue;
        const bool onPost = RayHitsBox(origin, direction, postLo + margin, postHi - margin) > 0.0f;
        glm::vec3 expected;
        if (onPost) {
          const float toPost = RayHitsBox(origin, direction, postLo, postHi);
          const float d = glm::length(origin + direction * toPost - eye);
          const float t = std::clamp((d - camera->fogStart) / (camera->fogEnd - camera->fogStart),
                                     0.0f, 1.0f);
          expected = glm::mix(glm::vec3(1.0f), SkyWithoutSun(*camera, direction.y),
                              t * t * (3.0f - 2.0f * t));
          ++posts;
        } else if (RayHitsBox(origin, direction, postLo - margin, postHi + margin) < 0.0f) {
          expected = SkyWithoutSun(*camera, direction.y);
          ++skies;
        } else {
          continue;  // an edge
        }
        const glm::u8vec4 got = image.At(x, y);
        for (int i = 0; i < 3; ++i) {
          ASSERT_NEAR(got[i], expected[i] * 255.0f, 3.0f)
              << (onPost ? "post" : "sky") << " at " << x << "," << y << " channel " << i;
        }
      }
    }
    EXPECT_GT(posts, 20) << "the post is in view";
    EXPECT_GT(skies, 1000);
  }
}

// With nothing 3D to show, the scene's passes are drawn once each, one a frame, and cleared
// away; once they are done nothing more is drawn, and the scene drawn after looks as it would.
TEST_F(MeshRenderTest, WithNoCameraThePassesAreDrawnOnceEachAndLeaveNoTrace) {
  Wedge(false);
  light->shadows = true;
  const PixelImage before = Draw(0);
  Renderer& renderer = world.GetSystem<Renderer>();
  camera->gameObject().SetActive(false);
  // The frame's own calls are what the last frames make (the smoothing pass at level 0 is one of
  // the passes: with nothing shown it runs only to be built).
  std::vector<int> calls;
  for (int frame = 0; frame < 60; ++frame) {
    world.Frame(1.0f / 60.0f);
    calls.push_back(renderer.stats().drawCalls);
    const PixelImage image = renderer.ReadPixels();
    const glm::u8vec4 corner = image.At(0, 0);
    for (int y = 0; y < image.height; y += 7) {
      for (int x = 0; x < image.width; x += 7) {
        ASSERT_EQ(image.At(x, y), corner) << "frame " << frame << " left something at " << x
                                          << "," << y;
      }
    }
  }
  const int own = calls.back();
  // A pass is a call, or one for each look of an opaque thing.
  const auto passes = std::count_if(calls.begin(), calls.end(), [&](int c) { return c > own; });
  EXPECT_GE(passes, 4) << "shadows, opaque, sky and transparent at least";
  EXPECT_EQ(passes + std::count(calls.begin(), calls.end(), own), 60) << "a pass a frame";
  EXPECT_EQ(std::count(calls.end() - 10, calls.end(), own), 10) << "the passes end";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  camera->gameObject().SetActive(true);
  const PixelImage after = Draw(0);
  EXPECT_TRUE(after.pixels == before.pixels) << "the scene looks as it did";
}

// A shadow's edge across a wall lit at 45 degrees, for each filter: the wall alone lit as with no
// shadows at all, fully lit past the edge exactly as without the caster, darker before it, rising
// with no dip in between, centred on where the caster's edge falls, and spread over more than a
// texel where the filter is soft.
TEST_F(MeshRenderTest, AShadowEdgeRisesSmoothlyWhereTheCastersEdgeFalls) {
  light->shadows = true;
  light->shadowDistance = 200.0f;
  light->transform().SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
  SceneObject& wall = world.CreateObject("Wall");
  wall.transform().SetLocalScale({24.0f, 24.0f, 0.2f});
  wall.transform().SetLocalPosition({0.0f, 0.0f, 4.0f});
  wall.AddBehaviour<MeshRenderer>(Primitives::Box(), Material::Make(glm::vec4(1.0f)));
  SceneObject& caster = world.CreateObject("Caster");
  caster.transform().SetLocalScale({2.0f, 12.0f, 1.0f});
  caster.transform().SetLocalPosition({-2.0f, 0.0f, 1.0f});
  caster.AddBehaviour<MeshRenderer>(Primitives::Box(), Material::Make(glm::vec4(1.0f)));
  // The light passes the caster's near right edge (x -1, z 0.5) and meets the wall's face
  // (z 3.9) at x 2.4, 9.9 ahead of the camera.
  const float wallPixel = 2.0f * 9.9f * std::tan(glm::radians(30.0f)) / kWindow.x;
  const float edge = 2.4f / wallPixel + kWindow.x * 0.5f;
  struct Case {
    int level;
    int mapSize;
    float fewestTexels;  // the ramp's least width (a tenth to nine tenths of the way)
    float mostTexels;
  };
  const Case cases[] = {{4, 512, 0.5f, 1.5f}, {2, 1024, 2.0f, 3.5f}, {0, 1024, 2.0f, 3.5f}};
  const int row = kWindow.y / 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ASSERT_EQ(QualitySettings::Presets()[c.level].shadowMapSize, c.mapSize);
    // A texel of the map, stretched by the slant, in pixels: about 8 at 1024.
    const float texel =
        200.0f / static_cast<float>(c.mapSize) / std::cos(glm::radians(45.0f)) / wallPixel;
    caster.SetActive(false);
    light->shadows = false;
    const PixelImage unshadowed = Draw(c.level);
    light->shadows = true;
    const PixelImage bare = Draw(c.level);
    caster.SetActive(true);
    const PixelImage shaded = Draw(c.level);
    for (int x = 170; x < 300; x += 4) {
      ASSERT_EQ(bare.At(x, row), unshadowed.At(x, row)) << "the wall shades itself at " << x;
    }
    const int lit = bare.At(300, row).r;
    EXPECT_NEAR(shaded.At(300, row).r, lit, 1) << "fully lit past the edge";
    const int dark = shaded.At(170, row).r;
    ASSERT_LT(dark, lit - 40) << "in the shadow";
    float at[3] = {-1.0f, -1.0f, -1.0f};
    const float marks[3] = {0.1f, 0.5f, 0.9f};
    for (int x = 170; x < 300; ++x) {
      const int r = shaded.At(x, row).r;
      ASSERT_GE(r + 1, shaded.At(x - 1, row).r) << "a dip at " << x;
      const float part = static_cast<float>(r - dark) / static_cast<float>(lit - dark);
      for (int i = 0; i < 3; ++i) {
        if (at[i] < 0.0f && part >= marks[i]) at[i] = static_cast<float>(x);
      }
    }
    EXPECT_NEAR(at[1], edge, texel * 0.75f) << "centred on the caster's edge";
    const float width = (at[2] - at[0]) / texel;
    EXPECT_GE(width, c.fewestTexels);
    EXPECT_LE(width, c.mostTexels);
  }
}

// A scene about to be shown in place of this one has its meshes copied to the GPU ahead, a few
// a frame, so its first frame shown copies none; and this scene's own stay there meanwhile.
TEST_F(MeshRenderTest, AScenePreparedAheadCopiesNothingWhenItIsShown) {
  Wedge(false);
  Draw(2);
  Renderer& renderer = world.GetSystem<Renderer>();
  auto aside = std::make_unique<World>(World::Aside{});
  SceneObject* asideEye = nullptr;
  {
    World::Scope scope(*aside);
    SceneObject& eye = aside->CreateObject("Camera");
    asideEye = &eye;
    eye.transform().SetLocalPosition({0.0f, 0.0f, -6.0f});
    eye.AddBehaviour<Camera>();
    for (int i = 0; i < 30; ++i) {
      // Each its own mesh of 3,600 corners: more than one frame's share in all.
      auto mesh = std::make_shared<Mesh>();
      for (int k = 0; k < 100; ++k) {
        mesh->Append(*Primitives::Box(), glm::translate(glm::mat4(1.0f), glm::vec3(k, i, 0)),
                     glm::vec4(1.0f));
      }
      aside->CreateObject("Part").AddBehaviour<MeshRenderer>(mesh, Material::Make(glm::vec4(1.0f)));
    }
  }
  RenderScene& own = world.GetSystem<RenderScene>();
  RenderScene& next = aside->GetSystem<RenderScene>();
  own.shownNext = &next;
  int ahead = 0;
  for (int i = 0; i < 30; ++i) {
    world.Frame(1.0f / 60.0f);
    ahead += renderer.stats().uploads;
    ASSERT_LT(renderer.stats().uploads, 30) << "all in one frame";
  }
  EXPECT_EQ(ahead, 30);
  own.shownNext = nullptr;
  own.shownInstead = &next;
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(renderer.stats().uploads, 0) << "the scene shown was copied ahead";
  EXPECT_GT(renderer.stats().meshInstances, 0);
  // Away for longer than an idle mesh is kept (looking at nothing, to be quick).
  asideEye->transform().SetLocalPosition({0.0f, 0.0f, -1000.0f});
  asideEye->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
  for (int i = 0; i < 400; ++i) world.Frame(1.0f / 60.0f);
  own.shownInstead = nullptr;
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(renderer.stats().uploads, 0) << "this scene's meshes were kept while away";
  World::DestroyAside(std::move(aside));
}

}  // namespace
}  // namespace engine
