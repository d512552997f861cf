/*
 * Turns the authored level lists into what the game can use directly: box extents for obstacles,
 * stretches of road, coin positions, tags and names. The functions are pure and share no state, so
 * they can be called in any order. The road functions read the gap list, and the coin functions
 * read the gold runs without looking at the gaps.
 */
#include "game/content/level/LevelData.h"

#include <algorithm>

#include "game/content/level/RoadMetrics.h"

namespace game {

ObstacleShape ShapeOf(ObstacleKind kind) {
  switch (kind) {
    // Knee-high: above the sliding body, so only a jump (or another lane) gets past.
    case ObstacleKind::Barrier:
      return {0.0f, 0.75f, 0.4f, 0.65f};
    // Between the sliding body and the standing head.
    case ObstacleKind::Bar:
      return {0.95f, 1.35f, 0.3f, 0.65f};
    // Higher than a jump reaches.
    case ObstacleKind::Block:
      return {0.0f, 2.6f, 1.5f, 0.65f};
  }
  return {0.0f, 2.6f, 1.5f, 0.65f};
}

// Walks the gaps in order, closing a piece at each gap's start and opening the next at its end.
// Gaps 20..25 and 40..44 on a road of 100 give 0..20, 25..40 and 44..100; no gaps give one piece,
// 0..100.
std::vector<ZRange> RoadPieces(const LevelData& level) {
  std::vector<ZRange> pieces;
  float from = 0.0f;
  for (const GapData& gap : level.gaps) {
    pieces.push_back({from, gap.z.from});
    from = gap.z.to;
  }
  pieces.push_back({from, level.length});
  return pieces;
}

// Both ends of the road and both edges of a gap count as road: with a gap 20..25, z 20 is over
// road and z 22 is not.
bool IsOverRoad(const LevelData& level, float z) {
  if (z < 0.0f || z > level.length) return false;
  return std::none_of(level.gaps.begin(), level.gaps.end(),
                      [z](const GapData& gap) { return z > gap.z.from && z < gap.z.to; });
}

std::vector<glm::vec3> CoinPositions(const GoldRunData& run) {
  std::vector<glm::vec3> coins;
  // A negative count would become a huge size_t, so it is raised to 0 first.
  coins.reserve(static_cast<size_t>(std::max(run.count, 0)));
  for (int i = 0; i < run.count; ++i) {
    float y = RoadMetrics::kCoinHeight;
    // A single coin has no span to divide by, so it stays at the coin height even in an arc.
    if (run.shape == GoldShape::Arc && run.count > 1) {
      const float s = static_cast<float>(i) / static_cast<float>(run.count - 1);
      // A parabola that is 0 at both ends and the full height in the middle: five coins with
      // height 1.5 rise by 0, 1.125, 1.5, 1.125 and 0.
      y += run.height * 4.0f * s * (1.0f - s);
    }
    coins.emplace_back(RoadMetrics::LaneX(run.lane), y,
                       run.z + static_cast<float>(i) * run.spacing);
  }
  return coins;
}

int CoinCount(const LevelData& level) {
  int total = 0;
  for (const GoldRunData& run : level.gold) total += run.count;
  return total;
}

// The level loader's tag table spells the same tags, so a change here belongs there too.
std::string_view TutorialTag(TutorialKind kind) {
  switch (kind) {
    case TutorialKind::Left:
      return "TutLeft";
    case TutorialKind::Right:
      return "TutRight";
    case TutorialKind::Tab:
      return "TutTab";
    case TutorialKind::Jump:
      return "TutJump";
    case TutorialKind::Slide:
      return "TutSlide";
  }
  return "";
}

std::string_view NameOf(ObstacleKind kind) {
  switch (kind) {
    case ObstacleKind::Barrier:
      return "barrier";
    case ObstacleKind::Bar:
      return "bar";
    case ObstacleKind::Block:
      return "block";
  }
  return "";
}

std::string_view NameOf(Hazard hazard) {
  return hazard == Hazard::Water ? "water" : "spikes";
}

std::string_view NameOf(LandscapeTheme theme) {
  switch (theme) {
    case LandscapeTheme::Meadow:
      return "meadow";
    case LandscapeTheme::Forest:
      return "forest";
    case LandscapeTheme::Autumn:
      return "autumn";
    case LandscapeTheme::Canyon:
      return "canyon";
    case LandscapeTheme::Snow:
      return "snow";
    case LandscapeTheme::Desert:
      return "desert";
    case LandscapeTheme::Marsh:
      return "marsh";
    case LandscapeTheme::Ember:
      return "ember";
  }
  return "";
}

}  // namespace game
