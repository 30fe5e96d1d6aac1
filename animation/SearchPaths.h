#pragma once
// Data files of pictures (help, bitmaps, sounds, videos, texts) are found by name, in the
// configured search folders, and a few small helpers the element classes share.
#include "platform/Canvas.h"
#include "platform/SettingsStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace velix::anx {

// The plug-in's search folders, in order (module-wide).
std::vector<std::string>& SearchPaths();

// Replaces the list by the values "Path 1" .. "Path c" of the section "Search Paths" below
// key\subkey (c = the number of values the section holds; empty values are left out). The
// subkey is created when missing.
void LoadSearchPaths(TSettingsStore& store, std::string_view key, std::string_view subkey);
// At plug-in load: the simulator family's older paths; every picture window then loads the
// plug-in's own ("Software\Tessor Engineering", "ANX").
inline constexpr const char* kLoadKey = "Software\\Tessor Engineering\\Kontrix 98";
inline constexpr const char* kLoadSubkey = "VELIX";
inline constexpr const char* kWindowKey = "Software\\Tessor Engineering";
inline constexpr const char* kWindowSubkey = "ANX";

// False for a name holding "*"; true when the file exists as named; else the first search
// folder holding the bare file name (folder + "/" + name, a separator the folder ends with not
// doubled) replaces the name. Existence is checked through the path resolver (either separator,
// any case), and `file`, when given, receives the path of the file on this disk: the one to open
// or hand to another program, since a name kept as stored may use "\" or other letter cases.
bool FindFileInSearchPaths(std::string& name, const std::vector<std::string>& folders, std::string* file = nullptr);
inline bool FindFileInSearchPaths(std::string& name, std::string* file = nullptr) {
  return FindFileInSearchPaths(name, SearchPaths(), file);
}

// The name after its last "\" or "/".
std::string BareFileName(std::string_view name);
// The text after the last "." as an integer (439 for "6.0.0.439"), 0 when it is none.
int BuildNumberOf(std::string_view version);
int ClampByte(int value);
TRect NormalizedRect(TRect r);

}  // namespace velix::anx
