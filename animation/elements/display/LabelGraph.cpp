/*
 * Keeps a LABEL element's position, size, font and caption as text and its border as integers, and
 * moves them between the property grid, the tab-separated picture line and the screen.
 * InitPropertyGrid, ShowProperties, TakeProperties, WriteLine and ReadLine must all keep the same
 * field order: x, y, Size, Font, Caption, BorderType, BorderWidth. Drawing, selection and bounds
 * go through the shared framed-text helpers, using the settings that Placement builds.
 */
#include "animation/elements/display/LabelGraph.h"

#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/display/ShapeSupport.h"
#include "platform/RecordingCanvas.h"

namespace velix::anx {

TLabelGraph::TLabelGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "LABEL";
}

namespace {
const char* const kLabels[7] = {"x", "y", "Size", "Font", "Caption", "BorderType", "BorderWidth"};
const char* const kDefaults[7] = {"40", "40", "10", "ARIAL", "Caption", "0", "1"};
}  // namespace

void TLabelGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                   int elementRow, bool withDefaults) {
  TGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  // The base rows come first and the seven label rows take rows 7 to 13, so the grid needs 14
  // rows.
  properties.RowCount = 14;
  for (int k = 0; k < 7; ++k) {
    properties.SetCell(0, 7 + k, kLabels[k]);
    if (withDefaults) properties.SetCell(1, 7 + k, kDefaults[k]);
  }
}

void TLabelGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                 int elementRow) {
  TGraph::ShowProperties(elements, properties, elementRow);
  const std::string values[7] = {X, Y, Size, Font, Caption, std::to_string(BorderType),
                                 std::to_string(BorderWidth)};
  for (int k = 0; k < 7; ++k) properties.SetCell(1, 7 + k, values[k]);
}

void TLabelGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                 int elementRow) {
  TGraph::TakeProperties(elements, properties, elementRow);
  // Each check names its own row (7, 8, 9), which must be the row of the cell it reads.
  CheckIntegerProperty(properties.Cell(1, 7), elements, properties, X, true, 7, elementRow);
  CheckIntegerProperty(properties.Cell(1, 8), elements, properties, Y, true, 8, elementRow);
  CheckIntegerProperty(properties.Cell(1, 9), elements, properties, Size, false, 9, elementRow);
  Font = properties.Cell(1, 10);
  Caption = properties.Cell(1, 11);
  BorderType = TakeIntegerRow(elements, properties, 12, elementRow);
  BorderWidth = TakeIntegerRow(elements, properties, 13, elementRow);
}

void TLabelGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  for (const std::string* t : {&X, &Y, &Size, &Font, &Caption}) line += '\t' + *t;
  for (int32_t v : {BorderType, BorderWidth}) line += '\t' + std::to_string(v);
}

void TLabelGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  for (std::string* t : {&X, &Y, &Size, &Font, &Caption}) *t = NextTabField(line);
  // Pictures with format number 201 or lower have no border fields. The border then keeps the
  // values it had before the read, which for a new element are the constructor's 0 and 1.
  if (PictureFormatNumber() > 201) {
    BorderType = ReadIntegerField(line);
    BorderWidth = ReadIntegerField(line);
  }
}

void TLabelGraph::DrawSelection(TCanvas& canvas) {
  // When the caption cannot be measured, SelRect stays as it was and no selection frame is drawn.
  try {
    SelRect = FramedTextSelection(*this, canvas, Placement(), Caption);
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TLabelGraph::GetBounds() {
  // The measured rectangle is kept in LastBounds, which SetBounds later uses as the old position.
  LastBounds = MeasuredBounds(*this, [this](TCanvas& measure) { return FramedTextSelection(*this, measure, Placement(), Caption); });
  return LastBounds;
}

bool TLabelGraph::PositionIsConstant() { return IsPlainInteger(X) && IsPlainInteger(Y); }

void TLabelGraph::SetBounds(const TRect& r) {
  // Moves X and Y by how far r lies from LastBounds, so GetBounds must have run first.
  MoveByBounds(X, Y, LastBounds, r);
  Window->Repaint();
}

void TLabelGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  // A failing expression only leaves out the caption; the base painting has already been done.
  try {
    if (!IsShownByInput()) return;
    PaintFramedText(*this, canvas, Placement(), Caption);
  } catch (const std::exception&) {
  }
}

}  // namespace velix::anx
