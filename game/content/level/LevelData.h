#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace game {

// One level as authored in assets/levels/levelN.json: a straight three-lane road along +z starting
// at z 0, with everything placed by lane (-1, 0, +1) and z. The scene builder turns it into
// objects.

enum class ObstacleKind { Barrier, Bar, Block };  // tag "Obstacle"
enum class Hazard { Water, Spikes };              // tag "Die", fills a gap
enum class GoldShape { Line, Arc };               // tag "Gold"
enum class TutorialKind { Left, Right, Tab, Jump, Slide };
enum class LandscapeTheme { Meadow, Forest, Autumn, Canyon, Snow, Desert, Marsh, Ember };

struct ZRange {
  float from = 0.0f;
  float to = 0.0f;

  float length() const { return to - from; }
  bool Contains(float z) const { return z >= from && z <= to; }
  bool Overlaps(const ZRange& other) const { return from < other.to && other.from < to; }
};

// Box extents of an obstacle kind above the road and across a lane.
struct ObstacleShape {
  float bottom;
  float top;
  float defaultLength;
  float halfWidth;
};

struct ObstacleData {
  ObstacleKind kind = ObstacleKind::Block;
  std::vector<int> lanes;  // sorted, each -1..1; one box per lane
  ZRange z;
};

struct GapData {
  ZRange z;
  Hazard hazard = Hazard::Water;
};

struct GoldRunData {
  GoldShape shape = GoldShape::Line;
  int lane = 0;
  float z = 0.0f;  // the first coin
  int count = 1;
  float spacing = 1.0f;
  float height = 0.0f;  // an arc's rise above the coin line at its middle
};

struct JumpPointData {
  float z = 0.0f;     // the launcher, across all lanes
  float land = 0.0f;  // where the path sets the hero down, in the centre lane
  float time = 1.0f;  // duration of the ride in seconds
  bool smooth = true;
  // The launcher's own path in level space: its start (0, 0, z), the authored waypoints, and the
  // landing (0, 0, land). The hero rides RoadMetrics::kRideHeight above it.
  std::vector<glm::vec3> path;
};

struct EnemyPointData {
  int lane = 0;
  float z = 0.0f;
};

struct TutorialZoneData {
  TutorialKind kind = TutorialKind::Left;
  ZRange z;  // across all lanes
};

struct BossArenaData {
  float trigger = 0.0f;  // the "BossArea" trigger across the road; the hero stops here
  float z = 0.0f;        // the arena's centre, where the boss stands
  int kind = 0;          // which of the three bosses; 0 leaves it to the template number
};

struct LandscapeData {
  LandscapeTheme theme = LandscapeTheme::Meadow;
  unsigned seed = 0;
};

struct LevelData {
  std::string source;  // the file name, for messages
  std::string name;
  LandscapeData landscape;
  float start = 0.0f;   // the hero's z, in the centre lane
  float length = 0.0f;  // the road runs from 0 to here, where the arena begins
  std::vector<GapData> gaps;
  std::vector<ObstacleData> obstacles;
  std::vector<GoldRunData> gold;
  std::vector<JumpPointData> jumpPoints;
  std::vector<EnemyPointData> enemyPoints;  // in spawn order
  std::vector<TutorialZoneData> tutorialZones;
  BossArenaData boss;
};

ObstacleShape ShapeOf(ObstacleKind kind);

// The road pieces between the gaps, in order (gaps sorted and inside the road).
std::vector<ZRange> RoadPieces(const LevelData& level);
bool IsOverRoad(const LevelData& level, float z);

// Coin centres of one run, in level space.
std::vector<glm::vec3> CoinPositions(const GoldRunData& run);
int CoinCount(const LevelData& level);

// The tag the body sensor reacts to for each tutorial zone.
std::string_view TutorialTag(TutorialKind kind);

std::string_view NameOf(ObstacleKind kind);
std::string_view NameOf(Hazard hazard);
std::string_view NameOf(LandscapeTheme theme);

}  // namespace game
