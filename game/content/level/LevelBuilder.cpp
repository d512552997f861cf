/*
 * Turns level data into a tree of scene objects under one root, with the colliders and tags the
 * game reacts to. Registration stores a template per level number; copying one loads the level,
 * settles its boss and runs the builder, whose steps hang their objects beneath the root. The road
 * surface is cut into slices named by keys: a mutex-guarded store may hold them from an earlier
 * preparation, and the builder makes a slice itself when the store has none. Both sides get their
 * keys from the same function, which is what lets them match.
 */
#include "game/content/level/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <vector>
#include <mutex>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/AssetFiles.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/tween/TweenPath.h"
#include "game/content/ContentKit.h"
#include "game/content/bosses/BossArena.h"
#include "game/content/enemies/EnemyTemplates.h"
#include "game/content/hero/HeroTemplate.h"
#include "game/content/level/LevelFiles.h"
#include "game/content/level/LevelLoader.h"
#include "game/content/level/RoadMetrics.h"
#include "game/content/world/PassedHider.h"
#include "game/content/world/Spinner.h"
#include "game/enemies/LevelManager.h"
#include "game/hero/JumpPoint.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/KeyTag.h"

namespace game::content {
namespace {

using engine::Mesh;
using engine::MeshPtr;
using engine::SceneObject;
using engine::World;

// Half the tiled surface, without the curbs. The curbs are 0.3 wide and centred 0.15 further out,
// so the road really ends at 2.7 and its collider is 5.4 wide.
constexpr float kRoadHalfWidth = 2.4f;
constexpr float kRoadThickness = 0.6f;
constexpr float kCoinFarFrom = 45.0f;  // past this a coin is a few pixels: eight sides will do
// Keep this a whole number of 2-unit tiles (12) and 1.5-unit curbs (16). RoadChunk() restarts both
// stripes from z.from, and a length such as 25 would end a slice in a cut tile and break the
// pattern there.
constexpr float kChunk = 24.0f;        // road meshes are cut this long so the camera can cull them
// Height of the surface a falling hero meets, well below the road's underside at -0.6.
constexpr float kHazardTop = -2.2f;
constexpr float kTriggerHeight = 6.0f;  // tall enough that a jumping hero still passes through

// The defaults are the meadow's colours, and LookOf() starts from them. Dashes, piers and flags
// have no counterpart in Look, so they stay the same on every theme.
struct Palette {
  glm::vec4 road{0.93f, 0.80f, 0.62f, 1};
  glm::vec4 roadAlt{0.89f, 0.75f, 0.57f, 1};
  glm::vec4 side{0.66f, 0.52f, 0.40f, 1};
  glm::vec4 dash{1.0f, 0.99f, 0.95f, 1};
  glm::vec4 curbA{0.93f, 0.33f, 0.30f, 1};
  glm::vec4 curbB{0.98f, 0.96f, 0.93f, 1};
  glm::vec4 pier{0.62f, 0.58f, 0.66f, 1};
  glm::vec4 flags[4] = {{0.95f, 0.35f, 0.35f, 1},
                        {1.0f, 0.80f, 0.25f, 1},
                        {0.35f, 0.70f, 0.98f, 1},
                        {0.55f, 0.85f, 0.40f, 1}};
};

// Each look has its own road, curbs and sky; the obstacles keep their own colours, so a barrier,
// a bar and a crate read the same on every road.
struct Look {
  glm::vec4 road, roadAlt, side, curbA, curbB;
  glm::vec3 skyTop, skyHorizon, skyBottom;
};

// Starts from the complete meadow look, which the other themes then overwrite. The switch has no
// default, so a theme added to the enum without a case here would come out as meadow.
Look LookOf(LandscapeTheme theme) {
  const Palette meadow;
  Look look{meadow.road,           meadow.roadAlt,         meadow.side,
            meadow.curbA,          meadow.curbB,           {0.27f, 0.56f, 0.95f},
            {0.82f, 0.92f, 1.0f},  {0.70f, 0.84f, 0.95f}};
  // Fills every field of the look from five colours, so no meadow colour is left behind. The
  // second tile is 5% darker and the side 28% darker: a road red of 0.76 gives 0.722 and about
  // 0.547. The lower sky lies 70% of the way from top to horizon.
  auto set = [&look](glm::vec3 road, glm::vec3 curbA, glm::vec3 curbB, glm::vec3 top,
                     glm::vec3 horizon) {
    look.road = glm::vec4(road, 1.0f);
    look.roadAlt = glm::vec4(road * 0.95f, 1.0f);
    look.side = glm::vec4(road * 0.72f, 1.0f);
    look.curbA = glm::vec4(curbA, 1.0f);
    look.curbB = glm::vec4(curbB, 1.0f);
    look.skyTop = top;
    look.skyHorizon = horizon;
    look.skyBottom = glm::mix(top, horizon, 0.7f);
  };
  switch (theme) {
    case LandscapeTheme::Meadow:
      break;
    case LandscapeTheme::Forest:  // packed earth, moss-green curbs, a cool green-blue sky
      set({0.76f, 0.64f, 0.48f}, {0.28f, 0.60f, 0.30f}, {0.95f, 0.95f, 0.88f},
          {0.26f, 0.55f, 0.68f}, {0.80f, 0.92f, 0.88f});
      break;
    case LandscapeTheme::Autumn:  // warm flagstones, pumpkin curbs, a hazy gold horizon
      set({0.88f, 0.72f, 0.55f}, {0.95f, 0.52f, 0.16f}, {0.99f, 0.93f, 0.80f},
          {0.40f, 0.55f, 0.85f}, {0.99f, 0.88f, 0.72f});
      break;
    case LandscapeTheme::Canyon:  // red clay, rust and cream curbs, a hot pale sky
      set({0.86f, 0.60f, 0.45f}, {0.62f, 0.26f, 0.16f}, {0.98f, 0.90f, 0.78f},
          {0.30f, 0.52f, 0.90f}, {1.0f, 0.86f, 0.70f});
      break;
    case LandscapeTheme::Snow:  // blue-grey stone, blue and white curbs, a white-blue sky
      set({0.74f, 0.78f, 0.84f}, {0.22f, 0.42f, 0.86f}, {1.0f, 1.0f, 1.0f},
          {0.55f, 0.70f, 0.92f}, {0.94f, 0.96f, 1.0f});
      break;
    case LandscapeTheme::Desert:  // bleached sand, ochre curbs, a deep blue sky
      set({0.97f, 0.89f, 0.68f}, {0.80f, 0.52f, 0.12f}, {1.0f, 0.98f, 0.90f},
          {0.18f, 0.45f, 0.92f}, {0.98f, 0.94f, 0.82f});
      break;
    case LandscapeTheme::Marsh:  // grey-green boards, violet curbs, an overcast sky
      set({0.66f, 0.64f, 0.54f}, {0.55f, 0.34f, 0.70f}, {0.94f, 0.94f, 0.90f},
          {0.45f, 0.56f, 0.60f}, {0.80f, 0.86f, 0.82f});
      break;
    case LandscapeTheme::Ember:  // dark basalt, glowing orange curbs, a smoky red sky
      set({0.46f, 0.38f, 0.36f}, {1.0f, 0.48f, 0.10f}, {0.16f, 0.13f, 0.13f},
          {0.26f, 0.12f, 0.16f}, {0.80f, 0.44f, 0.32f});
      break;
  }
  return look;
}

Palette PaletteOf(LandscapeTheme theme) {
  const Look look = LookOf(theme);
  Palette p;
  p.road = look.road;
  p.roadAlt = look.roadAlt;
  p.side = look.side;
  p.curbA = look.curbA;
  p.curbB = look.curbB;
  return p;
}

// Scales about the mesh's own origin first and then moves it. The other order would scale the
// position as well.
glm::mat4 At(const glm::vec3& position, const glm::vec3& scale) {
  return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

// Adds a collider in the object's own space. Solid boxes serve for road, hazards and obstacles;
// triggers serve for what the hero passes through, such as coins, jump points and zones.
engine::BoxCollider& Box(SceneObject& object, const glm::vec3& size, const glm::vec3& center,
                         bool trigger) {
  auto& box = object.AddBehaviour<engine::BoxCollider>();
  box.SetSize(size);
  box.SetCenter(center);
  box.SetTrigger(trigger);
  return box;
}

// One slice of road surface in level space: tiles, lane dashes, curbs and the piers below. Faces
// that the next slice, the curbs or the plank below always cover are left out; a slice that
// starts or ends a stretch of road (`open`) keeps its end faces.
MeshPtr RoadChunk(const ZRange& z, const Palette& c, bool openStart, bool openEnd) {
  namespace P = engine::Primitives;
  auto mesh = std::make_shared<Mesh>();
  const MeshPtr unit = P::Box();
  const MeshPtr dash = P::BoxFaces(P::kTop | P::kBack);  // its near edge shows as a line
  const float w = kRoadHalfWidth * 2.0f;
  // The plank below covers the tiles' and the curbs' undersides; a part's ends show only where
  // the stretch of road stops.
  const MeshPtr topAndSides = P::BoxFaces(P::kTop | P::kLeft | P::kRight);
  // Picks the faces for a part running from s to e. Only a part touching an open end of the slice
  // gets an end face. The comparison with z.to works because std::min hands back z.to itself for
  // the last tile.
  const auto faces = [&](float s, float e) {
    const unsigned open =
        (openStart && s <= z.from ? P::kBack : 0u) | (openEnd && e >= z.to ? P::kFront : 0u);
    return open != 0 ? P::BoxFaces(P::kTop | P::kLeft | P::kRight | open) : topAndSides;
  };
  // The stripe index comes from the position, not from zero, so colours run on across slices. A
  // piece starting at 31 has band 15; after 12 tiles the next slice starts at 55 with band 27,
  // just where the count had got to.
  int band = static_cast<int>(std::floor(z.from / 2.0f));
  for (float s = z.from; s < z.to; s += 2.0f, ++band) {
    const float e = std::min(s + 2.0f, z.to);
    mesh->Append(*faces(s, e),
                 At({0, -kRoadThickness * 0.5f, (s + e) * 0.5f}, {w, kRoadThickness, e - s}),
                 (band & 1) != 0 ? c.road : c.roadAlt);
  }
  // Dashes between the lanes, on a fixed 3-unit beat so chunks line up.
  for (float s = std::ceil(z.from / 3.0f) * 3.0f; s + 1.4f <= z.to; s += 3.0f) {
    // A dash is laid whole or not at all, so none hangs over a gap. Its top lies 0.01 above the
    // road, which keeps the two surfaces from sharing a plane and flickering.
    for (float x : {-RoadMetrics::kLaneHalfWidth, RoadMetrics::kLaneHalfWidth}) {
      mesh->Append(*dash, At({x, 0.005f, s + 0.7f}, {0.1f, 0.01f, 1.4f}), c.dash);
    }
  }
  // Same scheme as the tiles, with a beat of 1.5.
  int curb = static_cast<int>(std::floor(z.from / 1.5f));
  // The 0.01 slack drops a last curb too short to see. Curbs span y -0.45 to 0.15, so they stand a
  // little above the road.
  for (float s = z.from; s < z.to - 0.01f; s += 1.5f, ++curb) {
    const float e = std::min(s + 1.5f, z.to);
    const MeshPtr curbFaces = faces(s, e);
    for (float x : {-kRoadHalfWidth - 0.15f, kRoadHalfWidth + 0.15f}) {
      mesh->Append(*curbFaces, At({x, -0.15f, (s + e) * 0.5f}, {0.3f, 0.6f, e - s}),
                   (curb & 1) != 0 ? c.curbA : c.curbB);
    }
  }
  // Stone piers carry the road down to the water.
  for (float s = std::ceil(z.from / 12.0f) * 12.0f + 6.0f; s < z.to - 1.0f; s += 12.0f) {
    // Piers reach from the road's underside at -0.6 down to -5.4. Stopping 1 unit before z.to
    // keeps a pier, 0.9 deep, from sticking out past the end of the slice.
    for (float x : {-1.6f, 1.6f}) {
      mesh->Append(*unit, At({x, -3.0f, s}, {0.9f, 4.8f, 0.9f}), c.pier);
    }
    mesh->Append(*unit, At({0, -1.0f, s}, {4.4f, 0.5f, 0.9f}), c.pier);
  }
  // Pennants on poles along both edges.
  int flag = static_cast<int>(std::floor(z.from / 16.0f));
  for (float s = std::ceil(z.from / 16.0f) * 16.0f + 8.0f; s < z.to; s += 16.0f, ++flag) {
    for (float side : {-1.0f, 1.0f}) {
      const float x = side * (kRoadHalfWidth + 0.15f);
      mesh->Append(*unit, At({x, 1.1f, s}, {0.1f, 2.2f, 0.1f}), c.pier);
      // The pennant points away from the road on both sides. Masking with 3 picks one of the four
      // colours and stays within the array even for a negative index.
      mesh->Append(*unit, At({x + side * 0.3f, 1.95f, s}, {0.55f, 0.38f, 0.04f}),
                   c.flags[static_cast<size_t>(flag & 3)]);
    }
  }
  // One plank under the whole slice, 5.4 wide so that it reaches below the curbs too. It hides the
  // undersides that the parts above leave out.
  mesh->Append(
      *unit, At({0, -kRoadThickness - 0.05f, (z.from + z.to) * 0.5f}, {w + 0.6f, 0.1f, z.length()}),
      c.side);
  // Must follow the last Append, since the bounds have to enclose every part for culling to be
  // right.
  mesh->RecalculateBounds();
  return mesh;
}

// One slice of road as Road() cuts it: everything its mesh depends on.
struct ChunkKey {
  float from;
  float to;
  // The open flags belong to the key because they decide which end faces the mesh has: the same
  // range needs another mesh when the road stops there.
  bool openStart;
  bool openEnd;
  LandscapeTheme theme;
  // Orders the keys for the map; the equality that comes with it lets Prepare() recognise a level
  // it already holds. Floats must match exactly, which they do when the keys come from ChunksOf()
  // for the same pieces.
  auto operator<=>(const ChunkKey&) const = default;
};

// Cuts a piece into slices of kChunk and a shorter rest. A piece from 0 to 60 gives 0 to 24 with
// an open start, 24 to 48 closed at both ends, and 48 to 60 with an open end. An empty piece gives
// no keys.
std::vector<ChunkKey> ChunksOf(const ZRange& piece, LandscapeTheme theme) {
  std::vector<ChunkKey> keys;
  for (float s = piece.from; s < piece.to; s += kChunk) {
    const float to = std::min(s + kChunk, piece.to);
    keys.push_back({s, to, s == piece.from, to >= piece.to, theme});
  }
  return keys;
}

// Works from the key alone, so a slice built here during a copy looks the same as one prepared
// ahead.
MeshPtr BuildChunk(const ChunkKey& key) {
  return RoadChunk({key.from, key.to}, PaletteOf(key.theme), key.openStart, key.openEnd);
}

// Road slices built ahead, off the frame, for the last two levels prepared (the one played and
// the next). Meshes are never changed once built, so copies, retries and replays share them.
class PreparedRoads {
 public:
  static PreparedRoads& Get() {
    // Never destroyed: the level check thread may still be preparing while the process leaves.
    static PreparedRoads* roads = new PreparedRoads;
    return *roads;
  }

  // Null when the slice isn't held. The pointer is copied under the lock and shares ownership, so
  // the mesh outlives a later removal from the store. Takes the mutex itself, so it must not be
  // called with mutex_ held.
  MeshPtr Find(const ChunkKey& key) {
    const std::lock_guard lock(mutex_);
    const auto it = chunks_.find(key);
    return it != chunks_.end() ? it->second.mesh : nullptr;
  }

  // Works in three steps: list the keys, gather the meshes without the lock, then store them under
  // it. A frame calling Find() meanwhile waits only for short map work, not for meshes being
  // built.
  void Prepare(const LevelData& level) {
    std::vector<ChunkKey> keys;
    for (const ZRange& piece : RoadPieces(level)) {
      for (const ChunkKey& key : ChunksOf(piece, level.landscape.theme)) keys.push_back(key);
    }
    {
      // The block ends this lock before the loop below, where Find() takes the same non-recursive
      // mutex.
      const std::lock_guard lock(mutex_);
      if (std::find(levels_.begin(), levels_.end(), keys) != levels_.end()) return;
    }
    // Holds its own references, so a mesh found here stays alive even if another thread drops it
    // from the store before the second lock.
    std::vector<std::pair<ChunkKey, MeshPtr>> built;
    for (const ChunkKey& key : keys) {
      if (MeshPtr mesh = Find(key)) {
        built.emplace_back(key, std::move(mesh));
      } else {
        built.emplace_back(key, BuildChunk(key));
      }
    }
    const std::lock_guard lock(mutex_);
    for (auto& [key, mesh] : built) {
      Chunk& chunk = chunks_[key];
      chunk.mesh = std::move(mesh);
      // A slice can belong to both held levels, for example when two roads of one theme start with
      // the same stretch, so its users are counted.
      ++chunk.levels;
    }
    // The keys are moved away here, so nothing below may read them.
    levels_.push_back(std::move(keys));
    // Drops the oldest level once a third has come in. The new one is counted first: a slice
    // shared by the two goes from 1 to 2 and back to 1, and stays.
    if (levels_.size() > 2) {
      for (const ChunkKey& key : levels_.front()) {
        const auto it = chunks_.find(key);
        if (it != chunks_.end() && --it->second.levels == 0) chunks_.erase(it);
      }
      // Comes after the loop, which still reads the front entry.
      levels_.erase(levels_.begin());
    }
  }

 private:
  struct Chunk {
    MeshPtr mesh;
    // How many entries of levels_ use this slice; at zero it leaves the map.
    int levels = 0;
  };
  // Guards both chunks_ and levels_, which must change together for the counts to hold.
  std::mutex mutex_;
  std::map<ChunkKey, Chunk> chunks_;
  // Key lists of the held levels, oldest first; at most two once Prepare() has returned.
  std::vector<std::vector<ChunkKey>> levels_;
};

// Lives for one BuildLevel() call and only borrows the world, the data and the root.
struct Builder {
  World& w;
  const LevelData& level;
  SceneObject& root;
  SharedMeshes m;

  SceneObject& Group(const char* name) { return Node(w, name, &root); }

  void Road() {
    SceneObject& road = Group("Road");
    // White, because the colours are already in the slice meshes; one material then does for all
    // of them.
    const engine::MaterialPtr plain = Paint({1, 1, 1});
    for (const ZRange& piece : RoadPieces(level)) {
      SceneObject& object = Node(w, "RoadPiece", &road);
      object.SetTag(KeyTag::Road);
      // One collider spans the whole piece, however many slices draw it, so there are no seams to
      // run over. Its top is at y 0.
      Box(object, {kRoadHalfWidth * 2.0f + 0.6f, kRoadThickness, piece.length()},
          {0, -kRoadThickness * 0.5f, (piece.from + piece.to) * 0.5f}, false);
      for (const ChunkKey& key : ChunksOf(piece, level.landscape.theme)) {
        // Null here just means the slice wasn't prepared, and it is then built on the spot.
        MeshPtr mesh = PreparedRoads::Get().Find(key);
        Node(w, "Surface", &object)
            .AddBehaviour<engine::MeshRenderer>(mesh ? std::move(mesh) : BuildChunk(key), plain);
      }
    }
    // The arena floor: a flat round platform where the road ends.
    SceneObject& arena = Node(w, "Arena", &road, {0, 0, level.boss.z});
    arena.SetTag(KeyTag::Road);
    // Wide enough for the telegraph's largest wedge and ring.
    const float radius = std::max(BossArenaLook::kFloorRadius, level.boss.z - level.length + 3.0f);
    // The radius reaches at least 3 units back over the road: with length 200 and the boss at 212
    // it is 15 or more. The collider is a square reaching 0.9 radius from the centre, here 13.5,
    // so it starts at 198.5 and overlaps the road's end. Keep that overlap, or the floor would
    // have a stretch with nothing solid beneath it.
    Box(arena, {radius * 1.8f, kRoadThickness, radius * 1.8f}, {0, -kRoadThickness * 0.5f, 0},
        false);
    Part(w, "Floor", engine::Primitives::Cylinder(radius, kRoadThickness, 28),
         Paint({0.50f, 0.47f, 0.55f}), {0, -kRoadThickness - 0.005f, 0}, glm::vec3(1.0f), &arena);
    Part(w, "Rim", engine::Primitives::Sector(360.0f, radius, radius - 0.6f, 48, 0.08f),
         Paint({0.55f, 0.45f, 0.75f}), {0, 0.0f, 0}, glm::vec3(1.0f), &arena);
    Part(w, "Mark", engine::Primitives::Sector(360.0f, 2.2f, 1.8f, 40, 0.02f),
         Paint({0.98f, 0.85f, 0.4f}), {0, 0.0f, 0}, glm::vec3(1.0f), &arena);
  }

  void Gaps() {
    SceneObject& gaps = Group("Gaps");
    const engine::MaterialPtr bed = Paint({0.35f, 0.32f, 0.36f});
    const engine::MaterialPtr spike = Paint({0.78f, 0.80f, 0.86f});
    for (const GapData& gap : level.gaps) {
      SceneObject& hazard =
          Node(w, "Hazard", &gaps, {0, kHazardTop, (gap.z.from + gap.z.to) * 0.5f});
      hazard.SetTag(KeyTag::Die);
      // The extra 0.4 carries the hazard 0.2 under the road at both ends, so a fall close to an
      // edge still meets it.
      const glm::vec3 size(kRoadHalfWidth * 2.0f, 0.4f, gap.z.length() + 0.4f);
      Box(hazard, size, {0, -0.2f, 0}, false);
      // Water gaps show the river below; spikes get a bed of their own.
      if (gap.hazard == Hazard::Water) continue;
      Part(w, "Bed", m.box, bed, {0, -0.2f, 0}, size, &hazard);
      // Rows stand 1 unit apart, half a unit in from the edge: a gap of 4 has rows at -1.5, -0.5,
      // 0.5 and 1.5, with five spikes in each.
      for (float z = -gap.z.length() * 0.5f + 0.5f; z < gap.z.length() * 0.5f; z += 1.0f) {
        for (float x = -2.0f; x <= 2.01f; x += 1.0f) {
          // Varies the spikes by position rather than by chance, so a level looks the same on each
          // build. For z -1.5 and x -2 the sum is 8.15, leaving 0.05: the spike shifts by -0.10
          // and stands 0.95 high.
          const float jitter = std::fmod(std::fabs(z * 3.7f + x * 1.3f), 0.3f);
          Part(w, "Spike", m.cone, spike, {x + jitter - 0.15f, 0, z}, {0.45f, 0.9f + jitter, 0.45f},
               &hazard);
        }
      }
    }
  }

  void Obstacles() {
    SceneObject& group = Group("Obstacles");
    auto& hider = group.AddBehaviour<PassedHider>();
    const engine::MaterialPtr red = Paint({0.92f, 0.26f, 0.24f});
    const engine::MaterialPtr white = Paint({0.98f, 0.97f, 0.95f});
    const engine::MaterialPtr metal = Paint({0.38f, 0.40f, 0.48f});
    const engine::MaterialPtr yellow = Paint({1.0f, 0.80f, 0.20f});
    const engine::MaterialPtr dark = Paint({0.18f, 0.18f, 0.22f});
    const engine::MaterialPtr crate = Paint({0.86f, 0.58f, 0.32f});
    const engine::MaterialPtr band = Paint({0.60f, 0.37f, 0.20f});
    for (const ObstacleData& o : level.obstacles) {
      const ObstacleShape shape = ShapeOf(o.kind);
      const float depth = o.z.length();
      for (int lane : o.lanes) {
        // One object per lane, placed at the obstacle's near end. Collider and parts are therefore
        // set half the depth further on.
        SceneObject& box =
            Node(w, std::string(NameOf(o.kind)), &group, {RoadMetrics::LaneX(lane), 0, o.z.from});
        box.SetTag(KeyTag::Obstacle);
        // The second value is the z of the far end, the same as o.z.to.
        hider.items.push_back({engine::Ref<SceneObject>(&box), o.z.from + depth});
        const glm::vec3 size(shape.halfWidth * 2.0f, shape.top - shape.bottom, depth);
        const glm::vec3 mid(0, (shape.top + shape.bottom) * 0.5f, depth * 0.5f);
        Box(box, size, mid, false);
        const float half = shape.halfWidth;
        switch (o.kind) {
          case ObstacleKind::Barrier:
            for (float x : {-half + 0.08f, half - 0.08f}) {
              Part(w, "Post", m.box, metal, {x, shape.top * 0.5f, mid.z}, {0.12f, shape.top, 0.14f},
                   &box);
            }
            // Four stripes, each a quarter of the width: for a half width of 1 their centres are
            // -0.75, -0.25, 0.25 and 0.75. The lower row swaps the colours, which makes a checker.
            for (int i = 0; i < 4; ++i) {
              const float x = -half + half * 0.5f * (static_cast<float>(i) + 0.5f);
              Part(w, "Stripe", m.box, (i & 1) != 0 ? white : red, {x, shape.top - 0.15f, mid.z},
                   {half * 0.5f, 0.26f, depth * 0.6f}, &box);
              Part(w, "Stripe", m.box, (i & 1) != 0 ? red : white, {x, shape.top - 0.45f, mid.z},
                   {half * 0.5f, 0.16f, depth * 0.5f}, &box);
            }
            break;
          case ObstacleKind::Bar:
            // Five beams, each a fifth of the width, at the height of the collider. The posts
            // below stand just outside the collider and reach the ground, so they are only for
            // show.
            for (int i = 0; i < 5; ++i) {
              const float x = -half + half * 0.4f * (static_cast<float>(i) + 0.5f);
              Part(w, "Beam", m.box, (i & 1) != 0 ? dark : yellow, {x, mid.y, mid.z},
                   {half * 0.4f, size.y, depth}, &box);
            }
            for (float x : {-half - 0.05f, half + 0.05f}) {
              Part(w, "Post", m.box, metal, {x, shape.top * 0.5f, mid.z}, {0.1f, shape.top, 0.1f},
                   &box);
            }
            break;
          case ObstacleKind::Block: {
            const int layers = 2;
            // Layers are stacked from the road up, which fits the collider as long as the shape's
            // bottom is 0. A height of 2 puts the centres at 0.5 and 1.5.
            const float h = size.y / layers;
            for (int i = 0; i < layers; ++i) {
              const float y = h * (static_cast<float>(i) + 0.5f);
              // Crates are slightly smaller than the collider so the bands stand out around them,
              // and the upper one is turned a little to break the line.
              Part(w, "Crate", m.box, crate, {0, y, mid.z},
                   {size.x * 0.96f, h * 0.94f, depth * 0.96f}, &box, {0, i == 1 ? 4.0f : 0.0f, 0});
              Part(w, "Band", m.box, band, {0, y, mid.z}, {size.x, h * 0.2f, depth}, &box);
            }
            break;
          }
        }
      }
    }
  }

  void Gold() {
    SceneObject& group = Group("Gold");
    auto& spinner = group.AddBehaviour<Spinner>();
    const engine::MaterialPtr gold = Glow({1.0f, 0.78f, 0.18f}, {0.30f, 0.20f, 0.0f});
    const engine::MaterialPtr rim = Glow({1.0f, 0.62f, 0.10f}, {0.2f, 0.1f, 0.0f});
    const float r = RoadMetrics::kCoinRadius;
    for (const GoldRunData& run : level.gold) {
      for (const glm::vec3& p : CoinPositions(run)) {
        SceneObject& coin = Node(w, "Coin", &group, p);
        coin.SetTag(KeyTag::Gold);
        Box(coin, {r * 2.0f, r * 2.0f, r * 2.0f}, glm::vec3(0.0f), true);
        // The turning part is a child, so the coin's trigger box doesn't turn with it.
        SceneObject& spin = Node(w, "Spin", &coin);
        // The rim is wider but thinner than the face, so the face stands proud inside a ring. The
        // 90 degrees set the flat disc up on its edge.
        for (SceneObject* part : {&Part(w, "Face", m.coin, gold, glm::vec3(0.0f),
                                        {r * 1.8f, 0.1f, r * 1.8f}, &spin, {0, 0, 90}),
                                  &Part(w, "Rim", m.coin, rim, glm::vec3(0.0f),
                                        {r * 2.0f, 0.06f, r * 2.0f}, &spin, {0, 0, 90})}) {
          auto* look = part->GetBehaviour<engine::MeshRenderer>();
          look->farMesh = m.coinFar;
          look->farFrom = kCoinFarFrom;
        }
        spinner.items.emplace_back(&spin);
      }
    }
  }

  void JumpPoints() {
    SceneObject& group = Group("JumpPoints");
    const engine::MaterialPtr pad = Glow({0.25f, 0.75f, 1.0f}, {0.15f, 0.45f, 0.7f});
    const engine::MaterialPtr arrow = Glow({1.0f, 1.0f, 1.0f}, {0.5f, 0.6f, 0.7f});
    const engine::MaterialPtr frame = Paint({0.30f, 0.36f, 0.55f});
    for (const JumpPointData& jump : level.jumpPoints) {
      SceneObject& object = Node(w, "JumpPoint", &group, {0, 0, jump.z});
      auto& path = object.AddBehaviour<engine::TweenPath>();
      // Skips the first point, the launcher's own place, where the object already stands. The path
      // must therefore hold at least its start.
      path.waypoints.assign(jump.path.begin() + 1, jump.path.end());
      path.pathType = jump.smooth ? engine::PathType::CatmullRom : engine::PathType::Linear;
      path.duration = jump.time;
      path.ease = engine::Ease::Linear;
      // The path is in level space, and the object's parent group sits at the level's origin, so
      // local coordinates are the same thing.
      path.localSpace = true;
      Box(object, {kRoadHalfWidth * 2.0f, kTriggerHeight, 1.0f}, {0, kTriggerHeight * 0.5f, 0},
          true);
      auto& launcher = object.AddBehaviour<JumpPoint>();
      launcher.jumpPath.Reset(&path);

      // The marker rides along but is hidden once used; the frame stays on the road.
      SceneObject& marker = Node(w, "EffectPoint", &object);
      Part(w, "Pad", m.box, pad, {0, 0.03f, 0}, {kRoadHalfWidth * 2.0f - 0.4f, 0.06f, 1.6f},
           &marker);
      for (int i = 0; i < 3; ++i) {
        for (float x : {-RoadMetrics::kLaneSpacing, 0.0f, RoadMetrics::kLaneSpacing}) {
          Part(w, "Chevron", m.wedge, arrow, {x, 0.08f, -0.5f + static_cast<float>(i) * 0.5f},
               {0.7f, 0.06f, 0.35f}, &marker);
        }
      }
      auto& sparks = Node(w, "Sparks", &marker).AddBehaviour<engine::ParticleSystem>();
      sparks.looping = true;
      sparks.playOnAwake = true;
      // At most about 16 sparks live at once (18 a second for up to 0.9 seconds), well under the
      // cap of 40.
      sparks.rateOverTime = 18.0f;
      sparks.maxParticles = 40;
      sparks.shape = engine::ParticleShape::Circle;
      sparks.shapeRadius = 2.0f;
      sparks.startSpeed = {1.0f, 2.5f};
      sparks.startLifetime = {0.5f, 0.9f};
      sparks.startSize = {0.08f, 0.16f};
      sparks.startColor = glm::vec4(0.5f, 0.9f, 1.0f, 1.0f);
      sparks.startColor2 = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
      sparks.blend = engine::ParticleBlend::Additive;
      launcher.EffectPoint.Reset(&marker);

      // A child of the group and not of the launcher, which is why it stays behind when the
      // launcher moves.
      SceneObject& arch = Node(w, "Arch", &group, {0, 0, jump.z});
      for (float x : {-kRoadHalfWidth - 0.2f, kRoadHalfWidth + 0.2f}) {
        Part(w, "Pillar", m.box, frame, {x, 1.4f, 0}, {0.3f, 2.8f, 0.3f}, &arch);
        Part(w, "Lamp", m.sphere, pad, {x, 3.0f, 0}, glm::vec3(0.45f), &arch);
      }
    }
  }

  void Enemies() {
    SceneObject& object = Group("LevelManager");
    auto& manager = object.AddBehaviour<LevelManager>();
    int i = 0;
    // Keeps the order of the data, which is the spawn order, both in the names and in the
    // manager's list.
    for (const EnemyPointData& point : level.enemyPoints) {
      SceneObject& p = Node(w, "EnemyPoint" + std::to_string(i++), &object,
                            {RoadMetrics::LaneX(point.lane), 0, point.z});
      manager.enemyPoints.emplace_back(&p);
    }
  }

  void Zones() {
    SceneObject& group = Group("Tutorial");
    for (const TutorialZoneData& zone : level.tutorialZones) {
      SceneObject& object =
          Node(w, std::string(TutorialTag(zone.kind)), &group, {0, 0, zone.z.from});
      object.SetTag(std::string(TutorialTag(zone.kind)));
      // The object stands at the zone's near edge, so the box is moved on by half its length to
      // cover exactly zone.z.
      Box(object, {kRoadHalfWidth * 2.0f, kTriggerHeight, zone.z.length()},
          {0, kTriggerHeight * 0.5f, zone.z.length() * 0.5f}, true);
    }
    SceneObject& boss = Node(w, "BossArea", &root, {0, 0, level.boss.trigger});
    boss.SetTag(KeyTag::BossArea);
    // Runs from the trigger's z to 1 unit past it, so the hero meets it right at boss.trigger.
    Box(boss, {kRoadHalfWidth * 2.0f + 1.0f, kTriggerHeight, 1.0f},
        {0, kTriggerHeight * 0.5f, 0.5f}, true);
    // Two pillars mark the way into the arena. No beam joins them: the fight camera stands just
    // behind the gate, and a strike's shake lifted a beam into view as a band behind the boss bar.
    const engine::MaterialPtr stone = Paint({0.78f, 0.74f, 0.86f});
    const engine::MaterialPtr banner = Paint({0.47f, 0.28f, 0.80f});
    // The inner faces are at 3.0, clear of the curbs, which end at 2.7.
    for (float x : {-3.4f, 3.4f}) {
      Part(w, "Pillar", m.box, stone, {x, 4.0f, 0}, {0.8f, 8.0f, 0.8f}, &boss);
      Part(w, "Cap", m.cone, banner, {x, 8.0f, 0}, {1.2f, 1.1f, 1.2f}, &boss);
    }
    BuildBossArena(w, root, boss, level.boss);
  }

  void Hero() {
    SceneObject* hero = BuildHero(w);
    // Without a hero the rest of the level still stands.
    if (hero == nullptr) return;
    hero->transform().SetParent(&root.transform(), false);
    // Set after the parenting, so that start counts in the level's space.
    hero->transform().SetLocalPosition({0.0f, HeroStandHeight(), level.start});
  }
};

}  // namespace

// The root's LevelInfo carries the landscape, length and boss position for the surroundings to
// read. A world without a camera just gets no sky colours.
SceneObject* BuildLevel(World& world, const LevelData& level) {
  World::BuildScope scope(world);
  SceneObject& root = world.CreateObject("Level");
  auto& info = root.AddBehaviour<LevelInfo>();
  info.landscape = level.landscape;
  info.length = level.length;
  info.bossZ = level.boss.z;
  Builder b{world, level, root, {}};
  // The sky is the gameplay camera's: the level sets it to its own look as it is copied.
  if (engine::Camera* camera = world.FindObjectOfType<engine::Camera>()) {
    const Look look = LookOf(level.landscape.theme);
    camera->skyTop = look.skyTop;
    camera->skyHorizon = look.skyHorizon;
    camera->skyBottom = look.skyBottom;
  }
  b.Road();
  b.Gaps();
  b.Obstacles();
  b.Gold();
  b.JumpPoints();
  b.Enemies();
  b.Zones();
  b.Hero();
  return &root;
}

// Optional: BuildLevel() gives the same road without it, but then builds the slices during the
// copy.
void PrepareLevelLook(const LevelData& level) {
  PreparedRoads::Get().Prepare(level);
}

void RegisterLevelTemplates(World& world) {
  // The levels' spawners and arenas copy these.
  RegisterEnemyTemplates(world);
  RegisterBossTemplates(world);
  const int count = CountShippedLevels();
  // Only reports the gaps in the numbering. The loop below still registers a template for these
  // numbers, so the numbers of later levels don't shift.
  for (const int n : MissingShippedLevels()) {
    // Why names what is there instead (a folder, a FIFO) or that nothing is.
    const std::string why = engine::AssetFiles::Why(ShippedLevelPath(n), kMaxLevelFileBytes);
    engine::Log::Error(
        "Level file " + why +
        (n == 1 ? std::string(": level 1 cannot be played, the levels after it still can")
                : ": level " + std::to_string(n) + " plays level 1, the levels after it still play"));
  }
  for (int n = 1; n <= count; ++n) {
    // The captures are copies because the template runs long after this function has returned.
    world.RegisterTemplate(GamePlayManager::LevelTemplatePath(n),
                           [n, count](World& w) -> SceneObject* {
                             std::optional<LevelData> level = LoadShippedLevel(n);
                             // Loading happens at each copy, so a level that fails to load makes
                             // nothing then, while its template stays registered.
                             if (!level) return nullptr;
                             // The golems take turns, as the boss table lists them.
                             if (level->boss.kind == 0) level->boss.kind = (n - 1) % 3 + 1;
                             // The boss kind has to be settled by now, since the arena is built
                             // from it. A level that names none gets 1, 2, 3 by number and then 1
                             // again for level 4.
                             SceneObject* root = BuildLevel(w, *level);
                             root->SetName("Level" + std::to_string(n));
                             if (GamePlayManager* host = GamePlayManager::instance.get())
                               host->levelName = level->name;
                             // A win goes on to the next level in this scene: its checks run
                             // meanwhile, off the frame.
                             if (n < count) PrefetchShippedLevel(n + 1);
                             return root;
                           });
  }
}

}  // namespace game::content
