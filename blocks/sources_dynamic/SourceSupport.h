#pragma once
// Small services the source blocks and the junction share: record items, documentation
// pieces, message texts and symbols. Boxes and the beep go through the block's main form.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/Block.h"

namespace velix::rtl {
class TTextReader;
class TTextWriter;
}  // namespace velix::rtl

namespace velix::blocks {

// Reals in the 23-character record form, three blanks between them, then the line end.
void WriteRealLine(rtl::TTextWriter& file, std::initializer_list<long double> values);
// Reads an integer only when the current line goes on; older records end before it.
bool ReadOptionalInt(rtl::TTextReader& file, int& value);

// Documentation: the label followed by the value in the general real text.
void WriteDocReal(rtl::TTextWriter& file, std::string_view label, long double value);
// Documentation text that may carry RTF control words such as "\~".
void WriteDocText(rtl::TTextWriter& file, std::string_view text);

// The message text with that number ("" when the table lacks it).
std::string SourceText(const model::TBlock& block, int id);

// A symbol by resource name from the screen or the print bitmap library of the block's main
// form; empty when the library or the name is missing.
TBitmap SymbolBitmap(const model::TBlock& block, bool print, std::string_view name);

// True when the names are equal without regard to case (Windows-1252 letters included).
bool SameTextNoCase(std::string_view a, std::string_view b);

}  // namespace velix::blocks
