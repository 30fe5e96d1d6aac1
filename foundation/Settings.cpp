/*
 * Loads the program's general options from a settings store into a TKXOptions. Every field first
 * takes its built-in default, and a value found under the general-settings section then overrides
 * it. TSettingsReader reads the named values of one key, turning texts into integers, booleans and
 * bytes. It falls back to the default when a value is absent or no number. GeneralSettings keeps
 * one process-wide copy that is read on first use; SetGeneralSettings and LoadGeneralSettings
 * replace it and mark it read, so no later lazy read overwrites it.
 */
#include "foundation/Settings.h"

#include "platform/SettingsStore.h"
#include "platform/rtl/RealText.h"

#include <filesystem>
#include <optional>

namespace velix {

namespace {

// Windows' 16 standard colours as (red, green, blue).
constexpr uint8_t kDefaultColors[16][3] = {
    {0, 0, 0},     {0, 0, 255},   {128, 0, 128}, {0, 128, 0},     {0, 128, 128},   {128, 0, 0},
    {255, 0, 0},   {128, 128, 0}, {255, 255, 0}, {0, 0, 128},     {128, 128, 128}, {0, 255, 0},
    {0, 255, 255}, {255, 0, 255}, {192, 192, 192}, {255, 255, 255},
};

// Red goes in the low byte and blue in bits 16 to 23: ColorRef(0, 0, 255) is 0xFF0000.
uint32_t ColorRef(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (static_cast<uint32_t>(b) << 16); }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A 32-bit integer from decimal text or hexadecimal digits behind "0x"/"0X". Leading zeros of
// the hexadecimal form do not count; only a value beyond 32 bits is no number.
std::optional<int32_t> ParseSettingInteger(std::string_view text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        uint64_t value = 0;
        for (const char c : text.substr(2)) {
            if (!IsHexDigit(c)) return std::nullopt;
            // OR with 0x20 lowers an upper-case letter, so "0xFF" and "0Xff" both give 255.
            value = value * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
            // The check after each digit stops the sum long before it could overflow 64 bits;
            // "0x00000000FF" passes, "0x100000000" fails.
            if (value > UINT32_MAX) return std::nullopt;
        }
        // A value above INT32_MAX wraps: "0xFFFFFFFF" reads as -1.
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    }
    // The number fields' "$" form of hexadecimal is not one of the settings' forms.
    if (text.find('$') != std::string_view::npos) return std::nullopt;
    long long value = 0;
    if (!rtl::ParseInteger(text, value) || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

class TSettingsReader {
public:
    TSettingsReader(const TSettingsStore& store, std::string key) : FStore(store), FKey(std::move(key)) {}

    int32_t Integer(std::string_view name, int32_t def) const {
        const std::optional<std::string> text = FStore.ReadString(FKey, name);
        // An absent or empty value gives the default, as does one that is no number.
        if (!text || text->empty()) return def;
        return ParseSettingInteger(*text).value_or(def);
    }
    bool Boolean(std::string_view name, bool def) const { return Integer(name, def ? 1 : 0) != 0; }
    // Only the low eight bits are kept: 300 becomes 44.
    uint8_t Byte(std::string_view name, uint8_t def) const { return static_cast<uint8_t>(Integer(name, def) & 0xFF); }
    // Unlike Integer, an empty stored text is returned as it is, not replaced by the default.
    std::string Text(std::string_view name, const std::string& def) const {
        return FStore.ReadString(FKey, name).value_or(def);
    }

private:
    // Held by reference: the reader must not outlive the store it was built on.
    const TSettingsStore& FStore;
    std::string FKey;
};

}  // namespace

std::string SystemTempFolder() {
    std::error_code error;
    std::string folder = std::filesystem::temp_directory_path(error).string();
    if (error || folder.empty()) folder = "/tmp";
    // A trailing slash is dropped, except for the root "/" itself, which stays one character.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder.substr(0, 1000);
}

TKXOptions DefaultKXOptions(const std::string& tempPath) {
    TKXOptions options;
    options.TempPath = tempPath;
    for (size_t i = 0; i < 16; ++i)
        options.DefaultColors[i] = ColorRef(kDefaultColors[i][0], kDefaultColors[i][1], kDefaultColors[i][2]);
    return options;
}

// Any value missing from the section keeps the default it was reset to, and without the section
// every option is the default.
void ReadGeneralSettings(TSettingsStore& store, TKXOptions& options, std::string_view key,
                         const std::string& defaultTempPath) {
    options = DefaultKXOptions(defaultTempPath);
    store.OpenKey(key, true);
    const std::string subKey = std::string(key) + "\\" + kGeneralSettingsSection;
    if (!store.KeyExists(subKey)) return;
    const TSettingsReader r(store, subKey);
    options.AutoInfoOpen = r.Boolean("Auto Info Open", options.AutoInfoOpen);
    options.AutoInfoSave = r.Boolean("Auto Info Save", options.AutoInfoSave);
    options.DefaultUser = r.Text("Default User", options.DefaultUser);
    options.DefaultDepartment = r.Text("Default Department", options.DefaultDepartment);
    options.TempPath = r.Text("Temp Path", options.TempPath);
    options.DefaultLineWidth = r.Byte("Default Line Width", options.DefaultLineWidth);
    options.DefaultGridMode = r.Byte("Default Grid Mode", options.DefaultGridMode);
    options.DefaultFloatWidth = r.Byte("Default Float Width", options.DefaultFloatWidth);
    options.DefaultFloatPrecision = r.Byte("Default Float Precision", options.DefaultFloatPrecision);
    options.DefaultFloatNotation = r.Byte("Default Float Notation", options.DefaultFloatNotation);
    options.TooltipHelp = r.Boolean("Tooltip Help", options.TooltipHelp);
    options.CreateBakFiles = r.Boolean("Create Bak Files", options.CreateBakFiles);
    for (size_t i = 0; i < 16; ++i) {
        const std::string name = "Default Color " + std::to_string(i);
        // Colours go through the 32-bit integer form and back, so a hexadecimal text such as
        // "0xFFFFFF" keeps all its bits.
        options.DefaultColors[i] = static_cast<uint32_t>(r.Integer(name, static_cast<int32_t>(options.DefaultColors[i])));
    }
}

void ReadGeneralSettingsAnimation(TSettingsStore& store, TKXOptions& options) {
    // The animation key passes "C:\TEMP" as its own temporary-folder default.
    ReadGeneralSettings(store, options, kAnimationSettingsKey, "C:\\TEMP");
}

namespace {

struct TGlobalSettings {
    bool Read = false;
    TKXOptions Options;
};

TGlobalSettings& Global() {
    static TGlobalSettings settings;
    return settings;
}

}  // namespace

TKXOptions& GeneralSettings() {
    TGlobalSettings& g = Global();
    // Only the first call reads; later ones return the same object, so changes made through the
    // reference last until the next Set or Load.
    if (!g.Read) {
        TSettingsStore store;
        ReadGeneralSettings(store, g.Options);
        g.Read = true;
    }
    return g.Options;
}

void SetGeneralSettings(const TKXOptions& options) {
    Global().Options = options;
    Global().Read = true;
}

void LoadGeneralSettings(TSettingsStore& store) {
    ReadGeneralSettings(store, Global().Options);
    Global().Read = true;
}

}  // namespace velix
