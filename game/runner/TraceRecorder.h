#pragma once

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class World;
class SettingsStore;
}  // namespace engine

namespace game {

// Writes what happened in a run, one JSON object a line: every event posted on the bus, every
// animation parameter set, every sound played, every setting written, every scene loaded, what
// each enemy did (spawn, attack, run, die, knock, explode, sink, gone, and the gold paid for it),
// when each level's spawner started its wait and filled its points, and what the advert adapter asked and heard, each with the frame, game time and real time. For
// headless runs, bots and bug reports.
class TraceRecorder {
 public:
  // Opens `path`; `ok()` tells whether it could. Hooks stay until the recorder is destroyed.
  TraceRecorder(const std::string& path, engine::World& world, engine::SettingsStore& store);
  ~TraceRecorder();
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;

  bool ok() const { return out_.good(); }
  // Writes out what is buffered; false (with the system's cause in `why`) when the trace did not
  // reach the disk whole.
  bool Finish(std::string& why);
  void Flush();
  void Write(const std::string& kind, nlohmann::json fields);

 private:
  std::ofstream out_;
  std::string error_;  // why the trace first failed to reach the disk
  engine::World& world_;
  engine::SettingsStore& store_;
};

}  // namespace game
