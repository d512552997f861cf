/*
 * Turns asset names into files or file contents, taking a relative name through a list of search
 * roots and an absolute one as it is. Reads, existence checks and Where all go through Resolve,
 * which takes a copy of the roots and probes them in order. List works instead from each root's
 * index, which is read once and cached. Roots and indexes sit in one mutex-guarded state; the
 * roots are searched for on first use unless SetRoots or FindRoots came before.
 */
#include "engine/platform/AssetFiles.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <sstream>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The mutex guards the other members. `chosen` tells "searched, nothing found" from "not searched
// yet", so an empty root list does not start a new search on each read.
struct State {
  std::mutex mutex;
  bool chosen = false;
  std::vector<std::filesystem::path> roots;
  std::map<std::filesystem::path, std::vector<std::string>> indexes;  // per root, once read
};

State& Shared() {
  static State state;
  return state;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string data;
  const Sint64 size = SDL_RWsize(file);
  // The size is only a hint for the reservation. The loop below reads until nothing more comes, so
  // a stream that cannot tell its size (negative) is still read.
  if (size > 0) data.reserve(static_cast<size_t>(size));
  char buffer[16384];
  size_t got = 0;
  while ((got = SDL_RWread(file, buffer, 1, sizeof buffer)) > 0) data.append(buffer, got);
  SDL_RWclose(file);
  return data;
}

bool Readable(const std::filesystem::path& path) {
  SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "rb");
  if (file == nullptr) return false;
  SDL_RWclose(file);
  return true;
}

std::vector<std::string> ParseIndex(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // An index with CRLF line ends would otherwise give names ending in '\r' that match no file.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// The caller must hold state.mutex. The automatic search passes an empty app folder, so it tries
// the "assets" folders only, not share/<appFolder>/assets; a program that needs those calls
// FindRoots first.
std::vector<std::filesystem::path> RootsLocked(State& state) {
  if (!state.chosen) {
    state.chosen = true;
#if defined(__ANDROID__)
    state.roots = {std::filesystem::path()};
#else
    std::filesystem::path exe;
    if (char* base = SDL_GetBasePath()) {
      exe = base;
      SDL_free(base);
    }
    state.roots = exe.empty() ? std::vector<std::filesystem::path>{}
                              : AssetFiles::RootsFor(exe, "");
#endif
  }
  return state.roots;
}

// Returns a copy, so that callers can open files without holding the lock.
std::vector<std::filesystem::path> CurrentRoots() {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  return RootsLocked(state);
}

// The first existing file for `name`: the name itself when absolute, else under each root.
std::optional<std::filesystem::path> Resolve(const std::filesystem::path& name) {
  if (name.is_absolute()) return Readable(name) ? std::optional(name) : std::nullopt;
  for (const std::filesystem::path& root : CurrentRoots()) {
    const std::filesystem::path path = root / name;
    if (Readable(path)) return path;
  }
  return std::nullopt;
}

}  // namespace

void AssetFiles::SetRoots(std::vector<std::filesystem::path> roots) {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  state.chosen = true;
  state.roots = std::move(roots);
  // Cached indexes belong to the old roots; a root set again has its index read afresh.
  state.indexes.clear();
}

const std::vector<std::filesystem::path>& AssetFiles::Roots() {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  RootsLocked(state);
  return state.roots;
}

// Climbs from the executable's folder and returns the first tree holding an index, so the result
// has one root or none. For /opt/demo/bin and "demo" it tries /opt/demo/bin/assets,
// /opt/demo/bin/share/demo/assets, then the same two under /opt/demo, /opt and /.
std::vector<std::filesystem::path> AssetFiles::RootsFor(const std::filesystem::path& exeFolder,
                                                        std::string_view appFolder) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::weakly_canonical(exeFolder, ec);
  if (ec) dir = exeFolder;
  for (;;) {
    std::vector<std::filesystem::path> candidates{dir / "assets"};
    if (!appFolder.empty()) candidates.push_back(dir / "share" / std::string(appFolder) / "assets");
    for (const std::filesystem::path& candidate : candidates) {
      if (std::filesystem::is_regular_file(candidate / kIndexName, ec)) return {candidate};
    }
    // At the filesystem root nothing relative is left, and parent_path would return the same
    // folder for ever.
    if (!dir.has_relative_path()) return {};
    dir = dir.parent_path();
  }
}

bool AssetFiles::FindRoots(std::string_view appFolder) {
#if defined(__ANDROID__)
  (void)appFolder;
  SetRoots({std::filesystem::path()});
  return true;
#else
  std::filesystem::path exe;
  if (char* base = SDL_GetBasePath()) {
    exe = base;
    SDL_free(base);
  }
  std::vector<std::filesystem::path> roots;
  if (!exe.empty()) roots = RootsFor(exe, appFolder);
  if (roots.empty()) {
    Log::Error("No asset folder (with " + std::string(kIndexName) + ") next to or above " +
               (exe.empty() ? std::string("the executable") : exe.string()) +
               "; tables, levels, sounds and text will be missing");
  }
  // An empty result is stored too, which marks the roots as chosen and keeps later reads from
  // searching again.
  SetRoots(std::move(roots));
  return !Roots().empty();
#endif
}

std::optional<std::string> AssetFiles::ReadText(const std::filesystem::path& name) {
  const std::optional<std::filesystem::path> path = Resolve(name);
  if (!path) return std::nullopt;
  return ReadWhole(*path);
}

std::optional<std::vector<unsigned char>> AssetFiles::ReadBytes(const std::filesystem::path& name) {
  std::optional<std::string> text = ReadText(name);
  if (!text) return std::nullopt;
  return std::vector<unsigned char>(text->begin(), text->end());
}

bool AssetFiles::Exists(const std::filesystem::path& name) {
  return Resolve(name).has_value();
}

std::vector<std::string> AssetFiles::List(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  if (folder.is_absolute()) {
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
    }
  } else {
    // The index, not the folder, so that listing works inside an app package too.
    const std::string prefix = folder.empty() ? "" : folder.generic_string() + "/";
    for (const std::filesystem::path& root : CurrentRoots()) {
      std::vector<std::string> index;
      {
        // Held in its own block because CurrentRoots has already locked and released this
        // non-recursive mutex. The index is copied out so the scan below runs unlocked.
        State& state = Shared();
        std::lock_guard lock(state.mutex);
        auto it = state.indexes.find(root);
        if (it == state.indexes.end()) {
          const std::optional<std::string> text = ReadWhole(root / kIndexName);
          // A missing index is cached as an empty list, so it is not looked for again until the
          // roots change.
          it = state.indexes.emplace(root, text ? ParseIndex(*text) : std::vector<std::string>{})
                   .first;
        }
        index = it->second;
      }
      for (const std::string& entry : index) {
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        // With the prefix "levels/", the entry "levels/level1.json" gives "level1.json", while
        // "levels/old/a.json" leaves "old/a.json" and is dropped as lying deeper. An empty folder
        // has an empty prefix and lists the top-level files.
        const std::string rest = entry.substr(prefix.size());
        if (!rest.empty() && rest.find('/') == std::string::npos) names.push_back(rest);
      }
    }
  }
  std::sort(names.begin(), names.end());
  // Two roots may hold the same name; unique removes only neighbours, hence the sort first.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string AssetFiles::Where(const std::filesystem::path& name) {
  const std::optional<std::filesystem::path> path = Resolve(name);
  return path ? path->string() : name.string();
}

}  // namespace engine
