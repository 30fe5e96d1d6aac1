#include "foundation/FloatText.h"

#include "foundation/TextUtils.h"
#include "platform/rtl/Format.h"

namespace velix {

std::string FloatToStrCfgEx(bool trim, long double x, const TKXOptions& options) {
    const char* format = options.DefaultFloatNotation == 1 ? "%*.*e" : options.DefaultFloatNotation == 2 ? "%*.*f" : "%*.*g";
    const std::string text =
        rtl::Format(format, {static_cast<int>(options.DefaultFloatWidth), static_cast<int>(options.DefaultFloatPrecision), x});
    return trim ? TrimText(text) : text;
}

std::string FloatToStrCfgEx(bool trim, long double x) { return FloatToStrCfgEx(trim, x, GeneralSettings()); }

std::string FloatToStrCfg(long double x) { return FloatToStrCfgEx(true, x); }

}  // namespace velix
