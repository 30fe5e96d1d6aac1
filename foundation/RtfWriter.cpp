/*
 * Turns each RTF primitive into its text through the matching RtfPieces function and passes it to
 * Append, which writes it and checks the writer straight after. A failure therefore raises
 * EInOutError at the first piece that cannot be written, and the pieces before it stay in the
 * file.
 */
#include "foundation/RtfWriter.h"

#include "foundation/RunTimeErrors.h"

namespace velix {

namespace {

// Failed() is checked after every single piece, so the exception comes from the write that went
// wrong and no later piece is attempted.
void Append(rtl::TTextWriter& f, const std::string& piece) {
    f.Write(piece);
    if (f.Failed()) throw EInOutError("E/A-Fehler beim Schreiben des RTF-Dokuments");
}

}  // namespace

void WriteRtfFontTable(rtl::TTextWriter& f, std::string_view fontName) { Append(f, RtfFontTable(fontName)); }
void WriteRtfFontSize(rtl::TTextWriter& f, int32_t points) { Append(f, RtfFontSize(points)); }
void WriteRtfBold(rtl::TTextWriter& f, bool on) { Append(f, RtfBold(on)); }
void WriteRtfItalic(rtl::TTextWriter& f, bool on) { Append(f, RtfItalic(on)); }
void WriteRtfLineBreak(rtl::TTextWriter& f) { Append(f, RtfLineBreak()); }
void WriteRtfPar(rtl::TTextWriter& f) { Append(f, RtfPar()); }
void WriteRtfPard(rtl::TTextWriter& f) { Append(f, RtfPard()); }
void WriteRtfCenter(rtl::TTextWriter& f) { Append(f, RtfCenter()); }
void WriteRtfSpaceBefore(rtl::TTextWriter& f, float lines) { Append(f, RtfSpaceBefore(lines)); }
void WriteRtfTabStop(rtl::TTextWriter& f, float cm) { Append(f, RtfTabStop(cm)); }
void WriteRtfFirstIndent(rtl::TTextWriter& f, float cm) { Append(f, RtfFirstIndent(cm)); }
void WriteRtfLeftIndent(rtl::TTextWriter& f, float cm) { Append(f, RtfLeftIndent(cm)); }
void WriteRtfBox(rtl::TTextWriter& f) { Append(f, RtfBox()); }
void WriteRtfText(rtl::TTextWriter& f, std::string_view text) { Append(f, RtfText(text)); }
// The text and its line break are passed as one piece and checked once, with a single call to
// Append.
void WriteRtfTextLine(rtl::TTextWriter& f, std::string_view text) { Append(f, RtfText(text) + RtfLineBreak()); }
void WriteRtfTableHead(rtl::TTextWriter& f, const std::vector<float>& widthsCm, float gapCm) {
    Append(f, RtfTableHead(widthsCm, gapCm));
}
void WriteRtfTableCells(rtl::TTextWriter& f, std::string_view text) { Append(f, RtfTableCells(text)); }
void WriteRtfCell(rtl::TTextWriter& f) { Append(f, RtfCell()); }
void WriteRtfRow(rtl::TTextWriter& f) { Append(f, RtfRow()); }
void WriteRtfTableEnd(rtl::TTextWriter& f) { Append(f, RtfTableEnd()); }

}  // namespace velix
