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

  // What a balance value may be: no table means a negative price or a hero of 0 health.
  struct Bounds {
    double low;
    double high;
    bool lowIncluded;
  };
  static constexpr Bounds kPositive{0.0, 1e6, false};  // attack, health
  static constexpr Bounds kAmount{0.0, 1e6, true};     // defence, reward
  static constexpr Bounds kPrice{0.0, 1e9, true};
  static constexpr Bounds kLevel{1.0, 10000.0, true};

  int Int(std::string_view column);      // decimal 32-bit integer
  float Float(std::string_view column);  // decimal, whole or fractional, finite
  int Int(std::string_view column, const Bounds& bounds);
  float Float(std::string_view column, const Bounds& bounds);
  std::string Text(std::string_view column);
  std::string NonEmptyText(std::string_view column);

  bool ok() const { return !failedColumn_; }
  const std::string& failedColumn() const { return *failedColumn_; }
  const std::string& reason() const { return reason_; }

 private:
  const std::string* Cell(std::string_view column);
  void Fail(std::string_view column, std::string reason);
  void Check(std::string_view column, double value, const Bounds& bounds);

  const CSVReader::Row& row_;
  std::optional<std::string> failedColumn_;
  std::string reason_;
};

}  // namespace game
