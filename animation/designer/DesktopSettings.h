#pragma once
// Where the designer and its companion windows were last left: fourteen values of the section
// "Desktop" below the plug-in's settings key, read when the designer opens and written at OK.
#include "platform/SettingsStore.h"

namespace velix::anx {

inline constexpr int kNotStored = -9999;
inline constexpr const char* kDesktopKey = "Software\\Tessor Engineering\\ANX\\Desktop";

struct TDesktopSettings {
  int LastLeftDlg = kNotStored, LastTopDlg = kNotStored;
  int LastWidthDlg = kNotStored, LastHeightDlg = kNotStored;
  int LastLeftElForm = kNotStored, LastTopElForm = kNotStored;
  int LastLeftIOForm = kNotStored, LastTopIOForm = kNotStored, LastHeightIOForm = kNotStored;
  int LastStateIOForm = kNotStored;  // 1 visible
  int LastActiveElPage = 0;
  bool Locked = false;
  bool Sound = true;
  bool Grid = true;

  bool operator==(const TDesktopSettings&) const = default;
  // Whether a position or size value applies (anything but -9999).
  static bool Stored(int value) { return value != kNotStored; }
  bool IOWindowVisible() const { return LastStateIOForm == 1; }
};

// Missing or malformed values read as their defaults.
TDesktopSettings LoadDesktop(const TSettingsStore& store);
// False when the store could not be written.
bool SaveDesktop(TSettingsStore& store, const TDesktopSettings& desktop);

}  // namespace velix::anx
