/*
 * Turns the JSON text of a level into LevelData, or into a list of messages that each name the
 * faulty field and its value. ReadLevelFields first refuses text that is too big, too deep or not
 * JSON, then hands the parsed tree to small readers, one per kind of item, which share a
 * FieldReader. That reader appends to a single issue list and reading goes on after most errors,
 * so one load reports many mistakes together. Success is judged by whether that list grew, not by
 * what each reader returned. ParseLevel passes a level without field errors to ValidateLevel and
 * formats whatever issues result, and LoadLevelFile does the same starting from a path.
 */
#include "game/content/level/LevelLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonGuard.h"
#include "engine/platform/AssetFiles.h"
#include "game/content/level/LevelValidator.h"

namespace game {
namespace {

using nlohmann::json;

// Pairs the spelling used in level files with its enum value. FieldReader::Named searches tables
// of these.
template <typename Enum>
struct NamedValue {
  std::string_view name;
  Enum value;
};

// In this table and those below, the spelling must match the file exactly, case included, and the
// order of entries is the order in which an error message lists the known names.
constexpr NamedValue<ObstacleKind> kObstacleKinds[] = {
    {"barrier", ObstacleKind::Barrier}, {"bar", ObstacleKind::Bar}, {"block", ObstacleKind::Block}};
constexpr NamedValue<Hazard> kHazards[] = {{"water", Hazard::Water}, {"spikes", Hazard::Spikes}};
constexpr NamedValue<GoldShape> kGoldShapes[] = {{"line", GoldShape::Line},
                                                 {"arc", GoldShape::Arc}};
constexpr NamedValue<LandscapeTheme> kThemes[] = {
    {"meadow", LandscapeTheme::Meadow}, {"forest", LandscapeTheme::Forest},
    {"autumn", LandscapeTheme::Autumn}, {"canyon", LandscapeTheme::Canyon},
    {"snow", LandscapeTheme::Snow},     {"desert", LandscapeTheme::Desert},
    {"marsh", LandscapeTheme::Marsh},   {"ember", LandscapeTheme::Ember}};
constexpr NamedValue<TutorialKind> kTutorialTags[] = {{"TutLeft", TutorialKind::Left},
                                                      {"TutRight", TutorialKind::Right},
                                                      {"TutTab", TutorialKind::Tab},
                                                      {"TutJump", TutorialKind::Jump},
                                                      {"TutSlide", TutorialKind::Slide}};

// Bounds every value read through FieldReader::Number in both directions, so lengths, times and
// spacings are held to it as well as positions.
constexpr float kMaxCoordinate = 10000.0f;

// Far beyond any authored level (the longest ships 43 obstacles and 171 coins), and small enough
// that a file at every limit still loads and plays without a stall.
constexpr size_t kMaxFileBytes = kMaxLevelFileBytes;
// The deepest valid field is a waypoint: root, jumpPoints, entry, path and point make 5 levels, so
// 16 leaves ample room.
constexpr int kMaxDepth = 16;
constexpr size_t kMaxGaps = 64;
constexpr size_t kMaxObstacles = 400;
constexpr size_t kMaxGoldRuns = 400;
// Needed beside the run limit: 400 runs of up to 60 coins would otherwise allow 24000.
constexpr size_t kMaxCoins = 2000;
constexpr size_t kMaxJumpPoints = 64;
// Counts the waypoints written in the file. ReadJumpPoint adds the take-off and landing points, so
// a finished path can hold 66.
constexpr size_t kMaxWaypoints = 64;
constexpr size_t kMaxEnemies = 200;
constexpr size_t kMaxTutorialZones = 10;
constexpr size_t kMaxNameLength = 100;

// %g drops trailing zeros, so a message says 0.6 where std::to_string would say 0.600000.
std::string Num(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Shortens a long value to 37 characters and three dots, so a whole array put in the wrong place
// cannot flood the message.
std::string Shown(const json& value) {
  std::string text = value.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

std::string Indexed(const std::string& path, size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

// The root has an empty path, so its own fields are named without a leading dot: "length", but
// "boss.z".
std::string Child(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Walks the JSON tree, recording every problem with its field path and value.
class FieldReader {
 public:
  // Keeps a reference, so the caller's vector must outlive the reader. Issues already in it stay,
  // and new ones go after them.
  explicit FieldReader(std::vector<LevelIssue>& issues) : issues_(issues) {}

  // Recording an error stops nothing by itself; each caller decides whether it can read on.
  void Error(const std::string& path, std::string message) {
    issues_.push_back({path, std::move(message)});
  }

  // False means the error is already recorded and the value must not be searched for keys.
  bool ExpectObject(const json& value, const std::string& path) {
    if (value.is_object()) return true;
    Error(path, "expected an object, got " + Shown(value));
    return false;
  }

  bool ExpectArray(const json& value, const std::string& path) {
    if (value.is_array()) return true;
    Error(path, "expected an array, got " + Shown(value));
    return false;
  }

  // An array of at most `limit` entries; a longer one is one error and is not read.
  bool ExpectArray(const json& value, const std::string& path, size_t limit) {
    // The type is tested first, since size() of a JSON number or string is 1 and would pass as a
    // short list.
    if (!ExpectArray(value, path)) return false;
    if (value.size() <= limit) return true;
    Error(path, std::to_string(value.size()) + " entries, at most " + std::to_string(limit));
    return false;
  }

  // Unknown keys are typing mistakes more often than not.
  void OnlyKeys(const json& object, const std::string& path,
                std::initializer_list<std::string_view> allowed) {
    // The value must already be known to be an object, as it.key() is valid for objects alone.
    for (auto it = object.begin(); it != object.end(); ++it) {
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
        Error(Child(path, it.key()), "unknown field");
    }
  }

  // Gives a pointer into the JSON tree, valid while the tree lives, or null for an absent key. A
  // key written with the value null counts as present and then fails the type check of whoever
  // reads it.
  const json* Field(const json& object, std::string_view key, const std::string& path,
                    bool required) {
    const auto it = object.find(key);
    if (it == object.end()) {
      if (required) Error(Child(path, key), "missing");
      return nullptr;
    }
    return &*it;
  }

  // The range is tested on the double, before narrowing: a value such as 1e300 does not fit a
  // float, and converting it would be undefined.
  std::optional<float> Number(const json& value, const std::string& path) {
    if (!value.is_number()) {
      Error(path, "expected a number, got " + Shown(value));
      return std::nullopt;
    }
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > kMaxCoordinate) {
      Error(path, Shown(value) + " is out of range");
      return std::nullopt;
    }
    return static_cast<float>(number);
  }

  // An empty result means either absent or wrong. Callers that must tell these apart look at the
  // issue list, where an optional field that is merely absent leaves no entry.
  std::optional<float> Number(const json& object, std::string_view key, const std::string& path,
                              bool required) {
    const json* value = Field(object, key, path, required);
    return value ? Number(*value, Child(path, key)) : std::nullopt;
  }

  // A value of the wrong type also yields the fallback, but its error is recorded, so the level is
  // still refused in the end.
  float NumberOr(const json& object, std::string_view key, const std::string& path,
                 float fallback) {
    return Number(object, key, path, false).value_or(fallback);
  }

  // Both bounds are allowed. A number written with a decimal point, such as 1.0, is stored by the
  // parser as floating point and is refused here.
  std::optional<int> Integer(const json& value, const std::string& path, int low, int high) {
    if (!value.is_number_integer()) {
      Error(path, "expected a whole number, got " + Shown(value));
      return std::nullopt;
    }
    const long long number = value.get<long long>();
    if (number < low || number > high) {
      Error(path,
            Shown(value) + " is outside " + std::to_string(low) + ".." + std::to_string(high));
      return std::nullopt;
    }
    return static_cast<int>(number);
  }

  std::optional<int> Integer(const json& object, std::string_view key, const std::string& path,
                             int low, int high, bool required) {
    const json* value = Field(object, key, path, required);
    return value ? Integer(*value, Child(path, key), low, high) : std::nullopt;
  }

  std::optional<std::string> Text(const json& object, std::string_view key, const std::string& path,
                                  bool required) {
    const json* value = Field(object, key, path, required);
    if (!value) return std::nullopt;
    if (!value->is_string()) {
      Error(Child(path, key), "expected a text, got " + Shown(*value));
      return std::nullopt;
    }
    return value->get<std::string>();
  }

  // The list of known names is built during the search and used when nothing matches: hazard
  // "lava" in the first gap gives gaps[0].hazard: unknown hazard "lava" (water, spikes).
  template <typename Enum, size_t N>
  std::optional<Enum> Named(const json& object, std::string_view key, const std::string& path,
                            const NamedValue<Enum> (&table)[N], std::string_view what,
                            bool required) {
    const std::optional<std::string> text = Text(object, key, path, required);
    if (!text) return std::nullopt;
    std::string known;
    for (const NamedValue<Enum>& entry : table) {
      if (entry.name == *text) return entry.value;
      known += (known.empty() ? "" : ", ") + std::string(entry.name);
    }
    Error(Child(path, key), "unknown " + std::string(what) + " \"" + *text + "\" (" + known + ")");
    return std::nullopt;
  }

  // The field is always required, and the range must have some extent: [30, 30] is refused just
  // like [30, 20].
  std::optional<ZRange> Range(const json& object, std::string_view key, const std::string& path) {
    const json* value = Field(object, key, path, true);
    if (!value) return std::nullopt;
    const std::string where = Child(path, key);
    if (!value->is_array() || value->size() != 2) {
      Error(where, "expected [from, to], got " + Shown(*value));
      return std::nullopt;
    }
    // Both ends are read before either is tested, so two bad ends give two errors in one load.
    const std::optional<float> from = Number((*value)[0], Indexed(where, 0));
    const std::optional<float> to = Number((*value)[1], Indexed(where, 1));
    if (!from || !to) return std::nullopt;
    if (*from >= *to) {
      Error(where, "range " + Shown(*value) + " is out of order");
      return std::nullopt;
    }
    return ZRange{*from, *to};
  }

  // As in Range, each coordinate is read before the test, so every bad one is reported under its
  // own index.
  std::optional<glm::vec3> Point(const json& value, const std::string& path) {
    if (!value.is_array() || value.size() != 3) {
      Error(path, "expected [x, y, z], got " + Shown(value));
      return std::nullopt;
    }
    const auto x = Number(value[0], Indexed(path, 0));
    const auto y = Number(value[1], Indexed(path, 1));
    const auto z = Number(value[2], Indexed(path, 2));
    if (!x || !y || !z) return std::nullopt;
    return glm::vec3(*x, *y, *z);
  }

  // Each entry of an optional array of objects, read by one function.
  template <typename Item, typename ReadItem>
  void Items(const json& root, std::string_view key, size_t limit, std::vector<Item>& out,
             ReadItem read) {
    // The key is looked up at the root, hence the empty path. An absent list is no error and
    // leaves `out` as it was.
    const json* list = Field(root, key, "", false);
    if (!list || !ExpectArray(*list, std::string(key), limit)) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string path = Indexed(std::string(key), i);
      if (!ExpectObject((*list)[i], path)) continue;
      // A reader that gives nothing has recorded why. Skipping its entry shifts the later ones in
      // `out`, which does no harm because the level is then dropped; in a level that survives,
      // index i in `out` is index i in the file, and later messages such as obstacles[4] rely on
      // that.
      if (std::optional<Item> item = read((*list)[i], path)) out.push_back(std::move(*item));
    }
  }

  // Readers remember this count and compare it later to learn whether anything failed in between,
  // including errors their local values do not show.
  size_t issueCount() const { return issues_.size(); }

 private:
  std::vector<LevelIssue>& issues_;
};

// Range and Named are both called before the test, so a gap with a bad range and a bad hazard
// reports both.
std::optional<GapData> ReadGap(FieldReader& r, const json& item, const std::string& path) {
  r.OnlyKeys(item, path, {"z", "hazard"});
  const auto z = r.Range(item, "z", path);
  const auto hazard = r.Named(item, "hazard", path, kHazards, "hazard", true);
  if (!z || !hazard) return std::nullopt;
  return GapData{*z, *hazard};
}

std::optional<ObstacleData> ReadObstacle(FieldReader& r, const json& item,
                                         const std::string& path) {
  r.OnlyKeys(item, path, {"kind", "lane", "lanes", "z", "length"});
  // Taken after OnlyKeys, so an unknown field alone does not end the reading and the length below
  // is still checked. ReadLevelFields refuses the level for it anyway.
  const size_t before = r.issueCount();
  ObstacleData obstacle;
  const auto kind = r.Named(item, "kind", path, kObstacleKinds, "obstacle kind", true);
  const auto z = r.Number(item, "z", path, true);
  const bool hasLane = item.contains("lane");
  const bool hasLanes = item.contains("lanes");
  // Equal flags cover both mistakes at once: neither field given, or both.
  if (hasLane == hasLanes) {
    r.Error(path, "needs exactly one of \"lane\" and \"lanes\"");
  } else if (hasLane) {
    if (const auto lane = r.Integer(item, "lane", path, -1, 1, true)) obstacle.lanes = {*lane};
  } else {
    // Indexing a const JSON object by a key it lacks is undefined; hasLanes guarantees the key
    // here.
    const json& lanes = item["lanes"];
    const std::string where = Child(path, "lanes");
    if (r.ExpectArray(lanes, where, 3)) {
      if (lanes.empty()) r.Error(where, "is empty");
      for (size_t i = 0; i < lanes.size(); ++i) {
        const auto lane = r.Integer(lanes[i], Indexed(where, i), -1, 1);
        if (!lane) continue;
        // A repeated lane would put the same box twice into that lane of the route check. It is
        // still added below, but the recorded error makes the obstacle be refused.
        if (std::find(obstacle.lanes.begin(), obstacle.lanes.end(), *lane) !=
            obstacle.lanes.end()) {
          r.Error(Indexed(where, i), "lane " + std::to_string(*lane) + " is listed twice");
        }
        obstacle.lanes.push_back(*lane);
      }
      // Sorted, so [1, -1] and [-1, 1] in a file give the same obstacle.
      std::sort(obstacle.lanes.begin(), obstacle.lanes.end());
    }
  }
  // Must come before ShapeOf, which needs a known kind to supply the default length.
  if (!kind || !z || r.issueCount() != before) return std::nullopt;
  obstacle.kind = *kind;
  const float length = r.NumberOr(item, "length", path, ShapeOf(*kind).defaultLength);
  if (length <= 0.0f || length > 60.0f) {
    r.Error(Child(path, "length"), Num(length) + " is outside (0, 60]");
    return std::nullopt;
  }
  // The file's z is the near edge: z 100 with length 2 covers 100 to 102.
  obstacle.z = {*z, *z + length};
  return obstacle;
}

// Reads one run of coins. The shape comes first because both the default height and whether a
// height may be given depend on it.
std::optional<GoldRunData> ReadGold(FieldReader& r, const json& item, const std::string& path) {
  r.OnlyKeys(item, path, {"shape", "lane", "z", "count", "spacing", "height"});
  const size_t before = r.issueCount();
  GoldRunData run;
  if (item.contains("shape"))
    run.shape = r.Named(item, "shape", path, kGoldShapes, "gold shape", true).value_or(run.shape);
  const auto lane = r.Integer(item, "lane", path, -1, 1, true);
  const auto z = r.Number(item, "z", path, true);
  const auto count = r.Integer(item, "count", path, 1, 60, true);
  // Out of range spacing and height are both reported, since neither check returns at once.
  run.spacing = r.NumberOr(item, "spacing", path, 1.5f);
  run.height = r.NumberOr(item, "height", path, run.shape == GoldShape::Arc ? 1.5f : 0.0f);
  // 2.0f * 0.3f is the same float that 0.6 narrows to, so a spacing of exactly 0.6 is accepted.
  if (run.spacing < 2.0f * 0.3f || run.spacing > 20.0f)
    r.Error(Child(path, "spacing"), Num(run.spacing) + " is outside [0.6, 20]");
  if (run.height < 0.0f || run.height > 3.0f)
    r.Error(Child(path, "height"), Num(run.height) + " is outside [0, 3]");
  // Tests for the key and not its value, so even "height": 0 is refused on a line.
  if (run.shape == GoldShape::Line && item.contains("height"))
    r.Error(Child(path, "height"), "only an arc has a height");
  if (!lane || !z || !count || r.issueCount() != before) return std::nullopt;
  run.lane = *lane;
  run.z = *z;
  run.count = *count;
  return run;
}

// Builds the launcher's full path from the waypoints in the file, with the take-off and landing
// points added at the ends, and checks that it runs forward all the way.
std::optional<JumpPointData> ReadJumpPoint(FieldReader& r, const json& item,
                                           const std::string& path) {
  r.OnlyKeys(item, path, {"z", "land", "time", "curve", "path"});
  const size_t before = r.issueCount();
  JumpPointData jump;
  const auto z = r.Number(item, "z", path, true);
  const auto land = r.Number(item, "land", path, true);
  const auto time = r.Number(item, "time", path, true);
  // "smooth" changes nothing and so means the same as leaving the field out.
  if (const auto curve = r.Text(item, "curve", path, false)) {
    if (*curve == "linear") {
      jump.smooth = false;
    } else if (*curve != "smooth") {
      r.Error(Child(path, "curve"), "unknown curve \"" + *curve + "\" (smooth, linear)");
    }
  }
  std::vector<glm::vec3> via;
  // The field must be present, but an empty array is allowed and gives a straight path from z to
  // land.
  if (const json* points = r.Field(item, "path", path, true)) {
    const std::string where = Child(path, "path");
    if (r.ExpectArray(*points, where, kMaxWaypoints)) {
      for (size_t i = 0; i < points->size(); ++i) {
        if (const auto p = r.Point((*points)[i], Indexed(where, i))) via.push_back(*p);
      }
    }
  }
  // Checked before the path is put together, because a skipped bad waypoint would shift the
  // indexes used in the messages below.
  if (!z || !land || !time || r.issueCount() != before) return std::nullopt;
  if (*time < 0.2f || *time > 5.0f) {
    r.Error(Child(path, "time"), Num(*time) + " is outside [0.2, 5]");
    return std::nullopt;
  }
  jump.z = *z;
  jump.land = *land;
  jump.time = *time;
  // Both ends are in the centre lane at height 0, and the route check likewise carries on from
  // lane 0 after a ride.
  jump.path.push_back({0.0f, 0.0f, *z});
  jump.path.insert(jump.path.end(), via.begin(), via.end());
  jump.path.push_back({0.0f, 0.0f, *land});
  // Each point must lie strictly beyond the one before, which also makes land greater than z, so
  // RunSeconds subtracts a positive stretch of road for each ride.
  for (size_t i = 1; i < jump.path.size(); ++i) {
    if (jump.path[i].z <= jump.path[i - 1].z) {
      // Point 0 is the added take-off, so path[i] here is entry i - 1 in the file. With z 100,
      // waypoints at 110 and 105 and land 130, the check fails at i = 2 and names path[1]; a
      // failure at the last point is the fault of "land".
      const std::string where =
          i + 1 == jump.path.size() ? Child(path, "land") : Indexed(Child(path, "path"), i - 1);
      r.Error(where, "z " + Num(jump.path[i].z) + " does not go forward from z " +
                         Num(jump.path[i - 1].z));
      return std::nullopt;
    }
  }
  return jump;
}

std::optional<EnemyPointData> ReadEnemy(FieldReader& r, const json& item, const std::string& path) {
  r.OnlyKeys(item, path, {"lane", "z"});
  const auto lane = r.Integer(item, "lane", path, -1, 1, true);
  const auto z = r.Number(item, "z", path, true);
  if (!lane || !z) return std::nullopt;
  return EnemyPointData{*lane, *z};
}

// The range is where the prompt is given; zones may be listed in any order here, since the
// tutorial check sorts them by start.
std::optional<TutorialZoneData> ReadTutorial(FieldReader& r, const json& item,
                                             const std::string& path) {
  r.OnlyKeys(item, path, {"tag", "z"});
  const auto kind = r.Named(item, "tag", path, kTutorialTags, "tutorial tag", true);
  const auto z = r.Range(item, "z", path);
  if (!kind || !z) return std::nullopt;
  return TutorialZoneData{*kind, *z};
}

}  // namespace

// Early returns are for text that cannot be read as a level at all. Past those, errors pile up and
// the placeholder values put in their stead never leave this function, because the count is
// compared at the end.
std::optional<LevelData> ReadLevelFields(std::string_view text, std::vector<LevelIssue>& issues) {
  const size_t before = issues.size();
  FieldReader r(issues);
  if (text.size() > kMaxFileBytes) {
    // The empty path means the whole file, so the line reads "level3.json: is 2000000 bytes, more
    // than 1048576".
    r.Error("", "is " + std::to_string(text.size()) + " bytes, more than " +
                    std::to_string(kMaxFileBytes));
    return std::nullopt;
  }
  // Printing a value for a message recurses, so depth is checked before anything is read.
  if (engine::JsonGuard::Depth(text, kMaxDepth) > kMaxDepth) {
    r.Error("", "is nested more than " + std::to_string(kMaxDepth) + " deep");
    return std::nullopt;
  }
  // The last argument turns exceptions off: broken text gives a discarded value, tested next,
  // instead of a throw.
  const json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    r.Error("", "is not valid JSON");
    return std::nullopt;
  }
  if (!r.ExpectObject(root, "")) return std::nullopt;
  r.OnlyKeys(root, "",
             {"name", "landscape", "start", "length", "gaps", "obstacles", "gold", "jumpPoints",
              "enemies", "tutorial", "boss"});

  LevelData level;
  level.name = r.Text(root, "name", "", false).value_or("");
  if (level.name.size() > kMaxNameLength)
    r.Error("name", std::to_string(level.name.size()) + " characters, at most " +
                        std::to_string(kMaxNameLength));
  level.start = r.NumberOr(root, "start", "", 0.0f);
  if (const auto length = r.Number(root, "length", "", true)) {
    // The upper limit comes from Number, so an accepted length lies between 50 and 10000.
    if (*length < 50.0f) r.Error("length", Num(*length) + " is shorter than 50");
    level.length = *length;
  }
  // Field records a missing landscape and ExpectObject one of the wrong type; either way the block
  // is skipped and reading continues.
  if (const json* landscape = r.Field(root, "landscape", "", true);
      landscape && r.ExpectObject(*landscape, "landscape")) {
    r.OnlyKeys(*landscape, "landscape", {"theme", "seed"});
    level.landscape.theme = r.Named(*landscape, "theme", "landscape", kThemes, "theme", true)
                                .value_or(LandscapeTheme::Meadow);
    // The bounds 0 to 1073741824 fit an int and exclude negatives, so the cast to unsigned keeps
    // the value.
    level.landscape.seed = static_cast<unsigned>(
        r.Integer(*landscape, "seed", "landscape", 0, 1 << 30, true).value_or(0));
  }
  if (const json* boss = r.Field(root, "boss", "", true); boss && r.ExpectObject(*boss, "boss")) {
    r.OnlyKeys(*boss, "boss", {"trigger", "z"});
    level.boss.trigger = r.Number(*boss, "trigger", "boss", true).value_or(0.0f);
    level.boss.z = r.Number(*boss, "z", "boss", true).value_or(0.0f);
  }

  r.Items(root, "gaps", kMaxGaps, level.gaps,
          [&r](const json& item, const std::string& path) { return ReadGap(r, item, path); });
  r.Items(root, "obstacles", kMaxObstacles, level.obstacles,
          [&r](const json& item, const std::string& path) { return ReadObstacle(r, item, path); });
  r.Items(root, "gold", kMaxGoldRuns, level.gold,
          [&r](const json& item, const std::string& path) { return ReadGold(r, item, path); });
  r.Items(root, "jumpPoints", kMaxJumpPoints, level.jumpPoints,
          [&r](const json& item, const std::string& path) { return ReadJumpPoint(r, item, path); });
  r.Items(root, "enemies", kMaxEnemies, level.enemyPoints,
          [&r](const json& item, const std::string& path) { return ReadEnemy(r, item, path); });
  r.Items(root, "tutorial", kMaxTutorialZones, level.tutorialZones,
          [&r](const json& item, const std::string& path) { return ReadTutorial(r, item, path); });

  // Each count was held to 1..60 when read, so neither the cast nor the sum can overflow.
  size_t coins = 0;
  for (const GoldRunData& run : level.gold) coins += static_cast<size_t>(run.count);
  if (coins > kMaxCoins)
    r.Error("gold", std::to_string(coins) + " coins, at most " + std::to_string(kMaxCoins));

  // Compared with the count at entry and not with zero, as the caller's list may already hold
  // issues of its own.
  if (issues.size() != before) return std::nullopt;
  return level;
}

// An issue with an empty path concerns the whole file, and its message follows the file name
// directly.
std::string FormatIssue(std::string_view fileName, const LevelIssue& issue) {
  std::string line(fileName);
  line += ": ";
  if (!issue.path.empty()) line += issue.path + ": ";
  return line + issue.message;
}

LevelLoadResult ParseLevel(std::string_view text, std::string_view fileName,
                           const std::atomic<bool>* stop, RouteCheck route) {
  std::vector<LevelIssue> issues;
  std::optional<LevelData> level = ReadLevelFields(text, issues);
  if (level) {
    // Set before validation, so the level carries its file name from there on.
    level->source = std::string(fileName);
    // Replacing the list loses nothing: a level exists here only if reading its fields recorded no
    // issue.
    issues = ValidateLevel(*level, stop, route);
  }
  LevelLoadResult result;
  for (const LevelIssue& issue : issues) result.errors.push_back(FormatIssue(fileName, issue));
  // Any issue, from the fields or from validation, leaves result.level empty even though a
  // LevelData was built.
  if (result.errors.empty()) result.level = std::move(level);
  return result;
}

// Runs the full checks, with no way to stop them early. LoadShippedLevel also comes here when its
// own read gave no text, which is how the reason for the failure gets into its log line.
LevelLoadResult LoadLevelFile(const std::filesystem::path& path) {
  const std::string fileName = path.filename().string();
  const std::optional<std::string> text = engine::AssetFiles::ReadText(path, kMaxFileBytes);
  if (!text) {
    LevelLoadResult result;
    result.errors.push_back(fileName + ": cannot be read (" +
                            engine::AssetFiles::Why(path, kMaxFileBytes) + ")");
    return result;
  }
  return ParseLevel(*text, fileName);
}

}  // namespace game
