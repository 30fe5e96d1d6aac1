#pragma once
// The settings every part of the system shares, read once at start-up from the settings store
// (the registry stand-in, section "General Settings") and never written back.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velix {

class TSettingsStore;

struct TKXOptions {
    bool AutoInfoOpen = false;        // show the project information after reading a data-file head
    bool AutoInfoSave = true;         // show it after choosing a name to save under
    std::string DefaultUser;          // editor line of cleared project information
    std::string DefaultDepartment;    // department line of cleared project information
    std::string TempPath;             // folder of temporary files
    uint8_t DefaultLineWidth = 2;
    uint8_t DefaultGridMode = 0;      // initial grid mode of the plot engine
    uint8_t DefaultFloatWidth = 16;
    uint8_t DefaultFloatPrecision = 12;
    uint8_t DefaultFloatNotation = 0; // 0 general, 1 scientific, 2 fixed
    bool TooltipHelp = true;
    bool CreateBakFiles = false;      // keep the previous file as a backup when rewriting
    std::array<uint32_t, 16> DefaultColors{};  // 0x00BBGGRR
};

inline constexpr const char* kSettingsKey = "Software\\Tessor Engineering\\Kontrix 6";
// The animation plug-in's copy of the settings reads this key, with "C:\TEMP" as temp folder.
inline constexpr const char* kAnimationSettingsKey = "Software\\Tessor Engineering\\Kontrix 98";
inline constexpr const char* kGeneralSettingsSection = "General Settings";

// The system's temporary folder (at most 1000 characters).
std::string SystemTempFolder();
// Every field at its default, TempPath as given.
TKXOptions DefaultKXOptions(const std::string& tempPath);

// Fills options from the store: key, subkey "General Settings", one text value per field. An
// integer is decimal or hexadecimal behind "0x"; a missing, empty or non-numeric value gives the
// default; booleans are integers (nonzero true); 8-bit fields keep the low 8 bits. The key is
// created empty when missing; without the subkey every field keeps its default.
void ReadGeneralSettings(TSettingsStore& store, TKXOptions& options, std::string_view key = kSettingsKey,
                         const std::string& defaultTempPath = SystemTempFolder());
// The animation plug-in's reading: its own key and "C:\TEMP".
void ReadGeneralSettingsAnimation(TSettingsStore& store, TKXOptions& options);

// The one instance; the first use reads it from the user's settings store.
TKXOptions& GeneralSettings();
// Reads GeneralSettings again from the given store (start-up with another store, tests).
void LoadGeneralSettings(TSettingsStore& store);
// Replaces GeneralSettings without reading any store (tests, batch runs).
void SetGeneralSettings(const TKXOptions& options);

}  // namespace velix
