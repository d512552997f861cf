#pragma once

#include <cstdlib>
#include <string_view>

namespace testing_support {

// Render tests skip on a machine without GL, unless REQUIRE_GL=1 says this one must have it (CI
// sets it, so a broken GL stack fails there instead of leaving the run green).
inline bool GlRequired() {
  const char* value = std::getenv("REQUIRE_GL");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace testing_support
