/*
 * Joins raw CSV text to a typed table: the header is checked, the rows are parsed along with their
 * line numbers, and the table's load method converts them. LoadDataHelper does this for texts it
 * holds itself.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/data/CSVReader.h"
#include "game/data/DataBoss.h"
#include "game/data/DataEnemies.h"
#include "game/data/DataHero.h"
#include "game/data/TableRows.h"
#include "game/data/TextAsset.h"

namespace game {

// Parses `asset` and loads it into `table` with `load` (for example &DataHero::LoadDataHero).
template <class Table>
bool LoadTableText(const TextAsset& asset, Table& table,
                   bool (Table::*load)(const std::vector<CSVReader::Row>&, const TableSource&)) {
  TableSource source{asset.name.empty() ? "table" : asset.name, {}};
  // Repeated columns are only logged; loading goes on and the result doesn't turn false for them.
  ReportRepeatedColumns(source.name, CSVReader::Header(asset.text));
  // Read fills source.lines, so it must run before the load, whose error messages use them.
  const std::vector<CSVReader::Row> rows = CSVReader::Read(asset.text, &source.lines);
  return (table.*load)(rows, source);
}

// Converts the three CSV texts into their tables.
class LoadDataHelper : public engine::Behaviour {
 public:
  TextAsset dataHeroText;
  TextAsset dataBossText;
  TextAsset dataEnemiesText;
  std::shared_ptr<DataHero> dataHero = std::make_shared<DataHero>();
  std::shared_ptr<DataBoss> dataBoss = std::make_shared<DataBoss>();
  std::shared_ptr<DataEnemies> dataEnemies = std::make_shared<DataEnemies>();

  bool LoadDataHero();
  bool LoadDataEnemy();
  bool LoadDataBoss();
};

}  // namespace game
