#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Parser of the balance tables. The first line names the columns; every further line is a row.
// There is no quoting: a comma always separates cells, '"' is stripped from both ends of a cell
// (and of a column name) and '|' stands for a comma inside a value. Lines whose first cell is
// empty are skipped. A UTF-8 byte-order mark before the header is dropped.
struct CSVReader {
  using Row = std::map<std::string, std::string, std::less<>>;

  // Line breaks: CR LF, LF CR, LF or CR, the two-character forms first.
  static constexpr std::string_view LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";
  static constexpr std::string_view SPLIT_RE = ",";
  static constexpr char TRIM_CHARS = '"';
  static constexpr std::string_view comma = "|";

  // One map from column name to cell text per data row. `lines`, when given, receives the
  // 1-based line number of each row, for error messages.
  static std::vector<Row> Read(std::string_view text, std::vector<int>* lines = nullptr);
  // The column names as Read takes them, in order, repeats included.
  static std::vector<std::string> Header(std::string_view text);
};

}  // namespace game
