#pragma once
// Number, time and path texts of the soft PLC, and the plug-in build's string helpers.
// Conversion failures raise EConvertError with the plug-in's German messages.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velix {
class TSettingsStore;
}

namespace velix::plc {

int32_t OctToInt(std::string_view text);
int32_t HexToInt(std::string_view text);
int32_t BinToInt(std::string_view text);
std::string IntToBinStr(int32_t value, uint8_t digits);
std::string IntToOctStr(uint32_t value, int bits);
// At least `digits` upper-case hex digits.
std::string IntToHexStr(uint32_t value, int digits);

// Sums the parts of a duration text such as 4h_3m_2s_1ms in 64 bits; a sum beyond the
// unsigned 32-bit TIME range is EConvertError (error 1007 of the compiler), not a wrap.
uint32_t StringToSPSTime(std::string_view text);
std::string SPSTimeToString(uint32_t ms);

std::string MakeRelativePath(const std::string& baseFolder, const std::string& path);
std::string MakeAbsolutePath(const std::string& baseFolder, const std::string& path);
// Linux executables carry no version resource: always empty.
std::string GetFileVersionString(const std::string& file);

// Real values are written by the family's FloatToStrCfg (foundation/FloatText.h). Of the
// family-wide settings the plug-in takes only the three that form it (Default Float Width,
// Precision and Notation), from the key the animation plug-in reads.
void ReadPlcFloatSettings(TSettingsStore& store);

// The "%g" text of the plug-in's messages: the general real text (15 significant digits, ".").
std::string FormatG(long double value);

int SplitStringTrimmed(std::string_view text, std::vector<std::string>& list, std::string_view seps);
int SplitStringNoEmpty(std::string_view text, std::vector<std::string>& list, std::string_view seps);
std::string JoinStrings(const std::vector<std::string>& list, bool reverse, std::string_view sep);
std::string ExtractBracketContent(std::string_view text);
std::string Trim(std::string_view text);
std::string UpperCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);

}  // namespace velix::plc
