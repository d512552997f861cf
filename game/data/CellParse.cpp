/*
 * Turns the text cells of one table row into range-checked numbers and strings. Each read fetches
 * its cell through Cell, and number reads trim and parse the text; the overloads with bounds then
 * hand the result to Check. Once Fail has recorded a column, Cell returns null, so later reads
 * give 0 or empty text and leave the first reason in place.
 */
#include "game/data/CellParse.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

namespace game {
namespace {

// Number cells may carry surrounding blanks and a leading '+', as standard number parsing
// accepts; nothing else may follow the number.
std::string_view NumberText(std::string_view cell) {
  while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
  while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t')) cell.remove_suffix(1);
  // from_chars does not accept a leading '+', so "+5" is cut to "5". "+-5" keeps its plus and is
  // refused, where cutting it would let -5 through.
  if (cell.size() > 1 && cell.front() == '+' && cell[1] != '-') cell.remove_prefix(1);
  return cell;
}

}  // namespace

const std::string* CellParse::Cell(std::string_view column) {
  if (!ok()) return nullptr;
  const auto found = row_.find(column);
  if (found == row_.end()) {
    Fail(column, "missing");
    return nullptr;
  }
  return &found->second;
}

// Overwrites whatever is stored, so callers make sure ok() still holds before calling.
void CellParse::Fail(std::string_view column, std::string reason) {
  failedColumn_ = std::string(column);
  reason_ = std::move(reason);
}

int CellParse::Int(std::string_view column) {
  const std::string* cell = Cell(column);
  if (cell == nullptr) return 0;
  const std::string_view text = NumberText(*cell);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first unusable character: "12.5" yields 12 with `end` at the point, and
  // the end test refuses it. A value too large for int sets `error`.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    Fail(column, "'" + *cell + "' is not a whole number");
    return 0;
  }
  return value;
}

float CellParse::Float(std::string_view column) {
  const std::string* cell = Cell(column);
  if (cell == nullptr) return 0.0f;
  const std::string_view text = NumberText(*cell);
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan" as valid floats, hence the finite test.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    Fail(column, "'" + *cell + "' is not a number");
    return 0.0f;
  }
  return value;
}

void CellParse::Check(std::string_view column, double value, const Bounds& bounds) {
  // A failed read passes 0 here, which kPositive would refuse, replacing the real reason with a
  // range message.
  if (!ok()) return;
  auto shown = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return std::string(text);
  };
  if (bounds.lowIncluded ? value < bounds.low : value <= bounds.low) {
    Fail(column,
         shown(value) + (bounds.lowIncluded ? " is below " : " is not above ") + shown(bounds.low));
  } else if (value > bounds.high) {
    Fail(column, shown(value) + " is above " + shown(bounds.high));
  }
}

int CellParse::Int(std::string_view column, const Bounds& bounds) {
  const int value = Int(column);
  Check(column, value, bounds);
  return value;
}

float CellParse::Float(std::string_view column, const Bounds& bounds) {
  const float value = Float(column);
  Check(column, value, bounds);
  return value;
}

std::string CellParse::NonEmptyText(std::string_view column) {
  std::string text = Text(column);
  // Without ok(), a missing column would be reported as "empty", since Text returns an empty
  // string for it.
  if (ok() && text.empty()) Fail(column, "empty");
  return text;
}

std::string CellParse::Text(std::string_view column) {
  const std::string* cell = Cell(column);
  return cell != nullptr ? *cell : std::string();
}

}  // namespace game
