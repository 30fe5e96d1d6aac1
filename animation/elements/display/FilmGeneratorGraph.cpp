/*
 * Serves the picture recorder with an output interval and a file name, and otherwise behaves as a
 * plain marker element. Rows 7 to 10 of the property grid hold position, interval and name,
 * written and read in one tab order. MarkerRect gives the 24 x 24 box to selection, bounds and the
 * design-mode marker. SetBounds moves X and Y from LastBounds, so GetBounds must have run first.
 */
#include "animation/elements/display/FilmGeneratorGraph.h"

#include "animation/Picture.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/display/ShapeSupport.h"
#include "foundation/FloatText.h"

namespace velix::anx {

TBMPSeqGeneratorGraph::TBMPSeqGeneratorGraph(TPicture& window, TVariableValues& vars)
    : TGraph(window, vars) {
  Keyword = "BMPSEQGENERATOR";
}

void TBMPSeqGeneratorGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                             int elementRow, bool withDefaults) {
  TGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  properties.RowCount = 11;
  const char* const labels[4] = {"x", "y", "OutputInterval", "FilenameBase"};
  // Default row values match the field defaults in the class.
  const char* const defaults[4] = {"40", "40", "0.1", "*.bmp"};
  for (int k = 0; k < 4; ++k) {
    properties.SetCell(0, 7 + k, labels[k]);
    if (withDefaults) properties.SetCell(1, 7 + k, defaults[k]);
  }
}

void TBMPSeqGeneratorGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                           int elementRow) {
  TGraph::ShowProperties(elements, properties, elementRow);
  properties.SetCell(1, 7, X);
  properties.SetCell(1, 8, Y);
  properties.SetCell(1, 9, FloatToStrCfg(OutputInterval));
  properties.SetCell(1, 10, FilenameBase);
}

void TBMPSeqGeneratorGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                           int elementRow) {
  TGraph::TakeProperties(elements, properties, elementRow);
  CheckIntegerProperty(properties.Cell(1, 7), elements, properties, X, true, 7, elementRow);
  CheckIntegerProperty(properties.Cell(1, 8), elements, properties, Y, true, 8, elementRow);
  OutputInterval = TakePlainRealRow(elements, properties, 9, elementRow, OutputInterval);
  // The name is taken as typed, without a check.
  FilenameBase = properties.Cell(1, 10);
}

void TBMPSeqGeneratorGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  // The name goes last and unescaped, so ReadLine takes it as the final tab field.
  line += '\t' + X + '\t' + Y + '\t' + FloatToStrCfgExact(OutputInterval) + '\t' + FilenameBase;
}

void TBMPSeqGeneratorGraph::ReadLine(std::string& line) {
  // All four fields are read whatever the picture format number.
  TGraph::ReadLine(line);
  X = NextTabField(line);
  Y = NextTabField(line);
  OutputInterval = ParseFloat(NextTabField(line));
  FilenameBase = NextTabField(line);
}

TRect TBMPSeqGeneratorGraph::MarkerRect() const {
  const long double x = CheckedValue(*this, X), y = CheckedValue(*this, Y);
  // Y is the bottom edge of the 24 x 24 marker box.
  return {NInt(x), NInt(y - 24), NInt(x + 24), NInt(y)};
}

void TBMPSeqGeneratorGraph::DrawSelection(TCanvas& canvas) {
  try {
    SelRect = MarkerRect();
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TBMPSeqGeneratorGraph::GetBounds() {
  try {
    LastBounds = MarkerRect();
  } catch (const std::exception&) {
    // A failing position reports {-1, -1, 0, 0}, which SetBounds then measures from.
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

void TBMPSeqGeneratorGraph::SetBounds(const TRect& r) {
  ShiftIntegerText(X, int64_t{r.Left} - LastBounds.Left);
  ShiftIntegerText(Y, int64_t{r.Top} - LastBounds.Top);
  Window->Repaint();
}

void TBMPSeqGeneratorGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  // Outside design mode this element draws nothing.
  if (!Window->DesignMode) return;
  try {
    const TRect m = MarkerRect();
    canvas.Draw(m.Left, m.Top, FilmGeneratorMarker());
  } catch (const std::exception&) {
  }
}

const TBitmap& FilmGeneratorMarker() {
  // A film strip: black with white sprocket holes, on silver.
  static const TBitmap marker = [] {
    // Built once, on the first call: a black band at columns 2-21, rows 4-19.
    TBitmap b(24, 24, clSilver);
    for (int y = 4; y < 20; ++y)
      for (int x = 2; x < 22; ++x) b.SetPixel(x, y, clBlack);
    // Sprocket holes at columns 4, 8, 12 and 16, on rows 5 and 18.
    for (int x = 4; x < 20; x += 4) {
      b.SetPixel(x, 5, clWhite);
      b.SetPixel(x, 18, clWhite);
    }
    // A blue frame window at columns 6-17, rows 8-15.
    for (int y = 8; y < 16; ++y)
      for (int x = 6; x < 18; ++x) b.SetPixel(x, y, RGB(0, 128, 192));
    // Silver pixels are left out when the marker is drawn.
    b.Transparent = true;
    b.TransparentColor = clSilver;
    return b;
  }();
  return marker;
}

}  // namespace velix::anx
