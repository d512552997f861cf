#pragma once

#include <string>
#include <vector>

#include "game/data/CSVReader.h"
#include "game/data/CellParse.h"
#include "game/data/TableRows.h"

namespace game {

// The boss of one level. Its defence is not in the table: it comes from the boss template.
struct BossProperties {
  // How much quicker than the first levels the boss attacks. Tables without the column keep the
  // first levels' timing; 1.25 at most, so a telegraph fills in no less than 80% of its time.
  static constexpr float kStandardPace = 1.0f;
  static constexpr CellParse::Bounds kPaceBounds{0.5, 1.25, true};

  int Level = 0;
  std::string IdEnemy;
  float Atk = 0.0f;
  float Hp = 0.0f;
  float RewardGold = 0.0f;
  float Pace = kStandardPace;

  BossProperties() = default;
  explicit BossProperties(CellParse& cells)
      : Level(cells.Int("Level", CellParse::kLevel)),
        IdEnemy(cells.Text("IdEnemy")),
        Atk(cells.Float("Atk", CellParse::kPositive)),
        Hp(cells.Float("Hp", CellParse::kPositive)),
        RewardGold(cells.Float("RewardGold", CellParse::kAmount)),
        Pace(cells.OptionalFloat("Pace", kPaceBounds, kStandardPace)) {}
};

// The boss table: row i holds the boss of template number i + 1.
struct DataBoss {
  std::vector<BossProperties> listdataBoss;

  bool LoadDataBoss(const std::vector<CSVReader::Row>& rows, const TableSource& source = {}) {
    return ConvertRows(rows, source, listdataBoss);
  }
};

}  // namespace game
