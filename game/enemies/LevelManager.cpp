#include "game/enemies/LevelManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/DataEnemies.h"
#include "game/data/DataManager.h"
#include "game/enemies/Enemy.h"
#include "game/shell/Extension.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/GameStatus.h"
#include "game/shell/KeySave.h"

namespace game {

void LevelManager::Start() {
  enemies.clear();
  dataEnemies = DataManager::instance ? DataManager::instance->dataEnemies : nullptr;
  dataEnemiesCurrentLevel = std::make_shared<DataEnemies>();
  const engine::SettingsStore& store = engine::SettingsStore::Current();
  level = store.GetInt(GameStatus::isChooseLevel ? KeySave::LevelChoose : KeySave::CurrentLevel, 1);
  // A forced template (a test or debug run), or level 1 standing in for a level with no
  // template, is the level being played, whatever progress says.
  if (GamePlayManager::instance && GamePlayManager::instance->playedLevel != 0) {
    level = GamePlayManager::instance->playedLevel;
  } else if (GamePlayManager::instance && GamePlayManager::instance->loadLevel != 0) {
    level = GamePlayManager::instance->loadLevel;
  }
  GetDataCurrentLevel();
  if (observer_.get()) observer_.get()(*this, "start");
  Extension::StartDelayAction(*this, kSpawnDelay, true, [this] {
    SpawnEnemies();
    if (observer_.get()) observer_.get()(*this, "spawned");
  });
}

void LevelManager::GetDataCurrentLevel() {
  if (!dataEnemies) return;
  for (const EnemiesField& row : dataEnemies->listdataEnemies) {
    if (row.Level == level) dataEnemiesCurrentLevel->listdataEnemies.push_back(row);
  }
}

void LevelManager::SpawnEnemies() {
  const auto& rows = dataEnemiesCurrentLevel->listdataEnemies;
  // Points beyond this level's rows have no enemy to take.
  const size_t count = std::min(enemyPoints.size(), rows.size());
  if (count < enemyPoints.size()) {
    engine::Log::Info("Level " + std::to_string(level) + " has " +
                      std::to_string(enemyPoints.size()) + " enemy points and " +
                      std::to_string(rows.size()) + " enemy rows; the extra points stay empty");
  }
  for (size_t i = 0; i < count; ++i) {
    const engine::SceneObject* point = enemyPoints[i].get();
    if (point == nullptr) continue;
    nextPoint_ = static_cast<int>(i);
    SpawnEnemy(rows[i].IdEnemy, point->transform().localPosition(), rows[i].Atk,
               rows[i].RewardGold);
  }
  nextPoint_ = -1;
}

void LevelManager::SpawnEnemy(const std::string& enemyId, const glm::vec3& spawnPos, float atk,
                              float goldRW) {
  engine::SceneObject* copy = nullptr;
  {
    // On its point before its colliders enable: copies that all enabled at the spawner's origin
    // would each overlap every one made before it.
    engine::World::BuildScope scope(world());
    copy = world().Instantiate(EnemyTemplatePath(enemyId), &gameObject());
    if (copy != nullptr) copy->transform().SetLocalPosition(spawnPos);
  }
  if (copy == nullptr) return;
  Enemy* enemy = copy->GetBehaviourInChildren<Enemy>(true);
  if (enemy == nullptr) return;
  enemy->atk = atk;
  enemy->goldRW = goldRW;
  enemy->spawnPoint = nextPoint_;
  enemies.emplace_back(enemy);
  Enemy::Notify(*enemy, "spawn");
}

}  // namespace game
