#pragma once
// A stretch of a test under a C library locale whose decimal separator is a comma, as a
// German desktop leaves it for the program (Qt takes the locale from the environment at start).
// Machines without such a locale say so through Active(); the old locale is back afterwards.
#include <clocale>
#include <cstdio>
#include <string>

namespace velix::test {

class TCommaLocale {
 public:
  TCommaLocale() {
    const char* old = std::setlocale(LC_ALL, nullptr);
    saved_ = old != nullptr ? old : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de_DE@euro", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_ALL, name) == nullptr) continue;
      char probe[8];
      std::snprintf(probe, sizeof probe, "%.1f", 0.5);
      if (std::string(probe) == "0,5") {
        active_ = true;
        return;
      }
    }
    std::setlocale(LC_ALL, saved_.c_str());
  }
  ~TCommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  TCommaLocale(const TCommaLocale&) = delete;
  TCommaLocale& operator=(const TCommaLocale&) = delete;

  // Whether the C library now writes a decimal comma.
  bool Active() const { return active_; }

 private:
  std::string saved_;
  bool active_ = false;
};

}  // namespace velix::test
