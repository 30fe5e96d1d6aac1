#pragma once
// A private temporary folder for the running test. The name holds the process id and the
// test's name with the slashes of parameterised names replaced, so removing the folder removes
// everything the test made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace velix::test {

inline std::filesystem::path TestFolder(const std::string& prefix) {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '_');
  return std::filesystem::temp_directory_path() /
         (prefix + "_" + std::to_string(::getpid()) + "_" + name);
}

// Folders a test program makes for the whole process (settings, runtime folders). Their owners
// remove them on exit; a death-test child that leaves by _Exit, past every destructor, removes
// them through RemoveProcessFolders first, or each such run would leave them behind.
inline std::vector<std::filesystem::path>& ProcessFolders() {
  static std::vector<std::filesystem::path> folders;
  return folders;
}

inline void RemoveProcessFolders() {
  std::error_code ec;
  for (const std::filesystem::path& folder : ProcessFolders()) std::filesystem::remove_all(folder, ec);
}

}  // namespace velix::test
