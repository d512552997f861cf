#pragma once

// A gameplay scene for the road fight: the scene of GameSceneFixture.h with a sound manager whose
// clips are named after their slot ("sword1", "enemyDie3"), enemies placed by hand from the real
// templates, and what every enemy reported.

#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Random.h"
#include "game/audio/SoundManager.h"
#include "game/content/hero/HeroTemplate.h"
#include "game/content/level/RoadMetrics.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/LevelManager.h"

namespace game::testing {

class CombatScene : public GameScene {
 public:
  struct Note {
    std::string name;
    std::string what;
    int gold;
  };
  std::vector<Note> notes;

  CombatScene() {
    engine::Random::Seed(11);
    Enemy::SetObserver([this](const Enemy& e, std::string_view what, int gold) {
      notes.push_back({e.gameObject().name(), std::string(what), gold});
    });
    engine::World::BuildScope scope(world);
    engine::SceneObject& object = world.CreateObject("SoundManager");
    sound = &object.AddBehaviour<SoundManager>();
    sound->audioFX = &world.CreateObject("SoundFX", &object).AddBehaviour<engine::AudioSource>();
    sound->audioFX1 = &world.CreateObject("SoundBoss", &object).AddBehaviour<engine::AudioSource>();
    auto clips = [](const std::string& prefix, int count) {
      std::vector<engine::AudioClipPtr> out;
      for (int i = 0; i < count; ++i) {
        out.push_back(engine::AudioClip::FromSamples(prefix + std::to_string(i),
                                                     std::vector<int16_t>(100, 500), 1000));
      }
      return out;
    };
    sound->sword = clips("sword", 3);
    sound->enemyDie = clips("enemyDie", 4);
    sound->coin = clips("coin", 1)[0];
  }
  ~CombatScene() { Enemy::SetObserver(nullptr); }

  // Level 1 with the hero standing still (a fight without the run), control on.
  void OpenStanding(int lane, float z) {
    Open(1);
    StartRunning();
    hero()->isStopRunning = true;
    PlaceHero(lane, z);
  }
  void PlaceHero(int lane, float z) {
    hero()->transform().SetPosition({RoadMetrics::LaneX(lane), content::HeroStandHeight(), z});
    hero()->currentLocal = lane;
  }

  // A copy of the real template, standing in `lane` at `z` of the level, as the spawner puts it.
  Enemy& Spawn(const std::string& id, int lane, float z, float atk = 20.0f, float gold = 7.0f) {
    LevelManager* spawner = manager->g->GetBehaviourInChildren<LevelManager>();
    engine::SceneObject* copy =
        world.Instantiate(LevelManager::EnemyTemplatePath(id), &spawner->gameObject());
    copy->transform().SetLocalPosition({RoadMetrics::LaneX(lane), 0.0f, z});
    Enemy& enemy = *copy->GetBehaviour<Enemy>();
    enemy.atk = atk;
    enemy.goldRW = gold;
    return enemy;
  }

  float HeroZ() const { return hero()->transform().position().z; }
  void Tap() { EventDispatcherExtension::PostEvent(*manager, EventID::Attack); }

  // Clip names played, in order.
  std::vector<std::string> Sounds() {
    std::vector<std::string> names;
    for (const auto& play : world.GetSystem<engine::AudioSystem>().recorder()->Plays()) {
      names.push_back(play.clip);
    }
    return names;
  }
  int CountNotes(const std::string& what) const {
    int n = 0;
    for (const Note& note : notes) n += note.what == what ? 1 : 0;
    return n;
  }

  SoundManager* sound = nullptr;
};

}  // namespace game::testing
