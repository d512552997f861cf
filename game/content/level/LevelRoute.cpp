#include "game/content/level/LevelRoute.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/content/level/RoadMetrics.h"

namespace game {
namespace {

using M = RoadMetrics;

constexpr float kStep = 0.15f;                 // the route grid along z
constexpr float kSampleTime = 0.025f;          // 0.18 units: no box is thinner than the body
constexpr float kJumpTriggerHalfDepth = 0.5f;  // the launcher's trigger spans every lane, tall
// Distance between the centres of body and launcher when they first touch, so a ride starts at the
// launcher's z minus this.
constexpr float kRideContact = kJumpTriggerHalfDepth + M::kBodyHalfDepth;
constexpr float kEnemyHalfDepth = 0.5f;
// A slide ends when the next swipe cuts it short, or plays out whole.
constexpr float kSlideEnds[] = {M::kActionInterval, 0.5f, 0.7f, M::kSlideTime + M::kGestureGap};
constexpr const char* kRunning = "running without control";

// An obstacle covering two lanes gets one box in each, both with the same index into
// level.obstacles.
struct Box {
  float z0, z1, bottom, top;
  int obstacle;
};

struct Coin {
  glm::vec3 at;
  int lane;
  // Together with index this addresses the coin's flag in RouteResult::coinReached[run][index].
  int run;
  int index;
};

// Where the hero's body is at one instant: the lanes it covers and its height span.
struct Pose {
  float z;
  // Differs from laneB only during a lane change, when the body counts as being in both lanes at
  // once.
  int laneA;
  int laneB;
  float bottom;
  float top;
  // Only a grounded pose can fall, which is what lets a jump pass over missing road.
  bool grounded;
};

enum class SweepEnd { Free, Hit, Fell, Ride, Boss };

// z is the last sampled position whatever the end was; obstacle is set only for Hit and ride only
// for Ride.
struct SweepResult {
  SweepEnd end = SweepEnd::Free;
  float z = 0.0f;
  int obstacle = -1;
  const JumpPointData* ride = nullptr;
};

std::string LaneName(int lane) {
  return lane > 0 ? "+1" : std::to_string(lane);
}

// Where the last look into one sorted list ended. A move's samples only go forward, so each
// look moves on from there instead of searching the list again; a look further back (or the
// first one) searches. Either way it lands where the search would.
struct ListCursor {
  size_t at = 0;
  float key = 0.0f;
  bool set = false;

  // The first element of `list` for which `before(element, key)` is false.
  template <typename List, typename Before>
  size_t Find(const List& list, float k, Before before) {
    if (!set || k < key) {
      at = static_cast<size_t>(std::partition_point(list.begin(), list.end(),
                                                    [&](const auto& e) { return before(e, k); }) -
                               list.begin());
      set = true;
    } else {
      while (at < list.size() && before(list[at], k)) ++at;
    }
    key = k;
    return at;
  }
};

// The cursors of one sweep: each lane's obstacles, the gaps and the coins.
struct Cursors {
  std::array<ListCursor, 3> boxes;
  ListCursor gaps;
  ListCursor coins;
};

class RoadProbe {
 public:
  explicit RoadProbe(const LevelData& level) : level_(level) {
    for (size_t i = 0; i < level.obstacles.size(); ++i) {
      const ObstacleData& obstacle = level.obstacles[i];
      const ObstacleShape shape = ShapeOf(obstacle.kind);
      maxLength_ = std::max(maxLength_, obstacle.z.length());
      for (int lane : obstacle.lanes) {
        // Lanes -1..1 map to slots 0..2, so a level's lanes must already lie in that range.
        lanes_[lane + 1].push_back(
            {obstacle.z.from, obstacle.z.to, shape.bottom, shape.top, static_cast<int>(i)});
      }
    }
    for (auto& boxes : lanes_) {
      std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.z0 < b.z0; });
    }
    for (size_t r = 0; r < level.gold.size(); ++r) {
      const std::vector<glm::vec3> positions = CoinPositions(level.gold[r]);
      for (size_t c = 0; c < positions.size(); ++c) {
        coins_.push_back(
            {positions[c], level.gold[r].lane, static_cast<int>(r), static_cast<int>(c)});
      }
    }
    std::sort(coins_.begin(), coins_.end(),
              [](const Coin& a, const Coin& b) { return a.at.z < b.at.z; });
    // The z of the body's centre at the moment its front reaches the boss trigger.
    bossContact_ = level.boss.trigger - M::kBodyHalfDepth;
    for (const GapData& gap : level.gaps) {
      gaps_.push_back(gap.z);
      maxGap_ = std::max(maxGap_, gap.z.length());
    }
    std::sort(gaps_.begin(), gaps_.end(),
              [](const ZRange& a, const ZRange& b) { return a.from < b.from; });
    for (const JumpPointData& jump : level.jumpPoints) rides_.push_back(&jump);
    // Stable, so of two launchers met at once the first listed wins, as the file order says.
    std::stable_sort(rides_.begin(), rides_.end(),
                     [](const JumpPointData* a, const JumpPointData* b) {
                       return a->z - kRideContact < b->z - kRideContact;
                     });
  }

  int HitAt(const Pose& pose, Cursors* cursors = nullptr) const {
    // A pose in one lane (most of them) has that lane once to look at.
    const int lanes = pose.laneB != pose.laneA ? 2 : 1;
    for (int l = 0; l < lanes; ++l) {
      const int lane = l == 0 ? pose.laneA : pose.laneB;
      const std::vector<Box>& boxes = lanes_[lane + 1];
      const float front = pose.z + M::kBodyHalfDepth;
      const float back = pose.z - M::kBodyHalfDepth;
      // The first box starting past the front.
      auto it = cursors != nullptr
                    ? boxes.begin() +
                          static_cast<std::ptrdiff_t>(cursors->boxes[lane + 1].Find(
                              boxes, front, [](const Box& box, float z) { return !(z < box.z0); }))
                    : std::upper_bound(boxes.begin(), boxes.end(), front,
                                       [](float z, const Box& box) { return z < box.z0; });
      while (it != boxes.begin()) {
        --it;
        if (it->z0 < back - maxLength_) break;
        if (it->z1 > back && pose.bottom < it->top && pose.top > it->bottom) return it->obstacle;
      }
    }
    return -1;
  }

  // Whether a jump or a slide from z in this lane could matter: something to clear or a raised
  // coin to take within reach. Elsewhere running is as good, and far cheaper to search.
  bool WorthLeaving(float z, int lane, float reach) const {
    const std::vector<Box>& boxes = lanes_[lane + 1];
    auto it = std::upper_bound(boxes.begin(), boxes.end(), z + reach,
                               [](float limit, const Box& box) { return limit < box.z0; });
    while (it != boxes.begin()) {
      --it;
      if (it->z0 < z - maxLength_) break;
      if (it->z1 > z) return true;
    }
    auto coin = std::lower_bound(coins_.begin(), coins_.end(), z,
                                 [](const Coin& c, float limit) { return c.at.z < limit; });
    for (; coin != coins_.end() && coin->at.z <= z + reach; ++coin) {
      // Coins up to 0.1 above the usual coin height do not count as raised, so they alone never
      // cause a jump or slide to be tried.
      if (coin->lane == lane && coin->at.y > M::kCoinHeight + 0.1f) return true;
    }
    return false;
  }

  bool FallsAt(const Pose& pose, Cursors* cursors = nullptr) const {
    return pose.grounded && !OverRoad(pose.z, cursors);
  }

  // IsOverRoad by a search of the sorted gaps: the route asks it at every sample.
  bool OverRoad(float z, Cursors* cursors = nullptr) const {
    if (z < 0.0f || z > level_.length) return false;
    const auto before = [](const ZRange& gap, float at) { return gap.from < at; };
    auto it =
        cursors != nullptr
            ? gaps_.begin() + static_cast<std::ptrdiff_t>(cursors->gaps.Find(gaps_, z, before))
            : std::lower_bound(gaps_.begin(), gaps_.end(), z, before);
    while (it != gaps_.begin()) {
      --it;
      if (it->from < z - maxGap_ - 1.0f) break;
      if (z < it->to) return false;
    }
    return true;
  }

  template <typename Visit>
  void CoinsAt(const Pose& pose, Visit visit, Cursors* cursors = nullptr) const {
    const float reach = M::kBodyHalfDepth + M::kCoinRadius;
    const auto before = [](const Coin& coin, float z) { return coin.at.z < z; };
    auto it = cursors != nullptr
                  ? coins_.begin() + static_cast<std::ptrdiff_t>(
                                         cursors->coins.Find(coins_, pose.z - reach, before))
                  : std::lower_bound(coins_.begin(), coins_.end(), pose.z - reach, before);
    for (; it != coins_.end() && it->at.z <= pose.z + reach; ++it) {
      if (it->lane != pose.laneA && it->lane != pose.laneB) continue;
      if (it->at.y + M::kCoinRadius < pose.bottom || it->at.y - M::kCoinRadius > pose.top) continue;
      visit(*it);
    }
  }

  // The first launcher whose trigger the hero meets after z.
  const JumpPointData* NextRide(float z) const {
    // The small tolerance keeps a launcher whose contact point equals z from being skipped through
    // rounding.
    auto it = std::lower_bound(
        rides_.begin(), rides_.end(), z,
        [](const JumpPointData* j, float at) { return j->z - kRideContact < at - 1e-4f; });
    return it != rides_.end() ? *it : nullptr;
  }

  float bossContact() const { return bossContact_; }
  const std::vector<Coin>& coins() const { return coins_; }

 private:
  const LevelData& level_;
  std::array<std::vector<Box>, 3> lanes_;
  float maxLength_ = 0.0f;
  std::vector<Coin> coins_;
  float bossContact_ = 0.0f;
  std::vector<ZRange> gaps_;  // by start
  float maxGap_ = 0.0f;
  std::vector<const JumpPointData*> rides_;  // by where the hero meets them
};

// Samples one move from its start until it ends, hits something, falls, or meets a launcher or
// the boss area; coins touched on the way are reported to collect.
template <typename PoseAt, typename Collect>
SweepResult Sweep(const RoadProbe& probe, float startZ, float duration, PoseAt poseAt,
                  Collect collect) {
  const JumpPointData* ride = probe.NextRide(startZ);
  const float rideContact = ride ? ride->z - kRideContact : 1e9f;
  SweepResult result;
  Cursors cursors;
  const int samples = std::max(1, static_cast<int>(std::ceil(duration / kSampleTime)));
  for (int s = 1; s <= samples; ++s) {
    const Pose pose = poseAt(std::min(duration, static_cast<float>(s) * kSampleTime));
    result.z = pose.z;
    if (pose.z >= probe.bossContact()) {
      result.end = SweepEnd::Boss;
      return result;
    }
    if (pose.z >= rideContact) {
      result.end = SweepEnd::Ride;
      result.ride = ride;
      return result;
    }
    if (const int hit = probe.HitAt(pose, &cursors); hit >= 0) {
      result.end = SweepEnd::Hit;
      result.obstacle = hit;
      return result;
    }
    if (probe.FallsAt(pose, &cursors)) {
      result.end = SweepEnd::Fell;
      return result;
    }
    probe.CoinsAt(pose, collect, &cursors);
  }
  return result;
}

Pose Standing(float z, int lane) {
  return {z, lane, lane, 0.0f, M::kStandTop, true};
}

// The hero's moves as poses over time from a start z and lane.
auto RunMove(float z, int lane) {
  return [z, lane](float t) { return Standing(z + M::kRunSpeed * t, lane); };
}

// The body covers both lanes for the whole change and only the new one afterwards. Both branches
// give the same z at kLaneChangeTime, so the path has no jump in it, and a longer duration also
// sweeps the run in the new lane.
auto LaneMove(float z, int from, int to) {
  return [z, from, to](float t) {
    if (t <= M::kLaneChangeTime) {
      return Pose{
          z + M::kLaneChangeForward * t / M::kLaneChangeTime, from, to, 0.0f, M::kStandTop, true};
    }
    return Standing(z + M::kLaneChangeForward + M::kRunSpeed * (t - M::kLaneChangeTime), to);
  };
}

auto JumpMove(float z, int lane) {
  return [z, lane](float t) {
    const bool landed = t >= M::AirTime();
    // Clamped at zero so that the height curve cannot put the feet below the road just before
    // landing.
    const float h = landed ? 0.0f : std::max(0.0f, M::JumpHeightAt(t));
    return Pose{z + M::kRunSpeed * t, lane, lane, h, h + M::kStandTop, landed};
  };
}

// Lowers the body but leaves it grounded, so sliding into a gap is still a fall. Past kSlideTime
// the hero stands again, and a low box overhead then hits it.
auto SlideMove(float z, int lane) {
  return [z, lane](float t) {
    if (t >= M::kSlideTime) return Standing(z + M::kRunSpeed * t, lane);
    return Pose{z + M::kRunSpeed * t, lane, lane, M::kSlideBottom, M::kSlideTop, true};
  };
}

// The hero along a launcher's path, approximated by its polyline.
template <typename Visit>
void RideCoins(const RoadProbe& probe, const JumpPointData& jump, Visit visit) {
  for (size_t i = 1; i < jump.path.size(); ++i) {
    const glm::vec3 a = jump.path[i - 1];
    const glm::vec3 b = jump.path[i];
    // Spaces the points no more than kStep apart in z: a segment 0.5 long gets ceil(3.33) = 4
    // steps and five points. At least one step is kept, which avoids a division by zero on a
    // segment that does not advance.
    const int steps = std::max(1, static_cast<int>(std::ceil((b.z - a.z) / kStep)));
    for (int s = 0; s <= steps; ++s) {
      const glm::vec3 p = a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps));
      // Rounds to the nearest lane centre: 0.4 of a lane spacing to the side is still lane 0, and
      // 0.6 is lane 1.
      const int lane = static_cast<int>(std::lround(p.x / M::kLaneSpacing));
      const float feet = p.y + M::kRideHeight;
      probe.CoinsAt(Pose{p.z, lane, lane, feet, feet + M::kStandTop, false}, visit);
    }
  }
}

// A forward search that keeps only whether a cell and lane can be reached, not how. Coins from
// different lines of play are therefore pooled: two coins may both be marked though no single run
// takes both.
class RouteSearch {
 public:
  RouteSearch(const LevelData& level, const std::atomic<bool>* stop)
      : level_(level), probe_(level), stop_(stop) {
    cells_ = static_cast<int>(std::ceil((probe_.bossContact() - level.start) / kStep)) + 2;
    reached_.assign(static_cast<size_t>(cells_) * 3, false);
    // Sized by each run's count but indexed by the positions CoinPositions returns, so the two
    // have to agree.
    result_.coinReached.resize(level.gold.size());
    for (size_t r = 0; r < level.gold.size(); ++r)
      result_.coinReached[r].assign(static_cast<size_t>(level.gold[r].count), false);
  }

  RouteResult Run() {
    Reach(level_.start, 0);
    // One pass in road order is enough because moves lead forward: a cell is expanded after the
    // shorter moves that could reach it have been tried.
    for (int cell = 0; cell < cells_; ++cell) {
      // Polled once per cell. Relaxed order will do, since the flag guards no other data.
      if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
        result_.stopped = true;
        return result_;
      }
      for (int lane = -1; lane <= 1; ++lane) {
        if (reached_[Slot(cell, lane)])
          Expand(level_.start + static_cast<float>(cell) * kStep, lane);
      }
    }
    for (const auto& run : result_.coinReached)
      result_.reachableCoins += static_cast<int>(std::count(run.begin(), run.end(), true));
    if (!result_.passable) FindBlockers();
    return result_;
  }

 private:
  // Three lanes lie side by side per cell: cell 4 takes slots 12, 13 and 14 for lanes -1, 0 and 1.
  size_t Slot(int cell, int lane) const { return static_cast<size_t>(cell) * 3 + (lane + 1); }

  void Reach(float z, int lane) {
    // Rounds up to the next grid line, so the search does not carry on from behind the hero: 0.31
    // past the start is 2.07 steps and becomes cell 3. The small deduction keeps a move of exactly
    // one step from landing a cell too far through rounding.
    const int cell = static_cast<int>(std::ceil((z - level_.start) / kStep - 1e-3f));
    if (cell < 0 || cell >= cells_) return;
    reached_[Slot(cell, lane)] = true;
    result_.furthestZ = std::max(result_.furthestZ, z);
  }

  // `cut`: a slide that the next swipe ends early; see CutSlide.
  template <typename PoseAt>
  void Try(float z, float duration, int endLane, PoseAt poseAt, bool cut = false) {
    // Coins wait here until the move is known to survive; a hit or a fall returns before they are
    // credited.
    pending_.clear();
    const SweepResult sweep =
        Sweep(probe_, z, duration, poseAt, [this](const Coin& coin) { pending_.push_back(&coin); });
    if (sweep.end == SweepEnd::Hit || sweep.end == SweepEnd::Fell) {
      result_.furthestZ = std::max(result_.furthestZ, sweep.z);
      return;
    }
    // Must come before the switch, because CutSlide calls Try again and that call clears pending_.
    // The nested moves are not cut, so this goes one level deep.
    for (const Coin* coin : pending_) result_.coinReached[coin->run][coin->index] = true;
    switch (sweep.end) {
      case SweepEnd::Boss:
        result_.passable = true;
        result_.furthestZ = std::max(result_.furthestZ, sweep.z);
        break;
      case SweepEnd::Ride:
        RideCoins(probe_, *sweep.ride,
                  [this](const Coin& coin) { result_.coinReached[coin.run][coin.index] = true; });
        Land(*sweep.ride);
        break;
      default:
        if (cut) {
          // The cut point is not marked as reached, since the hero is still sliding there and
          // cannot simply run on. The next move starts from the exact z instead of a grid line.
          CutSlide(sweep.z, endLane);
        } else {
          Reach(sweep.z, endLane);
        }
        break;
    }
  }

  // Only a lane change or a jump stands the hero up from a slide before its time; a second slide
  // does not hold the body low for longer, the first one's timer still stands it up.
  void CutSlide(float z, int lane) {
    for (int to : {lane - 1, lane + 1}) {
      if (to >= -1 && to <= 1) Try(z, M::kActionInterval, to, LaneMove(z, lane, to));
    }
    Try(z, M::AirTime() + M::kGestureGap, lane, JumpMove(z, lane));
  }

  // Set down in the centre lane, the hero runs on a moment before it can be asked to move.
  void Land(const JumpPointData& ride) {
    const SweepResult settle =
        Sweep(probe_, ride.land, M::kGestureGap, RunMove(ride.land, 0),
              [this](const Coin& coin) { result_.coinReached[coin.run][coin.index] = true; });
    if (settle.end == SweepEnd::Boss) result_.passable = true;
    // After a hit or a fall nothing is marked, so this line of play ends at the landing.
    if (settle.end == SweepEnd::Free) Reach(settle.z, 0);
    if (settle.end == SweepEnd::Ride) Reach(ride.land, 0);  // straight onto the next launcher
    result_.furthestZ = std::max(result_.furthestZ, settle.z);
  }

  void Expand(float z, int lane) {
    // Lasts exactly as long as running one grid step takes, so plain running links each cell to
    // the next.
    Try(z, kStep / M::kRunSpeed, lane, RunMove(z, lane));
    for (int to : {lane - 1, lane + 1}) {
      if (to >= -1 && to <= 1) Try(z, M::kActionInterval, to, LaneMove(z, lane, to));
    }
    // The furthest the front of the body can get during a whole jump or slide and the pause after
    // it.
    const float reach =
        M::kRunSpeed * (std::max(M::AirTime(), M::kSlideTime) + M::kGestureGap) + M::kBodyHalfDepth;
    if (!probe_.WorthLeaving(z, lane, reach)) return;
    Try(z, M::AirTime() + M::kGestureGap, lane, JumpMove(z, lane));
    // Ends short of kSlideTime are tried as cut slides, which go straight into a lane change or a
    // jump.
    for (float end : kSlideEnds) Try(z, end, lane, SlideMove(z, lane), end < M::kSlideTime);
  }

  void FindBlockers() {
    // Looks in all lanes a little behind the stopping point and further ahead: stuck at z 50, it
    // lists obstacles overlapping 49..58. The list can be empty.
    const ZRange ahead{result_.furthestZ - 1.0f, result_.furthestZ + 8.0f};
    for (size_t i = 0; i < level_.obstacles.size(); ++i) {
      if (level_.obstacles[i].z.Overlaps(ahead)) result_.blockers.push_back(static_cast<int>(i));
    }
  }

  const LevelData& level_;
  RoadProbe probe_;
  const std::atomic<bool>* stop_;
  int cells_ = 0;
  std::vector<bool> reached_;
  std::vector<const Coin*> pending_;
  RouteResult result_;
};

// The scripted first play: the hero only runs, and acts once at each prompt.
class TutorialRun {
 public:
  explicit TutorialRun(const LevelData& level)
      : level_(level), probe_(level), alive_(level.enemyPoints.size(), true) {}

  std::vector<LevelIssue> Run() {
    // Sorts indices rather than the zones, so messages keep each zone's place in the file while
    // the run meets them in road order.
    std::vector<int> order(level_.tutorialZones.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [this](int a, int b) {
      return level_.tutorialZones[a].z.from < level_.tutorialZones[b].z.from;
    });
    for (int index : order) {
      if (done_) break;
      const TutorialZoneData& zone = level_.tutorialZones[index];
      const std::string path = "tutorial[" + std::to_string(index) + "]";
      // A prompt begins when the front of the body enters the zone, not its centre.
      const float entry = zone.z.from - M::kBodyHalfDepth;
      if (entry < z_) {
        issues_.push_back({path, "starts at z " + Num(zone.z.from) +
                                     ", before the previous prompt's move ends at z " + Num(z_)});
        return issues_;
      }
      if (!Move(path, kRunning, (entry - z_) / M::kRunSpeed, lane_, RunMove(z_, lane_)))
        return issues_;
      if (!done_ && !Answer(zone, path)) return issues_;
    }
    // On to the first ride or the boss area, whichever comes first.
    if (!done_) Move("tutorial", kRunning, level_.length / M::kRunSpeed, lane_, RunMove(z_, lane_));
    return issues_;
  }

 private:
  static std::string Num(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
  }

  template <typename PoseAt>
  bool Move(const std::string& path, const std::string& what, float duration, int endLane,
            PoseAt poseAt) {
    // Plays one move and commits z_ and lane_ only when it succeeds; on failure it records a
    // single issue and returns false, which ends the run.
    const float from = z_;
    const SweepResult sweep = Sweep(probe_, z_, duration, poseAt, [](const Coin&) {});
    const int lowLane = std::min(lane_, endLane);
    const int highLane = std::max(lane_, endLane);
    if (sweep.end == SweepEnd::Hit) {
      issues_.push_back({path, what + " from z " + Num(from) + ", the hero hits obstacles[" +
                                   std::to_string(sweep.obstacle) + "] at z " + Num(sweep.z)});
      return false;
    }
    if (sweep.end == SweepEnd::Fell) {
      issues_.push_back(
          {path, what + " from z " + Num(from) + ", the hero falls at z " + Num(sweep.z)});
      return false;
    }
    // Enemies are compared with the whole stretch swept, in every lane from the old to the new,
    // whatever the body's height. Jumping over one therefore still counts as running into it.
    for (size_t e = 0; e < level_.enemyPoints.size(); ++e) {
      const EnemyPointData& enemy = level_.enemyPoints[e];
      if (!alive_[e] || enemy.lane < lowLane || enemy.lane > highLane) continue;
      if (enemy.z + kEnemyHalfDepth < from - M::kBodyHalfDepth ||
          enemy.z - kEnemyHalfDepth > sweep.z + M::kBodyHalfDepth)
        continue;
      issues_.push_back({path, what + " from z " + Num(from) + ", the hero runs into enemies[" +
                                   std::to_string(e) + "] in lane " + LaneName(enemy.lane)});
      return false;
    }
    z_ = sweep.z;
    lane_ = endLane;
    done_ = sweep.end != SweepEnd::Free;  // a ride or the boss area hands control back
    return true;
  }

  bool Answer(const TutorialZoneData& zone, const std::string& path) {
    const std::string what = "the prompted " + std::string(TutorialTag(zone.kind));
    switch (zone.kind) {
      case TutorialKind::Left:
      case TutorialKind::Right: {
        const int to = lane_ + (zone.kind == TutorialKind::Left ? -1 : 1);
        if (to < -1 || to > 1) {
          issues_.push_back({path, what + " asks to leave the road from lane " + LaneName(lane_)});
          return false;
        }
        return Move(path, what, M::kLaneChangeTime, to, LaneMove(z_, lane_, to));
      }
      case TutorialKind::Jump:
        return Move(path, what, M::AirTime(), lane_, JumpMove(z_, lane_));
      case TutorialKind::Slide:
        return Move(path, what, M::kSlideTime, lane_, SlideMove(z_, lane_));
      case TutorialKind::Tab:
        // Strikes down the first listed living enemy in reach. This takes no time and leaves z_ as
        // it is; clearing the alive_ flag lets later moves pass that spot.
        for (size_t e = 0; e < level_.enemyPoints.size(); ++e) {
          const EnemyPointData& enemy = level_.enemyPoints[e];
          const float ahead = enemy.z - z_;
          if (alive_[e] && enemy.lane == lane_ && ahead > 0.0f && ahead <= M::kStrikeReach) {
            alive_[e] = false;
            return true;
          }
        }
        issues_.push_back({path, what + " has no enemy within " + Num(M::kStrikeReach) +
                                     " ahead in lane " + LaneName(lane_) + " at z " + Num(z_)});
        return false;
    }
    return false;
  }

  const LevelData& level_;
  RoadProbe probe_;
  std::vector<bool> alive_;
  std::vector<LevelIssue> issues_;
  // Reads level_, which is declared earlier and so is already bound when this initializer runs.
  float z_ = level_.start;
  int lane_ = 0;
  bool done_ = false;
};

}  // namespace

RouteResult FindRoute(const LevelData& level, const std::atomic<bool>* stop) {
  return RouteSearch(level, stop).Run();
}

std::vector<LevelIssue> CheckTutorialRun(const LevelData& level) {
  return TutorialRun(level).Run();
}

// The stretch under each ride is taken off the running distance and its own time added: with 400
// units of road and a ride from z 100 to 130 lasting 3 s, it is 370 units of running plus 3 s.
float RunSeconds(const LevelData& level) {
  float road = level.boss.trigger - level.start;
  float rides = 0.0f;
  for (const JumpPointData& jump : level.jumpPoints) {
    road -= jump.land - jump.z;
    rides += jump.time;
  }
  return road / M::kRunSpeed + rides;
}

}  // namespace game
