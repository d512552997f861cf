#pragma once

#include <string>
#include <vector>

#include "game/data/CSVReader.h"
#include "game/data/CellParse.h"
#include "game/data/TableRows.h"

namespace game {

// One enemy of a level; the spawner copies the template "Enemies/" + IdEnemy.
struct EnemiesField {
  int Level = 0;
  std::string IdEnemy;
  float Atk = 0.0f;
  float RewardGold = 0.0f;

  EnemiesField() = default;
  explicit EnemiesField(CellParse& cells)
      : Level(cells.Int("Level", CellParse::kLevel)),
        IdEnemy(cells.NonEmptyText("IdEnemy")),
        Atk(cells.Float("Atk", CellParse::kPositive)),
        RewardGold(cells.Float("RewardGold", CellParse::kAmount)) {}
};

// The enemy table: any number of rows per level, in spawn order.
struct DataEnemies {
  std::vector<EnemiesField> listdataEnemies;

  bool LoadDataEnemies(const std::vector<CSVReader::Row>& rows, const TableSource& source = {}) {
    return ConvertRows(rows, source, listdataEnemies);
  }
};

}  // namespace game
