/*
 * Helpers shared by the artwork tests. readBytes loads a whole file as raw bytes and gives an
 * empty vector when the file cannot be read. FolderTest gives each test a new folder and
 * afterwards removes it with everything written into it.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestFolder.h"

namespace orvel::artwork::testing {

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A fresh folder for each test.
class FolderTest : public ::testing::Test {
protected:
  void SetUp() override { folder = support::MakeTestFolder("orvel-artwork-"); }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
};

} // namespace orvel::artwork::testing
