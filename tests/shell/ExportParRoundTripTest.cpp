// The export-parameter path of every block type: a parameter read with GetExportPar and handed
// back with SetExportPar as it was shown (what a parameter block, the optimisation's start value
// and the batch table do with a value nobody changed) leaves the block's record as it was, byte
// for byte, also for a stored value beyond the bounds the parameter is shown with.
//
// Dimensions: every block type of the factory (the hardware block's drivers aside, its record
// names no parameter of its own here), exported; every number token of its record after the type
// line, each replaced by a stored variant: reals 0, 1e30, -2.5e-7 and one with more digits than
// a dialog shows; integers 0, -1, 2, 99999; every export parameter of the record read so.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/Block.h"
#include "model/ExportPar.h"
#include "model/ReadingBlocks.h"
#include "shell/BlockFactory.h"
#include "shell/MainForm.h"
#include "shell/SystemFile.h"
#include "tests/support/BlockRecords.h"

namespace velix::test {
namespace {

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

struct TNumber {
  size_t Begin, End;
  bool Real;
};

// The numbers of a line of numbers only; none for any other line.
std::vector<TNumber> Numbers(const std::string& line) {
  std::vector<TNumber> numbers;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    const std::string t = line.substr(i, j - i);
    const bool number = std::all_of(t.begin(), t.end(), [](char c) {
      return (c >= '0' && c <= '9') || c == '.' || c == 'E' || c == 'e' || c == '-' || c == '+';
    }) && std::any_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!number) return {};
    numbers.push_back({i, j, t.find_first_of(".Ee") != std::string::npos});
    i = j;
  }
  return numbers;
}

// The record after every export parameter was handed back as shown; the text of a throw instead.
std::string RoundTrip(model::TBlock& block) {
  try {
    const int32_t n = block.GetExportParCount();
    for (int i = 1; i <= n; ++i) {
      std::unique_ptr<model::TExportPar> par = block.GetExportPar(i);
      if (par) block.SetExportPar(i, *par);
    }
  } catch (const std::exception& e) {
    return std::string("<threw: ") + e.what() + ">";
  }
  return RecordOf(block);
}

TEST(ExportParRoundTrip, EveryBlockTypeKeepsItsRecordWhenAShownValueIsHandedBack) {
  TMainForm form;
  form.FileVersion = shell::VersionToBuildNumber(shell::kProgramFileVersion);
  const model::TReadingBlocks reading(form);
  const char* const reals[] = {" 0.00000000000000000E+0000", " 1.00000000000000000E+0030",
                               "-2.50000000000000000E-0007", " 1.23456789012345678E+0000"};
  const char* const integers[] = {"0", "-1", "2", "99999"};
  int rows = 0, withParameters = 0, readerRefused = 0;
  std::vector<std::string> failures;
  for (const shell::TBlockClassInfo& info : shell::BlockClassTable()) {
    if (info.TypeId == 401) continue;
    model::TBlock* fresh = form.CreateBlock(info.TypeId, false, true, false, -1, false);
    if (fresh == nullptr) continue;
    fresh->Exported = true;
    const bool exports = fresh->GetExportParCount() > 0;
    const auto lines = Lines(RecordOf(*fresh));
    form.BlockList.DeleteAndFree(form.BlockList.IndexOf(fresh));
    if (!exports) continue;
    ++withParameters;
    auto row = [&](const std::vector<std::string>& record, const std::string& what) {
      model::TBlock* block = ReadBlockRecord(form, Joined(record));
      if (block == nullptr) {
        ++readerRefused;
        return;
      }
      ++rows;
      block->Exported = true;
      const std::string before = RecordOf(*block);
      const std::string after = RoundTrip(*block);
      if (after != before) {
        const auto a = Lines(before), b = Lines(after);
        std::ostringstream s;
        s << info.TypeId << " " << info.ClassName << " | " << what << " | ";
        for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
          if (i >= a.size() || i >= b.size() || a[i] != b[i]) {
            s << "line " << i << ": '" << (i < a.size() ? a[i] : "") << "' -> '" << (i < b.size() ? b[i] : "") << "'";
            break;
          }
        failures.push_back(s.str());
      }
      form.BlockList.DeleteAndFree(form.BlockList.IndexOf(block));
    };
    row(lines, "as a fresh block stores it");
    for (size_t i = 2; i < lines.size(); ++i) {
      const auto numbers = Numbers(lines[i]);
      for (size_t k = 0; k < numbers.size(); ++k) {
        const TNumber& t = numbers[k];
        auto variants = t.Real ? std::vector<const char*>(std::begin(reals), std::end(reals))
                               : std::vector<const char*>(std::begin(integers), std::end(integers));
        for (const char* v : variants) {
          auto changed = lines;
          changed[i] = lines[i].substr(0, t.Begin) + v + lines[i].substr(t.End);
          if (changed[i] == lines[i]) continue;
          row(changed, "line " + std::to_string(i) + " number " + std::to_string(k) + " := " + v);
        }
      }
    }
  }
  std::cout << "block types with export parameters " << withParameters << ", rows " << rows
            << ", records the reader refused " << readerRefused << ", changed " << failures.size() << "\n";
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_GE(withParameters, 17);  // every block type that exports parameters
  EXPECT_GT(rows, 1000);
}

}  // namespace
}  // namespace velix::test
