/*
 * Drives picture variables from keys and draws the design-mode icons for them. One base holds the
 * settings and the grid and saved-line lists, places a fixed 24 x 24 icon at X, Y, and writes
 * OnValue or 0 to Output depending on On. The key element changes On only in KeyDown and KeyUp and
 * writes at once. The key-state element sets On inside WriteOutput from a poll, so it changes only
 * as often as it is asked to write. Both use LastOn, which holds the previous press or poll, to
 * toggle once per press.
 */
#include "animation/elements/operator/KeyGraphs.h"

#include "animation/Picture.h"
#include "animation/WindowEffects.h"
#include "animation/elements/operator/OperatorRules.h"
#include "animation/elements/operator/OperatorServices.h"

namespace velix::anx {

namespace {
constexpr int kIconSize = 24;

bool KeyIsDown(int32_t code) {
  // Key code 0 names no key, so it is never down.
  return code != 0 && OperatorServices() != nullptr && OperatorServices()->IsKeyDown(code);
}

TBitmap MakeKeyIcon(bool state) {
  TBitmap b(kIconSize, kIconSize, clFuchsia);  // the bottom-left pixel keys transparency
  const TColor cap = RGB(224, 224, 224), edge = RGB(64, 64, 64), letter = clNavy;
  for (int y = 3; y < 21; ++y)
    for (int x = 2; x < 22; ++x) {
      // The cap fills x 2..21 and y 3..20 with a one-pixel border, and rows 17..19 are darker.
      const bool border = x == 2 || x == 21 || y == 3 || y == 20;
      b.SetPixel(x, y, border ? edge : (y > 16 ? RGB(160, 160, 160) : cap));
    }
  // a "K" on the cap
  for (int y = 6; y < 15; ++y) b.SetPixel(7, y, letter);
  // The diagonals of the K run from (8, 10) up to (12, 6) and down to (12, 14), next to the stem
  // at x 7.
  for (int k = 0; k < 5; ++k) {
    b.SetPixel(8 + k, 10 - k, letter);
    b.SetPixel(8 + k, 10 + k, letter);
  }
  if (state)  // a small clock face: the state is polled
    for (int y = 5; y < 11; ++y)
      for (int x = 14; x < 20; ++x)
        b.SetPixel(x, y, (x == 16 && y < 8) || (y == 8 && x >= 16 && x < 19) ? clBlack : clYellow);
  return b;
}
}  // namespace

const TBitmap& KeyIcon(bool state) {
  // Both icons are built on the first call and then shared; PaintIcon draws a copy, so its
  // transparency settings never touch these.
  static const TBitmap key = MakeKeyIcon(false), keyState = MakeKeyIcon(true);
  return state ? keyState : key;
}

TKeyGraphBase::TKeyGraphBase(TPicture& window, TVariableValues& vars, const char* keyword)
    : TControlGraph(window, vars) {
  Keyword = keyword;
}

std::vector<TGridRow> TKeyGraphBase::Rows() {
  using K = TFieldKind;
  return {{"x", "40", {K::IntOrExpr, &X}},
          {"y", "40", {K::IntOrExpr, &Y}},
          {"w", "20", {K::IntOrExpr, &W}},
          {"h", "20", {K::IntOrExpr, &H}},
          {"OnValue", "5.0", {K::RealOrExpr, &OnValue}},
          {"KeyCode", "0", {K::Integer, &KeyCode}},
          {"ToggleMode (0/1)", "1", {K::Integer, &ToggleMode}}};
}

std::vector<TField> TKeyGraphBase::LineFields() {
  using K = TFieldKind;
  return {{K::IntOrExpr, &X},       {K::IntOrExpr, &Y},  {K::IntOrExpr, &W},
          {K::IntOrExpr, &H},       {K::RealOrExpr, &OnValue}, {K::IntOrExpr, &Output},
          {K::Flag, &On},           {K::Integer, &KeyCode}, {K::Integer, &ToggleMode}};
}

void TKeyGraphBase::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                     int elementRow, bool withDefaults) {
  InitOperatorRows(*this, elements, properties, elementRow, withDefaults, Rows(), true);
}

void TKeyGraphBase::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                   int elementRow) {
  ShowOperatorRows(*this, elements, properties, elementRow, Rows(), &Output);
}

void TKeyGraphBase::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                   int elementRow) {
  TakeOperatorRows(*this, elements, properties, elementRow, Rows(), &Output);
}

void TKeyGraphBase::WriteLine(std::string& line) { WriteOperatorLine(*this, line, LineFields()); }

void TKeyGraphBase::ReadLine(std::string& line) {
  ReadOperatorLine(*this, line, LineFields());
  // Forgets the last press or poll, so toggling starts from a released key.
  LastOn = false;
}

TRect TKeyGraphBase::IconRect() const {
  const std::string size = std::to_string(kIconSize);
  // W and H do not enter: the icon and the bounds are always kIconSize square at X, Y.
  return OperatorRect(*this, X, Y, size, size);
}

TRect TKeyGraphBase::GetBounds() {
  const std::string size = std::to_string(kIconSize);
  return OperatorBounds(*this, X, Y, size, size);
}

bool TKeyGraphBase::PositionIsConstant() { return OperatorPositionIsConstant(X, Y); }

void TKeyGraphBase::SetBounds(const TRect& r) {
  MoveOperator(*this, X, Y, r);
  Window->Repaint();
}

void TKeyGraphBase::DrawSelection(TCanvas& canvas) {
  SelRect = GetBounds();
  DrawSelectionFrame(canvas);
}

void TKeyGraphBase::WriteOnValue() {
  // OnValue is evaluated at each write, so an expression follows its variables.
  StoreOperatorOutput(*this, Output, On ? Value(OnValue) : 0.0L);
}

void TKeyGraphBase::PaintIcon(TCanvas& canvas, const TBitmap& icon) {
  if (!Window->DesignMode) return;
  // A place that cannot be evaluated skips the icon for this paint instead of raising out of
  // Paint.
  try {
    const TRect r = IconRect();
    TBitmap b = icon;
    b.Transparent = true;
    // The bottom-left pixel is the fuchsia background, which becomes transparent.
    b.TransparentColor = b.Pixel(0, b.Height() - 1);
    canvas.Draw(r.Left, r.Top, b);
  } catch (const std::exception&) {
  }
}

TKeyGraph::TKeyGraph(TPicture& window, TVariableValues& vars) : TKeyGraphBase(window, vars, "KEY") {
  WriteOutput(0);
}

void TKeyGraph::KeyDown(int32_t key) {
  // Events for other keys, and every event when KeyCode is 0, are ignored.
  if (key != KeyCode || KeyCode == 0) return;
  // Example in toggle mode, with On and LastOn false: the first key-down sets On true, further
  // key-downs before the key-up find On differing from LastOn and change nothing, the key-up sets
  // LastOn true, and the next press turns On false.
  if (ToggleMode != 0) {
    if (On == LastOn) On = !On;  // only the first key-down of a press toggles
  } else {
    On = true;
  }
  WriteOutput(0);
}

void TKeyGraph::KeyUp(int32_t key) {
  if (key != KeyCode || KeyCode == 0) return;
  if (ToggleMode != 0)
    LastOn = On;
  else
    On = false;
  WriteOutput(0);
}

void TKeyGraph::WriteOutput(int32_t) {
  WriteOnValue();
  if (Window->DesignMode && Window->RepaintOnOutput) Window->Repaint();
}

void TKeyGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  TPicture& w = *Window;
  // Showing a visible window changes nothing: it has to come forward and take the focus, so
  // that the key events that follow reach the picture.
  if (w.Running && KeyIsDown(KeyCode) && w.Settings.KeyActivate && w.Effects != nullptr &&
      w.Effects->IsVisible()) {
    w.Effects->ShowWindow();
    w.Effects->BringToFront();
  }
  PaintIcon(canvas, KeyIcon(false));
}

TKeyStateGraph::TKeyStateGraph(TPicture& window, TVariableValues& vars)
    : TKeyGraphBase(window, vars, "KEYSTATE") {
  WriteOutput(0);
}

void TKeyStateGraph::WriteOutput(int32_t) {
  const bool down = KeyIsDown(KeyCode);
  // Example in toggle mode: polls see down, down, up, down. The first down flips On, the second
  // finds LastOn true and keeps it, the up clears LastOn, and the last down flips On again. A
  // press that begins and ends between two polls is never seen.
  if (ToggleMode == 0)
    On = down;
  else if (down && !LastOn)
    On = !On;  // a rising edge between two polls
  LastOn = down;
  WriteOnValue();
  // Unlike the key element, this one repaints in any mode when RepaintOnOutput is set.
  if (Window->RepaintOnOutput) Window->Repaint();
}

void TKeyStateGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  PaintIcon(canvas, KeyIcon(true));
}

}  // namespace velix::anx
