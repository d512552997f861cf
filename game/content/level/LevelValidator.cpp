/*
 * Checks a level for layout mistakes and returns them as a list of issues, each pairing a path
 * such as gaps[1].z with a message. The checks read the same level data and append to one shared
 * list, so a single pass reports many mistakes rather than stopping at the first. Layout checks
 * run first; the search for a playable route follows if they found nothing and the caller asked
 * for it. Coin checks share a per-lane obstacle index that is built on first use, so the level
 * must not change while a validation runs.
 */
#include "game/content/level/LevelValidator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/content/level/LevelRoute.h"
#include "game/content/level/RoadMetrics.h"

namespace game {
namespace {

using M = RoadMetrics;

// Measured from the end of one gap to the start of the next listed one: after a gap ending at z
// 100, the next may start at 106 but not at 105.
constexpr float kMinRoadPiece = 6.0f;  // road between two gaps
constexpr float kMaxGap = 40.0f;
constexpr float kLandingClear = 5.0f;  // free road after a landing, to find the feet again
constexpr float kBossClear = 5.0f;     // free road before the boss area
constexpr float kEnemyClearAhead = 1.5f;
constexpr float kEnemyClearBehind = 8.0f;  // the lane in front of an enemy: runners and dashes
constexpr float kEnemySpacing = 1.5f;
constexpr float kArenaMinDistance = 5.0f;  // from the trigger to the boss
constexpr float kArenaMaxDistance = 14.0f;

// Rounds to two decimals, and %g then drops trailing zeros: 17.456 prints as 17.46 and 3.0 as 3.
// It is for messages; the comparisons use the unrounded values, so a value just past a limit can
// print as the limit itself.
std::string Num(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", std::round(value * 100.0f) / 100.0f);
  return text;
}

// Builds the path of a list entry with a zero-based index, so the third gap is gaps[2]. The name
// passed in need not match the member: enemyPoints is reported as enemies and tutorialZones as
// tutorial.
std::string At(const char* list, size_t i) {
  return std::string(list) + "[" + std::to_string(i) + "]";
}

// Holds a reference to the level and collects issues as it goes, so it serves one run: a second
// Run would append to the first run's issues.
class Validator {
 public:
  Validator(const LevelData& level, const std::atomic<bool>* stop, RouteCheck route)
      : level_(level), stop_(stop), route_(route) {}

  std::vector<LevelIssue> Run() {
    CheckStartAndBoss();
    CheckGaps();
    CheckJumpPoints();
    CheckObstacles();
    CheckGold();
    CheckEnemies();
    CheckTutorial();
    // The search comes last and needs an empty list, so route problems show up once the layout
    // problems are gone. A new layout check belongs above this line, or its issues will not hold
    // the search back.
    if (issues_.empty() && route_ == RouteCheck::Run) CheckRoute();
    return issues_;
  }

 private:
  void Error(std::string path, std::string message) {
    issues_.push_back({std::move(path), std::move(message)});
  }

  // The stretch a ride takes the hero over, plus room to land.
  ZRange RideSpan(const JumpPointData& jump) const {
    // A ride from z 50 landing at 80 covers 49..85: one unit before the jump point and the landing
    // room after it.
    return {jump.z - 1.0f, jump.land + kLandingClear};
  }

  // The whole range must fit inside one piece, ends included. A range with both ends on road but a
  // gap between them fails, which testing the two ends alone would miss.
  bool OnRoad(const ZRange& z) const {
    const std::vector<ZRange> pieces = RoadPieces(level_);
    return std::any_of(pieces.begin(), pieces.end(), [&z](const ZRange& piece) {
      return z.from >= piece.from && z.to <= piece.to;
    });
  }

  void CheckStartAndBoss() {
    const BossArenaData& boss = level_.boss;
    // At least 20 units must lie between start and trigger; exactly 20 passes.
    if (level_.start < 0.0f || level_.start > boss.trigger - 20.0f)
      Error("start", Num(level_.start) + " leaves no road before the boss trigger at z " +
                         Num(boss.trigger));
    if (boss.trigger > level_.length || boss.trigger < level_.start)
      Error("boss.trigger", "z " + Num(boss.trigger) + " is off the road 0.." + Num(level_.length));
    // Signed, so a boss placed before its trigger gives a negative distance and fails the minimum.
    // With the trigger at 400, the boss may stand from 405 to 414.
    const float distance = boss.z - boss.trigger;
    if (distance < kArenaMinDistance || distance > kArenaMaxDistance)
      Error("boss.z", "z " + Num(boss.z) + " is " + Num(distance) +
                          " from the trigger; the boss stands " + Num(kArenaMinDistance) + ".." +
                          Num(kArenaMaxDistance) + " ahead of it");
    if (boss.z < level_.length)
      Error("boss.z", "z " + Num(boss.z) +
                          " is on the road; the arena begins where the road ends at z " +
                          Num(level_.length));
  }

  void CheckGaps() {
    for (size_t i = 0; i < level_.gaps.size(); ++i) {
      const ZRange& z = level_.gaps[i].z;
      const std::string path = At("gaps", i) + ".z";
      if (z.length() > kMaxGap)
        Error(path, "gap of " + Num(z.length()) + " is longer than " + Num(kMaxGap));
      if (z.from < level_.start + 10.0f || z.to > level_.boss.trigger - kBossClear)
        Error(path, "gap " + Num(z.from) + ".." + Num(z.to) +
                        " is not between the start and the boss area");
      // Looks at the previous list entry alone, which is enough because a gap listed out of road
      // order also starts before that limit and is reported here.
      if (i > 0 && z.from < level_.gaps[i - 1].z.to + kMinRoadPiece)
        Error(path, "gap starts at z " + Num(z.from) + ", less than " + Num(kMinRoadPiece) +
                        " after gaps[" + std::to_string(i - 1) + "] ends at z " +
                        Num(level_.gaps[i - 1].z.to));
      // One ride has to span the whole gap, taking off strictly before it and landing strictly
      // after it. Two rides that each cover half do not count, while one long ride may cover
      // several gaps.
      const bool crossed = std::any_of(
          level_.jumpPoints.begin(), level_.jumpPoints.end(),
          [&z](const JumpPointData& jump) { return jump.z < z.from && jump.land > z.to; });
      if (!crossed)
        Error(At("gaps", i),
              "no jump point carries the hero over z " + Num(z.from) + ".." + Num(z.to));
    }
  }

  void CheckJumpPoints() {
    for (size_t i = 0; i < level_.jumpPoints.size(); ++i) {
      const JumpPointData& jump = level_.jumpPoints[i];
      const std::string path = At("jumpPoints", i);
      if (jump.z < level_.start + 2.0f || !IsOverRoad(level_, jump.z))
        Error(path + ".z", "z " + Num(jump.z) + " is not on the road ahead of the start");
      if (!OnRoad({jump.land, jump.land + kLandingClear}))
        Error(path + ".land", "z " + Num(jump.land) + " lands without " + Num(kLandingClear) +
                                  " of road to run on");
      if (jump.land > level_.boss.trigger - kBossClear)
        Error(path + ".land", "z " + Num(jump.land) + " is too close to the boss trigger");
      // The first and last points are skipped, and the reported index is one lower, so the first
      // point checked is named path[0]. Writing p + 1 < size rather than p < size - 1 keeps an
      // empty path from wrapping the unsigned size.
      for (size_t p = 1; p + 1 < jump.path.size(); ++p) {
        if (jump.path[p].y < 0.0f || std::fabs(jump.path[p].x) > M::kLaneSpacing)
          Error(path + ".path[" + std::to_string(p - 1) + "]",
                "waypoint must stay above the road and within the lanes");
      }
      // If the previous ride lands at 80 its span ends at 85, so a jump point at 84 is reported
      // and one at 85 passes. A jump point listed out of road order is caught the same way.
      if (i > 0 && jump.z < RideSpan(level_.jumpPoints[i - 1]).to)
        Error(path + ".z", "z " + Num(jump.z) + " is inside the ride of jumpPoints[" +
                               std::to_string(i - 1) + "]");
    }
  }

  void CheckObstacles() {
    for (size_t i = 0; i < level_.obstacles.size(); ++i) {
      const ObstacleData& obstacle = level_.obstacles[i];
      const std::string path = At("obstacles", i);
      if (!OnRoad(obstacle.z))
        Error(path + ".z", "z " + Num(obstacle.z.from) + ".." + Num(obstacle.z.to) +
                               " is not on one piece of road");
      if (obstacle.z.to > level_.boss.trigger - kBossClear)
        Error(path + ".z", "z " + Num(obstacle.z.from) + " is too close to the boss trigger");
      for (size_t j = 0; j < level_.jumpPoints.size(); ++j) {
        if (obstacle.z.Overlaps(RideSpan(level_.jumpPoints[j])))
          Error(path + ".z", "z " + Num(obstacle.z.from) +
                                 " is in the ride or landing of jumpPoints[" + std::to_string(j) +
                                 "]");
      }
    }
    CheckObstacleOverlaps();
  }

  // Per lane, in road order: each obstacle is checked against the one reaching furthest before
  // it, so the check stays n log n however many obstacles a file lists.
  void CheckObstacleOverlaps() {
    // Two obstacles that share two lanes meet once per lane; remembering the pair keeps the report
    // to one.
    std::set<std::pair<size_t, size_t>> reported;
    for (int lane = -1; lane <= 1; ++lane) {
      std::vector<size_t> order;
      for (size_t i = 0; i < level_.obstacles.size(); ++i) {
        const std::vector<int>& lanes = level_.obstacles[i].lanes;
        if (std::find(lanes.begin(), lanes.end(), lane) != lanes.end()) order.push_back(i);
      }
      std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return level_.obstacles[a].z.from < level_.obstacles[b].z.from;
      });
      // Comparing neighbours would not do. With obstacles at 0..20, 5..8 and 15..18, the third
      // misses the second but overlaps the first, which is still the furthest reaching.
      std::optional<size_t> furthest;
      for (const size_t i : order) {
        const ZRange& z = level_.obstacles[i].z;
        if (furthest && z.Overlaps(level_.obstacles[*furthest].z)) {
          // Ordered by place in the file, not by z, so the issue lands on the entry listed later
          // and a pair has the same key in whichever lane it is found.
          const size_t later = std::max(i, *furthest), earlier = std::min(i, *furthest);
          if (reported.insert({later, earlier}).second)
            Error(At("obstacles", later), "overlaps obstacles[" + std::to_string(earlier) +
                                              "] at z " + Num(level_.obstacles[later].z.from));
        }
        if (!furthest || z.to > level_.obstacles[*furthest].z.to) furthest = i;
      }
    }
  }

  void CheckGold() {
    for (size_t i = 0; i < level_.gold.size(); ++i) {
      const std::vector<glm::vec3> coins = CoinPositions(level_.gold[i]);
      const std::string path = At("gold", i);
      for (size_t c = 0; c < coins.size(); ++c) {
        const glm::vec3& coin = coins[c];
        const std::string where = "coin " + std::to_string(c) + " at z " + Num(coin.z);
        if (!IsOverRoad(level_, coin.z) || coin.z > level_.boss.trigger - 1.0f) {
          Error(path, where + " is not over the road");
          // One issue per gold run is enough, since a misplaced run would otherwise repeat it coin
          // after coin.
          break;
        }
        const int inside = ObstacleAround(coin, level_.gold[i].lane);
        if (inside >= 0) {
          Error(path, where + " is inside obstacles[" + std::to_string(inside) + "]");
          break;
        }
      }
    }
  }

  // The first listed obstacle in the coin's lane that the coin touches. Each lane's obstacles are
  // sorted once, so a level's every coin costs a search, not a pass over every obstacle.
  int ObstacleAround(const glm::vec3& coin, int lane) {
    // Lanes outside -1..1 have no slot in the index; returning here keeps lane + 1 within 0..2
    // below.
    if (lane < -1 || lane > 1) return -1;
    // Built on the first coin that gets here and kept for the rest. The longest obstacle is
    // recorded in the same pass, because the backward walk below needs it to know when to stop.
    if (!laneIndex_) {
      laneIndex_.emplace();
      for (size_t j = 0; j < level_.obstacles.size(); ++j) {
        const ObstacleData& obstacle = level_.obstacles[j];
        maxObstacle_ = std::max(maxObstacle_, obstacle.z.length());
        for (int l = -1; l <= 1; ++l) {
          if (std::find(obstacle.lanes.begin(), obstacle.lanes.end(), l) != obstacle.lanes.end())
            (*laneIndex_)[static_cast<size_t>(l + 1)].push_back(j);
        }
      }
      for (auto& order : *laneIndex_) {
        std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
          return level_.obstacles[a].z.from < level_.obstacles[b].z.from;
        });
      }
    }
    const std::vector<size_t>& order = (*laneIndex_)[static_cast<size_t>(lane + 1)];
    const float r = M::kCoinRadius;
    // Finds the first obstacle starting at or past the coin's far edge. That one and those after
    // it cannot touch the coin, so the walk goes backwards from here.
    auto it = std::lower_bound(order.begin(), order.end(), coin.z + r, [this](size_t j, float z) {
      return level_.obstacles[j].z.from < z;
    });
    int first = -1;
    while (it != order.begin()) {
      --it;
      const ObstacleData& obstacle = level_.obstacles[*it];
      // Even the longest obstacle starting this far back ends before the coin, and the remaining
      // ones start no later. For a radius of 0.5, a coin at 100 and a longest obstacle of 4, the
      // walk stops at starts below 94.5: those end before 98.5, short of the coin's near edge at
      // 99.5.
      if (obstacle.z.from < coin.z - r - maxObstacle_ - 1.0f) break;
      const ObstacleShape shape = ShapeOf(obstacle.kind);
      // Height counts as well as z, so a coin wholly above an obstacle or wholly beneath a raised
      // one is accepted.
      if (coin.z + r > obstacle.z.from && coin.z - r < obstacle.z.to && coin.y + r > shape.bottom &&
          coin.y - r < shape.top) {
        const int j = static_cast<int>(*it);
        // The walk goes by z, so the lowest file index has to be picked out explicitly.
        if (first < 0 || j < first) first = j;
      }
    }
    return first;
  }

  void CheckEnemies() {
    for (size_t i = 0; i < level_.enemyPoints.size(); ++i) {
      const EnemyPointData& enemy = level_.enemyPoints[i];
      const std::string path = At("enemies", i);
      // Equal z is allowed, so enemies may stand side by side in different lanes.
      if (i > 0 && enemy.z < level_.enemyPoints[i - 1].z)
        Error(path + ".z", "z " + Num(enemy.z) + " comes before enemies[" + std::to_string(i - 1) +
                               "] at z " + Num(level_.enemyPoints[i - 1].z) +
                               "; enemy points are listed in road order");
      if (!OnRoad({enemy.z - 2.0f, enemy.z + 2.0f}) || enemy.z < level_.start + 10.0f ||
          enemy.z > level_.boss.trigger - kBossClear)
        Error(path + ".z", "z " + Num(enemy.z) + " is not on open road");
      for (size_t j = 0; j < level_.jumpPoints.size(); ++j) {
        if (RideSpan(level_.jumpPoints[j]).Contains(enemy.z))
          Error(path + ".z", "z " + Num(enemy.z) + " is in the ride or landing of jumpPoints[" +
                                 std::to_string(j) + "]");
      }
      // The hero comes from lower z, so the longer side lies there: an enemy at 100 needs its lane
      // free from 92 to 101.5.
      const ZRange room{enemy.z - kEnemyClearBehind, enemy.z + kEnemyClearAhead};
      for (size_t j = 0; j < level_.obstacles.size(); ++j) {
        const ObstacleData& obstacle = level_.obstacles[j];
        if (std::find(obstacle.lanes.begin(), obstacle.lanes.end(), enemy.lane) !=
                obstacle.lanes.end() &&
            obstacle.z.Overlaps(room))
          Error(path, "obstacles[" + std::to_string(j) + "] stands in the enemy's lane within " +
                          Num(kEnemyClearBehind) + " before it");
      }
      // Comparing with earlier entries alone reports each pair once, on the later entry.
      for (size_t j = 0; j < i; ++j) {
        const EnemyPointData& other = level_.enemyPoints[j];
        if (other.lane == enemy.lane && std::fabs(other.z - enemy.z) < kEnemySpacing)
          Error(path, "stands on enemies[" + std::to_string(j) + "]");
      }
    }
  }

  void CheckTutorial() {
    // Takes the smallest z rather than the first entry, so list order does not matter. Without
    // jump points the limit stays at the boss trigger.
    float firstRide = level_.boss.trigger;
    for (const JumpPointData& jump : level_.jumpPoints) firstRide = std::min(firstRide, jump.z);
    for (size_t i = 0; i < level_.tutorialZones.size(); ++i) {
      const TutorialZoneData& zone = level_.tutorialZones[i];
      const std::string path = At("tutorial", i);
      if (!OnRoad(zone.z) || zone.z.from < level_.start)
        Error(path + ".z", "z " + Num(zone.z.from) + ".." + Num(zone.z.to) +
                               " is not on the road ahead of the start");
      // The first play has control only at prompts until a ride hands it back.
      if (zone.z.to > firstRide)
        Error(path + ".z", "z " + Num(zone.z.from) + " comes after the first jump point at z " +
                               Num(firstRide) + "; prompts are taught before the first ride");
      for (size_t j = 0; j < i; ++j) {
        // A repeated kind is reported as such and not tested for overlap with that same zone.
        if (level_.tutorialZones[j].kind == zone.kind)
          Error(path + ".tag", std::string(TutorialTag(zone.kind)) +
                                   " is already used by tutorial[" + std::to_string(j) + "]");
        else if (level_.tutorialZones[j].z.Overlaps(zone.z))
          Error(path + ".z", "overlaps tutorial[" + std::to_string(j) + "]");
      }
    }
  }

  void CheckRoute() {
    const RouteResult route = FindRoute(level_, stop_);
    // Must be tested first, as the other fields mean nothing after a stop. The issue has an empty
    // path because it belongs to no entry, and it keeps an unfinished check from looking like a
    // pass.
    if (route.stopped) {
      Error("", "the route check was stopped before it was done");
      return;
    }
    if (!route.passable) {
      std::string blockers;
      for (int b : route.blockers) blockers += (blockers.empty() ? "" : ", ") + At("obstacles", b);
      Error(route.blockers.empty() ? "obstacles" : At("obstacles", route.blockers.front()),
            "no way through: no line of play gets past z " + Num(route.furthestZ) +
                (blockers.empty() ? "" : " (" + blockers + ")"));
      // Coins past the blockage would be out of reach too, so going on would bury the real cause.
      return;
    }
    for (size_t i = 0; i < route.coinReached.size(); ++i) {
      const auto& coins = route.coinReached[i];
      // Names the first missed coin of each run. The index is used again on CoinPositions, so
      // coinReached must list coins in that same order.
      const auto missed = std::find(coins.begin(), coins.end(), false);
      if (missed != coins.end()) {
        const size_t c = static_cast<size_t>(missed - coins.begin());
        Error(At("gold", i), "coin " + std::to_string(c) + " at z " +
                                 Num(CoinPositions(level_.gold[i])[c].z) +
                                 " cannot be collected on any line of play");
      }
    }
    // Reached after a passable route was found, even if some coins were missed. The stop flag is
    // not passed on to this run.
    if (!level_.tutorialZones.empty()) {
      for (LevelIssue& issue : CheckTutorialRun(level_)) issues_.push_back(std::move(issue));
    }
  }

  const LevelData& level_;
  // May be null; it is handed to FindRoute as it is.
  const std::atomic<bool>* stop_;
  RouteCheck route_;
  std::vector<LevelIssue> issues_;
  std::optional<std::array<std::vector<size_t>, 3>> laneIndex_;  // obstacles by z, per lane
  // Filled together with laneIndex_ and meaningless before that.
  float maxObstacle_ = 0.0f;
};

}  // namespace

// Each call makes its own validator, so no issues or index carry over between levels. An empty
// result covers the route as well only when RouteCheck::Run was passed.
std::vector<LevelIssue> ValidateLevel(const LevelData& level, const std::atomic<bool>* stop,
                                      RouteCheck route) {
  return Validator(level, stop, route).Run();
}

}  // namespace game
