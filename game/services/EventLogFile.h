#pragma once

#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace game {

// An append-only file of records, one JSON object a line, for the local stand-ins of the
// platform services. Before a line would take the file past `maxBytes` the file is moved aside
// to "<name>.1" (replacing an older one), so the two together never pass twice the limit.
class EventLogFile {
 public:
  static constexpr std::uintmax_t kMaxBytes = 4u * 1024u * 1024u;

  explicit EventLogFile(std::filesystem::path path, std::uintmax_t maxBytes = kMaxBytes);

  // Returns false (and logs once) when the line could not be written.
  bool Append(const nlohmann::json& record);

  const std::filesystem::path& path() const { return path_; }
  bool echoToLog = false;  // each line also as an information line of the log
  std::filesystem::path rotatedPath() const;

 private:
  std::filesystem::path path_;
  std::uintmax_t maxBytes_;
  bool reportedFailure_ = false;
};

}  // namespace game
