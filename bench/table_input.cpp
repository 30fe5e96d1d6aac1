// Reading a table of 10^6 rows and 4 columns through the table-file input's reader, beside a
// hand-written loop that splits the same lines at ";" and converts them with std::from_chars.
// Prints the seconds of both and their ratio.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "blocks/static_logic/TableReader.h"

using namespace velix;

namespace {

constexpr int kRows = 1000000;

// Each line is "time;value;value;integer" ending in CR LF; r = 2 gives
// "0.002;1.125000;-2.000000;2\r\n".
std::string MakeFile() {
  const std::string path = (std::filesystem::temp_directory_path() / "velix_table_bench.txt").string();
  std::ofstream out(path, std::ios::binary);
  char line[128];
  for (int r = 0; r < kRows; ++r) {
    const int n = std::snprintf(line, sizeof line, "%.3f;%.6f;%.6f;%d\r\n", r * 0.001, r * 0.5 + 0.125,
                                -r * 0.25 - 1.5, r % 977);
    out.write(line, n);
  }
  return path;
}

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  const std::string path = MakeFile();
  auto t0 = std::chrono::steady_clock::now();
  blocks::TTableText text;
  blocks::LoadTableText(path, text);
  // t0 is not reset, so the reader's time below includes this loading; loading is printed on its
  // own for comparison.
  const double loading = Seconds(t0);
  blocks::TTableLayout layout;
  layout.Separator = ";";
  blocks::TListDoubleList columns;
  blocks::ReadTable(text.Lines, layout, columns);
  const double reader = Seconds(t0);

  t0 = std::chrono::steady_clock::now();
  std::ifstream in(path, std::ios::binary);
  std::vector<std::vector<double>> hand(4);
  // getline leaves the CR on each line; from_chars stops before it, and r.ptr + 1 steps over each
  // ";" to the next field.
  for (std::string line; std::getline(in, line);) {
    const char* p = line.data();
    const char* end = p + line.size();
    for (int k = 0; k < 4 && p < end; ++k) {
      double v = 0;
      const auto r = std::from_chars(p, end, v);
      hand[k].push_back(v);
      p = r.ptr + 1;
    }
  }
  const double loop = Seconds(t0);
  std::filesystem::remove(path);
  std::printf("(loading the lines %.3f s) ", loading);
  std::printf("table reader %.3f s (%d rows), from_chars loop %.3f s (%zu rows), ratio %.2f\n", reader,
              columns.Count() ? columns.GetColumn(0).Count() : 0, loop, hand[0].size(), reader / loop);
  return 0;
}
