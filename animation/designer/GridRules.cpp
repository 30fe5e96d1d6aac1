/*
 * Answers the designer's per-cell questions from fixed keyword tables and predicates; only
 * ElementCellLook looks at the picture's elements. PropertyRowEditable tries the SOUND case first,
 * then the below-limit table, then the all-but-one table, and the first table holding the keyword
 * decides; a keyword in none of them gives false. Each button predicate lists, per keyword, the
 * rows that get that button. The colour helpers sort value text into number, expression or text,
 * and evaluate a colour expression over the picture's variables for drawing.
 */
#include "animation/designer/GridRules.h"

#include "animation/Expressions.h"
#include "animation/Picture.h"
#include "animation/StringGrid.h"
#include "animation/Variables.h"

#include <algorithm>
#include <initializer_list>

namespace velix::anx {

namespace {

bool OneOf(std::string_view keyword, std::initializer_list<std::string_view> keywords) {
  return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

// Keywords whose value rows below a limit may be typed into.
struct TBelowRule {
  int Limit;
  std::initializer_list<std::string_view> Keywords;
};

// Example: an "LED" element may be typed into on rows below 11, so row 10 is editable and row 11
// or any later row is not.
const TBelowRule kBelowRules[] = {
    {11, {"CIRCLE", "LED", "RECTLED"}},
    {12, {"RECT", "RRECT", "SHADRECT", "ELLIPSE"}},
    {13, {"LINE", "LINE2", "BITMAP", "WMF", "AVI", "PROGRESSBAR", "HBAR", "VBAR"}},
    {14, {"TRIANG", "PARALL", "POLYLINE"}},
    {15, {"LCD", "7SEG", "LCDTEXT", "TRACKBAR", "VTRACKBAR"}},
    {16, {"STATEBMP", "3/2-VALVE", "5/2-VALVE", "KEY", "KEYSTATE", "FILLCOLOR",
          "BMPSEQGENERATOR", "CHECKBOX", "COMBOBOX", "LISTBOX"}},
    {17, {"DYNBMP", "ROTKNOB", "BUTTON", "EDIT"}},
    {18, {"INFOTEXT", "DLGBUTTON", "RADIOGROUP", "THMETER"}},
    {19, {"SWITCH", "YTANALYZE", "SPINEDIT"}},
    {20, {"DYNLINE", "HEATING", "VMEASURE", "HMEASURE", "SPRING", "BELT2", "ARC", "MOTOR", "BELT",
          "PUMP", "HYDCYL", "ROLL", "HROLLBELT", "VROLLBELT", "PHOTOSENSOR"}},
    {21, {"VALVE", "VALVE3", "TANK", "HPIPE", "VPIPE", "UPDOWN"}},
    {25, {"ANADISP", "TIME", "DATE", "BMPBUTTON"}},
    {26, {"XYPLOT", "BMPSEQ"}},
    {27, {"YTPLOT"}},
    {30, {"HBARGRAPH", "VBARGRAPH", "VSCALE", "HSCALE"}},
};

// Keywords whose every value row except one may be typed into.
struct TExceptRule {
  int Row;
  std::initializer_list<std::string_view> Keywords;
};

// Example: for a "TABLE" element only row 17 is refused; row 16 or row 30 alike may be typed into.
const TExceptRule kExceptRules[] = {
    {17, {"TABLE"}}, {13, {"MSGLIST"}}, {11, {"MESSAGE"}}, {10, {"LABEL", "NUMBER"}}};

bool Between(int row, int first, int last) { return row >= first && row <= last; }

bool ColorShown(std::string_view k, int r) {
  // Rows 1 and 2 get a colour button for every keyword that reaches here, which through
  // CellButtonShown is every non-empty one.
  if (r == 1 || r == 2) return true;
  return (k == "MESSAGE" && Between(r, 17, 19)) ||
         (OneOf(k, {"HPIPE", "VPIPE"}) && r == 17) ||
         (OneOf(k, {"VALVE", "VALVE3"}) && (r == 13 || r == 14)) ||
         (k == "MOTOR" && (r == 11 || r == 12)) || (k == "PUMP" && (r == 12 || r == 13)) ||
         (k == "TANK" && r == 15) || (k == "HYDCYL" && (r == 12 || r == 14)) ||
         (k == "MSGLIST" && r == 19) ||
         (OneOf(k, {"HBARGRAPH", "VBARGRAPH"}) && (r == 14 || r == 15));
}

bool FileShown(std::string_view k, int r) {
  return (OneOf(k, {"BITMAP", "WMF"}) && r == 12) || (OneOf(k, {"SWITCH", "BUTTON"}) && r == 14) ||
         (k == "DLGBUTTON" && (r == 13 || r == 15)) ||
         (OneOf(k, {"DYNBMP", "STATEBMP"}) && (r == 12 || r == 13)) ||
         (k == "BMPBUTTON" && Between(r, 13, 22)) || (k == "BMPSEQ" && Between(r, 12, 21)) ||
         (k == "BMPSEQGENERATOR" && r == 10);
}

bool AviShown(std::string_view k, int r) { return (k == "AVI" && r == 11) || (k == "SOUND" && r == 9); }

bool FontShown(std::string_view k, int r) {
  return (OneOf(k, {"LABEL", "NUMBER", "INFOTEXT", "TIME", "DATE"}) && r == 10) ||
         (OneOf(k, {"EDIT", "MESSAGE"}) && r == 11) || (k == "SPINEDIT" && r == 16) ||
         (OneOf(k, {"CHECKBOX", "LISTBOX", "COMBOBOX", "MSGLIST"}) && r == 13) ||
         (k == "RADIOGROUP" && r == 15) || (k == "TABLE" && r == 17);
}

}  // namespace

bool PropertyRowEditable(std::string_view keyword, int row) {
  // SOUND stands in neither table, so it is decided here: rows 1 to 8 and row 11, nothing else.
  if (keyword == "SOUND") return Between(row, 1, 8) || row == 11;
  for (const TBelowRule& rule : kBelowRules)
    if (OneOf(keyword, rule.Keywords)) return row < rule.Limit;
  for (const TExceptRule& rule : kExceptRules)
    if (OneOf(keyword, rule.Keywords)) return row != rule.Row;
  return false;
}

bool CellButtonShown(TCellButton button, std::string_view keyword, int row) {
  // An empty keyword marks an element row without an element, so no button appears on it.
  if (keyword.empty()) return false;
  switch (button) {
    case TCellButton::Color: return ColorShown(keyword, row);
    case TCellButton::File: return FileShown(keyword, row);
    case TCellButton::AVIFile: return AviShown(keyword, row);
    case TCellButton::Font: return FontShown(keyword, row);
  }
  // Reached only for a value outside the four enumerators.
  return false;
}

TPoint CellButtonPlace(const TRect& cell, int gridLeft, int gridTop, int buttonWidth) {
  // Example: a cell with Right 200 and Top 40, in a grid placed at (10, 20), with a 16-pixel
  // button gives (200+10-16+1, 40+20+3) = (195, 63).
  return {cell.Right + gridLeft - buttonWidth + 1, cell.Top + gridTop + 3};
}

TColor ValueTextColor(std::string_view text) {
  long double value = 0;
  // The number test comes first, so a plain number is drawn black even if it would also compile as
  // an expression.
  if (TryParseFloat(text, value)) return kNumberColor;
  TExpressionCode code;
  // The text is upper-cased before compiling, so its letter case does not decide whether it counts
  // as an expression.
  if (CompileExpression(UpperCaseText(text), code, VariableNames(), kVariableNameLength))
    return kExpressionColor;
  return kTextColor;
}

TColor RoundedColourValue(std::string_view text, const TVariableValues& values) {
  try {
    return static_cast<TColor>(NInt(EvaluateExpression(text, values)));
  } catch (const EElementError&) {
    return 0;
  }
}

TCellLook ElementCellLook(const TPicture& picture, const TStringGrid& grid, int col, int row,
                          bool focused) {
  const std::string& keyword = grid.Cell(0, row);
  const int index = row - 1;
  // The grid can have more rows than the picture has elements, so every element lookup below is
  // guarded by this range check.
  const bool holds = index >= 0 && index < static_cast<int>(picture.Elements.size());
  // Comments are drawn navy; a keyword keeps the grid's black unless current or selected.
  TCellLook look{kWhite, col == 1 ? kNavy : kNumberColor};
  if (row == grid.Row && !keyword.empty()) {
    look = focused ? TCellLook{kNavy, kWhite} : TCellLook{kCurrentRowColor, kNumberColor};
  } else if (col == 1 && holds && keyword == "SEPARATOR") {
    const TGraph& e = *picture.Elements[static_cast<std::size_t>(index)];
    look.Text = RoundedColourValue(e.RGBStroke, picture.Values);
  }
  // The keyword of every selected element stands out, in the current row too.
  if (col == 0 && holds && !keyword.empty() &&
      picture.Elements[static_cast<std::size_t>(index)]->Selected)
    look = {kNavy, kWhite};
  return look;
}

}  // namespace velix::anx
