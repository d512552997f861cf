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
      : Level(cells.Int("Level")),
        Atk(cells.Float("Atk")),
        Hp(cells.Float("Hp")),
        Def(cells.Float("Def")),
        GoldUpgrade(cells.Float("GoldUpgrade")) {}
};

// The hero table: row i holds upgrade level i + 1.
struct DataHero {
  std::vector<HeroProperties> listdataHero;

  bool LoadDataHero(const std::vector<CSVReader::Row>& rows, const TableSource& source = {}) {
    return ConvertRows(rows, source, listdataHero);
  }
};

}  // namespace game
