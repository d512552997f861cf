#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

namespace testing_support {

// A folder of the running test's own under the system's temporary folder, named after the process
// and the test, so two checkouts testing at once never share a file. Removed when it goes, unless
// the test failed: what it wrote is then kept to look at.
class TempFolder {
 public:
  explicit TempFolder(std::string_view stem) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(stem) + "-" + std::to_string(::getpid());
    if (test != nullptr) name += std::string("-") + test->name();
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterised tests carry a slash
    }
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    if (::testing::Test::HasFailure()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view file) const { return path_ / file; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
