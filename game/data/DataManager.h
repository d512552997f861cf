#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"
#include "game/data/DataBoss.h"
#include "game/data/DataEnemies.h"
#include "game/data/DataHero.h"

namespace game {

// The balance tables as the game reads them. Consumers keep the shared tables they take, so
// a table outlives the manager if it must.
class DataManager : public engine::Behaviour {
 public:
  static inline engine::WorldRef<DataManager> instance;

  std::shared_ptr<DataHero> dataHero = std::make_shared<DataHero>();
  std::shared_ptr<DataBoss> dataBoss = std::make_shared<DataBoss>();
  std::shared_ptr<DataEnemies> dataEnemies = std::make_shared<DataEnemies>();

  void Awake() override;

  // Fills the three tables from hero.csv, enemies.csv and bosses.csv in `folder`. A missing or
  // broken file is logged and leaves that table with the rows read before the fault.
  // Returns true when all three converted whole.
  bool LoadTables(const std::filesystem::path& folder = ShippedTableFolder());

  static std::filesystem::path ShippedTableFolder();
};

}  // namespace game
