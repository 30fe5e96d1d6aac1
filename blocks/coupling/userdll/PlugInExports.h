#pragma once
// The export table of a plug-in library: one entry per name of the plug-in interface, looked
// up once per binding. An empty entry means the library lacks the export (or none is bound),
// and every caller tests the entry before calling it.
#include <cstdint>
#include <string>

#include "platform/DynamicLibrary.h"
#include "velix/userdll.h"

namespace velix::coupling {

struct TPlugInExports {
#define VELIX_EXPORT_ENTRY(name) T##name name = nullptr;
  VELIX_USERDLL_EXPORTS(VELIX_EXPORT_ENTRY)
#undef VELIX_EXPORT_ENTRY
  // Offered by newer plug-ins only; not one of the names every plug-in is measured against.
  TSetHostFilesDLL SetHostFilesDLL = nullptr;

  // Looks every name up in the library (one lookup per name).
  void Bind(TDynamicLibrary& library);
  void Clear() { *this = TPlugInExports{}; }
};

// A loaded plug-in library with its exports.
struct TPlugInLibrary {
  TDynamicLibrary Library;
  TPlugInExports Exports;

  bool Bound() const { return Library.Loaded(); }
  // Loads the file and binds the exports; false (ErrorText set) when the loader refuses it.
  bool Load(const std::string& path, bool keepLoaded = false);
  // Clears every entry and releases the library at the same moment.
  void Release();
};

// Copies a text the plug-in owns into a buffer of `size` bytes (at most size-1 characters and
// the NUL); a null text gives an empty one.
std::string BoundedText(const char* text, size_t size);

}  // namespace velix::coupling
