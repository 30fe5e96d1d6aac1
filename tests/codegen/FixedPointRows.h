#pragma once
// Rows of a python model's expected fixed-point outputs: "<kind> <I> <F> <words...> : <integers>",
// grouped by format, and the compiled outputs as integers of the format.
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/codegen/CodegenFixture.h"

namespace velix::codegen::test {

struct TFixedRow {
  std::vector<std::string> Words;  // kind, I, F, then the row's own words
  std::vector<long long> Outputs;
  const std::string& Kind() const { return Words[0]; }
  long double Real(size_t k) const { return std::stold(Words[k]); }
  int Int(size_t k) const { return std::stoi(Words[k]); }
  std::string Text() const {
    std::string t;
    for (const std::string& w : Words) t += (t.empty() ? "" : " ") + w;
    return t;
  }
};

// The rows of the data file, keyed by their words 1 to `keyWords` ("I F" by default).
inline std::map<std::string, std::vector<TFixedRow>> FixedRowsByFormat(const std::string& file, size_t keyWords = 2) {
  std::map<std::string, std::vector<TFixedRow>> rows;
  std::istringstream in(ReadAll(FixtureDir() + "/" + file));
  for (std::string line; std::getline(in, line);) {
    std::istringstream w(line);
    TFixedRow r;
    for (std::string word; w >> word && word != ":";) r.Words.push_back(word);
    if (r.Words.size() <= keyWords) continue;
    for (long long v; w >> v;) r.Outputs.push_back(v);
    std::string key;
    for (size_t k = 1; k <= keyWords; ++k) key += (k > 1 ? " " : "") + r.Words[k];
    rows[key].push_back(r);
  }
  return rows;
}

inline std::vector<long long> FixedIntegers(const std::vector<long double>& values, int fracPart) {
  std::vector<long long> out;
  for (long double v : values) out.push_back(std::llround(std::ldexp(v, fracPart)));
  return out;
}

// A real as the generator converts it (nearest, halves to even), back in real units.
inline long double FixedReal(long double v, int fracPart) { return std::ldexp(std::nearbyint(std::ldexp(v, fracPart)), -fracPart); }

inline const std::vector<std::string>& StrictSanitizedFlags() {
  static const std::vector<std::string> flags = {"-Wall", "-Werror", "-fsanitize=address,undefined",
                                                 "-fno-sanitize-recover=all"};
  return flags;
}

}  // namespace velix::codegen::test
