/*
 * Binds a grid view to a memory area in both directions. Area writes arrive through OnChange and
 * OnRefresh and update single bits or bytes. Bytes the user types come through OnByteChanged into
 * UserChanged, which stores them and notifies variables over the changed bit span. Detach clears
 * the area's handlers and sets Attached to false, after which each method that checks Attached
 * does nothing. Every rebuild goes through Refresh, which reads the area.
 */
#include "plc/editor/MemoryView.h"

#include "plc/engine/MemoryArea.h"

namespace velix::plc::editor {

std::string MemoryLabelFormat(int areaSize) {
  // Example: a 1000-byte area has four digits, which gives "MB %4d".
  return "MB %" + std::to_string(std::to_string(areaSize).size()) + "d";
}

TMemoryView::TMemoryView(TSPS_Memory_Class& area, const std::string& labelFormat)
    : Area(area), View(labelFormat, 0, 4) {
  View.OnByteChanged = [this](uint8_t value, int index) { UserChanged(value, index); };
  Area.OnChange = [this](TSPS_Memory_Class&, int32_t first, int32_t last) { ShowRange(first, last); };
  // Marks the area drops are shown in black again.
  Area.OnRefresh = [this](TSPS_Memory_Class&, int32_t first, int32_t last) {
    View.SetChangeColour(TBinaryEdit::kBlack);
    ShowRange(first, last);
    View.SetChangeColour(TBinaryEdit::kRed);
  };
  // Fills the grid once at construction, so the view shows the area before any change arrives.
  Refresh();
}

TMemoryView::~TMemoryView() { Detach(); }

void TMemoryView::Detach() {
  if (!Attached) return;
  Attached = false;
  Area.OnChange = nullptr;
  Area.OnRefresh = nullptr;
}

void TMemoryView::Refresh() {
  if (!Attached) return;
  View.Clear();
  const int size = Area.Size();
  const int perLine = View.BytesPerLine();
  // The grid is filled only when the area size is a whole number of lines; otherwise it stays
  // empty, and ShowRange and WriteBack then do nothing.
  if (size > 0 && size % perLine == 0) View.Add(Area.Memory(), size);
  // The caret is placed past the label, which is the first byte cell.
  View.SetCaret(0, View.LabelLength());
  if (OnChanged) OnChanged();
}

std::vector<std::string> TMemoryView::Headings() const {
  const std::string lead(static_cast<size_t>(View.LabelLength()), ' ');
  const int n = View.BytesPerLine();
  // Mode 1 has one heading line of column numbers, each three characters wide; any other mode has
  // two lines.
  if (View.DisplayMode() == 1) {
    std::string line = lead;
    for (int c = 0; c < n; ++c) line += FormatLabel("%2d ", c);
    return {line};
  }
  std::string columns = lead, bits = lead;
  for (int c = 0; c < n; ++c) {
    // Each column is nine characters wide, the same as the eight bit digits plus a blank below it.
    columns += "    " + std::to_string(c) + "    ";
    bits += "76543210 ";
  }
  return {columns, bits};
}

bool TMemoryView::FitCells(int cells) {
  if (!Attached) return false;
  const int perLine = BytesPerLineFor(cells, Area.Size());
  // Nothing is rebuilt when the width is unchanged and the grid already holds lines.
  if (View.LineCount() > 0 && perLine == View.BytesPerLine()) return false;
  // The caret byte is saved first, because Refresh moves the caret to the first cell.
  const int caret = View.CaretByte();
  View.SetBytesPerLine(perLine);
  Refresh();
  View.CaretToByte(caret);
  return true;
}

void TMemoryView::WriteBack() {
  if (!Attached || View.LineCount() == 0) return;
  for (int i = 0; i < Area.Size() && i < View.ByteCount(); ++i) Area.Memory()[i] = View.GetByte(i);
}

void TMemoryView::SetDisplayMode(int mode) {
  if (!Attached) return;
  const int caret = View.CaretByte();
  // Refresh rebuilds from the area, so the grid's bytes are copied into the area before the mode
  // switch.
  WriteBack();
  View.SetDisplayMode(mode);
  Refresh();
  View.CaretToByte(caret);
}

void TMemoryView::ShowRange(int first, int last) {
  if (!Attached || View.LineCount() == 0 || first < 0 || last < first) return;
  const uint8_t* bytes = Area.Memory();
  // Example: bits 13 to 30 give i=1, j=5, k=3, n=6. That sets bits 5 to 7 of byte 1, all of byte
  // 2, and bits 0 to 6 of byte 3.
  const int i = first / 8, j = first % 8, k = last / 8, n = last % 8;
  auto bits = [&](int byte, int from, int to) {
    for (int b = from; b <= to; ++b) View.SetBit(byte, b, (bytes[byte] >> b) & 1);
  };
  // A range ending past the grid or the area is ignored as a whole.
  if (k >= View.ByteCount() || k >= Area.Size()) return;
  if (i == k) {
    bits(i, j, n);
  } else {
    int whole = i;
    if (j > 0) {
      bits(i, j, 7);
      whole = i + 1;
    }
    for (int b = whole; b <= k - 1; ++b) View.SetByte(b, bytes[b]);
    // When the range ends on bit 7, the last byte is whole and is set in one step.
    if (n == 7) View.SetByte(k, bytes[k]);
    else bits(k, 0, n);
  }
  if (OnChanged) OnChanged();
}

void TMemoryView::UserChanged(uint8_t value, int index) {
  if (!Attached || index < 0 || index >= Area.Size()) return;
  const uint8_t old = Area.Memory()[index];
  Area.Memory()[index] = value;
  const int diff = old ^ value;
  // An unchanged byte notifies no variable.
  if (diff == 0) return;
  // The span runs from the lowest to the highest changed bit. Example: old 0x12 and new 0x52 at
  // index 3 give diff 0x40, so bits 30 to 30 are notified.
  int low = 0, high = 7;
  while (!(diff & (1 << low))) ++low;
  while (!(diff & (1 << high))) --high;
  Area.NotifyVarsInRange(index * 8 + low, index * 8 + high);
}

}  // namespace velix::plc::editor
