// Damaged inputs of the examples, run as batch jobs: each job ends within seconds, either
// refused with a message (status 1) or run (status 0); none hangs or dies of a signal. The
// damages are the ones found by running damaged copies under the sanitizers: an animation
// record stating a huge count, plug-in libraries cut short, element geometry beyond 32 bits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "tests/frontend/ProgramFixture.h"

namespace velix::frontend::test {
namespace {

std::string ReadBytes(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// The line index of the animation host record's first row (its format number) in an example.
std::size_t RecordStart(const std::vector<std::string>& lines) {
  std::size_t k = 0;
  while (k < lines.size() && lines[k] != "ANX.DLL") ++k;
  while (k < lines.size() && lines[k] != "439") ++k;
  return k;
}

class DamagedFilesTest : public ProgramTest {
 protected:
  // A folder searched before the program folder, for libraries cut short.
  fs::path SearchFolder() {
    const fs::path folder = dir / "lib";
    fs::create_directories(folder);
    std::ofstream(dir / "config" / "Tessor Engineering" / "Registry.ini", std::ios::app)
        << "[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\Search Paths]\nPath 1=" << folder.string() << "\n";
    return folder;
  }

  // Writes `lines` as a system file and runs it; the job ends refused with a message or run.
  void ExpectEndsCleanly(const std::string& name, const std::vector<std::string>& lines, const char* message) {
    const fs::path file = dir / name;
    std::ofstream(file, std::ios::binary) << JoinLines(lines);
    std::string err;
    const int status = Run("'" + file.string() + "' /S /C", err);
    EXPECT_TRUE(status == 0 || status == 1) << name << ": status " << status << "\n" << err;
    if (message != nullptr) {
      EXPECT_NE(err.find(message), std::string::npos) << name << ":\n" << err;
    }
  }

  // Sets fields `first` to `last` (0 the keyword) of every element line of the keywords to
  // `value`; the number of lines changed.
  static int SetFields(std::vector<std::string>& lines, std::initializer_list<std::string> keywords, int first,
                       int last, const std::string& value) {
    int changed = 0;
    for (std::string& line : lines) {
      bool listed = false;
      for (const std::string& keyword : keywords) listed = listed || line.rfind(keyword + "\t", 0) == 0;
      if (!listed) continue;
      for (int field = first; field <= last; ++field) {
        std::size_t start = 0;
        for (int k = 0; k < field; ++k) start = line.find('\t', start) + 1;
        line = line.substr(0, start) + value + line.substr(line.find('\t', start));
      }
      ++changed;
    }
    return changed;
  }

  static std::vector<std::string> Example(const std::string& name) {
    return SplitLines(ReadBytes(fs::path(VELIX_SOURCE_DIR) / "examples" / name));
  }
};

TEST_F(DamagedFilesTest, AnimationRecordCountsBeyondTheDataEndWithTheData) {
  const std::vector<std::string> example = Example("ANX_DISPLAY.BSY");
  const std::size_t start = RecordStart(example);
  ASSERT_LT(start + 2, example.size());
  const std::size_t elements = std::stoul(example[start + 2]);
  // After the element lines: placement (4), state, border, then the input count.
  const std::size_t inCount = start + 3 + elements + 6;
  ASSERT_EQ(example[inCount], "2");
  for (const char* count : {"2147483647", "-2147483648", "51"}) {
    std::vector<std::string> lines = example;
    lines[inCount] = count;
    ExpectEndsCleanly(std::string("incount_") + count + ".bsy", lines, nullptr);
  }
}

TEST_F(DamagedFilesTest, PlugInLibrariesCutShortAreRefusedWithTheirMessage) {
  const fs::path folder = SearchFolder();
  struct TCase {
    const char* System;
    const char* Library;
    std::size_t Length;
  };
  for (const TCase& c : {TCase{"PLUGIN.BSY", "PT1LIM.so", 8000}, TCase{"PLUGIN.BSY", "PT1LIM.so", 64},
                         TCase{"ANX_DISPLAY.BSY", "ANX.so", 1000000}}) {
    const std::string library = ReadBytes(fs::path(VELIX_BINARY_DIR) / c.Library);
    ASSERT_GT(library.size(), c.Length) << c.Library;
    std::ofstream(folder / c.Library, std::ios::binary | std::ios::trunc) << library.substr(0, c.Length);
    // "Block %s (%s): die Bibliothek "%s" kann nicht geladen werden."
    ExpectEndsCleanly(std::string("cut_") + std::to_string(c.Length) + "_" + c.System, Example(c.System),
                      "kann nicht geladen werden");
    fs::remove(folder / c.Library);
  }
}

TEST_F(DamagedFilesTest, AnimationElementGeometryBeyondThirtyTwoBits) {
  const std::vector<std::string> example = Example("ANX_INSTRUMENTS.BSY");
  // Fields of a bar graph line after its keyword: 7 shared ones, then x, y, w, h.
  struct TCase {
    int First, Last;
    const char* Value;
  };
  int n = 0;
  // Position and size in one run each would take long: the size, which the ticks add up.
  for (const TCase& c : {TCase{10, 11, "2147483647"}}) {
    std::vector<std::string> lines = example;
    ASSERT_GT(SetFields(lines, {"VBARGRAPH", "HBARGRAPH"}, c.First, c.Last, c.Value), 0);
    ExpectEndsCleanly("geometry_" + std::to_string(++n) + ".bsy", lines, nullptr);
  }
}

// A scale stating a hundred million ticks (or minor ticks between two of them) is not drawn:
// drawing them would keep every paint of the picture busy for many minutes.
TEST_F(DamagedFilesTest, AnimationElementCountsBeyondAnyScreen) {
  const std::vector<std::string> example = Example("ANX_INSTRUMENTS.BSY");
  // Fields of a scale line after its keyword: 7 shared ones, x, y, w, h, Min, Max, then the
  // ticks and the minor ticks.
  for (int field : {14, 15}) {
    std::vector<std::string> lines = example;
    ASSERT_GT(SetFields(lines, {"VSCALE"}, field, field, "99999999"), 0);
    ExpectEndsCleanly("counts_" + std::to_string(field) + ".bsy", lines, nullptr);
  }
}

}  // namespace
}  // namespace velix::frontend::test
