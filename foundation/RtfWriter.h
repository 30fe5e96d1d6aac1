#pragma once
// The RTF primitives of the documentation: each appends its piece (RtfPieces.h) to the open
// document. A failed write raises EInOutError, which ends the caller's documentation export.
#include "foundation/RtfPieces.h"
#include "platform/rtl/TextFile.h"

namespace velix {

void WriteRtfFontTable(rtl::TTextWriter& f, std::string_view fontName);
void WriteRtfFontSize(rtl::TTextWriter& f, int32_t points);
void WriteRtfBold(rtl::TTextWriter& f, bool on);
void WriteRtfItalic(rtl::TTextWriter& f, bool on);
void WriteRtfLineBreak(rtl::TTextWriter& f);
void WriteRtfPar(rtl::TTextWriter& f);
void WriteRtfPard(rtl::TTextWriter& f);
void WriteRtfCenter(rtl::TTextWriter& f);
void WriteRtfSpaceBefore(rtl::TTextWriter& f, float lines);
void WriteRtfTabStop(rtl::TTextWriter& f, float cm);
void WriteRtfFirstIndent(rtl::TTextWriter& f, float cm);
void WriteRtfLeftIndent(rtl::TTextWriter& f, float cm);
void WriteRtfBox(rtl::TTextWriter& f);
void WriteRtfText(rtl::TTextWriter& f, std::string_view text);
void WriteRtfTextLine(rtl::TTextWriter& f, std::string_view text);
void WriteRtfTableHead(rtl::TTextWriter& f, const std::vector<float>& widthsCm, float gapCm);
void WriteRtfTableCells(rtl::TTextWriter& f, std::string_view text);
void WriteRtfCell(rtl::TTextWriter& f);
void WriteRtfRow(rtl::TTextWriter& f);
void WriteRtfTableEnd(rtl::TTextWriter& f);

}  // namespace velix
