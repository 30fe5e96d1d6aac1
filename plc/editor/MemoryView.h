#pragma once
// The marker memory window without its widget: the grid text built from a memory area, the
// column headings, red marks for what the program wrote (black again when the area clears its
// marks), and the user's typed bytes written back into the area.
#include <functional>
#include <string>
#include <vector>

#include "plc/editor/BinaryGrid.h"

namespace velix::plc {
class TSPS_Memory_Class;
}

namespace velix::plc::editor {

// "MB %" + the number of digits of the area size + "d": a 20-byte area gives "MB %2d".
std::string MemoryLabelFormat(int areaSize);

class TMemoryView {
 public:
  TMemoryView(TSPS_Memory_Class& area, const std::string& labelFormat);
  ~TMemoryView();
  TMemoryView(const TMemoryView&) = delete;
  TMemoryView& operator=(const TMemoryView&) = delete;

  TBinaryEdit& Grid() { return View; }
  int DisplayMode() const { return View.DisplayMode(); }
  // Rebuilds the grid from the area in the current mode; the caret goes to the first cell.
  void Refresh();
  // The heading lines over the cells: two in base 2 (column numbers, bit numbers), one in base 16.
  std::vector<std::string> Headings() const;
  // The grid fits this many cells now; rebuilds when the bytes per line change (or the grid is
  // empty) and keeps the caret's byte. True when rebuilt.
  bool FitCells(int cells);
  // Writes the shown bytes back, switches base and rebuilds, keeping the caret's byte.
  void SetDisplayMode(int mode);
  // The bits first..last (bit address = byte x 8 + bit) as the area now holds them.
  void ShowRange(int first, int last);
  // Lets go of the area for good (its PLC is going); the grid keeps what it shows.
  void Detach();

  std::function<void()> OnChanged;  // the widget repaints

 private:
  void WriteBack();
  void UserChanged(uint8_t value, int index);
  TSPS_Memory_Class& Area;
  bool Attached = true;
  TBinaryEdit View;
};

}  // namespace velix::plc::editor
