// The balance-table reader and the three record conversions, on any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/CSVReader.h"
#include "game/data/DataBoss.h"
#include "game/data/DataEnemies.h"
#include "game/data/DataHero.h"

// Parses the input as a table and passes the rows to the hero, enemy and boss loaders. It traps
// unless the reader recorded exactly one source line per row, or if the hero list ends up longer
// than the rows. Logging is silenced once per process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetSink([](engine::LogLevel, const std::string&) {}), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::TableSource source{"fuzz.csv", {}};
  const std::vector<game::CSVReader::Row> rows = game::CSVReader::Read(text, &source.lines);
  if (source.lines.size() != rows.size()) __builtin_trap();
  game::DataHero hero;
  game::DataEnemies enemies;
  game::DataBoss bosses;
  hero.LoadDataHero(rows, source);
  enemies.LoadDataEnemies(rows, source);
  bosses.LoadDataBoss(rows, source);
  if (hero.listdataHero.size() > rows.size()) __builtin_trap();
  return 0;
}
