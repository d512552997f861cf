#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class SceneObject;
}

namespace game {

class Enemy;
struct DataEnemies;

// One per level: fills the level's enemy points, in order, with the enemies of this level's table
// rows, one second of real time after the level is copied in.
class LevelManager : public engine::Behaviour {
 public:
  static constexpr float kSpawnDelay = 1.0f;

  // Direct children of this object: a spawned enemy takes its point's local position.
  std::vector<engine::Ref<engine::SceneObject>> enemyPoints;
  std::shared_ptr<DataEnemies> dataEnemies;
  std::shared_ptr<DataEnemies> dataEnemiesCurrentLevel;
  int level = 0;
  std::vector<engine::Ref<Enemy>> enemies;

  static std::string EnemyTemplatePath(const std::string& id) { return "Enemies/" + id; }

  // What a spawner tells an observer (the trace): "start" when the level copy starts its wait,
  // "spawned" once its enemies stand on their points.
  using Observer = std::function<void(const LevelManager&, std::string_view what)>;
  static void SetObserver(Observer observer) { observer_.get() = std::move(observer); }

  void Start() override;
  void GetDataCurrentLevel();
  void SpawnEnemies();
  void SpawnEnemy(const std::string& enemyId, const glm::vec3& spawnPos, float atk, float goldRW);

 private:
  int nextPoint_ = -1;  // the point SpawnEnemies is filling
  static inline engine::WorldLocal<Observer> observer_;
};

}  // namespace game
