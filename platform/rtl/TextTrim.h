#pragma once
// Trim of the run-time library: blanks and control characters (every byte up to the blank)
// removed at both ends.
#include <string_view>

namespace velix::rtl {

inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

}  // namespace velix::rtl
