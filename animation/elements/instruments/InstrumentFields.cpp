/*
 * Shared helpers for instrument elements. A fixed property-grid layout is set up, filled and read
 * here: row 1 for RGBStroke, row 2 for RGBFill, row 3 for Input, rows 4 to 6 for CIn, CInMin and
 * CInMax, and the element's own rows after that. A box derived from x, y, w and h feeds the
 * selection frame and LastBounds. MoveByBounds needs LastBounds from an earlier KeepBounds.
 */
#include "animation/elements/instruments/InstrumentFields.h"

#include "animation/Picture.h"
#include "animation/PropertyChecks.h"

namespace velix::anx {

void InitInstrumentRows(TGraph& g, TStringGrid& el, TStringGrid& pr, int elementRow,
                        bool withDefaults, const std::vector<TPropertyRow>& rows,
                        const char* fillDefault) {
  // The qualified call skips the override, which itself calls this helper.
  g.TGraph::InitPropertyGrid(el, pr, elementRow, withDefaults);
  InitExtraRows(pr, rows, withDefaults);
  pr.SetCell(0, 3, "Input");
  if (withDefaults) {
    pr.SetCell(1, 3, "1");
    // The fill default goes to row 2, and Input defaults to 1.
    if (fillDefault != nullptr) pr.SetCell(1, 2, fillDefault);
  }
}

void ShowInstrumentRows(TGraph& g, TStringGrid& el, TStringGrid& pr, int elementRow,
                        const std::string& input, const std::vector<std::string>& values) {
  g.TGraph::ShowProperties(el, pr, elementRow);
  pr.SetCell(1, 3, input);
  ShowExtraRows(pr, values);
}

void TakeInstrumentBaseRows(TGraph& g, TStringGrid& el, TStringGrid& pr, int elementRow,
                            std::string& input) {
  g.Comment = el.Cell(1, elementRow);
  // Colours are checked as integers, the input and CIn values as floats, each against its row
  // number.
  CheckIntegerProperty(pr.Cell(1, 1), el, pr, g.RGBStroke, true, 1, elementRow);
  CheckIntegerProperty(pr.Cell(1, 2), el, pr, g.RGBFill, true, 2, elementRow);
  CheckFloatProperty(pr.Cell(1, 4), el, pr, g.CIn, 4, elementRow);
  CheckFloatProperty(pr.Cell(1, 5), el, pr, g.CInMin, 5, elementRow);
  CheckFloatProperty(pr.Cell(1, 6), el, pr, g.CInMax, 6, elementRow);
  CheckFloatProperty(pr.Cell(1, 3), el, pr, input, 3, elementRow);
}

void DrawBoxSelection(TGraph& g, TCanvas& canvas, const std::function<TRect()>& box) {
  try {
    g.SelRect = box();
  } catch (const std::exception&) {
    return;
  }
  g.DrawSelectionFrame(canvas);
}

TRect KeepBounds(TGraph& g, const std::function<TRect()>& box) {
  try {
    g.LastBounds = box();
  } catch (const std::exception&) {
    // A box that cannot be evaluated yields {-1, -1, 0, 0}.
    g.LastBounds = {-1, -1, 0, 0};
  }
  return g.LastBounds;
}

void MoveByBounds(TGraph& g, std::string& x, std::string& y, const TRect& r) {
  // Shifts x by the new left edge minus the old one, computed in int64_t; y follows the same rule.
  ShiftIntegerText(x, int64_t{r.Left} - g.LastBounds.Left);
  ShiftIntegerText(y, int64_t{r.Top} - g.LastBounds.Top);
  g.Window->Repaint();
}

TRect ValueBox(long double x, long double y, long double w, long double h) {
  // y is the bottom edge, so the rectangle runs from y - h to y.
  return {NInt(x), NInt(y - h), NInt(x + w), NInt(y)};
}

TRect ElementBox(const TGraph& g, const std::string& x, const std::string& y, const std::string& w,
                 const std::string& h) {
  return ValueBox(CheckedValue(g, x), CheckedValue(g, y), CheckedValue(g, w), CheckedValue(g, h));
}

}  // namespace velix::anx
