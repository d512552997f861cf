/*
 * Cuts table text into lines, lines into cells, and cleans each cell into a string of its own. The
 * line and cell pieces are views into the caller's text, so that text must stay alive during the
 * call; only finished names and values are copied. Header and Read share the same splitting and
 * name cleaning, so their column names agree.
 */
#include "game/data/CSVReader.h"

#include <string>

namespace game {
namespace {

// Splits like the line-break pattern: at each place the two-character breaks are tried first,
// and adjacent breaks leave empty pieces between them.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    pieces.push_back(text.substr(start, i - start));
    // The two characters must differ to count as one break: "\r\n" moves on by 2, while "\n\n"
    // moves on by 1 and leaves an empty line between.
    const bool pair =
        i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c;
    i += pair ? 2 : 1;
    start = i;
  }
  // The rest after the last break is a piece even when empty, so "a\n" gives "a" and "", and the
  // result is never empty.
  pieces.push_back(text.substr(start));
  return pieces;
}

// Empty cells are kept so that positions still match the header: "a,,b" gives three cells, and an
// empty line gives one empty cell.
std::vector<std::string_view> SplitCells(std::string_view line) {
  std::vector<std::string_view> cells;
  std::size_t start = 0;
  for (std::size_t comma = line.find(','); comma != std::string_view::npos;
       comma = line.find(',', start)) {
    cells.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  cells.push_back(line.substr(start));
  return cells;
}

// Runs after the split, so a comma restored from '|' can't divide the cell: "1|5" in quotes
// becomes 1,5. Quotes inside the value stay.
std::string CleanCell(std::string_view cell) {
  while (!cell.empty() && cell.front() == CSVReader::TRIM_CHARS) cell.remove_prefix(1);
  while (!cell.empty() && cell.back() == CSVReader::TRIM_CHARS) cell.remove_suffix(1);
  std::string value;
  value.reserve(cell.size());
  for (const char c : cell) value += c == CSVReader::comma[0] ? ',' : c;
  return value;
}

// A mark left in place would become part of the first column's name, and looking that column up
// would fail.
std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (text.substr(0, kMark.size()) == kMark) text.remove_prefix(kMark.size());
  return text;
}

// Spreadsheets quote every cell when they save; names keep everything else, spaces included.
std::vector<std::string> HeaderNames(std::string_view line) {
  std::vector<std::string> names;
  for (std::string_view cell : SplitCells(line)) {
    while (!cell.empty() && cell.front() == CSVReader::TRIM_CHARS) cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == CSVReader::TRIM_CHARS) cell.remove_suffix(1);
    names.emplace_back(cell);
  }
  return names;
}

}  // namespace

std::vector<std::string> CSVReader::Header(std::string_view text) {
  const std::vector<std::string_view> pieces = SplitLines(WithoutByteOrderMark(text));
  // Text without a line break has one piece and counts as no table; a header followed by a break
  // has two and passes.
  if (pieces.size() < 2) return {};
  return HeaderNames(pieces[0]);
}

std::vector<CSVReader::Row> CSVReader::Read(std::string_view text, std::vector<int>* lines) {
  std::vector<Row> rows;
  if (lines != nullptr) lines->clear();
  const std::vector<std::string_view> pieces = SplitLines(WithoutByteOrderMark(text));
  if (pieces.size() < 2) return rows;

  const std::vector<std::string> header = HeaderNames(pieces[0]);
  for (std::size_t p = 1; p < pieces.size(); ++p) {
    const std::vector<std::string_view> cells = SplitCells(pieces[p]);
    // This also drops the empty piece after a final line break. The raw cell is tested, so a first
    // cell of just two quotes keeps its row.
    if (cells.empty() || cells[0].empty()) continue;
    Row row;
    // A short line leaves its last columns out of the map, and cells beyond the header are
    // ignored.
    for (std::size_t j = 0; j < header.size() && j < cells.size(); ++j) {
      row.insert_or_assign(header[j], CleanCell(cells[j]));
    }
    rows.push_back(std::move(row));
    if (lines != nullptr) lines->push_back(static_cast<int>(p) + 1);
  }
  return rows;
}

}  // namespace game
