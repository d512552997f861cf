/*
 * Fills the hero, enemy and boss tables from their files and keeps one manager as the shared
 * instance. LoadTables sends each file through LoadFile, which reads the text and passes it on
 * with the table's own load method, then deals with tables that ended up empty.
 */
#include "game/data/DataManager.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/AssetFiles.h"
#include "game/data/LoadDataHelper.h"

namespace game {
namespace {

template <class Table, class Load>
bool LoadFile(const std::filesystem::path& path, Table& table, Load load) {
  std::optional<TextAsset> asset = TextAsset::FromFile(path);
  if (!asset) return false;
  // Replaces the bare file name set by FromFile, so later messages name the file the way the other
  // log lines here do.
  asset->name = engine::AssetFiles::Where(path);
  return LoadTableText(*asset, table, load);
}

}  // namespace

void DataManager::Awake() {
  if (instance && instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance.Reset(this);
}

bool DataManager::LoadTables(const std::filesystem::path& folder) {
  bool ok = LoadFile(folder / "hero.csv", *dataHero, &DataHero::LoadDataHero);
  const bool enemies =
      LoadFile(folder / "enemies.csv", *dataEnemies, &DataEnemies::LoadDataEnemies);
  // The load has already run by now; writing `ok && LoadFile(...)` would skip this table after a
  // hero failure.
  ok = enemies && ok;
  ok = LoadFile(folder / "bosses.csv", *dataBoss, &DataBoss::LoadDataBoss) && ok;
  if (dataHero->listdataHero.empty()) {
    const HeroProperties row = HeroProperties::ShippedFirstRow();
    engine::Log::Error(engine::AssetFiles::Where(folder / "hero.csv") +
                       " has no usable row; the hero plays with the shipped first row (attack " +
                       std::to_string(static_cast<int>(row.Atk)) + ", health " +
                       std::to_string(static_cast<int>(row.Hp)) + ")");
    dataHero->listdataHero.push_back(row);
    // ConvertRows returns true for zero rows, so an empty table has to clear the result here.
    ok = false;
  }
  // Read, and yet empty: nothing else would say so.
  if (enemies && dataEnemies->listdataEnemies.empty()) {
    engine::Log::Error(engine::AssetFiles::Where(folder / "enemies.csv") +
                       " has no usable row; the levels are played without enemies");
    ok = false;
  }
  return ok;
}

std::filesystem::path DataManager::ShippedTableFolder() {
  return "tables";
}

}  // namespace game
