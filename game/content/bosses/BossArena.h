#pragma once

#include "game/content/level/LevelData.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game::content {

// Piece template of the attack telegraph, registered by RegisterBossTemplates.
inline constexpr const char* kSectorUnitPath = "Bosses/SectorUnit";

struct BossArenaLook {
  // The shipped arenas put the boss 9 units past the trigger; the pieces reach 2 beyond that, so
  // a small ring (0.9 of it) still covers the fight position and a jump back clears a large one.
  static constexpr float kSectorRadius = 11.0f;
  static constexpr float kInnerRadius = 1.4f;
  static constexpr float kFloorRadius = 12.5f;
};

// The boss id and defence each of the three golems carries.
struct GolemStats {
  int id;  // 1..3, the boss's id as a number
  float def;
};
GolemStats GolemStatsOf(int kind);

void RegisterBossTemplates(engine::World& world);

// The arena under the level root: the start trigger's behaviour on `trigger` (the object tagged
// "BossArea"), the wall, the birth effect, and the part a roll turns with the telegraph and the
// boss `arena.kind` (1..3; anything else gives the first).
void BuildBossArena(engine::World& world, engine::SceneObject& root, engine::SceneObject& trigger,
                    const BossArenaData& arena);

}  // namespace game::content
