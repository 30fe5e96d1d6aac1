#include "animation/elements/display/NumberGraph.h"

#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/display/TextBox.h"
#include "animation/elements/display/ValueFormat.h"
#include "foundation/RunTimeErrors.h"
#include "platform/RecordingCanvas.h"

namespace velix::anx {

TNumberGraph::TNumberGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "NUMBER";
}

namespace {
const char* const kLabels[9] = {"x",     "y",          "Size",        "Font",          "Format",
                                "Input", "BorderType", "BorderWidth", "Width (0=auto)"};
const char* const kDefaults[9] = {"40", "40", "10", "ARIAL", "%4.1f", "1", "0", "1", "0"};

int32_t IntegerField(std::string& line) {
  const std::string text = NextTabField(line);
  int32_t v = 0;
  if (!TryParseInt32(text, v)) throw EConvertError("'" + text + "' ist kein gültiger Integerwert");
  return v;
}

int32_t IntegerRow(const TStringGrid& elements, const TStringGrid& properties, int row,
                   int elementRow) {
  std::string text;
  CheckIntegerProperty(properties.Cell(1, row), elements, properties, text, false, row,
                       elementRow);
  int32_t v = 0;
  TryParseInt32(text, v);
  return v;
}
}  // namespace

void TNumberGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow, bool withDefaults) {
  TGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  properties.RowCount = 16;
  for (int k = 0; k < 9; ++k) {
    properties.SetCell(0, 7 + k, kLabels[k]);
    if (withDefaults) properties.SetCell(1, 7 + k, kDefaults[k]);
  }
}

void TNumberGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                  int elementRow) {
  TGraph::ShowProperties(elements, properties, elementRow);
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
  CheckIntegerProperty(properties.Cell(1, 7), elements, properties, X, true, 7, elementRow);
  CheckIntegerProperty(properties.Cell(1, 8), elements, properties, Y, true, 8, elementRow);
  CheckIntegerProperty(properties.Cell(1, 9), elements, properties, Size, false, 9, elementRow);
  Font = properties.Cell(1, 10);
  Format = properties.Cell(1, 11);
  CheckFloatProperty(properties.Cell(1, 12), elements, properties, Input, 12, elementRow);
  BorderType = IntegerRow(elements, properties, 13, elementRow);
  BorderWidth = IntegerRow(elements, properties, 14, elementRow);
  Width = IntegerRow(elements, properties, 15, elementRow);
}

void TNumberGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  for (const std::string* t : {&X, &Y, &Size, &Font, &Format, &Input}) line += '\t' + *t;
  for (int32_t v : {BorderType, BorderWidth, Width}) line += '\t' + std::to_string(v);
}

void TNumberGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  for (std::string* t : {&X, &Y, &Size, &Font, &Format, &Input}) *t = NextTabField(line);
  if (PictureFormatNumber() > 201) {
    BorderType = IntegerField(line);
    BorderWidth = IntegerField(line);
  }
  if (PictureFormatNumber() > 381) Width = IntegerField(line);
}

std::string TNumberGraph::ValueText() const {
  const long double v = SignalOrExpressionValue(Input);
  if (v == kNoSignal) return "***";
  const std::string part = ConversionPart(Format);
  const bool integer = part.find('%') != std::string::npos && part.find('d') != std::string::npos;
  // nint of a value that is not finite or beyond 32 bits raises and ends the drawing
  const auto text = integer ? FormatInteger(Format, NInt(v)) : FormatReal(Format, v);
  return text ? *text : "***";
}

TRect TNumberGraph::TextBoxOf(TCanvas& canvas, const std::string& text) const {
  canvas.Font.Name = Font;
  canvas.Font.Size = NInt(CheckedValue(*this, Size));
  const long double x = CheckedValue(*this, X), y = CheckedValue(*this, Y);
  const int th = canvas.TextHeight(text), tw = canvas.TextWidth(text);
  return {NInt(x), NInt(y - th), NInt(x + (Width > 0 ? Width : tw)), NInt(y)};
}

TRect TNumberGraph::SelectionBox(TCanvas& canvas) const {
  return GrowRect(TextBoxOf(canvas, ValueText()), SelectionGrowth(BorderType, BorderWidth));
}

void TNumberGraph::DrawSelection(TCanvas& canvas) {
  try {
    SelRect = SelectionBox(canvas);
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TNumberGraph::GetBounds() {
  try {
    TRecordingCanvas measure;  // the fixed text metrics of the headless picture
    LastBounds = SelectionBox(measure);
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TNumberGraph::PositionIsConstant() { return IsPlainInteger(X) && IsPlainInteger(Y); }

void TNumberGraph::SetBounds(const TRect& r) {
  ShiftIntegerText(X, r.Left - LastBounds.Left);
  ShiftIntegerText(Y, r.Top - LastBounds.Top);
  Window->Repaint();
}

void TNumberGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  try {
    if (!IsShownByInput()) return;
    const std::string text = ValueText();
    const TRect box = TextBoxOf(canvas, text);
    DrawTextFrame(canvas, GrowRect(box, FrameGrowth(BorderType, BorderWidth)), BorderType,
                  BorderWidth, NInt(CheckedValue(*this, RGBFill)));
    const long double x = CheckedValue(*this, X), y = CheckedValue(*this, Y);
    const int tw = canvas.TextWidth(text), th = canvas.TextHeight(text);
    const int boxWidth = Width > 0 ? Width : tw;
    canvas.Brush.Style = bsClear;  // transparent text background
    canvas.TextOut(NInt(x + (boxWidth - tw) * 0.5L), NInt(y - th), text);
  } catch (const std::exception&) {
    // an expression or value that cannot be used ends the drawing
  }
}

}  // namespace velix::anx
