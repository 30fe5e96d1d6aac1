/*
 * Implements the number display element: nine property rows after the base rows, their storage as
 * tab-separated fields, and the current value drawn as framed text. ValueText evaluates Input and
 * formats it either as a real or, when the conversion part of Format holds '%' and 'd', as a value
 * rounded into 64 bits; "***" stands for anything that cannot be shown. Placement bundles the
 * position and border fields for the framed-text helpers, which painting and selection both use,
 * so the selection box matches what is drawn. SetBounds uses LastBounds from the previous
 * GetBounds to turn a dragged rectangle into new X and Y texts.
 */
#include "animation/elements/display/NumberGraph.h"

#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/display/TextBox.h"
#include "animation/elements/display/ValueFormat.h"
#include "foundation/RunTimeErrors.h"
#include "platform/RecordingCanvas.h"
#include "platform/rtl/Rounding.h"

namespace velix::anx {

TNumberGraph::TNumberGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "NUMBER";
}

namespace {
const char* const kLabels[9] = {"x",     "y",          "Size",        "Font",          "Format",
                                "Input", "BorderType", "BorderWidth", "Width (0=auto)"};
const char* const kDefaults[9] = {"40", "40", "10", "ARIAL", "%4.1f", "1", "0", "1", "0"};

}  // namespace

void TNumberGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow, bool withDefaults) {
  TGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  // The nine fields take rows 7 to 15, after the rows the base class fills, so 7 + 9 = 16 rows in
  // all.
  properties.RowCount = 16;
  for (int k = 0; k < 9; ++k) {
    properties.SetCell(0, 7 + k, kLabels[k]);
    // Without defaults the value column is left for ShowProperties to fill.
    if (withDefaults) properties.SetCell(1, 7 + k, kDefaults[k]);
  }
}

void TNumberGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                  int elementRow) {
  TGraph::ShowProperties(elements, properties, elementRow);
  // The order must match kLabels, since row 7 + k shows values[k].
  const std::string values[9] = {X,     Y,
                                 Size,  Font,
                                 Format, Input,
                                 std::to_string(BorderType), std::to_string(BorderWidth),
                                 std::to_string(Width)};
  for (int k = 0; k < 9; ++k) properties.SetCell(1, 7 + k, values[k]);
}

void TNumberGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                  int elementRow) {
  TGraph::TakeProperties(elements, properties, elementRow);
  // Each check reads row 7 + k for the k-th label; reordering the labels means changing these row
  // numbers too.
  CheckIntegerProperty(properties.Cell(1, 7), elements, properties, X, true, 7, elementRow);
  CheckIntegerProperty(properties.Cell(1, 8), elements, properties, Y, true, 8, elementRow);
  CheckIntegerProperty(properties.Cell(1, 9), elements, properties, Size, false, 9, elementRow);
  // Font and Format are taken as plain text without a check.
  Font = properties.Cell(1, 10);
  Format = properties.Cell(1, 11);
  CheckFloatProperty(properties.Cell(1, 12), elements, properties, Input, 12, elementRow);
  BorderType = TakeIntegerRow(elements, properties, 13, elementRow);
  BorderWidth = TakeIntegerRow(elements, properties, 14, elementRow);
  Width = TakeIntegerRow(elements, properties, 15, elementRow);
}

void TNumberGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  // The six texts come first, then the three integers; ReadLine reads them back in this order.
  for (const std::string* t : {&X, &Y, &Size, &Font, &Format, &Input}) line += '\t' + *t;
  for (int32_t v : {BorderType, BorderWidth, Width}) line += '\t' + std::to_string(v);
}

void TNumberGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  for (std::string* t : {&X, &Y, &Size, &Font, &Format, &Input}) *t = NextTabField(line);
  // Lines of format 201 or older have no border fields, and those of 381 or older no width; those
  // fields keep the values they had.
  if (PictureFormatNumber() > 201) {
    BorderType = ReadIntegerField(line);
    BorderWidth = ReadIntegerField(line);
  }
  if (PictureFormatNumber() > 381) Width = ReadIntegerField(line);
}

std::string TNumberGraph::ValueText() const {
  const long double v = CheckedSignalValue(*this, Input);
  if (v == kNoSignal) return "***";
  const std::string part = ConversionPart(Format);
  // The test looks anywhere in the conversion part: "%5d" takes the integer path, "%4.1f" the real
  // one.
  const bool integer = part.find('%') != std::string::npos && part.find('d') != std::string::npos;
  // An empty result from FormatReal means the format could not take the value.
  if (!integer) return FormatReal(Format, v).value_or("***");
  // Rounded into 64 bits: a value of several billions is still shown; only one that is not
  // finite or beyond the 64-bit range cannot be formatted as an integer.
  int64_t n = 0;
  if (!rtl::TryRound(v, n)) return "***";
  return FormatInteger(Format, n).value_or("***");
}

TFramedText TNumberGraph::Placement() const {
  return {X, Y, Size, Font, BorderType, BorderWidth, Width};
}

TRect TNumberGraph::SelectionBox(TCanvas& canvas) const {
  return FramedTextSelection(*this, canvas, Placement(), ValueText());
}

void TNumberGraph::DrawSelection(TCanvas& canvas) {
  try {
    // When the value cannot be measured, SelRect keeps its previous box and no frame is drawn.
    SelRect = SelectionBox(canvas);
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TNumberGraph::GetBounds() {
  // Kept in LastBounds because SetBounds measures the drag against it.
  LastBounds = MeasuredBounds(*this, [this](TCanvas& measure) { return SelectionBox(measure); });
  return LastBounds;
}

// Only plain integer texts can be rewritten by a drag; a position given by an expression is not
// moved.
bool TNumberGraph::PositionIsConstant() { return IsPlainInteger(X) && IsPlainInteger(Y); }

void TNumberGraph::SetBounds(const TRect& r) {
  // X and Y are moved relative to LastBounds, the box the last GetBounds measured.
  MoveByBounds(X, Y, LastBounds, r);
  Window->Repaint();
}

void TNumberGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  try {
    // A hidden element gets only the base painting.
    if (!IsShownByInput()) return;
    PaintFramedText(*this, canvas, Placement(), ValueText());
  } catch (const std::exception&) {
    // an expression or value that cannot be used ends the drawing
  }
}

}  // namespace velix::anx
