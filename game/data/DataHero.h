#pragma once

#include <vector>

#include "game/data/CSVReader.h"
#include "game/data/CellParse.h"
#include "game/data/TableRows.h"

namespace game {

// One upgrade level of the hero.
struct HeroProperties {
  int Level = 0;
  float Atk = 0.0f;
  float Hp = 0.0f;
  float Def = 0.0f;
  float GoldUpgrade = 0.0f;  // price of upgrading to this level

  HeroProperties() = default;
  explicit HeroProperties(CellParse& cells)
      : Level(cells.Int("Level", CellParse::kLevel)),
        Atk(cells.Float("Atk", CellParse::kPositive)),
        Hp(cells.Float("Hp", CellParse::kPositive)),
        Def(cells.Float("Def", CellParse::kAmount)),
        GoldUpgrade(cells.Float("GoldUpgrade", CellParse::kPrice)) {}

  // The first row of the shipped hero.csv: what the hero plays with when a table has no usable
  // row at all, rather than 0 health and attack.
  static HeroProperties ShippedFirstRow() {
    HeroProperties row;
    row.Level = 1;
    row.Atk = 10.0f;
    row.Hp = 100.0f;
    row.Def = 2.0f;
    row.GoldUpgrade = 0.0f;
    return row;
  }
};

// The hero table: row i holds upgrade level i + 1.
struct DataHero {
  std::vector<HeroProperties> listdataHero;

  bool LoadDataHero(const std::vector<CSVReader::Row>& rows, const TableSource& source = {}) {
    return ConvertRows(rows, source, listdataHero);
  }
};

}  // namespace game
