#pragma once
// Reading the words of a fixed-point model row (tests/codegen/FixedPointRows.h) and the strict,
// sanitized compile flags of the compiled runs.
#include <cmath>
#include <string>
#include <vector>

#include "tests/codegen/FixedPointRows.h"

namespace velix::codegen::test {

inline int RowInt(const TModelRow& r, size_t k) { return std::stoi(r.Words[k]); }

inline std::string RowText(const TModelRow& r) {
  std::string t;
  for (const std::string& w : r.Words) t += (t.empty() ? "" : " ") + w;
  return t;
}

// A real as the generator converts it (nearest, halves to even), back in real units.
inline long double FixedReal(long double v, int fracPart) { return std::ldexp(std::nearbyint(std::ldexp(v, fracPart)), -fracPart); }

inline const std::vector<std::string>& StrictSanitizedFlags() {
  static const std::vector<std::string> flags = {"-Wall", "-Werror", "-fsanitize=address,undefined",
                                                 "-fno-sanitize-recover=all"};
  return flags;
}

}  // namespace velix::codegen::test
