/*
 * Keeps a string grid in step with a picture's variables and port names. ShowInputs and
 * ShowOutputs copy values and names from the picture into the grid. TakeInputs parses column 1
 * back into the picture's values and then runs the preview callback. Rows 1 to kMaxPorts are the
 * block ports and row 50+k is external value Ek. SelectCell, KeyUp and StepCurrent all end in
 * TakeInputs, so every accepted edit reaches the picture and the preview.
 */
#include "animation/designer/IOTable.h"

#include "animation/Picture.h"
#include "animation/Variables.h"

#include "platform/rtl/RealText.h"

namespace velix::anx {

TIOTable::TIOTable(TPicture& picture, std::function<void()> preview)
    : Picture(picture), Preview(std::move(preview)) {
  Grid.RowCount = kIORowCount;
  Grid.ColCount = 5;
  Grid.Row = 1;
  Grid.Col = 1;
  const char* titles[5] = {"Nr.", "Eingang", "Ausgang", "Name Eingang", "Name Ausgang"};
  for (int c = 0; c < 5; ++c) Grid.SetCell(c, 0, titles[c]);
  for (int r = 1; r <= kMaxPorts; ++r) Grid.SetCell(0, r, std::to_string(r));
  // External value k sits at row 50+k, so E1 is row 51 and E200 is row 250, the last of the 251
  // rows.
  for (int k = 1; k <= 200; ++k) Grid.SetCell(0, 50 + k, "E" + std::to_string(k));
  ShowInputs();
  ShowOutputs();
}

void TIOTable::ShowInputs() {
  for (int n = 1; n <= kMaxPorts; ++n) {
    Grid.SetCell(1, n, rtl::GeneralRealText(Picture.Values[kFirstInput + n - 1]));
    Grid.SetCell(3, n, Picture.Settings.InNames[static_cast<std::size_t>(n - 1)]);
  }
  // External values are shown in both the input and the output column from the same value slot;
  // only column 1 is ever read back.
  for (int k = 1; k <= 200; ++k) Grid.SetCell(1, 50 + k, rtl::GeneralRealText(Picture.Values[kFirstExternal + k - 1]));
}

void TIOTable::ShowOutputs() {
  for (int n = 1; n <= kMaxPorts; ++n) {
    Grid.SetCell(2, n, rtl::GeneralRealText(Picture.Values[kFirstOutput + n - 1]));
    Grid.SetCell(4, n, Picture.Settings.OutNames[static_cast<std::size_t>(n - 1)]);
  }
  for (int k = 1; k <= 200; ++k) Grid.SetCell(2, 50 + k, rtl::GeneralRealText(Picture.Values[kFirstExternal + k - 1]));
}

void TIOTable::TakeInputs() {
  long double v = 0;
  for (int n = 1; n <= kMaxPorts; ++n)
    if (TryParseFloat(Grid.Cell(1, n), v)) Picture.Values[kFirstInput + n - 1] = v;
  for (int k = 1; k <= 200; ++k)
    if (TryParseFloat(Grid.Cell(1, 50 + k), v)) Picture.Values[kFirstExternal + k - 1] = v;
  if (Preview) Preview();
}

bool TIOTable::SelectCell(int col, int row) {
  // Only column 1, rows 1 to 250, can become current; otherwise false is returned and the current
  // cell stays where it was.
  if (col != 1 || row < 1 || row >= kIORowCount) return false;
  Grid.Col = col;
  Grid.Row = row;
  TakeInputs();
  return true;
}

void TIOTable::StepCurrent(double step) {
  long double v = 0;
  if (!TryParseFloat(Grid.Cell(Grid.Col, Grid.Row), v)) return;
  // The sum is written back as text first, so TakeInputs stores the value parsed from the
  // formatted cell.
  Grid.SetCell(Grid.Col, Grid.Row, rtl::GeneralRealText(v + static_cast<long double>(step)));
  TakeInputs();
}

int TIOTable::Switch(int width) {
  Expanded_ = !Expanded_;
  ShowInputs();
  ShowOutputs();
  // The flag flips before the width is computed, so expanding from 208 returns 528 and collapsing
  // from 528 returns 208.
  return Expanded_ ? width + kIOExpandStep : width - kIOExpandStep;
}

}  // namespace velix::anx
