#pragma once
// A small RTF reader for the built-in viewer: groups, control words and symbols, "\'hh" bytes
// (Windows-1252), "\uN" characters, paragraphs, line breaks, tabs, bold, italic, font size,
// centring, indents, space before, tab stops and tables (\trowd, \cellx, \cell, \row). Destinations it does not show (font and
// colour tables, styles, information, pictures, "\*" groups) are skipped. Texts are UTF-8.
#include <string>
#include <string_view>
#include <vector>

namespace velix {

struct TRtfRun {
  std::string Text;  // "\n" for a line break, "\t" for a tab
  bool Bold = false;
  bool Italic = false;
  int HalfPoints = 24;
  friend bool operator==(const TRtfRun&, const TRtfRun&) = default;
};

using TRtfRuns = std::vector<TRtfRun>;

// A paragraph, or a table when Rows is not empty. Lengths are in twips (567 to the centimetre);
// the first-line indent counts from the left indent, tab stops from the text's left edge.
struct TRtfBlock {
  TRtfRuns Runs;
  bool Centred = false;
  int LeftIndent = 0, FirstIndent = 0, RightIndent = 0, SpaceBefore = 0;
  std::vector<int> TabStops;
  std::vector<std::vector<TRtfRuns>> Rows;  // rows of cells
};

struct TRtfDocument {
  std::vector<TRtfBlock> Blocks;
  // The text as it reads: paragraphs and table rows on lines of their own, cells by tabs.
  std::string PlainText() const;
};

// Reads the document; text outside any group or after the end is read as well, so a broken
// file shows what it holds instead of nothing.
TRtfDocument ParseRtf(std::string_view bytes);

}  // namespace velix
