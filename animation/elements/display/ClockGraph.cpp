/*
 * Draws the current time or date as text. Property rows 7 to 11 hold x, y, size, font and a format
 * whose label and default come from the constructor. ShowProperties, TakeProperties, WriteLine and
 * ReadLine move these five strings between the grid, the file line and the fields in one fixed
 * order. ClockText formats the wall clock with FormatDateTime. Selection, bounds and painting all
 * measure or draw that same text in a framed box. Selection drawing and painting swallow
 * std::exception so a failing element draws nothing.
 */
#include "animation/elements/display/ClockGraph.h"

#include "animation/Picture.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/display/WallClock.h"
#include "platform/RecordingCanvas.h"

#include <cmath>

namespace velix::anx {

TClockTextGraph::TClockTextGraph(TPicture& window, TVariableValues& vars, const char* keyword,
                                 const char* formatLabel, const char* format, bool date)
    : TGraph(window, vars), Format(format), FormatLabel(formatLabel), FormatDefault(format),
      ShowsDate(date) {
  Keyword = keyword;
}

void TClockTextGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                       int elementRow, bool withDefaults) {
  TGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  // Twelve rows cover rows 0 to 11; only rows 7 to 11 are set here, after the base grid setup.
  properties.RowCount = 12;
  const char* const labels[5] = {"x", "y", "Size", "Font", FormatLabel};
  const char* const defaults[5] = {"40", "40", "10", "ARIAL", FormatDefault};
  for (int k = 0; k < 5; ++k) {
    properties.SetCell(0, 7 + k, labels[k]);
    // Without defaults only the labels are written, and column 1 keeps the text it had.
    if (withDefaults) properties.SetCell(1, 7 + k, defaults[k]);
  }
}

void TClockTextGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                     int elementRow) {
  TGraph::ShowProperties(elements, properties, elementRow);
  const std::string* const values[5] = {&X, &Y, &Size, &Font, &Format};
  for (int k = 0; k < 5; ++k) properties.SetCell(1, 7 + k, *values[k]);
}

void TClockTextGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                     int elementRow) {
  TGraph::TakeProperties(elements, properties, elementRow);
  // X and Y pass true and Size passes false to the integer check; Font and Format are taken
  // unchecked.
  CheckIntegerProperty(properties.Cell(1, 7), elements, properties, X, true, 7, elementRow);
  CheckIntegerProperty(properties.Cell(1, 8), elements, properties, Y, true, 8, elementRow);
  CheckIntegerProperty(properties.Cell(1, 9), elements, properties, Size, false, 9, elementRow);
  Font = properties.Cell(1, 10);
  Format = properties.Cell(1, 11);
}

void TClockTextGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  // The fields follow the base fields as tab-separated text; ReadLine takes them back in the same
  // order.
  for (const std::string* t : {&X, &Y, &Size, &Font, &Format}) line += '\t' + *t;
}

void TClockTextGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  for (std::string* t : {&X, &Y, &Size, &Font, &Format}) *t = NextTabField(line);
}

std::string TClockTextGraph::ClockText() const {
  const rtl::TDateTime now = WallClockNow();
  // The time element shows the time of day alone, the date element the day alone, as the
  // run-time library's time and date texts do.
  double day = 0;
  // modf splits whole days from the day fraction. 45000.75 gives the day 45000 and the time 0.75,
  // which is 18:00; -1.25 gives -0.25, and fabs turns it into 0.25, which is 06:00.
  const double fraction = std::modf(now, &day);
  return rtl::FormatDateTime(Format, ShowsDate ? day : std::fabs(fraction));
}

void TClockTextGraph::DrawSelection(TCanvas& canvas) {
  try {
    // If building the text or the box throws, SelRect keeps its old value and no frame is drawn.
    SelRect = FramedTextBox(*this, canvas, Placement(), ClockText());
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TClockTextGraph::GetBounds() {
  // The measured box is cached so that SetBounds can move X and Y by the difference from it.
  LastBounds = MeasuredBounds(*this, [this](TCanvas& measure) { return FramedTextBox(*this, measure, Placement(), ClockText()); });
  return LastBounds;
}

bool TClockTextGraph::PositionIsConstant() { return IsPlainInteger(X) && IsPlainInteger(Y); }

void TClockTextGraph::SetBounds(const TRect& r) {
  MoveByBounds(X, Y, LastBounds, r);
  Window->Repaint();
}

void TClockTextGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  try {
    // An element hidden by its input skips the text, but the base paint above has already run.
    if (!IsShownByInput()) return;
    PaintFramedText(*this, canvas, Placement(), ClockText());  // frame kind 0: no frame
  } catch (const std::exception&) {
  }
}

}  // namespace velix::anx
