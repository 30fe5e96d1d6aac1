#pragma once
// The I/O window's data: the block inputs 1 to 50 and the external values E1 to E200 with their
// values, the block outputs, and the input and output names, as one grid over the picture's
// own variables and names (no copies).
#include "animation/StringGrid.h"

#include <array>
#include <functional>
#include <string>

namespace velix::anx {

class TPicture;

inline constexpr int kIORowCount = 251;
inline constexpr int kIOCollapsedWidth = 208;
inline constexpr int kIOExpandedWidth = 528;
inline constexpr int kIOExpandStep = 320;
inline constexpr std::array<int, 5> kIOColumnWidths{30, 79, 79, 155, 155};
// Steps of the ten step buttons in button order (plus above minus).
inline constexpr std::array<double, 10> kIOSteps{0.01, -0.01, 0.1, -0.1, 1, -1, 10, -10, 100, -100};

class TIOTable {
 public:
  // `preview` runs the designer's preview after the inputs were taken.
  TIOTable(TPicture& picture, std::function<void()> preview);

  void ShowInputs();
  void ShowOutputs();
  // Column 1 back into i1..i50 and e1..e200 (cells that are no number are skipped); then the
  // preview.
  void TakeInputs();
  // Only column 1 may become current; when it does, the inputs are taken.
  bool SelectCell(int col, int row);
  // A key was released in the grid.
  void KeyUp() { TakeInputs(); }
  // Adds `step` to the current cell; a cell that is no number changes nothing.
  void StepCurrent(double step);
  // ">>" <-> "<<"; the new width.
  int Switch(int width);
  bool Expanded() const { return Expanded_; }
  int TrackingWidth() const { return Expanded_ ? kIOExpandedWidth : kIOCollapsedWidth; }
  // Text colour of a row: black for the block rows, blue for the external values.
  static bool IsExternalRow(int row) { return row > 50; }

  TStringGrid Grid;

 private:
  TPicture& Picture;
  std::function<void()> Preview;
  bool Expanded_ = false;
};

}  // namespace velix::anx
