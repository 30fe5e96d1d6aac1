/*
 * Picks one of three texts and colours by where the input value lies against two thresholds, and
 * draws it in a box as wide as the widest of the three texts. Band, Box and the framed-text
 * helpers serve painting, selection and bounds alike. Each of these builds a fresh TFramedText,
 * because Box overwrites its width. The sixteen properties use grid rows 7 to 22 and keep the same
 * order in the picture line.
 */
#include "animation/elements/display/MessageGraph.h"

#include "animation/Picture.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/display/ShapeSupport.h"
#include "foundation/FloatText.h"
#include "platform/RecordingCanvas.h"

#include <algorithm>

namespace velix::anx {

TMessageGraph::TMessageGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "MESSAGE";
}

namespace {
const char* const kLabels[16] = {
    "x",        "y",         "Input",    "Size",         "Font",          "LowText",
    "MidText",  "HighText",  "LowThreshold", "HighThreshold", "LowColor", "MidColor",
    "HighColor", "BorderType", "BorderWidth", "Centered (0/1)"};
const char* const kDefaults[16] = {"40",  "40", "1",     "10",    "ARIAL", "Low", "Normal", "High",
                                   "0",   "1",  "65535", "32768", "255",   "0",   "1",      "1"};
}  // namespace

void TMessageGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                     int elementRow, bool withDefaults) {
  TGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  // Seven base rows plus the sixteen MESSAGE rows.
  properties.RowCount = 23;
  for (int k = 0; k < 16; ++k) {
    properties.SetCell(0, 7 + k, kLabels[k]);
    if (withDefaults) properties.SetCell(1, 7 + k, kDefaults[k]);
  }
}

void TMessageGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                   int elementRow) {
  TGraph::ShowProperties(elements, properties, elementRow);
  const std::string values[16] = {
      X, Y, Input, Size, Font, LowText, MidText, HighText, FloatToStrCfg(LowThreshold),
      FloatToStrCfg(HighThreshold), std::to_string(LowColor), std::to_string(MidColor),
      std::to_string(HighColor), std::to_string(BorderType), std::to_string(BorderWidth),
      std::to_string(Centered)};
  for (int k = 0; k < 16; ++k) properties.SetCell(1, 7 + k, values[k]);
}

void TMessageGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                   int elementRow) {
  TGraph::TakeProperties(elements, properties, elementRow);
  CheckIntegerProperty(properties.Cell(1, 7), elements, properties, X, true, 7, elementRow);
  CheckIntegerProperty(properties.Cell(1, 8), elements, properties, Y, true, 8, elementRow);
  CheckFloatProperty(properties.Cell(1, 9), elements, properties, Input, 9, elementRow);
  CheckIntegerProperty(properties.Cell(1, 10), elements, properties, Size, false, 10,
                       elementRow);
  Font = properties.Cell(1, 11);
  LowText = properties.Cell(1, 12);
  MidText = properties.Cell(1, 13);
  HighText = properties.Cell(1, 14);
  // The thresholds are plain numbers: an expression passes the check but not the conversion.
  LowThreshold = TakePlainRealRow(elements, properties, 15, elementRow, LowThreshold);
  HighThreshold = TakePlainRealRow(elements, properties, 16, elementRow, HighThreshold);
  // These fill rows 17 to 22 in this order, which must follow the grid labels.
  int32_t* const integers[6] = {&LowColor, &MidColor, &HighColor, &BorderType, &BorderWidth,
                                &Centered};
  for (int k = 0; k < 6; ++k) *integers[k] = TakeIntegerRow(elements, properties, 17 + k, elementRow);
}

void TMessageGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  for (const std::string* t : {&X, &Y, &Input, &Size, &Font, &LowText, &MidText, &HighText})
    line += '\t' + *t;
  // Written exactly, so that ReadLine's ParseFloat gives back the same thresholds.
  line += '\t' + FloatToStrCfgExact(LowThreshold) + '\t' + FloatToStrCfgExact(HighThreshold);
  for (int32_t v : {LowColor, MidColor, HighColor, BorderType, BorderWidth, Centered})
    line += '\t' + std::to_string(v);
}

void TMessageGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  for (std::string* t : {&X, &Y, &Input, &Size, &Font, &LowText, &MidText, &HighText})
    *t = NextTabField(line);
  LowThreshold = ParseFloat(NextTabField(line));
  HighThreshold = ParseFloat(NextTabField(line));
  for (int32_t* v : {&LowColor, &MidColor, &HighColor, &BorderType, &BorderWidth, &Centered})
    *v = ReadIntegerField(line);
}

void TMessageGraph::Band(std::string& text, int32_t& colour) const {
  const long double v = CheckedSignalValue(*this, Input);
  // A missing signal is tested first and shows "***" in colour 0, whatever the thresholds are.
  if (v == kNoSignal) {
    text = "***";
    colour = 0;
  } else if (v < LowThreshold) {
    text = LowText;
    colour = LowColor;
  } else if (v <= HighThreshold) {
    text = MidText;
    colour = MidColor;
  } else {
    text = HighText;
    colour = HighColor;
  }
}

TRect TMessageGraph::Box(TCanvas& canvas, const std::string& text, TFramedText& f) const {
  // This first call only sets the canvas font, so the widths below are measured in the element's
  // font.
  FramedTextBox(*this, canvas, f, text);  // sets the font
  // Only the three band texts set the width, so a "***" for a missing signal may be wider than the
  // box.
  f.Width = std::max({canvas.TextWidth(LowText), canvas.TextWidth(MidText),
                      canvas.TextWidth(HighText)});
  if (f.Width > 0) return FramedTextBox(*this, canvas, f, text);
  // All three texts empty: the box has no width, also when "***" stands for a missing signal
  // (a width of 0 would otherwise read as "as wide as the text").
  f.Width = 0;
  TRect box = FramedTextBox(*this, canvas, f, text);
  box.Right = box.Left;
  return box;
}

void TMessageGraph::DrawSelection(TCanvas& canvas) {
  try {
    std::string text;
    int32_t colour = 0;
    Band(text, colour);
    TFramedText f{X, Y, Size, Font, BorderType, BorderWidth, 0};
    // The box is grown by the border's selection margin before it becomes SelRect.
    SelRect = GrowRect(Box(canvas, text, f), SelectionGrowth(BorderType, BorderWidth));
  } catch (const std::exception&) {
    // On failure SelRect keeps its old value and no frame is drawn.
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TMessageGraph::GetBounds() {
  // Measured on a separate canvas, and the result is kept in LastBounds for SetBounds.
  LastBounds = MeasuredBounds(*this, [this](TCanvas& measure) {
    std::string text;
    int32_t colour = 0;
    Band(text, colour);
    TFramedText f{X, Y, Size, Font, BorderType, BorderWidth, 0};
    return GrowRect(Box(measure, text, f), SelectionGrowth(BorderType, BorderWidth));
  });
  return LastBounds;
}

bool TMessageGraph::PositionIsConstant() { return IsPlainInteger(X) && IsPlainInteger(Y); }

void TMessageGraph::SetBounds(const TRect& r) {
  // Moves by the offset of r from LastBounds, so GetBounds must have run first.
  MoveByBounds(X, Y, LastBounds, r);
  Window->Repaint();
}

void TMessageGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  try {
    if (!IsShownByInput()) return;
    std::string text;
    int32_t colour = 0;
    Band(text, colour);
    TFramedText f{X, Y, Size, Font, BorderType, BorderWidth, 0};
    const TRect box = Box(canvas, text, f);
    CheckTextPlacement(*this, f);
    // The band colour is used as the font colour without masking.
    canvas.Font.Color = static_cast<TColor>(colour);
    DrawFrameAround(*this, canvas, f, box);
    const int tw = canvas.TextWidth(text);
    // nint(x) + (W - text width) div 2 in 64 bits: "***" may be wider than W, which moves it left
    // of the box, at the left int edge beyond 32 bits; such a text is not drawn.
    const int left = Centered == 1 ? box.Left + (TCoordinate(f.Width) - tw) / 2 : TCoordinate(box.Left);
    canvas.Brush.Style = bsClear;  // transparent text background
    // Drawn at the top of the box, after the frame, so the text lies over it.
    canvas.TextOut(left, box.Top, text);
  } catch (const std::exception&) {
  }
}

}  // namespace velix::anx
