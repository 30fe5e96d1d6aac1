// The block's row of the RTF documentation: number, name, type, connections, parameters.
#include "foundation/RtfPieces.h"
#include "foundation/TextUtils.h"
#include "model/Block.h"
#include "model/Connection.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::model {

namespace {

std::string Trimmed(const char* fmt, int value) { return TrimText(rtl::Format(fmt, {value})); }

// "p:n(q)  " for a wire between pin p here and pin q of block n.
void WriteConnectionRef(rtl::TTextWriter& file, int here, int block, int there) {
  // For pin 2 here wired to pin 1 of block 14 this writes "2:14(1)  ", since each number is
  // trimmed after formatting.
  file.Write(RtfText(Trimmed("%2d", here) + ":"));
  file.Write(RtfText(Trimmed("%3d", block) + "("));
  file.Write(RtfText(Trimmed("%2d", there) + ")  "));
}

}  // namespace

// The base row puts dashes in the parameter cell; WriteToDocFile calls this right after the
// "Par.:" label in plain mode.
void TBlock::WriteParToDocFile(rtl::TTextWriter& file) { file.Write(RtfText("   ---")); }

// In extended RTF each field ends with a cell mark. In plain RTF, paragraphs, tabs and indents lay
// out the same fields.
void TBlock::WriteToDocFile(rtl::TTextWriter& file) {
  const TDocOptions& doc = Owner()->DocOptions;
  const bool ext = doc.ExtendedRtf;
  if (ext) {
    file.Write(RtfRow());
  } else {
    file.Write(RtfPar()).Write(RtfLineBreak()).Write(RtfFirstIndent(0)).Write(RtfLeftIndent(0));
  }
  file.Write(RtfBold(doc.FontBold)).Write(RtfFontSize(doc.FontSize));
  // The number is the block's place in the block list, the same number that other blocks'
  // connection references print.
  file.Write(RtfText(rtl::Format("%4d", {GetIndex()}))).Write(RtfCell());
  file.Write(RtfText(RtfEscape(BlockName)));
  file.Write(ext ? RtfCell() : RtfText("\t\t"));
  file.Write(RtfText(RtfEscape(TypeName)));
  if (Exported) file.Write(RtfText(" (Ex)"));
  file.Write(RtfBold(false)).Write(ext ? RtfCell() : RtfPar());

  if (doc.WriteConnections) {
    const auto& conns = Owner()->ConnList;
    // These counts only decide whether the plain mode writes the "E:" and "A:" labels and their
    // closing paragraphs; the loops below walk the whole connection list.
    const int inputs = ConnectedInputCount(), outputs = ConnectedOutputCount();
    if (!ext) file.Write(RtfFirstIndent(-1)).Write(RtfLeftIndent(2));
    if (!ext && inputs > 0) file.Write(RtfText("E:\t"));
    for (int c = 0; c < conns.Count(); ++c) {
      const TConnection* w = conns.Get(c);
      if (w->DestBlock == this && w->SourceBlock != nullptr)
        WriteConnectionRef(file, w->DestInput, w->SourceBlock->GetIndex(), w->SourceOutput);
    }
    if (!ext && inputs > 0) file.Write(RtfPar());
    // The input and output cells are written even when empty, so every extended row has the same
    // cells.
    if (ext) file.Write(RtfCell());
    if (!ext && outputs > 0) file.Write(RtfText("A:\t"));
    for (int c = 0; c < conns.Count(); ++c) {
      const TConnection* w = conns.Get(c);
      if (w->SourceBlock == this && w->DestBlock != nullptr)
        WriteConnectionRef(file, w->SourceOutput, w->DestBlock->GetIndex(), w->DestInput);
    }
    if (!ext && outputs > 0) file.Write(RtfPar());
    if (ext) file.Write(RtfCell());
  }
  if (!ext) file.Write(RtfFirstIndent(-1)).Write(RtfLeftIndent(2)).Write(RtfText("Par.:\t"));
  WriteParToDocFile(file);
  file.Write(RtfCell());
}

}  // namespace velix::model
