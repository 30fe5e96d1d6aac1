/*
 * Helpers shared by the process elements. They read and write the tab-separated fields of element
 * lines, fill and take the property rows from 7 on (the rows below belong to the base element),
 * set pens from line types, time animation steps, and clamp or normalise values and rectangles.
 */
#include "animation/elements/process/ProcessFields.h"

#include "animation/ModuleStart.h"
#include "animation/Picture.h"
#include "animation/PropertyChecks.h"
#include "foundation/RunTimeErrors.h"

#include <algorithm>
#include <cmath>

namespace velix::anx {

int32_t ReadIntField(std::string& line) {
  const std::string text = NextTabField(line);
  int32_t value = 0;
  // An empty or non-numeric field raises, which stops the element line from being read.
  if (!TryParseInt32(text, value)) throw EConvertError("'" + text + "' ist kein gültiger Integerwert");
  return value;
}

void AppendFields(std::string& line, const std::vector<std::string>& fields) {
  // Each field gets its own leading tab, so the fields follow those already written on the line.
  for (const std::string& f : fields) line += '\t' + f;
}

void InitExtraRows(TStringGrid& properties, const std::vector<TPropertyRow>& rows,
                   bool withDefaults) {
  // Resizes the grid to the seven base rows plus the extra ones. Without withDefaults the value
  // cells keep their text.
  properties.RowCount = 7 + static_cast<int>(rows.size());
  int r = 7;
  for (const TPropertyRow& row : rows) {
    properties.SetCell(0, r, row.Label);
    if (withDefaults) properties.SetCell(1, r, row.Default);
    ++r;
  }
}

void ShowExtraRows(TStringGrid& properties, const std::vector<std::string>& values) {
  int r = 7;
  for (const std::string& v : values) properties.SetCell(1, r++, v);
}

void TakeExpressionRow(TGraph&, TStringGrid& el, TStringGrid& pr, int row, int elementRow,
                       std::string& field) {
  CheckIntegerProperty(pr.Cell(1, row), el, pr, field, true, row, elementRow);
}

void TakeRealRow(TGraph&, TStringGrid& el, TStringGrid& pr, int row, int elementRow,
                 std::string& field) {
  CheckFloatProperty(pr.Cell(1, row), el, pr, field, row, elementRow);
}

// A text that does not parse leaves 0, because the parse result is ignored.
int32_t TakeIntegerRow(TStringGrid& el, TStringGrid& pr, int row, int elementRow) {
  std::string text;
  CheckIntegerProperty(pr.Cell(1, row), el, pr, text, false, row, elementRow);
  int32_t value = 0;
  TryParseInt32(text, value);
  return value;
}

int32_t TakePlainIntegerRow(TStringGrid& el, TStringGrid& pr, int row, int elementRow) {
  std::string text;
  CheckIntegerProperty(pr.Cell(1, row), el, pr, text, true, row, elementRow);
  int32_t value = 0;
  if (!TryParseInt32(text, value)) throw EConvertError("'" + text + "' ist kein gültiger Integerwert");
  return value;
}

// An empty list counts as all integers.
bool AreIntegers(std::initializer_list<const std::string*> texts) {
  int32_t v = 0;
  return std::all_of(texts.begin(), texts.end(), [&](const std::string* t) { return TryParseInt32(*t, v); });
}


void ApplyLineType(TCanvas& canvas, int type) {
  canvas.Pen.Style = psSolid;
  canvas.Pen.Width = 1;
  switch (type) {
    case 0: canvas.Pen.Style = psClear; break;
    case -1: canvas.Pen.Style = psDash; break;
    case -2: canvas.Pen.Style = psDot; break;
    case -3: canvas.Pen.Style = psDashDot; break;
    case -4: canvas.Pen.Style = psDashDotDot; break;
    // Any other type becomes the pen width, including negatives below -4.
    default: canvas.Pen.Width = type; break;
  }
}

bool AnimationStepDue(const TPicture& picture, long double delay, uint32_t& last) {
  if (picture.DesignMode || !picture.Running) return false;
  // The elapsed time must strictly exceed the delay. Only a due step moves `last` to now.
  if (!(static_cast<long double>(TicksSince(last)) > delay)) return false;
  last = AnimationTickCount();
  return true;
}

long double RoundedDelay(long double delay) {
  if (!std::isfinite(delay)) throw EElementError("Ungültige Gleitkommaoperation");
  return std::nearbyint(delay);
}

int32_t RoundedShare(long double x, int32_t limit) {
  const int32_t top = std::max(limit, 0);
  // NaN goes straight to NInt, which raises for it.
  if (std::isnan(x)) return NInt(x);
  // For example, 7.6 with limit 5 gives 5, and -3 gives 0.
  return NInt(std::clamp(x, 0.0L, static_cast<long double>(top)));
}

TRect Normalized(TRect r) {
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  return r;
}

TRect Grown(TRect r, int by) {
  // Widening each edge to TCoordinate first lets PixelRect detect edges that leave 32 bits.
  return PixelRect(TCoordinate(r.Left) - by, TCoordinate(r.Top) - by, TCoordinate(r.Right) + by, TCoordinate(r.Bottom) + by);
}

}  // namespace velix::anx
