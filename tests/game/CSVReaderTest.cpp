/*
 * Checks the path from table text to typed records. CSVReader::Read splits text into rows keyed by
 * header name, the data tables convert those rows into numbers and strings, and LoadDataHelper
 * does both for a named text while logging what it rejects. Most tests run a list of cases, each
 * giving its text and the rows, count or log line it must produce. Nothing is read from disk: each
 * text is a literal, and each case builds its own helper and log capture, so no case sees
 * another's records or messages.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/CSVReader.h"
#include "game/data/DataBoss.h"
#include "game/data/DataEnemies.h"
#include "game/data/DataHero.h"
#include "game/data/LoadDataHelper.h"

using namespace game;
using Row = CSVReader::Row;

namespace {

TEST(CSVReaderTest, FollowsTheTableRules) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Row> rows;
  };
  // Expected rows are compared whole, so a missing or extra column fails as surely as a wrong
  // value. A short row must lack the key altogether rather than hold an empty string: that absence
  // is what later lets a load report "missing" instead of "not a number".
  const std::vector<Case> cases = {
      {"no line break at all", "Level,Atk", {}},
      {"header only", "Level,Atk\r\n", {}},
      {"empty text", "", {}},
      {"hero example",
       "Level,Atk,Hp,Def,GoldUpgrade\r\n1,10,100,2,50\r\n",
       {{{"Level", "1"}, {"Atk", "10"}, {"Hp", "100"}, {"Def", "2"}, {"GoldUpgrade", "50"}}}},
      {"mixed line breaks, two-character forms first",
       "A,B\n\r1,x\r2,y\r\n\n3,z\n\r\n4,w",
       {{{"A", "1"}, {"B", "x"}},
        {{"A", "2"}, {"B", "y"}},
        {{"A", "3"}, {"B", "z"}},
        {{"A", "4"}, {"B", "w"}}}},
      {"quotes stripped from both ends only, bars become commas",
       "A,B\n\"\"q\"u\"\"\",a|b\n",
       {{{"A", "q\"u"}, {"B", "a,b"}}}},
      {"no quoting: a comma inside quotes still splits",
       "A,B,C\n\"x,y\",z\n",
       {{{"A", "x"}, {"B", "y"}, {"C", "z"}}}},
      {"lines with an empty first cell are skipped",
       "A,B\n,5\n\n7,8\n",
       {{{"A", "7"}, {"B", "8"}}}},
      {"short rows lack columns, long rows lose extra cells",
       "A,B\n1\n2,3,4\n",
       {{{"A", "1"}}, {{"A", "2"}, {"B", "3"}}}},
      {"header names keep their spaces, lose their quotes; the later equal name wins",
       "Level ,\"Atk\",B,B\n1,2,3,4\n",
       {{{"Level ", "1"}, {"Atk", "2"}, {"B", "4"}}}},
      {"a byte-order mark is not part of the first name",
       "\xEF\xBB\xBF"
       "A,B\n1,2\n",
       {{{"A", "1"}, {"B", "2"}}}},
      {"spaces stay part of a cell", "A\n x \n", {{{"A", " x "}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(CSVReader::Read(c.text), c.rows) << c.what;
}

TEST(CSVReaderTest, ReportsTheLineOfEachRow) {
  std::vector<int> lines;
  CSVReader::Read("A\r\n1\r\n\r\n,x\r\n2\r\n", &lines);
  EXPECT_EQ(lines, (std::vector<int>{2, 5}));
}

TEST(DataTablesTest, RecordsTakeTheirColumnsByName) {
  // The columns are deliberately out of order, with an extra Note column, so a load by position
  // would fail. The Atk cell " +12.25 " also shows that number conversion accepts surrounding
  // spaces and a plus sign, though the reader itself leaves the spaces in.
  DataHero hero;
  ASSERT_TRUE(hero.LoadDataHero(
      CSVReader::Read("GoldUpgrade,Def,Hp,Atk,Level,Note\n0,1.5,100, +12.25 ,1,x\n")));
  ASSERT_EQ(hero.listdataHero.size(), 1u);
  const HeroProperties& row = hero.listdataHero[0];
  EXPECT_EQ(row.Level, 1);
  EXPECT_FLOAT_EQ(row.Atk, 12.25f);
  EXPECT_FLOAT_EQ(row.Hp, 100.0f);
  EXPECT_FLOAT_EQ(row.Def, 1.5f);
  EXPECT_FLOAT_EQ(row.GoldUpgrade, 0.0f);

  DataBoss boss;
  ASSERT_TRUE(
      boss.LoadDataBoss(CSVReader::Read("Level,IdEnemy,Atk,Hp,RewardGold\n1,Boss|1,20,115,100")));
  // The reader has already turned the bar into a comma, so an id can contain one without splitting
  // its cell.
  EXPECT_EQ(boss.listdataBoss[0].IdEnemy, "Boss,1");
  EXPECT_FLOAT_EQ(boss.listdataBoss[0].Hp, 115.0f);
}

TEST(DataTablesTest, AConversionFailureNamesFileRowAndColumnAndKeepsEarlierRows) {
  struct Case {
    const char* what;
    std::string text;
    // Rows converted before the failing one, which stay in the table.
    size_t kept;
    std::string message;
  };
  const std::string header = "Level,IdEnemy,Atk,RewardGold\n";
  const std::vector<Case> cases = {
      {"missing column", header + "1,Enemy1,12,10\n3\n", 1,
       "enemies.csv: row 2 (line 3), column IdEnemy: missing"},
      {"empty number", header + "1,Enemy1,,10\n", 0,
       "row 1 (line 2), column Atk: '' is not a number"},
      {"fractional level", header + "1,Enemy1,1,1\n2,Enemy2,1,1\n2.5,Enemy1,1,1\n", 2,
       "row 3 (line 4), column Level: '2.5' is not a whole number"},
      {"level beyond 32 bits", header + "4294967296,Enemy1,1,1\n", 0, "column Level"},
      {"text in a number", header + "1,Enemy1,12x,1\n", 0, "column Atk: '12x'"},
      {"not finite", header + "1,Enemy1,nan,1\n", 0, "column Atk"},
      {"header cell with a trailing space", "Level ,IdEnemy,Atk,RewardGold\n1,E,1,1\n", 0,
       "column Level: missing"},
  };
  for (const Case& c : cases) {
    LoadDataHelper helper;  // a plain object here; only its conversions are used
    helper.dataEnemiesText = {"enemies.csv", c.text};
    helper.dataEnemies->listdataEnemies.resize(9);  // replaced, not appended to
    // Must exist before the load, since it collects what is logged during its lifetime.
    engine::LogCapture log;
    EXPECT_FALSE(helper.LoadDataEnemy()) << c.what;
    EXPECT_EQ(helper.dataEnemies->listdataEnemies.size(), c.kept) << c.what;
    // One line per failed load: conversion stops at the first bad cell. ASSERT also guards the
    // index into the lines below.
    ASSERT_EQ(log.lines().size(), 1u) << c.what;
    EXPECT_NE(log.lines()[0].text.find(c.message), std::string::npos) << log.lines()[0].text;
  }
}

// A boss table from before every boss took the one timing still loads whole, whatever its old
// Pace cells hold; a line says they are not read.
TEST(DataTablesTest, AnOldBossTableWithItsPaceColumnLoadsWhole) {
  struct Case {
    const char* what;
    std::string text;
    // Whether the notice about the unread column is expected.
    bool line;
  };
  const std::string header = "Level,IdEnemy,Atk,Hp,RewardGold";
  const std::vector<Case> cases = {
      {"today's table", header + "\n1,Boss1,20,115,100\n2,Boss2,25,150,140\n", false},
      {"old table", header + ",Pace\n1,Boss1,20,115,100,1\n2,Boss2,25,150,140,1.25\n", true},
      {"old table, odd cells", header + ",Pace\n1,Boss1,20,115,100,fast\n2,Boss2,25,150,140\n",
       true},
  };
  for (const Case& c : cases) {
    LoadDataHelper helper;
    helper.dataBossText = {"bosses.csv", c.text};
    engine::LogCapture log;
    EXPECT_TRUE(helper.LoadDataBoss()) << c.what;
    ASSERT_EQ(helper.dataBoss->listdataBoss.size(), 2u) << c.what;
    EXPECT_FLOAT_EQ(helper.dataBoss->listdataBoss[1].Hp, 150.0f) << c.what;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << c.what;
    // Compares both ways, so today's table must load without the notice just as the old ones must
    // produce it.
    EXPECT_EQ(log.Contains("bosses.csv: column Pace is no longer read"), c.line) << c.what;
  }
}

// Values no balance could mean stop the table at their row like a cell that does not parse; odd
// but readable files (a byte-order mark, quoted names, a name twice) load, the last with a line.
TEST(DataTablesTest, ImpossibleValuesAndOddHeadersAreNamedWithFileRowAndColumn) {
  struct Case {
    const char* what;
    std::string text;
    size_t kept;
    const char* message;  // nullptr: loads whole without a line
    // Separate from message because a repeated column is reported and yet loads.
    bool whole = false;
  };
  const std::string header = "Level,Atk,Hp,Def,GoldUpgrade\n";
  // A valid row placed ahead of a bad one, to show that it is kept. Its price of 0 is allowed,
  // while attack and health must be above 0.
  const std::string good = "1,10,100,2,0\n";
  // 3e38 still fits in a float, so it is the upper limit on health that refuses it, not the number
  // conversion.
  const std::vector<Case> cases = {
      {"negative health", header + good + "2,12,-5,2,100\n", 1,
       "hero.csv: row 2 (line 3), column Hp: -5 is not above 0"},
      {"zero attack", header + "1,0,100,2,0\n", 0, "row 1 (line 2), column Atk: 0 is not above 0"},
      {"negative defence", header + "1,10,100,-1,0\n", 0, "column Def: -1 is below 0"},
      {"absurd price", header + good + "2,12,120,2,1e30\n", 1,
       "column GoldUpgrade: 1e+30 is above 1e+09"},
      {"absurd health", header + "1,10,3e38,2,0\n", 0, "column Hp: 3e+38 is above 1e+06"},
      {"level zero", header + "0,10,100,2,0\n", 0, "column Level: 0 is below 1"},
      {"byte-order mark", "\xEF\xBB\xBF" + header + good, 1, nullptr, true},
      {"quoted names and cells",
       "\"Level\",\"Atk\",\"Hp\",\"Def\",\"GoldUpgrade\"\r\n\"1\",\"10\",\"100\",\"2\",\"0\"\r\n",
       1, nullptr, true},
      {"a column twice", "Level,Atk,Hp,Def,GoldUpgrade,Atk\n1,10,100,2,0,12\n", 1,
       "hero.csv: column Atk is named twice in the header (columns 2 and 6); column 6 is used",
       true},
  };
  for (const Case& c : cases) {
    LoadDataHelper helper;
    helper.dataHeroText = {"hero.csv", c.text};
    engine::LogCapture log;
    EXPECT_EQ(helper.LoadDataHero(), c.whole) << c.what;
    EXPECT_EQ(helper.dataHero->listdataHero.size(), c.kept) << c.what;
    // Handled first, because the search below needs a real string.
    if (c.message == nullptr) {
      EXPECT_TRUE(log.lines().empty()) << c.what;
      continue;
    }
    ASSERT_EQ(log.lines().size(), 1u) << c.what;
    EXPECT_NE(log.lines()[0].text.find(c.message), std::string::npos) << log.lines()[0].text;
  }
  // Loaded directly from rows, with no text name or line numbers passed in, so the message is
  // matched from "row 2" on. The empty id stops the load there and only the first row remains.
  DataEnemies enemies;
  engine::LogCapture log;
  EXPECT_FALSE(enemies.LoadDataEnemies(
      CSVReader::Read("Level,IdEnemy,Atk,RewardGold\n1,Enemy1,13,10\n1,,13,10\n1,Enemy1,13,-4\n")));
  EXPECT_EQ(enemies.listdataEnemies.size(), 1u);
  EXPECT_TRUE(log.Contains("row 2, column IdEnemy: empty"));
}

}  // namespace
