/*
 * Decides from enemy positions when the hero should strike and which lane change suits the fight.
 * See and Look reduce the spawner and the hero to plain snapshots, and the other functions work on
 * those alone, keeping no state between calls. AutoPlayer asks ShouldStrike first and turns to
 * Steer only when there is no block to dodge and no jump or slide to make.
 */
#include "game/runner/BotFight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "game/content/level/RoadMetrics.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/LevelManager.h"
#include "game/hero/PlayerParrent.h"

namespace game {
namespace {

// Moving into a lane takes 0.2 s and carries the hero about 2 units on; an enemy nearer than this
// in that lane would be run into before a strike could land. Runners close in faster.
constexpr float kCloseBehind = 1.0f;
constexpr float kCloseAhead = 3.0f;
// Added to the distances for running foes: one closes a lane from 7 units ahead instead of 3.
constexpr float kRunnerExtra = 4.0f;
// Enemies worth moving over for: far enough to strike once in the lane, near enough to matter.
constexpr float kHuntFrom = 6.5f, kHuntTo = 15.0f;

// Obstacles of every kind count, even those a jump or slide would pass, and touching either end of
// the range is enough.
bool LaneClear(const LevelData& level, int lane, float from, float to) {
  for (const ObstacleData& o : level.obstacles) {
    if (std::find(o.lanes.begin(), o.lanes.end(), lane) == o.lanes.end()) continue;
    if (o.z.to >= from && o.z.from <= to) return false;
  }
  return true;
}

}  // namespace

std::vector<BotFight::Foe> BotFight::See(const LevelManager* spawner) {
  std::vector<Foe> foes;
  if (spawner == nullptr || !spawner->gameObject().activeInHierarchy()) return foes;
  for (const engine::Ref<Enemy>& enemy : spawner->enemies) {
    if (!enemy || enemy->isDie) continue;
    const glm::vec3 at = enemy->transform().position();
    foes.push_back({at.x, at.z, enemy->isRun});
  }
  return foes;
}

BotFight::Hero BotFight::Look(const PlayerParrent& hero) {
  const glm::vec3 at = hero.transform().position();
  // Gates striking and hunting only; Engaged and LaneOpen ignore it.
  const bool ready = !hero.isDie && hero.isCanControl && hero.isEndAnim && !hero.isJumpPlatform &&
                     !hero.isFightWithBoss;
  return {at.x, at.z, ready};
}

bool BotFight::ShouldStrike(const Hero& hero, const std::vector<Foe>& foes) {
  if (!hero.ready) return false;
  for (const Foe& foe : foes) {
    const float ahead = foe.z - hero.z;
    if (std::fabs(foe.x - hero.x) < kSameLane && ahead >= 0.0f && ahead <= kStrikeReach) {
      return true;
    }
  }
  return false;
}

// A foe 5 units ahead leaves the lane open if it stands but closes it if it runs.
bool BotFight::LaneOpen(const Hero& hero, int lane, const std::vector<Foe>& foes) {
  const float x = RoadMetrics::LaneX(lane);
  for (const Foe& foe : foes) {
    const float ahead = foe.z - hero.z;
    const float reach = kCloseAhead + (foe.running ? kRunnerExtra : 0.0f);
    if (std::fabs(foe.x - x) < kSameLane && ahead > -kCloseBehind && ahead < reach) return false;
  }
  return true;
}

}  // namespace game

namespace game {

// Whether a foe in this lane is near enough to stay for; running adds nothing to the range here.
bool BotFight::Engaged(const Hero& hero, int lane, const std::vector<Foe>& foes) {
  const float x = RoadMetrics::LaneX(lane);
  for (const Foe& foe : foes) {
    const float ahead = foe.z - hero.z;
    if (std::fabs(foe.x - x) < kSameLane && ahead > -kCloseBehind && ahead < kHuntTo) return true;
  }
  return false;
}

// Returns the side of the first foe in list order that qualifies, not the nearest. Standing foes
// qualify from 6.5 to 15 units ahead, runners from 10.5 to 19, both beyond LaneOpen's reach, so
// the foe hunted never closes its own lane.
int BotFight::Hunt(const LevelData& level, const Hero& hero, int lane,
                   const std::vector<Foe>& foes) {
  if (!hero.ready || Engaged(hero, lane, foes)) return 0;
  for (const Foe& foe : foes) {
    const float ahead = foe.z - hero.z;
    const float extra = foe.running ? kRunnerExtra : 0.0f;
    if (ahead < kHuntFrom + extra || ahead > kHuntTo + extra) continue;
    for (int side : {-1, 1}) {
      const int target = lane + side;
      if (target < -1 || target > 1) continue;
      if (std::fabs(foe.x - RoadMetrics::LaneX(target)) >= kSameLane) continue;
      // For a hero at 100 and a foe at 110, the lane must be clear from 99 to 112.
      if (LaneClear(level, target, hero.z - 1.0f, foe.z + 2.0f)) return side;
    }
  }
  return 0;
}

int BotFight::Steer(const LevelData& level, const Hero& hero, int lane, int wanted,
                    const std::vector<Foe>& foes) {
  int side = wanted;
  // A foe in the current lane cancels the wanted change, and Hunt then returns 0 for the same
  // reason, so the hero stays.
  if (side != 0 && Engaged(hero, lane, foes)) side = 0;
  if (side == 0) side = Hunt(level, hero, lane, foes);
  // Checked last so it covers both wanted and hunted sides; a closed lane means staying, with no
  // second choice tried.
  if (side != 0 && !LaneOpen(hero, lane + side, foes)) side = 0;
  return side;
}

}  // namespace game
