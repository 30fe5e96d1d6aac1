#pragma once
// Shared pieces of the tests of the table, parameter, state-file, routing, driving-curve,
// variable dead-time and quantizer blocks: reference files, a run environment that keeps the
// init-error list, and the numbered message texts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/RealText.h"
#include "tests/static_logic/ParsedReal.h"
#include "shell/RunEnvironment.h"
#include "tests/platform/PlatformTempDir.h"
#include "tests/sources_dynamic/RunFixture.h"

namespace velix::blocks::test {

inline std::string DataPath(const std::string& rel) { return std::string(VELIX_TEST_DATA) + "/" + rel; }

// The whitespace-separated items of every line of a reference file.
inline std::vector<std::vector<std::string>> RefLines(const std::string& rel) {
  std::ifstream in(DataPath(rel));
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    std::istringstream items(line);
    std::vector<std::string> row;
    for (std::string item; items >> item;) row.push_back(item);
    if (!row.empty()) lines.push_back(row);
  }
  return lines;
}

// Text n reads "#n" for every text these blocks show.
inline void UseNumberedDataTexts() {
  TStringTable table;
  for (int id = 1000; id < 1700; ++id) table.Add(id, "#" + std::to_string(id));
  SetStringLibrary(table);
}

// Keeps what the run start lists as blocks without state.
class TInitErrorEnvironment : public shell::TRunEnvironment {
 public:
  std::string StateFile;
  std::vector<std::string> Lines;
  int Shown = 0;
  void ShowInitErrors(const std::string& file, const std::vector<std::string>& lines) override {
    ++Shown;
    StateFile = file;
    Lines = lines;
  }
};

inline bool RunWith(TMainForm& form, TUiServices& ui, shell::TRunEnvironment& env) {
  TFakeClock clock;
  shell::TSimulationRun run(form, ui, clock, env);
  return run.RunToEnd();
}

// The texts of the boxes shown so far.
inline std::vector<std::string> BoxTexts(const TScriptedUiServices& ui) {
  std::vector<std::string> texts;
  for (const auto& b : ui.Boxes()) texts.push_back(b.Text);
  return texts;
}

}  // namespace velix::blocks::test
