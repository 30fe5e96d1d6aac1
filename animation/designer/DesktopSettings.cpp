/*
 * Maps each desktop value to its name in the settings section through two tables of member
 * pointers, so loading and saving walk the same names in the same order. Loading starts from the
 * struct's defaults and replaces only values that are present and parse as 32-bit integers; saving
 * writes every value, with the flags as "1" or "0".
 */
#include "animation/designer/DesktopSettings.h"

#include "animation/Variables.h"

#include <string>

namespace velix::anx {

namespace {

struct TIntValue {
  const char* Name;
  int TDesktopSettings::*Field;
};

const TIntValue kIntValues[] = {
    {"LastLeftDlg", &TDesktopSettings::LastLeftDlg},
    {"LastTopDlg", &TDesktopSettings::LastTopDlg},
    {"LastWidthDlg", &TDesktopSettings::LastWidthDlg},
    {"LastHeightDlg", &TDesktopSettings::LastHeightDlg},
    {"LastLeftElForm", &TDesktopSettings::LastLeftElForm},
    {"LastTopElForm", &TDesktopSettings::LastTopElForm},
    {"LastLeftIOForm", &TDesktopSettings::LastLeftIOForm},
    {"LastTopIOForm", &TDesktopSettings::LastTopIOForm},
    {"LastHeightIOForm", &TDesktopSettings::LastHeightIOForm},
    {"LastStateIOForm", &TDesktopSettings::LastStateIOForm},
    {"LastActiveElPage", &TDesktopSettings::LastActiveElPage},
};

struct TFlagValue {
  const char* Name;
  bool TDesktopSettings::*Field;
};

const TFlagValue kFlagValues[] = {
    {"Locked", &TDesktopSettings::Locked},
    {"Sound", &TDesktopSettings::Sound},
    {"Grid", &TDesktopSettings::Grid},
};

}  // namespace

TDesktopSettings LoadDesktop(const TSettingsStore& store) {
  TDesktopSettings d;
  for (const TIntValue& v : kIntValues) {
    int32_t n = 0;
    if (auto text = store.ReadString(kDesktopKey, v.Name); text && TryParseInt32(*text, n))
      d.*v.Field = n;
  }
  for (const TFlagValue& v : kFlagValues) {
    int32_t n = 0;
    if (auto text = store.ReadString(kDesktopKey, v.Name); text && TryParseInt32(*text, n))
      d.*v.Field = n != 0;
  }
  return d;
}

bool SaveDesktop(TSettingsStore& store, const TDesktopSettings& d) {
  bool ok = true;
  for (const TIntValue& v : kIntValues)
    ok = store.WriteString(kDesktopKey, v.Name, std::to_string(d.*v.Field)) && ok;
  for (const TFlagValue& v : kFlagValues)
    ok = store.WriteString(kDesktopKey, v.Name, d.*v.Field ? "1" : "0") && ok;
  return ok;
}

}  // namespace velix::anx
