#pragma once

#include <nlohmann/json.hpp>

#include "game/content/level/LevelLoader.h"

// A short, valid level to break or extend in tests: an open road with one gap and its jump point.
inline nlohmann::json SmallLevel() {
  return nlohmann::json::parse(R"({
    "name": "Test Road",
    "landscape": { "theme": "meadow", "seed": 7 },
    "start": 2,
    "length": 200,
    "gaps": [ { "z": [100, 110], "hazard": "water" } ],
    "jumpPoints": [ { "z": 94, "land": 116, "time": 1.4, "path": [[0, 3, 101], [0, 3.4, 105]] } ],
    "obstacles": [ { "kind": "barrier", "lanes": [-1, 0, 1], "z": 40 } ],
    "gold": [ { "lane": 1, "z": 20, "count": 5, "spacing": 2 } ],
    "enemies": [ { "lane": 0, "z": 60 }, { "lane": 1, "z": 130 } ],
    "boss": { "trigger": 190, "z": 200 }
  })");
}

inline game::LevelLoadResult ParseJson(const nlohmann::json& level,
                                       const char* fileName = "test.json") {
  return game::ParseLevel(level.dump(), fileName);
}
