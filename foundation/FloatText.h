#pragma once
// Reals in the settings' real form: "%*.*g", "%*.*e" or "%*.*f" by the setting Default Float
// Notation (0, 1, 2) with Default Float Width and Default Float Precision.
#include "foundation/Settings.h"

#include <string>

namespace velix {

// With trim set, leading and trailing blanks and control characters are removed; untrimmed text
// keeps the field width. A notation other than 0, 1 and 2 writes the general form.
std::string FloatToStrCfgEx(bool trim, long double x, const TKXOptions& options);
std::string FloatToStrCfgEx(bool trim, long double x);
// FloatToStrCfgEx(true, x): 0.1 gives "0.1" with the default settings.
std::string FloatToStrCfg(long double x);

// For reals written into a file that is read again: FloatToStrCfg(x) where the number parser
// takes that text back as x itself (zero with its sign), else rtl::ExactRealText(x). A rounded
// form would change the value on every save ("1235" for 1234.5678 with 4 digits).
std::string FloatToStrCfgExact(long double x, const TKXOptions& options);
std::string FloatToStrCfgExact(long double x);
// A double that its reader takes as a long double and converts to double.
std::string FloatToStrCfgExact(double x);

}  // namespace velix
