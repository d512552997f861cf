/*
 * Checks the data handed to the renderer without drawing anything: triangle counts, bounds and
 * winding of generated meshes, material and quality switches, particle and trail contents, scene
 * membership and camera projection. The mesh tests read vertices in threes as loose triangles and
 * derive directions from their winding. The effect tests share a fixture with one world and one
 * object, and mostly advance a component by hand with explicit time steps, so the expected counts
 * follow from rates, lifetimes and elapsed seconds. Expected values are worked out from the
 * arguments passed in, not taken from a recorded run.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderScene.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

// In this left-handed space a front face (counter-clockwise on screen) has its plain cross
// product pointing inwards; every face of a closed primitive must face away from its centre.
int FacesPointingInwards(const Mesh& mesh) {
  // The mean of the distinct corners lies inside every convex primitive.
  std::vector<glm::vec3> corners;
  // Corners are compared exactly, so a position repeated by several triangles weighs once in the
  // mean. Two positions that differ by rounding would count as two corners.
  for (const MeshVertex& v : mesh.vertices) {
    if (std::find(corners.begin(), corners.end(), v.position) == corners.end()) {
      corners.push_back(v.position);
    }
  }
  glm::vec3 center(0.0f);
  for (const glm::vec3& c : corners) center += c / static_cast<float>(corners.size());
  int wrong = 0;
  for (size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
    const glm::vec3 a = mesh.vertices[i].position;
    const glm::vec3 b = mesh.vertices[i + 1].position;
    const glm::vec3 c = mesh.vertices[i + 2].position;
    // The operands are swapped compared with the plain cross product (b - a) x (c - a), which
    // flips the inward result into an outward one.
    const glm::vec3 outward = glm::cross(c - a, b - a);
    // The vector from the centre to the triangle's middle must agree with the outward normal. A
    // triangle without area has a zero normal, gives a dot product of 0 and is therefore counted
    // as wrong too.
    if (glm::dot(outward, (a + b + c) / 3.0f - center) <= 0.0f) ++wrong;
  }
  return wrong;
}

}  // namespace

TEST(PrimitivesTest, ClosedShapesHaveTheirSizeAndFaceOutwards) {
  struct Case {
    const char* name;
    MeshPtr mesh;
    // Counts are written as sums of parts. The cylinder has 8 segments with two side triangles and
    // one in each cap, so 8 * 4 = 32. The sphere has 8 * 2 triangles at the poles and 8 * 2 * 2 in
    // the two bands between, so 48. The wedge is a prism: two triangular ends and three quads, 2 +
    // 6 = 8.
    size_t triangles;
    // The bounds also pin down where the origin lies: box, sphere and wedge are centred on it,
    // while cylinder and cone stand on y = 0. The six-sided cone has corners on the z axis, so z
    // reaches 1 but x only sin 60 degrees = 0.8660254.
    glm::vec3 min;
    glm::vec3 max;
  };
  const std::vector<Case> cases = {
      {"box", Primitives::Box(glm::vec3(2, 1, 4)), 12, {-1, -0.5f, -2}, {1, 0.5f, 2}},
      {"cylinder", Primitives::Cylinder(0.5f, 2.0f, 8), 8 * 4, {-0.5f, 0, -0.5f}, {0.5f, 2, 0.5f}},
      {"cone", Primitives::Cone(1.0f, 1.0f, 6), 12, {-0.8660254f, 0, -1}, {0.8660254f, 1, 1}},
      {"sphere", Primitives::Sphere(1.0f, 4, 8), 8 * 2 + 8 * 2 * 2, {-1, -1, -1}, {1, 1, 1}},
      {"wedge", Primitives::Wedge(glm::vec3(1.0f)), 8, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.mesh->triangleCount(), c.triangles);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(c.mesh->boundsMin[k], c.min[k], 1e-4f);
      EXPECT_NEAR(c.mesh->boundsMax[k], c.max[k], 1e-4f);
    }
    EXPECT_EQ(FacesPointingInwards(*c.mesh), 0);
  }
}

TEST(PrimitivesTest, ABoxKeepsOnlyTheFacesAskedFor) {
  struct Case {
    Primitives::BoxFace face;
    glm::vec3 outward;
  };
  const Case cases[] = {
      {Primitives::kLeft, {-1, 0, 0}},   {Primitives::kRight, {1, 0, 0}},
      {Primitives::kBottom, {0, -1, 0}}, {Primitives::kTop, {0, 1, 0}},
      {Primitives::kBack, {0, 0, -1}},   {Primitives::kFront, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    // A cube of size 2 has its faces at distance 1 from the centre, so the projection of a corner
    // on the face's outward axis must be exactly 1.
    const MeshPtr mesh = Primitives::BoxFaces(c.face, glm::vec3(2.0f));
    ASSERT_EQ(mesh->triangleCount(), 2u);
    for (size_t i = 0; i < mesh->vertices.size(); i += 3) {
      const glm::vec3 a = mesh->vertices[i].position;
      const glm::vec3 b = mesh->vertices[i + 1].position;
      const glm::vec3 d = mesh->vertices[i + 2].position;
      // Checks direction as well as winding: the normalized normal has to match the axis, and a
      // reversed triangle would give about -1.
      EXPECT_GT(glm::dot(glm::normalize(glm::cross(d - a, b - a)), c.outward), 0.999f);
      for (const glm::vec3& p : {a, b, d}) EXPECT_FLOAT_EQ(glm::dot(p, c.outward), 1.0f);
    }
  }
  // Faces combine as bit flags, two triangles for each one set.
  EXPECT_EQ(Primitives::BoxFaces(Primitives::kTop | Primitives::kBack)->triangleCount(), 4u);
  EXPECT_EQ(Primitives::BoxFaces(Primitives::kAllFaces)->vertices.size(),
            Primitives::Box()->vertices.size());
}

TEST(PrimitivesTest, SectorSpansItsAngleAroundForwardAndFacesUp) {
  struct Case {
    float angle;
    float inner;
    size_t triangles;
  };
  // 48 segments make a full circle, so one covers 7.5 degrees: 45 degrees needs 6 triangles and 15
  // degrees needs 2. With an inner radius the segment becomes a quad, so the full ring has 48 * 2
  // = 96.
  for (const Case& c : {Case{45.0f, 0.0f, 6}, Case{15.0f, 0.0f, 2}, Case{360.0f, 2.0f, 96}}) {
    SCOPED_TRACE(c.angle);
    const MeshPtr sector = Primitives::Sector(c.angle, 3.0f, c.inner, 48);
    EXPECT_EQ(sector->triangleCount(), c.triangles);
    for (size_t i = 0; i < sector->vertices.size(); i += 3) {
      const glm::vec3 a = sector->vertices[i].position;
      const glm::vec3 b = sector->vertices[i + 1].position;
      const glm::vec3 d = sector->vertices[i + 2].position;
      EXPECT_GT(glm::cross(d - a, b - a).y, 0.0f);  // seen from above
      for (const glm::vec3& p : {a, b, d}) {
        const float r = glm::length(p);
        EXPECT_LE(r, 3.0f + 1e-4f);
        // The apex at the origin has no direction and would divide by zero, so it is skipped. A
        // full circle has no angular limit to test.
        if (r > 1e-3f && c.angle < 360.0f) {
          // The angle is measured from +z, and the sector is split evenly around it, so a 45
          // degree sector may reach 22.5 degrees to either side.
          EXPECT_LE(glm::degrees(std::acos(p.z / r)), c.angle * 0.5f + 1e-2f);
        }
      }
    }
  }
  // The last argument lifts the sector, which the bounds must reflect.
  EXPECT_EQ(Primitives::Sector(45.0f, 1.0f, 0.0f, 48, 0.5f)->boundsMax.y, 0.5f);
}

// Bounds grown part by part must match a full pass, also when corners were added without one.
TEST(MeshTest, AppendKeepsTheBoundsOfEveryPart) {
  const MeshPtr box = Primitives::Box();
  Mesh built;
  // The first box spans x 4.5 to 5.5 and z -0.5 to 0.5. The second is scaled before it is moved,
  // so it spans x -1 to 1, y -4 to -2 and z 1 to 3. The joint minimum (-1, -4, -0.5) thus takes
  // its z from the first box and the rest from the second.
  built.Append(*box, glm::translate(glm::mat4(1.0f), {5, 0, 0}));
  built.Append(*box, glm::scale(glm::translate(glm::mat4(1.0f), {0, -3, 2}), {2, 2, 2}));
  Mesh full = built;
  full.RecalculateBounds();
  EXPECT_EQ(built.boundsMin, full.boundsMin);
  EXPECT_EQ(built.boundsMax, full.boundsMax);
  EXPECT_EQ(built.boundsMin, glm::vec3(-1, -4, -0.5f));

  // Leaves the stored bounds behind the vertices. The next Append has to notice this; merging just
  // the new box into the old bounds would lose y = 9.
  built.AddTriangle({0, 9, 0}, {1, 9, 0}, {0, 9, 1}, glm::vec4(1.0f));  // no bounds pass
  built.Append(*box, glm::mat4(1.0f));
  EXPECT_EQ(built.boundsMax.y, 9.0f);
}

TEST(MaterialTest, EmissionKeywordSwitchesTheGlow) {
  Material material;
  material.emissionColor = glm::vec3(1.0f, 0.0f, 0.0f);
  // A colour alone does not glow: while the keyword is off, the active emission is black whatever
  // emissionColor holds.
  EXPECT_EQ(material.ActiveEmission(), glm::vec3(0.0f));
  material.EnableKeyword("_EMISSION");
  EXPECT_TRUE(material.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(material.ActiveEmission(), glm::vec3(1.0f, 0.0f, 0.0f));
  material.DisableKeyword("_EMISSION");
  material.DisableKeyword("_EMISSION");  // twice is harmless
  EXPECT_EQ(material.ActiveEmission(), glm::vec3(0.0f));
}

TEST(QualityTest, LevelsRunFromRichToCheapAndClamp) {
  World world;
  auto& quality = world.GetSystem<QualitySettings>();
  const auto& presets = QualitySettings::Presets();
  EXPECT_TRUE(presets[0].shadows);
  EXPECT_GT(presets[0].msaaSamples, 1);
  EXPECT_FALSE(presets[6].shadows);
  EXPECT_LT(presets[6].resolutionScale, presets[0].resolutionScale);
  // Levels run from 0 to 6, and values outside are clamped to the nearer end instead of being
  // rejected.
  quality.SetQualityLevel(9);
  EXPECT_EQ(quality.qualityLevel(), 6);
  quality.SetQualityLevel(-1);
  EXPECT_EQ(quality.qualityLevel(), 0);
}

class EffectsTest : public ::testing::Test {
 protected:
  World world;
  // Must stay below world, because members are initialised in declaration order and this one is
  // created from it.
  SceneObject& object = world.CreateObject("Effect");
};

TEST_F(EffectsTest, ParticlesBurstLiveTheirLifeAndFall) {
  auto& fx = object.AddBehaviour<ParticleSystem>();
  fx.bursts = {{0.0f, 20}, {0.5f, 5}};
  // Equal ends of the range take the randomness out, so the moment of death is known exactly.
  fx.startLifetime = {1.0f, 1.0f};
  fx.startSpeed = {0.0f, 0.0f};
  fx.gravityModifier = 1.0f;
  fx.maxParticles = 22;
  fx.Play();
  // The burst at time 0 comes with Play itself, before any simulated time.
  EXPECT_EQ(fx.particleCount(), 20u);
  fx.Simulate(0.6f);
  EXPECT_EQ(fx.particleCount(), 22u);  // the second burst is capped
  // Free fall over 0.6 s covers roughly 0.5 * 9.8 * 0.36 = 1.8 units, so -1 leaves room for the
  // way the steps are summed.
  EXPECT_LT(fx.particles().front().position.y, -1.0f);
  EXPECT_TRUE(fx.isPlaying());
  // Now at 1.1 s. The 20 particles born at 0 are past their one second, while the 2 born at 0.5 s
  // live until 1.5 s, so the system is alive without playing.
  fx.Simulate(0.5f);
  EXPECT_FALSE(fx.isPlaying());       // a one-second cycle without looping has ended
  EXPECT_EQ(fx.particleCount(), 2u);  // the first burst has died
  EXPECT_TRUE(fx.isAlive());
  // Passing true also removes the living particles; the plain Stop in the next test leaves them.
  fx.Stop(true);
  EXPECT_FALSE(fx.isAlive());
}

TEST_F(EffectsTest, ParticleRateLoopsAndStopsEmitting) {
  auto& fx = object.AddBehaviour<ParticleSystem>();
  fx.rateOverTime = 10.0f;
  fx.looping = true;
  fx.startLifetime = {5.0f, 5.0f};
  fx.Play();
  // Three seconds at 10 per second give 30. The 5 s lifetime outlasts the whole test, so no death
  // disturbs the count, and looping carries emission past the end of the first cycle.
  for (int i = 0; i < 30; ++i) fx.Simulate(0.1f);
  EXPECT_EQ(fx.particleCount(), 30u);
  fx.Stop();
  // Had emission gone on, this half second would have added 5 more.
  fx.Simulate(0.5f);
  EXPECT_EQ(fx.particleCount(), 30u);
}

TEST_F(EffectsTest, TrailDropsPointsAsItMovesAndFadesWhenSwitchedOff) {
  auto& trail = object.AddBehaviour<TrailRenderer>();
  trail.time = 0.5f;
  trail.minVertexDistance = 0.5f;
  // Ten slow steps of 0.1 cover 0.9 units, under two minimum distances, in 0.1 s. The newest point
  // sits at the object even when it is closer than the minimum distance to the one before.
  for (int i = 0; i < 10; ++i) {
    object.transform().SetPosition(glm::vec3(0.0f, 0.0f, i * 0.1f));
    trail.Advance(0.01f);
  }
  const size_t slow = trail.points().size();
  EXPECT_LE(slow, 4u);  // about one point per minimum distance; the head follows
  EXPECT_FLOAT_EQ(trail.points().back().position.z, 0.9f);
  // These steps are a full unit long, so they leave points at nearly one per step. Only 0.2 s have
  // passed in total, less than the 0.5 s trail time, so nothing has expired yet.
  for (int i = 0; i < 10; ++i) {
    object.transform().SetPosition(glm::vec3(0.0f, 0.0f, 1.0f + i));
    trail.Advance(0.01f);
  }
  EXPECT_GT(trail.points().size(), slow + 8);
  trail.emitting = false;
  // A step longer than the trail time outdates every remaining point, and no new one is added
  // while emitting is off.
  trail.Advance(0.6f);
  EXPECT_TRUE(trail.points().empty());
}

TEST_F(EffectsTest, DrawablesJoinTheSceneOnlyWhileEnabled) {
  auto& renderer =
      object.AddBehaviour<MeshRenderer>(Primitives::Box(), Material::Make(glm::vec4(1)));
  world.Frame(1.0f / 60.0f);
  auto& scene = world.GetSystem<RenderScene>();
  ASSERT_EQ(scene.meshes.items().size(), 1u);
  // Leaving the scene takes effect at once, without another frame.
  renderer.SetEnabled(false);
  EXPECT_TRUE(scene.meshes.items().empty());
  // Enabled again first, so that the empty list below is due to the inactive object and not to the
  // disabled component.
  renderer.SetEnabled(true);
  object.SetActive(false);
  EXPECT_TRUE(scene.meshes.items().empty());
}

TEST(CameraTest, ProjectsAheadToTheCentreAndRightToTheRight) {
  World world;
  SceneObject& object = world.CreateObject("Camera");
  auto& camera = object.AddBehaviour<Camera>();
  // Matches the 500 x 1000 screen.
  camera.aspect = 0.5f;
  const glm::vec2 screen(500.0f, 1000.0f);
  const glm::vec3 ahead = camera.WorldToScreenPoint(glm::vec3(0, 0, 10), screen);
  EXPECT_NEAR(ahead.x, 250.0f, 1e-2f);
  EXPECT_NEAR(ahead.y, 500.0f, 1e-2f);
  // The third component is the distance ahead in world units, not a normalized depth.
  EXPECT_NEAR(ahead.z, 10.0f, 1e-3f);
  EXPECT_GT(camera.WorldToScreenPoint(glm::vec3(1, 0, 10), screen).x, 250.0f);
  // Screen y grows downwards, so a point higher in the world has a smaller y.
  EXPECT_LT(camera.WorldToScreenPoint(glm::vec3(0, 1, 10), screen).y, 500.0f);
  glm::vec3 origin, direction;
  camera.ScreenPointToRay(glm::vec2(250.0f, 500.0f), screen, origin, direction);
  EXPECT_NEAR(direction.z, 1.0f, 1e-4f);
}
