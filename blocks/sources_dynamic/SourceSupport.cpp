/*
 * Holds helpers the source blocks share: reals written on one record line, an integer read that
 * stops at the line end, RTF documentation pieces, message texts by number, symbol lookup in the
 * main form's bitmap libraries, and a name compare that ignores case.
 */
#include "blocks/sources_dynamic/SourceSupport.h"

#include "foundation/RtfPieces.h"
#include "foundation/StringLibrary.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

// Example: {1, 2} writes 1, three blanks and 2, then ends the line, with no blank after the last
// value.
void WriteRealLine(rtl::TTextWriter& file, std::initializer_list<long double> values) {
  bool first = true;
  for (long double v : values) {
    if (!first) file.Write("   ");
    file.Write(v);
    first = false;
  }
  file.WriteLn();
}

bool ReadOptionalInt(rtl::TTextReader& file, int& value) {
  if (file.SeekEoln()) return false;
  return file.Read(value);
}

void WriteDocReal(rtl::TTextWriter& file, std::string_view label, long double value) {
  file.Write(RtfText(std::string(label) + rtl::GeneralRealText(value)));
}

void WriteDocText(rtl::TTextWriter& file, std::string_view text) { file.Write(RtfText(text)); }

std::string SourceText(const model::TBlock&, int id) { return LoadResString(id); }

TBitmap SymbolBitmap(const model::TBlock& block, bool print, std::string_view name) {
  const TBitmapLibrary* lib = print ? block.Owner()->PrintBitmapLib : block.Owner()->ScreenBitmapLib;
  return lib != nullptr ? lib->Find(name) : TBitmap();
}

bool SameTextNoCase(std::string_view a, std::string_view b) {
  // Both sides are upper-cased before the compare, so "Tank" equals "TANK".
  return rtl::AnsiUpperCase(a) == rtl::AnsiUpperCase(b);
}

}  // namespace velix::blocks
