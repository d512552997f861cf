#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/data/CSVReader.h"

namespace game {

// Reads the typed cells of one table row. The first failure is kept (column and reason) and
// every later read is skipped, so a record constructor reads all its fields and then checks ok().
class CellParse {
 public:
  explicit CellParse(const CSVReader::Row& row) : row_(row) {}

  int Int(std::string_view column);      // decimal 32-bit integer
  float Float(std::string_view column);  // decimal, whole or fractional, finite
  std::string Text(std::string_view column);

  bool ok() const { return !failedColumn_; }
  const std::string& failedColumn() const { return *failedColumn_; }
  const std::string& reason() const { return reason_; }

 private:
  const std::string* Cell(std::string_view column);
  void Fail(std::string_view column, std::string reason);

  const CSVReader::Row& row_;
  std::optional<std::string> failedColumn_;
  std::string reason_;
};

}  // namespace game
