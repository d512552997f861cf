/*
 * Gives each object an increasing id and a life token that is cleared on destruction.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
int gNextInstanceId = 1;
}

Object::Object() : instanceId_(gNextInstanceId++), life_(std::make_shared<ObjectLife>()) {
  life_->object = this;
}

Object::~Object() {
  life_->object = nullptr;
}

}  // namespace engine
