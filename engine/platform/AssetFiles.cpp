/*
 * Turns asset names into file contents: a relative name is tried under each search root in order,
 * and the first file that opens is the one read. The roots, and the index lines kept for each
 * root, sit in one mutex-guarded state that is filled on first need unless roots were set before.
 * Paths are looked at with stat before SDL opens them, since stat tells a folder or FIFO from a
 * file, while SDL also sees into an app package. Listing a relative folder filters the index lines
 * instead of walking the disk.
 */
#include "engine/platform/AssetFiles.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <sstream>

#include <SDL2/SDL.h>
#include <sys/stat.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  // Stays true even when the search found nothing: an empty `roots` alone cannot tell "not looked
  // yet" from "none found".
  bool chosen = false;
  std::vector<std::filesystem::path> roots;
  std::map<std::filesystem::path, std::vector<std::string>> indexes;  // per root, once read
};

State& Shared() {
  static State state;
  return state;
}

// What stands at `path` on the local file system, when something does: an app package's names
// are not there and are left to SDL.
enum class Kind { Absent, Regular, Other, Folder };
// Follows links, so a link to a file counts as Regular. A failed stat of whatever cause gives
// Absent and leaves `size` untouched.
Kind KindOf(const std::filesystem::path& path, std::uint64_t* size = nullptr) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Kind::Absent;
  if (size != nullptr) *size = static_cast<std::uint64_t>(info.st_size);
  if (S_ISDIR(info.st_mode)) return Kind::Folder;
  return S_ISREG(info.st_mode) ? Kind::Regular : Kind::Other;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path, std::size_t maxBytes) {
  std::uint64_t size = 0;
  const Kind kind = KindOf(path, &size);
  // A FIFO would block the open, a folder reports a size of 2^63 and /dev/zero never ends.
  if (kind == Kind::Folder || kind == Kind::Other) return std::nullopt;
  // A size equal to the limit passes. Package files have no stat size, so the loop below checks
  // the limit again.
  if (kind == Kind::Regular && size > maxBytes) return std::nullopt;
  // A file that is not there is not asked of SDL either: its error text, set on a thread of the
  // game's own, would never be freed.
  if (kind == Kind::Absent && path.is_absolute()) return std::nullopt;
  SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "rb");
  if (file == nullptr) {
    SDL_ClearError();  // callers say what is missing; SDL's message would only be kept
    return std::nullopt;
  }
  std::string data;
  const Sint64 reported = SDL_RWsize(file);
  // The reported size only saves reallocations; an unknown (negative) or oversized one is ignored
  // and the loop decides.
  if (reported > 0 && static_cast<std::uint64_t>(reported) <= maxBytes) {
    data.reserve(static_cast<size_t>(reported));
  }
  char buffer[16384];
  size_t got = 0;
  while ((got = SDL_RWread(file, buffer, 1, sizeof buffer)) > 0) {
    // Checked before appending, so `data` stays within the limit: with 20000 allowed, the first
    // 16384 bytes fit, and a second full chunk would make 32768 and ends the read with nothing.
    if (data.size() + got > maxBytes) {
      SDL_RWclose(file);
      return std::nullopt;
    }
    data.append(buffer, got);
  }
  SDL_RWclose(file);
  return data;
}

// Refuses the same kinds as ReadWhole before opening, then really opens the file, because
// permissions and package names only show that way. Size plays no part.
bool Readable(const std::filesystem::path& path) {
  const Kind kind = KindOf(path);
  if (kind == Kind::Folder || kind == Kind::Other) return false;
  if (kind == Kind::Absent && path.is_absolute()) return false;
  SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "rb");
  if (file == nullptr) {
    SDL_ClearError();
    return false;
  }
  SDL_RWclose(file);
  return true;
}

std::vector<std::string> ParseIndex(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // getline leaves the '\r' of a CRLF ending; kept, it would become part of the file name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// The caller must hold the state's mutex: it is not recursive, so this cannot lock it again.
// Returns a copy that can be used after unlocking.
std::vector<std::filesystem::path> RootsLocked(State& state) {
  if (!state.chosen) {
    state.chosen = true;
#if defined(__ANDROID__)
    // One empty root: joined to a name it leaves the name unchanged and relative, which is how SDL
    // finds it in the package.
    state.roots = {std::filesystem::path()};
#else
    std::filesystem::path exe;
    if (char* base = SDL_GetBasePath()) {
      exe = base;
      SDL_free(base);
    }
    // No app folder is known on this path, so only "assets" folders are tried, not
    // share/<appFolder>/assets.
    state.roots =
        exe.empty() ? std::vector<std::filesystem::path>{} : AssetFiles::RootsFor(exe, "");
#endif
  }
  return state.roots;
}

// Copies the roots and unlocks before files are touched; List locks the same mutex again while
// walking them, which would deadlock if it were still held.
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
  // Marks even an empty list as chosen, so no search replaces it later.
  state.chosen = true;
  state.roots = std::move(roots);
  // Makes the next List read index.txt afresh, also for a root that was in use before.
  state.indexes.clear();
}

const std::vector<std::filesystem::path>& AssetFiles::Roots() {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  // Called for its effect of filling the roots on first use; the copy it returns is dropped.
  RootsLocked(state);
  return state.roots;
}

// Climbs from the executable's folder and returns at most one root, the nearest with an index
// file. From /opt/game/bin with "runner" it tries /opt/game/bin/assets,
// /opt/game/bin/share/runner/assets, then the same two under /opt/game, /opt and /.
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
    // Tested after the candidates, so the top folder is searched too; "/" has no relative part and
    // ends the climb.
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
  // Set even when empty, so later lookups do not repeat the search.
  SetRoots(std::move(roots));
  return !Roots().empty();
#endif
}

std::optional<std::string> AssetFiles::ReadText(const std::filesystem::path& name,
                                                std::size_t maxBytes) {
  const std::optional<std::filesystem::path> path = Resolve(name);
  if (!path) return std::nullopt;
  // The limit applies to the file already picked: one too large under the first root is not
  // replaced by a smaller one under the next.
  return ReadWhole(*path, maxBytes);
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
        State& state = Shared();
        std::lock_guard lock(state.mutex);
        auto it = state.indexes.find(root);
        if (it == state.indexes.end()) {
          const std::optional<std::string> text = ReadWhole(root / kIndexName, kMaxBytes);
          // A missing index is kept as an empty list, so it is not read again until SetRoots
          // clears it.
          it = state.indexes.emplace(root, text ? ParseIndex(*text) : std::vector<std::string>{})
                   .first;
        }
        index = it->second;
      }
      for (const std::string& entry : index) {
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = entry.substr(prefix.size());
        if (!rest.empty() && rest.find('/') == std::string::npos) names.push_back(rest);
      }
    }
  }
  std::sort(names.begin(), names.end());
  // unique drops only neighbouring repeats, so it relies on the sort; a name found under two roots
  // is listed once.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string AssetFiles::Why(const std::filesystem::path& name, std::size_t maxBytes) {
  std::vector<std::filesystem::path> candidates;
  if (name.is_absolute()) {
    candidates.push_back(name);
  } else {
    for (const std::filesystem::path& root : CurrentRoots()) candidates.push_back(root / name);
  }
  for (const std::filesystem::path& path : candidates) {
    std::uint64_t size = 0;
    switch (KindOf(path, &size)) {
      case Kind::Folder:
        return path.string() + " is a folder, not a file";
      case Kind::Other:
        return path.string() + " is not a regular file";
      case Kind::Regular:
        if (size > maxBytes) {
          return path.string() + " is " + std::to_string(size) + " bytes, more than the " +
                 std::to_string(maxBytes) + " allowed";
        }
        if (!Readable(path)) return path.string() + " cannot be opened";
        return {};
      case Kind::Absent:
        // Leaves the switch only, so the next root is tried.
        break;
    }
  }
  // stat cannot see package files, so SDL is asked before the name is called missing.
  if (!name.is_absolute() && Readable(name)) return {};
  return name.string() + ": no such file";
}

std::string AssetFiles::Where(const std::filesystem::path& name) {
  const std::optional<std::filesystem::path> path = Resolve(name);
  return path ? path->string() : name.string();
}

}  // namespace engine
