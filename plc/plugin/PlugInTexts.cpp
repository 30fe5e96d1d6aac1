/*
 * Gives a message text by number: the string table's entry, or the built-in German one when that
 * comes back empty, with its first "%s" replaced by the argument.
 */
#include "plc/plugin/PlugInTexts.h"

#include "foundation/StringLibrary.h"

namespace velix::plc::plugin {

namespace {
const char* Fallback(int32_t id) {
  switch (id) {
    case kTextJumpTo: return "---> Sprung zu \"%s\"";
    case kTextFileNotFound:
      return "Datei \"%s\" wurde nicht gefunden! Überprüfen Sie die Einstellung der Suchverzeichnisse in der RELVO!";
    // An unknown number with no table entry ends as an empty text.
    default: return "";
  }
}
}  // namespace

std::string PlugInText(int32_t id, const std::string& argument) {
  std::string text = LoadResString(id);
  if (text.empty()) text = Fallback(id);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

void LoadPlugInTexts(const std::string& folder) {
  if (StringLibrary() == nullptr) LoadStringLibrary(folder + "/KXSTRING6.txt");
}

}  // namespace velix::plc::plugin
