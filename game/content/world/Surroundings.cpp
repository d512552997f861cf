/*
 * Surrounds the road with a landscape that never ends, made from a fixed set of tiles whose
 * pattern repeats. Each `LateUpdate` checks whether the level asks for another landscape, builds a
 * few waiting tiles and moves the finished ones to the copies of the pattern around this object.
 * `GroundHeight` is the one source of height for ground, trees and rocks, and it repeats over the
 * tiles' total length, so the last tile joins the first. Seeded numbers make a given landscape
 * come out the same each time.
 */
#include "game/content/world/Surroundings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/content/ContentKit.h"
#include "game/content/level/LevelBuilder.h"
#include "game/shell/GamePlayManager.h"

namespace game::content {
namespace {

using engine::Mesh;
using engine::MeshPtr;

// The length after which the land repeats. `GroundHeight` fits whole waves into it and `TileZ`
// moves tiles by whole multiples of it; both must use the same value or the seams open.
constexpr float kPeriod = Surroundings::kTileLength * Surroundings::kTileCount;
constexpr float kTwoPi = 6.2831853f;
constexpr float kBank = 5.6f;  // the river runs between the banks, under the road

// `ThemeOf` fills this by position, and the first seven members have the same type. Reordering
// them would still compile but would swap colours in every theme.
struct Theme {
  glm::vec4 grass, grassDark, rock, peak, sand, water, trunk;
  std::array<glm::vec4, 3> leaves;
  bool pines;
  float hillScale;
};

// Gives the palette and shape of a landscape. `hillScale` runs from 0.6 to 1.7 and multiplies
// hills and mountains but not the bank: with flat waves at 130 units from the middle, the land
// above the water is about 11.6 high for Marsh and 29.8 for Ember. Meadow uses the return after
// the switch, as would a value with no case.
Theme ThemeOf(LandscapeTheme theme) {
  switch (theme) {
    case LandscapeTheme::Forest:
      return {{0.30f, 0.62f, 0.30f, 1},
              {0.22f, 0.50f, 0.27f, 1},
              {0.50f, 0.52f, 0.50f, 1},
              {0.66f, 0.70f, 0.64f, 1},
              {0.78f, 0.72f, 0.52f, 1},
              {0.22f, 0.55f, 0.70f, 1},
              {0.45f, 0.30f, 0.20f, 1},
              {{{0.12f, 0.42f, 0.26f, 1}, {0.18f, 0.50f, 0.28f, 1}, {0.10f, 0.36f, 0.24f, 1}}},
              true,
              1.2f};
    case LandscapeTheme::Autumn:
      return {{0.66f, 0.66f, 0.30f, 1},
              {0.56f, 0.56f, 0.26f, 1},
              {0.58f, 0.50f, 0.44f, 1},
              {0.72f, 0.64f, 0.56f, 1},
              {0.84f, 0.74f, 0.52f, 1},
              {0.26f, 0.55f, 0.74f, 1},
              {0.42f, 0.28f, 0.18f, 1},
              {{{0.95f, 0.50f, 0.15f, 1}, {0.88f, 0.28f, 0.16f, 1}, {0.98f, 0.74f, 0.22f, 1}}},
              false,
              1.0f};
    case LandscapeTheme::Canyon:
      return {{0.86f, 0.58f, 0.38f, 1},
              {0.76f, 0.46f, 0.30f, 1},
              {0.70f, 0.38f, 0.26f, 1},
              {0.92f, 0.72f, 0.52f, 1},
              {0.95f, 0.82f, 0.60f, 1},
              {0.20f, 0.66f, 0.70f, 1},
              {0.50f, 0.36f, 0.22f, 1},
              {{{0.42f, 0.62f, 0.30f, 1}, {0.50f, 0.66f, 0.32f, 1}, {0.36f, 0.55f, 0.28f, 1}}},
              false,
              1.6f};
    case LandscapeTheme::Snow:
      return {{0.92f, 0.95f, 0.98f, 1},
              {0.82f, 0.88f, 0.95f, 1},
              {0.56f, 0.60f, 0.68f, 1},
              {1.0f, 1.0f, 1.0f, 1},
              {0.86f, 0.90f, 0.95f, 1},
              {0.36f, 0.62f, 0.82f, 1},
              {0.40f, 0.30f, 0.24f, 1},
              {{{0.16f, 0.40f, 0.36f, 1}, {0.22f, 0.46f, 0.40f, 1}, {0.14f, 0.34f, 0.32f, 1}}},
              true,
              1.3f};
    case LandscapeTheme::Desert:
      // Dunes and bare stone: sand to the horizon, a few dusty palms by the water.
      return {{0.93f, 0.80f, 0.52f, 1},
              {0.86f, 0.70f, 0.44f, 1},
              {0.78f, 0.58f, 0.40f, 1},
              {0.96f, 0.86f, 0.66f, 1},
              {0.98f, 0.90f, 0.68f, 1},
              {0.18f, 0.70f, 0.66f, 1},
              {0.58f, 0.44f, 0.28f, 1},
              {{{0.50f, 0.62f, 0.28f, 1}, {0.62f, 0.66f, 0.30f, 1}, {0.44f, 0.54f, 0.26f, 1}}},
              false,
              0.7f};
    case LandscapeTheme::Marsh:
      // Low, wet and dark: olive reeds, brown water, drooping pines.
      return {{0.36f, 0.46f, 0.26f, 1},
              {0.28f, 0.38f, 0.22f, 1},
              {0.38f, 0.40f, 0.34f, 1},
              {0.52f, 0.56f, 0.48f, 1},
              {0.50f, 0.46f, 0.32f, 1},
              {0.30f, 0.38f, 0.26f, 1},
              {0.30f, 0.24f, 0.18f, 1},
              {{{0.20f, 0.32f, 0.18f, 1}, {0.30f, 0.40f, 0.20f, 1}, {0.42f, 0.44f, 0.22f, 1}}},
              true,
              0.6f};
    case LandscapeTheme::Ember:
      // Black rock and glowing rivers: the last stretch before the golems' home.
      return {{0.26f, 0.22f, 0.22f, 1},
              {0.20f, 0.17f, 0.17f, 1},
              {0.34f, 0.26f, 0.24f, 1},
              {0.52f, 0.30f, 0.22f, 1},
              {0.40f, 0.30f, 0.26f, 1},
              {1.00f, 0.42f, 0.10f, 1},
              {0.18f, 0.14f, 0.12f, 1},
              {{{0.46f, 0.16f, 0.10f, 1}, {0.62f, 0.26f, 0.10f, 1}, {0.30f, 0.12f, 0.10f, 1}}},
              true,
              1.7f};
    case LandscapeTheme::Meadow:
      break;
  }
  return {{0.50f, 0.78f, 0.36f, 1},
          {0.42f, 0.70f, 0.32f, 1},
          {0.60f, 0.60f, 0.62f, 1},
          {0.80f, 0.82f, 0.80f, 1},
          {0.90f, 0.84f, 0.62f, 1},
          {0.30f, 0.66f, 0.90f, 1},
          {0.55f, 0.36f, 0.24f, 1},
          {{{0.22f, 0.62f, 0.35f, 1}, {0.35f, 0.70f, 0.30f, 1}, {1.0f, 0.62f, 0.70f, 1}}},
          false,
          1.0f};
}

// A phase in [0, 2 pi) from the seed: a small integer hash, cheap enough per vertex.
float Phase(unsigned seed, int k) {
  // Unsigned arithmetic wraps round by definition, so any seed is allowed, and the same seed and
  // `k` give the same phase for every vertex and every tile.
  uint32_t h = seed * 0x9E3779B9u + static_cast<uint32_t>(k) * 0x85EBCA6Bu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // The low 24 bits fit a float exactly, and dividing by 2^24 keeps the result below 1. A value of
  // 0x800000 gives 0.5 and so a phase of pi.
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000) * kTwoPi;
}

// Columns of the ground grid, from the bank outwards; finer near the road.
constexpr std::array<float, 14> kColumns = {kBank, 7.0f,  9.0f,  12.0f, 16.0f, 21.0f,  27.0f,
                                            34.0f, 42.0f, 52.0f, 64.0f, 80.0f, 100.0f, 130.0f};

// `ax` is the inner edge of the cell, so only the first column, from 5.6 to 7, becomes sand. The
// higher limit has to be tested first, or peaks would come out as rock. Lower ground alternates
// between two greens by the parity of `cell`.
glm::vec4 GroundColor(const Theme& t, float height, float ax, int cell) {
  if (ax < 6.5f) return t.sand;
  if (height > 14.0f) return t.peak;
  if (height > 8.0f) return t.rock;
  return (cell & 1) != 0 ? t.grass : t.grassDark;
}

// The shape is scaled first, then turned about the up axis by `yaw` degrees, then moved, so the
// scale follows the shape's own axes.
glm::mat4 At(const glm::vec3& p, const glm::vec3& s, float yaw = 0.0f) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
  m = glm::rotate(m, glm::radians(yaw), glm::vec3(0, 1, 0));
  return glm::scale(m, s);
}

// Coarse source shapes that are copied into each tile's mesh. The round ones have a diameter of 1,
// so the scale passed to `At` is the final size in world units.
struct Parts {
  MeshPtr box = engine::Primitives::Box();
  MeshPtr cylinder = engine::Primitives::Cylinder(0.5f, 1.0f, 6);
  MeshPtr cone = engine::Primitives::Cone(0.5f, 1.0f, 7);
  MeshPtr sphere = engine::Primitives::Sphere(0.5f, 4, 7);
  MeshPtr rock = engine::Primitives::Sphere(0.5f, 3, 5);
};

void AddTree(Mesh& mesh, const Parts& p, const Theme& t, const glm::vec3& base, float size,
             int kind) {
  // `kind` must not be negative, as it becomes an array index. It picks the leaf colour, and kind
  // 0 is a cone tree even in themes without pines.
  const glm::vec4& leaf = t.leaves[static_cast<size_t>(kind % 3)];
  // Every measure follows from `size`. At size 1 the trunk is 1.6 high, the lower cone is placed
  // at 0.96 and the upper one at 2.36 above the base.
  const float h = 1.6f * size;
  mesh.Append(*p.cylinder, At(base, {0.35f * size, h, 0.35f * size}), t.trunk);
  if (t.pines || kind == 0) {
    mesh.Append(*p.cone, At(base + glm::vec3(0, h * 0.6f, 0), glm::vec3(2.4f, 2.4f, 2.4f) * size),
                leaf);
    mesh.Append(
        *p.cone,
        At(base + glm::vec3(0, h * 0.6f + 1.4f * size, 0), glm::vec3(1.8f, 1.9f, 1.8f) * size),
        leaf);
  } else {
    mesh.Append(*p.sphere,
                At(base + glm::vec3(0, h + 0.6f * size, 0), glm::vec3(2.3f, 2.0f, 2.3f) * size),
                leaf);
  }
}

// One tile of land on both sides of the river, covering pattern z in [z0, z0 + kTileLength).
MeshPtr BuildTile(const LandscapeData& data, const Theme& theme, const Parts& parts, float z0,
                  int index) {
  // Trees, rocks, ground and water all go into this one mesh, so a whole tile needs a single
  // renderer.
  auto mesh = std::make_shared<Mesh>();
  constexpr int kRows = 10;
  const float step = Surroundings::kTileLength / kRows;
  for (float side : {-1.0f, 1.0f}) {
    for (size_t c = 0; c + 1 < kColumns.size(); ++c) {
      for (int r = 0; r < kRows; ++r) {
        const float xa = side * kColumns[c], xb = side * kColumns[c + 1];
        const float za = static_cast<float>(r) * step, zb = za + step;
        auto point = [&](float x, float z) {
          // Height is sampled at the pattern's z, but the vertex keeps the z within the tile. That
          // lets `PlaceTiles` move a finished tile by whole periods without touching its mesh, and
          // makes neighbouring tiles agree on their shared edge.
          return glm::vec3(x, Surroundings::GroundHeight(data, x, z0 + z), z);
        };
        const glm::vec3 a = point(xa, za), b = point(xb, za), cc = point(xb, zb), d = point(xa, zb);
        const float mid = (a.y + b.y + cc.y + d.y) * 0.25f;
        // As `kRows` is even, `index * kRows` leaves the parity alone and the chequered pattern
        // runs on across tiles. In column 1, the last row of tile 0 gives 10 and the first row of
        // tile 1 gives 11.
        const glm::vec4 color =
            GroundColor(theme, mid, kColumns[c], static_cast<int>(c) + r + index * kRows);
        engine::Primitives::AddFace(*mesh, a, b, cc, glm::vec3(0, 1, 0), color);
        engine::Primitives::AddFace(*mesh, a, cc, d, glm::vec3(0, 1, 0), color);
      }
    }
  }
  // The river, tucked under the banks.
  mesh->Append(*parts.box,
               At({0, Surroundings::kWaterY - 0.05f, Surroundings::kTileLength * 0.5f},
                  {kBank * 2.0f + 1.0f, 0.1f, Surroundings::kTileLength}),
               theme.water);
  // A pale stripe across the river, mixed 45 percent towards white. It is placed 0.01 higher than
  // the water so that it is not hidden in the same plane.
  mesh->Append(*parts.box,
               At({0, Surroundings::kWaterY - 0.04f, Surroundings::kTileLength * 0.3f},
                  {kBank * 2.0f - 3.0f, 0.1f, 0.25f}),
               glm::mix(theme.water, glm::vec4(1.0f), 0.45f));

  // The generator is seeded from the landscape and the tile's index, so a tile looks the same
  // whatever the order in which tiles are built. Adding or moving a draw below changes everything
  // placed after it.
  std::mt19937 random(data.seed * 31u + static_cast<unsigned>(index) * 977u + 5u);
  auto range = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  for (float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < 11; ++i) {
      // Seven trees per side stand near the road and four farther out.
      const float ax = i < 7 ? range(8.5f, 24.0f) : range(26.0f, 46.0f);
      const float z = range(0.0f, Surroundings::kTileLength);
      const float x = side * ax;
      // The base is sunk by 0.1 so that the trunk does not hover where the ground slopes.
      const glm::vec3 base(x, Surroundings::GroundHeight(data, x, z0 + z) - 0.1f, z);
      // Trees stop a little above 8, where `GroundColor` turns to rock. Skipped trees are not
      // replaced, so hilly tiles carry fewer.
      if (base.y > 9.0f) continue;
      AddTree(*mesh, parts, theme, base, range(0.8f, 1.35f), static_cast<int>(range(0.0f, 3.0f)));
    }
    for (int i = 0; i < 4; ++i) {
      const float x = side * range(6.2f, 20.0f);
      const float z = range(0.0f, Surroundings::kTileLength);
      const float s = range(0.5f, 1.4f);
      mesh->Append(*parts.rock,
                   At({x, Surroundings::GroundHeight(data, x, z0 + z) + s * 0.15f, z},
                      {s * 1.4f, s * 0.9f, s * 1.1f}, range(0.0f, 360.0f)),
                   theme.rock);
    }
  }
  // This has to follow the last append, so that the bounds take in the trees and rocks as well as
  // the ground.
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace

float Surroundings::GroundHeight(const LandscapeData& data, float x, float z) {
  const float ax = std::fabs(x);
  // Left and right use the same distances but different phases. The offset of 11 keeps their keys
  // apart, 0 to 4 against 11 to 15, so the two sides are not mirror images.
  const float sideSeed = x < 0.0f ? 0.0f : 11.0f;
  // The bank: from the water up to the meadow beside the river.
  float h = kWaterY + std::clamp((ax - kBank) / 3.0f, 0.0f, 1.0f) * 1.6f;
  // One period of z maps to one full turn. Since the harmonics are whole numbers, each wave ends
  // where it began and the height is the same at z and z + `kPeriod`.
  const float u = z / kPeriod * kTwoPi;
  float rolling = 0.0f;
  const int harmonics[] = {1, 2, 3, 5, 8};
  const float weights[] = {1.0f, 0.7f, 0.45f, 0.3f, 0.2f};
  for (int k = 0; k < 5; ++k) {
    const float phase = Phase(data.seed, k + static_cast<int>(sideSeed));
    // The `ax` term shifts each wave with distance from the road, more for higher `k`, so ridges
    // run at a slant. The weights add up to 2.65, which bounds `rolling` on both sides of zero.
    rolling += weights[k] * std::sin(static_cast<float>(harmonics[k]) * u + phase + ax * 0.05f * k);
  }
  const Theme theme = ThemeOf(data.theme);
  // Hills grow between 10 and 60 units from the middle, mountains between 60 and 110. With
  // `rolling` at 0 and a scale of 1, a point at 35 has `hills` 0.5 and no mountains: 1.6 for the
  // bank plus 1.2 * 3 gives 5.2 above `kWaterY`.
  const float hills = std::clamp((ax - 10.0f) / 50.0f, 0.0f, 1.0f);
  const float mountains = std::clamp((ax - 60.0f) / 50.0f, 0.0f, 1.0f);
  // Up to 8 units out, only a fifth of the relief applies, which keeps the ground low along the
  // river. No grid column lies at 8, so the jump becomes a slope between the columns at 7 and 9.
  h +=
      (rolling * 0.8f + 1.2f) * (0.5f + hills * 5.0f) * theme.hillScale * (ax > 8.0f ? 1.0f : 0.2f);
  h += mountains * (10.0f + rolling * 6.0f) * theme.hillScale;
  return h;
}

void Surroundings::Rebuild(const LandscapeData& data) {
  // `LateUpdate` may pass `landscape` itself, so `data` can be the same object.
  landscape = data;
  for (auto& tile : tiles_) {
    if (tile) engine::Destroy(tile.get());
  }
  tiles_.assign(kTileCount, {});
  // The tile under this object (the hero's depth) first, then outward; built from the back of
  // the list.
  const float here = transform().position().z;
  // Distance from a tile's middle to this object, measured on the copy that `TileZ` selects rather
  // than at its place in the pattern.
  const auto away = [&](int i) { return std::abs(TileZ(i) + kTileLength * 0.5f - here); };
  toBuild_.clear();
  for (int i = 0; i < kTileCount; ++i) toBuild_.push_back(i);
  // The farthest comes first, so the nearest is at the back, where `BuildTiles` takes it off
  // without shifting the others.
  std::sort(toBuild_.begin(), toBuild_.end(), [&](int a, int b) { return away(a) > away(b); });
  // This marks that a landscape has been chosen, not that it is complete; tiles may still wait in
  // `toBuild_`. The nearest ones are built at once so there is ground here in this same frame.
  built_ = true;
  BuildTiles(kTilesPerFrame);
  PlaceTiles();
}

int Surroundings::tilesBuilt() const {
  return static_cast<int>(
      std::count_if(tiles_.begin(), tiles_.end(), [](const auto& tile) { return bool(tile); }));
}

void Surroundings::BuildTiles(int count) {
  // This is called on most frames with nothing left to do, so it returns before the source shapes
  // are made.
  if (toBuild_.empty() || count <= 0) return;
  const Theme theme = ThemeOf(landscape.theme);
  const Parts parts;
  if (!material_) material_ = Paint({1, 1, 1});  // one for every tile
  engine::World::BuildScope scope(world());
  for (; count > 0 && !toBuild_.empty(); --count) {
    const int i = toBuild_.back();
    toBuild_.pop_back();
    engine::SceneObject& tile = Node(world(), "LandTile", &gameObject());
    // The tile is built from its place in the pattern and has no world position yet. Both callers
    // run `PlaceTiles` afterwards to give it one.
    auto& renderer = tile.AddBehaviour<engine::MeshRenderer>(
        BuildTile(landscape, theme, parts, static_cast<float>(i) * kTileLength, i), material_);
    renderer.castShadows = false;
    tiles_[static_cast<size_t>(i)] = &tile;
  }
}

// Returns true only when it has rebuilt, which tells `LateUpdate` that this frame's share of tiles
// is already done.
bool Surroundings::FollowLevel() {
  if (!GamePlayManager::instance) return false;
  engine::SceneObject* level = GamePlayManager::instance->g.get();
  if (level == nullptr || level == level_.get()) return false;
  // The level is remembered before its data is checked, so one without a `LevelInfo` is examined
  // once and the current landscape stays.
  level_.Reset(level);
  const LevelInfo* info = level->GetBehaviour<LevelInfo>();
  if (info == nullptr) return false;
  // Theme and seed are the only fields that shape the tiles, so a new level with the same pair
  // keeps them. Any further field used in building would have to be compared here too.
  if (!built_ || info->landscape.theme != landscape.theme ||
      info->landscape.seed != landscape.seed) {
    Rebuild(info->landscape);
    return true;
  }
  return false;
}

float Surroundings::TileZ(int index) const {
  // Each tile keeps its world z on the pattern's grid, taking the copy that falls in the window
  // around this object.
  const float reference = transform().position().z - kBehind;
  const float z0 = static_cast<float>(index) * kTileLength;
  // Picks the first copy whose far end is not behind `reference`. With, say, tiles of 40 and a
  // period of 200, a reference of 250 puts tile 1 at 240, since it ends at 280, while tile 0 would
  // end at 240 and so moves on to 400.
  const float copies = std::ceil((reference - z0 - kTileLength) / kPeriod);
  return z0 + copies * kPeriod;
}

void Surroundings::PlaceTiles() {
  // Height stays at the world's, whatever this object's.
  for (size_t i = 0; i < tiles_.size(); ++i) {
    engine::SceneObject* tile = tiles_[i].get();
    if (tile == nullptr) continue;
    // The tiles are children of this object and would be carried along as it moves, so their world
    // position is set again every frame. Slots not yet built are skipped.
    tile->transform().SetPosition(glm::vec3(0.0f, 0.0f, TileZ(static_cast<int>(i))));
  }
}

void Surroundings::LateUpdate() {
  // Built here rather than in Start, once the level of this frame is there: the tiles are the
  // dearest part of a level's build, and built for the wrong landscape they would be built twice.
  const bool rebuilt = FollowLevel();
  // Without a level to follow, the landscape already set on this behaviour is used. A later level
  // with another theme or seed still replaces it.
  if (!built_) {
    Rebuild(landscape);
  } else if (!rebuilt) {
    BuildTiles(kTilesPerFrame);
  }
  PlaceTiles();
}

// The object starts without tiles; the first `LateUpdate` builds them.
engine::SceneObject& BuildSurroundings(engine::World& world) {
  engine::SceneObject& object = world.CreateObject("Environment");
  object.AddBehaviour<Surroundings>();
  return object;
}

}  // namespace game::content
