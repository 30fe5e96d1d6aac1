#include "foundation/FloatText.h"

#include "foundation/TextUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RealText.h"

#include <cmath>

namespace velix {

std::string FloatToStrCfgEx(bool trim, long double x, const TKXOptions& options) {
    const char* format = options.DefaultFloatNotation == 1 ? "%*.*e" : options.DefaultFloatNotation == 2 ? "%*.*f" : "%*.*g";
    const std::string text =
        rtl::Format(format, {static_cast<int>(options.DefaultFloatWidth), static_cast<int>(options.DefaultFloatPrecision), x});
    return trim ? TrimText(text) : text;
}

std::string FloatToStrCfgEx(bool trim, long double x) { return FloatToStrCfgEx(trim, x, GeneralSettings()); }

std::string FloatToStrCfg(long double x) { return FloatToStrCfgEx(true, x); }

namespace {

// Whether the number parser reads `text` as x itself, zero with its sign; with `asDouble` the
// value read is converted to double first, as a reader of double values does.
bool ReadsBackAs(const std::string& text, long double x, bool asDouble) {
  long double v = 0;
  if (!rtl::ParseReal(text, v)) return false;
  if (asDouble) v = static_cast<double>(v);
  return v == x && std::signbit(v) == std::signbit(x);
}

}  // namespace

// NaN and the infinities keep the settings' form ("NAN", "INF", "-INF"), the texts the real
// item reader takes.
std::string FloatToStrCfgExact(long double x, const TKXOptions& options) {
  std::string text = FloatToStrCfgEx(true, x, options);
  return !std::isfinite(x) || ReadsBackAs(text, x, false) ? text : rtl::ExactRealText(x);
}

std::string FloatToStrCfgExact(long double x) { return FloatToStrCfgExact(x, GeneralSettings()); }

std::string FloatToStrCfgExact(double x) {
  std::string text = FloatToStrCfg(x);
  return !std::isfinite(x) || ReadsBackAs(text, x, true) ? text : rtl::ExactRealText(x);
}

}  // namespace velix
