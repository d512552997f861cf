#pragma once

namespace engine {
class SettingsStore;
}  // namespace engine

namespace game {

// The values a fresh install starts with (volumes, level 1), written once when FirstPlay is 0;
// the store is flushed either way.
void SetFirstPlayData(engine::SettingsStore& store);

}  // namespace game
