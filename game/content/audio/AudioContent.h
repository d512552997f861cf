#pragma once

#include <filesystem>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {

class MusicManager;
class SoundManager;

struct AudioManagers {
  MusicManager* music = nullptr;
  SoundManager* sound = nullptr;
};

// Where the build writes the synthesised clips.
std::filesystem::path GeneratedAudioFolder();

// Creates the music and sound managers with their sources, loading every clip from `folder`
// (missing files log and stay silent). Under `parent` when given, so a surviving object can carry
// them across scene loads.
AudioManagers BuildAudioManagers(engine::World& world, engine::SceneObject* parent = nullptr,
                                 const std::filesystem::path& folder = GeneratedAudioFolder());

}  // namespace game
