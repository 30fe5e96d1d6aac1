/*
 * Binds a plug-in library's exports by name and copies plug-in text into bounded strings. Load
 * releases any previous library first, so no entry is left pointing into a library that is gone.
 */
#include "blocks/coupling/userdll/PlugInExports.h"

#include <cstring>

namespace velix::coupling {

void TPlugInExports::Bind(TDynamicLibrary& library) {
// Expands once per interface name into `name = library.GetProc<Tname>("name")`.
#define VELIX_EXPORT_LOOKUP(name) name = library.GetProc<T##name>(#name);
  VELIX_USERDLL_EXPORTS(VELIX_EXPORT_LOOKUP)
#undef VELIX_EXPORT_LOOKUP
  SetHostFilesDLL = library.GetProc<TSetHostFilesDLL>("SetHostFilesDLL");
}

bool TPlugInLibrary::Load(const std::string& path, bool keepLoaded) {
  Release();
  if (!Library.LoadFile(path, keepLoaded)) return false;
  Exports.Bind(Library);
  return true;
}

void TPlugInLibrary::Release() {
  Exports.Clear();
  Library.Free();
}

std::string BoundedText(const char* text, size_t size) {
  if (text == nullptr || size == 0) return {};
  // strnlen stops at size-1, so a text without a NUL gives at most size-1 characters; for example,
  // size 8 gives 7.
  return std::string(text, strnlen(text, size - 1));
}

}  // namespace velix::coupling
