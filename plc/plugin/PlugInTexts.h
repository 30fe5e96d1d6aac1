#pragma once
// The soft-PLC plug-in's texts by number: from the message-text table beside the host program
// when it holds the number, else the plug-in's own German text. "%s" marks the argument.
#include <cstdint>
#include <string>

namespace velix::plc::plugin {

inline constexpr int32_t kTextJumpTo = 65248;        // ---> Sprung zu "<label>"
inline constexpr int32_t kTextFileNotFound = 65278;  // the program file of a block is missing

std::string PlugInText(int32_t id, const std::string& argument);
// Loads the table from the folder once, unless one is loaded already.
void LoadPlugInTexts(const std::string& folder);

}  // namespace velix::plc::plugin
