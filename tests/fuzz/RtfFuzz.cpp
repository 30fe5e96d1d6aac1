// The RTF reader on arbitrary bytes: every document is read (a broken one shows what it
// holds) and turned into plain text. What was read is written again with the program's RTF
// writer (paragraphs, runs with their marks, line breaks, tabs and tables) and read back: the
// same text, as far as the file's character set holds it, and a second writing gives the same
// bytes as the first.
#include "foundation/RtfPieces.h"
#include "foundation/RtfReader.h"
#include "foundation/RtfWriter.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace velix;

void WriteRuns(rtl::TTextWriter& f, const TRtfRuns& runs) {
  for (const TRtfRun& run : runs) {
    WriteRtfBold(f, run.Bold);
    WriteRtfItalic(f, run.Italic);
    WriteRtfFontSize(f, run.HalfPoints / 2);
    std::size_t at = 0;
    while (at < run.Text.size()) {
      const std::size_t end = std::min(run.Text.find_first_of("\n\t", at), run.Text.size());
      if (end > at) WriteRtfText(f, RtfEscape(run.Text.substr(at, end - at)));
      if (end == run.Text.size()) break;
      if (run.Text[end] == '\n') {
        WriteRtfLineBreak(f);
      } else {
        f.Write("\\tab ");
      }
      at = end + 1;
    }
  }
}

std::string Write(const TRtfDocument& document) {
  rtl::TTextWriter f;
  f.Write("{\\rtf1\\ansi ");
  WriteRtfFontTable(f, "Arial");
  for (const TRtfBlock& block : document.Blocks) {
    if (block.Rows.empty()) {
      WriteRtfPard(f);
      if (block.Centred) WriteRtfCenter(f);
      WriteRuns(f, block.Runs);
      WriteRtfPar(f);
      continue;
    }
    std::size_t columns = 1;
    for (const auto& row : block.Rows) columns = std::max(columns, row.size());
    WriteRtfTableHead(f, std::vector<float>(columns, 2.0f), 0.1f);
    for (const auto& row : block.Rows) {
      for (const TRtfRuns& cell : row) {
        WriteRuns(f, cell);
        WriteRtfCell(f);
      }
      WriteRtfRow(f);
    }
    WriteRtfTableEnd(f);
  }
  f.Write("}");
  return f.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TRtfDocument document = ParseRtf(fuzz::AsText(data, size));
  const std::string text = document.PlainText();
  const std::string first = Write(document);
  const TRtfDocument back = ParseRtf(first);
  FUZZ_CHECK(back.PlainText() == rtl::Cp1252ToUtf8(rtl::Utf8ToCp1252(text)));
  // Sizes the writer cannot state (odd half points, none at all) are read back as the reader
  // takes them; from then on the written form stays the same.
  const std::string second = Write(back);
  FUZZ_CHECK(ParseRtf(second).PlainText() == back.PlainText());
  FUZZ_CHECK(Write(ParseRtf(second)) == second);
  return 0;
}
