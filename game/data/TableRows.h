#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/CSVReader.h"
#include "game/data/CellParse.h"

namespace game {

// Where parsed rows came from, for error messages.
struct TableSource {
  std::string name = "table";
  std::vector<int> lines;  // line of each row in the file, when known
};

// A name given to two columns: the later one's cells are read, which is seldom what was meant.
inline void ReportRepeatedColumns(const std::string& name, const std::vector<std::string>& header) {
  for (std::size_t later = 1; later < header.size(); ++later) {
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      if (header[earlier] != header[later]) continue;
      engine::Log::Error(name + ": column " + header[later] +
                         " is named twice in the header (columns " + std::to_string(earlier + 1) +
                         " and " + std::to_string(later + 1) + "); column " +
                         std::to_string(later + 1) + " is used");
      break;
    }
  }
}

// Builds one Record per row (Record has a constructor from CellParse). Stops at the first row
// that does not convert, logging file, row and column; the rows before it are kept.
template <class Record>
bool ConvertRows(const std::vector<CSVReader::Row>& rows, const TableSource& source,
                 std::vector<Record>& out) {
  std::vector<Record> records;
  records.reserve(rows.size());
  bool ok = true;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    CellParse cells(rows[i]);
    Record record(cells);
    if (!cells.ok()) {
      std::string where = source.name + ": row " + std::to_string(i + 1);
      if (i < source.lines.size()) where += " (line " + std::to_string(source.lines[i]) + ")";
      engine::Log::Error(where + ", column " + cells.failedColumn() + ": " + cells.reason() +
                         "; kept the " + std::to_string(i) + " rows before it");
      ok = false;
      break;
    }
    records.push_back(std::move(record));
  }
  out = std::move(records);
  return ok;
}

}  // namespace game
