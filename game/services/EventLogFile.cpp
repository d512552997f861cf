/*
 * Writes records as single lines of compact JSON, opening and closing the file within the call so
 * that no handle is held between records.
 */
#include "game/services/EventLogFile.h"

#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace game {

EventLogFile::EventLogFile(std::filesystem::path path, std::uintmax_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

std::filesystem::path EventLogFile::rotatedPath() const {
  std::filesystem::path rotated = path_;
  rotated += ".1";
  return rotated;
}

bool EventLogFile::Append(const nlohmann::json& record) {
  // Replace what cannot be encoded rather than throw on a bad byte in a caller's text.
  const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (echoToLog) engine::Log::Info("Analytics " + line);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path_, error);
  // The 1 is the newline. With a limit of 100 and 90 bytes present, a line of 9 still fits and one
  // of 10 moves the file aside; an empty file stays, whatever the line's length.
  if (!error && size > 0 && size + line.size() + 1 > maxBytes_) {
    std::filesystem::rename(path_, rotatedPath(), error);
    // If the move fails, the old records are given up to make room.
    if (error) std::filesystem::remove(path_, error);
  }
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), error);
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  out << line << '\n';
  out.flush();
  if (out) return true;
  if (!reportedFailure_) {
    engine::Log::Error("Cannot write the event log " + path_.string());
    reportedFailure_ = true;
  }
  return false;
}

}  // namespace game
