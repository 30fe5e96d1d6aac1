#pragma once
// A private temporary folder for the running test. The name holds the process id and the
// test's name with the slashes of parameterised names replaced, so removing the folder removes
// everything the test made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace velix::test {

inline std::filesystem::path TestFolder(const std::string& prefix) {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '_');
  return std::filesystem::temp_directory_path() /
         (prefix + "_" + std::to_string(::getpid()) + "_" + name);
}

}  // namespace velix::test
