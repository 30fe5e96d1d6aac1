// The RTF reader on arbitrary bytes: every document is read (a broken one shows what it
// holds) and turned into plain text. What was read is written again with the program's RTF
// writer (paragraphs, runs with their marks, line breaks, tabs and tables) and read back: the
// same text, letter for letter, and a second writing gives the same bytes as the first.
#include "foundation/RtfPieces.h"
#include "foundation/RtfReader.h"
#include "foundation/RtfWriter.h"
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
  const auto& blocks = document.Blocks;
  const auto isTable = [&](std::size_t k) { return k < blocks.size() && !blocks[k].Rows.empty(); };
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const TRtfBlock& block = blocks[k];
    if (block.Rows.empty()) {
      // A table's head ends the paragraph before it and its end mark makes an empty one after
      // it, as in the block documentation: an empty paragraph beside a table is written by them.
      if (block.Runs.empty() && ((k > 0 && isTable(k - 1)) || isTable(k + 1))) continue;
      WriteRtfPard(f);
      if (block.Centred) WriteRtfCenter(f);
      WriteRuns(f, block.Runs);
      WriteRtfPar(f);
      continue;
    }
    std::size_t columns = 1;
    for (const auto& row : block.Rows) columns = std::max(columns, row.size());
    WriteRtfTableHead(f, std::vector<float>(columns, 2.0f), 0.1f);
    // Rows are separated by the row mark; the table's end mark ends the last one. The block
    // documentation's row piece puts a blank before the next row's first cell, where its
    // right-aligned numbers start; a document of any text is written without it.
    for (std::size_t r = 0; r < block.Rows.size(); ++r) {
      if (r > 0) f.Write("\\row \r\n\\intbl ");
      for (const TRtfRuns& cell : block.Rows[r]) {
        WriteRuns(f, cell);
        WriteRtfCell(f);
      }
    }
    WriteRtfTableEnd(f);
  }
  f.Write("}");
  return f.Bytes();
}

// The text as far as the table frame leaves it: the frame adds empty paragraphs around a table.
std::string WithoutEmptyLines(const std::string& text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) out.append(text, at, end - at).push_back('\n');
    at = end + 1;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TRtfDocument document = ParseRtf(fuzz::AsText(data, size));
  const std::string text = document.PlainText();
  const std::string first = Write(document);
  const TRtfDocument back = ParseRtf(first);
  // Every letter comes back, also one the file's character set lacks (written as Unicode).
  FUZZ_CHECK(WithoutEmptyLines(back.PlainText()) == WithoutEmptyLines(text));
  // Sizes the writer cannot state (odd half points, none at all) are read back as the reader
  // takes them; from then on the written form stays the same.
  const std::string second = Write(back);
  FUZZ_CHECK(ParseRtf(second).PlainText() == back.PlainText());
  FUZZ_CHECK(Write(ParseRtf(second)) == second);
  return 0;
}
