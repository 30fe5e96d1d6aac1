#pragma once
// Forms, temporary folders and record helpers of the display-block tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "blocks/display/SinkEnvironment.h"
#include "foundation/StringLibrary.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "tests/sources_dynamic/RunFixture.h"

namespace velix::display::test {

using blocks::test::Add;
using blocks::test::ReadRecord;
using blocks::test::RecordOf;
using blocks::test::RunSystem;
using blocks::test::TSignal;
using blocks::test::Wire;

// A main form with an environment of its own and a fixed wall clock; a fresh folder per test.
struct TDisplayForm {
  TMainForm Form;
  TSinkEnvironment Env;
  std::filesystem::path Dir;
  TDisplayForm() {
    Form.FileVersion = 300;
    if (LoadResString(1268).empty()) LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    Env.Now = [] { return rtl::EncodeDate(2026, 3, 7) + rtl::EncodeTime(9, 5, 4, 0); };
    SetSinkEnvironment(&Form, &Env);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Dir = std::filesystem::path(VELIX_BINARY_DIR) / "display_test" /
          (std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
  }
  ~TDisplayForm() { SetSinkEnvironment(&Form, nullptr); }
  std::string File(const std::string& name) const { return (Dir / name).string(); }
};

inline std::string ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The record without its "[Block #n]" line (the number is the block's place in the list).
inline std::string WithoutHeader(const std::string& record) { return record.substr(record.find("\r\n") + 2); }

// Writes the record, reads it into `copy` as the system-file reader does (record, placement,
// after-load) and writes that again; both without their header line.
template <class B>
std::pair<std::string, std::string> RoundTrip(B& original, B& copy) {
  const std::string first = RecordOf(original);
  ReadRecord(copy, first);
  copy.PlaceOnDiagram(false);
  copy.AfterLoad();
  return {WithoutHeader(first), WithoutHeader(RecordOf(copy))};
}

}  // namespace velix::display::test
