#include "animation/elements/instruments/ProgressBarGraph.h"

#include "animation/Picture.h"

#include <algorithm>
#include <cmath>

namespace velix::anx {

void TProgressContent::SetPosition(int position) {
  position = std::clamp(position, 0, 100);
  if (position == Position_) return;
  Position_ = position;
  Changed();
}

int32_t ProgressPosition(long double v, long double min, long double max) {
  const long double p = (v - min) * 100 / (max - min);
  // Max equal to Min ends the element's painting; a finite value far outside the range is
  // only a full or an empty bar and must not fail the repaint.
  if (!std::isfinite(p)) throw EElementError("Ungültige Gleitkommaoperation");
  return NInt(std::clamp(p, -1e9L, 1e9L));
}

TProgressBarGraph::TProgressBarGraph(TPicture& window, TVariableValues& vars)
    : TGraph(window, vars),
      Bar(std::make_unique<TChildControl>(window.ChildControls,
                                          std::make_unique<TProgressContent>())) {
  Keyword = "PROGRESSBAR";
  Bar->OnMouse = [this](const TChildMouse& e) { ForwardChildMouseToWindow(*this, e, true); };
}

TProgressBarGraph::~TProgressBarGraph() = default;

void TProgressBarGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row,
                                         bool withDefaults) {
  InitInstrumentRows(*this, el, pr, row, withDefaults,
                     {{"x", "50"}, {"y", "80"}, {"w", "150"}, {"h", "16"}, {"Min", "0.0"},
                      {"Max", "1.0"}});
}

void TProgressBarGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  ShowInstrumentRows(*this, el, pr, row, Input, {x, y, w, h, Min, Max});
}

void TProgressBarGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TakeInstrumentBaseRows(*this, el, pr, row, Input);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  TakeRealRow(*this, el, pr, 11, row, Min);
  TakeRealRow(*this, el, pr, 12, row, Max);
}

void TProgressBarGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, {x, y, w, h, Min, Max, Input});
}

void TProgressBarGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  for (std::string* field : {&x, &y, &w, &h, &Min, &Max, &Input}) *field = NextTabField(line);
}

void TProgressBarGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  // A value that cannot be evaluated or converted to an integer (also an edge beyond 32 bits)
  // ends the painting here and goes on to the repaint: the control keeps its place and
  // visibility.
  const long double wv = CheckedValue(*this, w), hv = CheckedValue(*this, h);
  const long double xv = CheckedValue(*this, x), yv = CheckedValue(*this, y);
  const TCoordinate width = Coordinate(wv), height = Coordinate(hv), left = Coordinate(xv);
  const TCoordinate top = Coordinate(yv - static_cast<long double>(height.Wide()));
  Bar->SetBounds(PixelRect(left, top, left + width, top + height));
  Bar->SetVisible(IsShownByInput());
  const long double min = CheckedValue(*this, Min);
  long double v = CheckedSignalValue(*this, Input);
  if (v == kNoSignal) v = min;
  // The control takes 0..100; a value outside Min..Max shows an empty or a full bar.
  Bar->ContentAs<TProgressContent>().SetPosition(ProgressPosition(v, min, CheckedValue(*this, Max)));
}

void TProgressBarGraph::DrawSelection(TCanvas& canvas) {
  DrawBoxSelection(*this, canvas, [this] { return Box(); });
}

TRect TProgressBarGraph::GetBounds() {
  return KeepBounds(*this, [this] { return Grown(Box(), 5); });
}

bool TProgressBarGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void TProgressBarGraph::SetBounds(const TRect& r) { MoveByBounds(*this, x, y, r); }

}  // namespace velix::anx
