#pragma once
// The rows of a fixed-point model file of tools/ (tests/data/codegen): "<kind> <words...> :
// <output integers>", and the compiled outputs turned into integers of the format.
#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/codegen/CodegenFixture.h"

namespace velix::codegen::test {

struct TModelRow {
  std::vector<std::string> Words;  // the kind first
  std::vector<long long> Outputs;
  long double Real(size_t k) const { return std::stold(Words[k]); }
};

// The rows of `file` whose kind is one of `kinds` (all kinds when empty), grouped by their first
// `keyWords` words after the kind.
inline std::map<std::string, std::vector<TModelRow>> ModelRowsOf(const std::string& file, size_t keyWords,
                                                                 const std::vector<std::string>& kinds = {}) {
  std::map<std::string, std::vector<TModelRow>> rows;
  std::istringstream in(ReadAll(FixtureDir() + "/" + file));
  for (std::string line; std::getline(in, line);) {
    std::istringstream w(line);
    TModelRow r;
    for (std::string word; w >> word && word != ":";) r.Words.push_back(word);
    if (r.Words.size() <= keyWords) continue;
    if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), r.Words[0]) == kinds.end()) continue;
    for (long long v; w >> v;) r.Outputs.push_back(v);
    std::string key;
    for (size_t k = 1; k <= keyWords; ++k) key += (k > 1 ? " " : "") + r.Words[k];
    rows[key].push_back(r);
  }
  return rows;
}

// Compiled outputs (reals) as integers of the format with `fracPart` fraction bits.
inline std::vector<long long> FormatIntegers(const std::vector<long double>& values, int fracPart) {
  std::vector<long long> out;
  for (long double v : values) out.push_back(std::llround(std::ldexp(v, fracPart)));
  return out;
}

// The options every fixed-point program is compiled with.
inline const std::vector<std::string> kStrictAndSanitized = {"-Wall", "-Werror", "-fsanitize=address,undefined",
                                                             "-fno-sanitize-recover=all"};

}  // namespace velix::codegen::test
