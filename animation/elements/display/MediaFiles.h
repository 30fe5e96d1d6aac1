#pragma once
// Where the image and video elements find their files: the search folders first, then the
// folder of the plug-in module (set by the screen side when the plug-in starts; empty
// headless).
#include <string>

namespace velix::anx {

// The folder with its trailing separator, or empty.
const std::string& PlugInModuleFolder();
void SetPlugInModuleFolder(std::string folder);

// The name as found in the search folders; else the plug-in folder and the bare file name,
// tried once more. A file found replaces the name; when neither exists the name stays as it
// was (a picture saved again must still point where it did) and the result is false.
bool ResolveDataFile(std::string& name);

// The file a name found by ResolveDataFile opens on this system (backslashes, any case); the
// name itself when no such file is there.
std::string DataFilePath(const std::string& name);

}  // namespace velix::anx
