#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The one way to read the game's data files (tables, level files, sounds, fonts). Reading goes
// through SDL's file streams, so on a phone the same names come out of the app package.
//
// A relative name ("levels/level1.json") is looked up under each search root in turn; an
// absolute path is read as it is (tools and tests pass files of their own). A root is an asset
// tree: a folder holding index.txt, the list of its files written when the tree is built.
class AssetFiles {
 public:
  // Replaces the search roots (tests, or a tree chosen at start).
  static void SetRoots(std::vector<std::filesystem::path> roots);
  // The roots in use; found by FindRoots on first use when none were set.
  static const std::vector<std::filesystem::path>& Roots();
  // Looks for the asset tree next to the executable, then in the folders above it: an install's
  // share/<appFolder>/assets, or the build tree's assets. On Android the root is the app package.
  // Returns false (and logs) when none is found; relative names then read nothing.
  static bool FindRoots(std::string_view appFolder = "");
  // The roots FindRoots would choose for an executable in `exeFolder`.
  static std::vector<std::filesystem::path> RootsFor(const std::filesystem::path& exeFolder,
                                                     std::string_view appFolder);

  // The most any asset is read into memory; a caller may ask for less.
  static constexpr std::size_t kMaxBytes = 64u << 20;

  // Nothing (and no log line: callers name the file in their own message, with Why) when
  // unreadable. Only a regular file is read (a folder, FIFO or device in its place reads as
  // nothing, and nothing blocks), and only when it holds at most `maxBytes`, checked before
  // reading.
  static std::optional<std::string> ReadText(const std::filesystem::path& name,
                                             std::size_t maxBytes = kMaxBytes);
  static std::optional<std::vector<unsigned char>> ReadBytes(const std::filesystem::path& name);
  static bool Exists(const std::filesystem::path& name);
  // Names of the files directly inside `folder`, sorted, from every root.
  static std::vector<std::string> List(const std::filesystem::path& folder);
  // Where `name` is read from, for messages: the first root's file that exists, else the name.
  static std::string Where(const std::filesystem::path& name);
  // Why `name` reads as nothing, for messages ("a folder, not a file", "no such file", ...), with
  // the path where something was found; empty when it reads.
  static std::string Why(const std::filesystem::path& name, std::size_t maxBytes = kMaxBytes);

  static constexpr const char* kIndexName = "index.txt";
};

}  // namespace engine
