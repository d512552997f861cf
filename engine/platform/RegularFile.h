#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Reading a file that comes from outside and may be anything: a link to nothing, a folder, a
// FIFO, a device, a file of gigabytes. Only a regular file is read, never more than a bound,
// and nothing blocks.
struct RegularFile {
  enum class Outcome {
    Missing,     // nothing there
    Read,        // `text` holds the whole file
    TooLarge,    // a regular file larger than the bound; nothing was read
    Unreadable,  // something is there but cannot be read (see `why`)
  };
  struct Content {
    Outcome outcome = Outcome::Missing;
    std::string text;
    std::string why;  // for TooLarge and Unreadable: the cause, from the system where it has one
    bool folder = false;  // Unreadable because it is a folder
  };

  static Content Read(const std::filesystem::path& path, std::size_t maxBytes);
};

}  // namespace engine
