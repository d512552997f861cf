#pragma once

#include <memory>

#include "common/TempFolder.h"
#include "engine/platform/SettingsStore.h"

namespace testing_support {

// The settings store of a scene fixture, kept in a file of the test's own as the game keeps it,
// so a change the code forgets to flush stays out of the file. Reopened() reads the file afresh:
// what a game started now, after the process died, would find.
class SavedOnDisk {
 public:
  SavedOnDisk() : folder_("saves"), store(folder_ / "settings.json") {}

  std::unique_ptr<engine::SettingsStore> Reopened() const {
    return std::make_unique<engine::SettingsStore>(store.file());
  }

 private:
  TempFolder folder_;

 public:
  engine::SettingsStore store;
};

}  // namespace testing_support
