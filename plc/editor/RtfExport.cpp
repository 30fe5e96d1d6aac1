/*
 * Builds an RTF document one line at a time, splitting on LF. Each line goes through the AWL
 * scanner, with the scanner's state carried from one line to the next. Every token becomes its own
 * group carrying a colour index from the table. Lines are separated by paragraph marks.
 * ExportAwlRtf writes the result and reports only success or failure.
 */
#include "plc/editor/RtfExport.h"


#include "blocks/coupling/userdll/PlugInFiles.h"
#include "foundation/RtfPieces.h"
#include "plc/editor/AwlHighlighter.h"
#include "platform/rtl/TextFile.h"

namespace velix::plc::editor {

namespace {
// Colour table entries: 1 black, 2 green, 3 magenta, 4 purple, 5 blue, 6 red.
const char kColourTable[] =
    "{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green128\\blue0;\\red255\\green0\\blue255;"
    "\\red128\\green0\\blue128;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}";

// The returned number is an index into kColourTable. Any other kind, keywords included, gets
// black.
int ColourOf(AwlToken kind) {
  switch (kind) {
    case AwlToken::Comment: return 2;
    case AwlToken::Label: return 3;
    case AwlToken::String: return 4;
    case AwlToken::Number: return 5;
    case AwlToken::Address: return 6;
    default: return 1;
  }
}
}  // namespace

std::string AwlToRtf(std::string_view editorText, const std::string& fontName, int pointSize) {
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0" + RtfFontTable(fontName) + kColourTable + "\r\n" +
                    RtfFontSize(pointSize);  // its control word ends with its own blank
  // Scanning starts outside any range, and this state carries across line ends.
  int state = kRangeOutside;
  size_t start = 0;
  // The loop uses <= so that an empty text, or a text ending in LF, still yields a final empty
  // line; the loop ends at the break below.
  while (start <= editorText.size()) {
    size_t end = editorText.find('\n', start);
    if (end == std::string_view::npos) end = editorText.size();
    std::string_view line = editorText.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    for (const AwlTokenSpan& t : ScanAwlLine(line, state)) {
      // End-of-line markers and empty tokens produce no output.
      if (t.kind == AwlToken::EndOfLine || t.length <= 0) continue;
      const std::string_view text = line.substr(static_cast<size_t>(t.start), static_cast<size_t>(t.length));
      const bool bold = t.kind == AwlToken::Key;
      out += "{\\cf" + std::to_string(ColourOf(t.kind)) + (bold ? "\\b " : " ") + RtfEscape(text) + "}";
    }
    // No paragraph mark follows the last line, so a text with n LFs gives n paragraph marks.
    if (end >= editorText.size()) break;
    out += RtfPar();
    start = end + 1;
  }
  out += "}\r\n";
  return out;
}

bool ExportAwlRtf(const std::string& path, std::string_view editorText, const std::string& fontName, int pointSize) {
  std::string reason;
  // The failure reason is dropped; callers see only the boolean result.
  return coupling::WritePlugInFile(nullptr, path, AwlToRtf(editorText, fontName, pointSize), &reason);
}

}  // namespace velix::plc::editor
