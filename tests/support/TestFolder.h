#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace orvel::support {

// Makes a new folder under the system's temporary folder for the running test, named by the test
// and the moment: the test programs of other builds may run at the same time. The caller removes it.
inline std::filesystem::path MakeTestFolder(const std::string& prefix) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(folder);
  return folder;
}

} // namespace orvel::support
