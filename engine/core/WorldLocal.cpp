#include "engine/core/WorldLocal.h"

#include <algorithm>

namespace engine {
namespace {

// Never destroyed: values of static lifetime unregister in any order at exit.
std::vector<WorldLocalBase*>& Registry() {
  static auto* registry = new std::vector<WorldLocalBase*>();
  return *registry;
}

}  // namespace

WorldLocalBase::WorldLocalBase() {
  Registry().push_back(this);
}

WorldLocalBase::~WorldLocalBase() {
  auto& registry = Registry();
  registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
}

void WorldLocalBase::ForgetWorld(unsigned long slot) {
  for (WorldLocalBase* local : Registry()) local->Forget(slot);
}

}  // namespace engine
