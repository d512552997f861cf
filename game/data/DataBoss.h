#pragma once

#include <string>
#include <vector>

#include "game/data/CSVReader.h"
#include "game/data/CellParse.h"
#include "game/data/TableRows.h"

namespace game {

// The boss of one level. Its defence is not in the table: it comes from the boss template.
struct BossProperties {
  int Level = 0;
  std::string IdEnemy;
  float Atk = 0.0f;
  float Hp = 0.0f;
  float RewardGold = 0.0f;

  BossProperties() = default;
  explicit BossProperties(CellParse& cells)
      : Level(cells.Int("Level", CellParse::kLevel)),
        IdEnemy(cells.Text("IdEnemy")),
        Atk(cells.Float("Atk", CellParse::kPositive)),
        Hp(cells.Float("Hp", CellParse::kPositive)),
        RewardGold(cells.Float("RewardGold", CellParse::kAmount)) {}
};

// The boss table: row i holds the boss of template number i + 1.
struct DataBoss {
  std::vector<BossProperties> listdataBoss;

  // A column the bosses once read for a quicker attack pace; a table that still has it loads,
  // and every boss keeps the one fixed timing.
  static constexpr const char* kRetiredPaceColumn = "Pace";

  bool LoadDataBoss(const std::vector<CSVReader::Row>& rows, const TableSource& source = {}) {
    for (const CSVReader::Row& row : rows) {
      if (row.count(kRetiredPaceColumn) == 0) continue;
      engine::Log::Info(source.name + ": column " + kRetiredPaceColumn +
                        " is no longer read; every boss attacks at the same timing");
      break;
    }
    return ConvertRows(rows, source, listdataBoss);
  }
};

}  // namespace game
