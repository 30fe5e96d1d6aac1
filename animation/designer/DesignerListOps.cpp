// The designer's operations on the element list.
#include "animation/ElementFactory.h"
#include "animation/Graph.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/designer/DesignerCore.h"
#include "animation/designer/PaletteTable.h"
#include "blocks/coupling/userdll/PlugInFiles.h"
#include "platform/LostLetters.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextCase.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace velix::anx {

int ScrollTopRow(int direction, int topRow, int rowCount) {
  if (direction == 1 && topRow > 1) return topRow - 1;
  if (direction == -1 && topRow < rowCount - 1) return topRow + 1;
  return topRow;
}

int ScrollDirectionAt(int y, int height) { return y <= 9 ? 1 : y > height - 10 ? -1 : 0; }

bool TDesignerCore::AddElement(int tag, int row) {
  if (!TakeCurrent()) return false;
  std::unique_ptr<TGraph> element = CreatePaletteElement(Picture, tag);
  if (!element) return false;
  InsertElement(std::move(element), row);
  return true;
}

void TDesignerCore::InsertElement(std::unique_ptr<TGraph> element, int row) {
  if (Elements.RowCount - 2 < ElementCount()) Elements.RowCount += 5;
  const int index = std::clamp(row - 1, 0, ElementCount());
  TGraph& added = *element;
  Picture.Elements.insert(Picture.Elements.begin() + index, std::move(element));
  FillElementCells();
  // A new element starts with the defaults its grid shows, not with its constructor's (an info
  // text "Info" in Arial, black on white; a fill colour red and bound to no input; a new spin
  // edit's format "%7.3g"; a key element in toggle mode): the grid is filled with them and taken
  // over at once. A predefined animation's grid defaults are its frames and size.
  added.InitPropertyGrid(Elements, Properties, index + 1, true);
  try {
    added.TakeProperties(Elements, Properties, index + 1);
  } catch (const std::exception&) {
    // Every element's defaults pass its own checks (a test holds them to it).
  }
  CurrentRow = index + 1;
  SelectElementCell(Elements.Col, index + 1);
  Preview();
}

void TDesignerCore::PaletteClick(int tag) {
  View.ShowElementsTab();
  if (!AddElement(tag, ElementCount() + 1)) return;
  View.FocusElementGrid();
  SelectElementCell(1, Elements.Row);
}

void TDesignerCore::DropPaletteButton(int tag, int row) {
  if (row < 1 || row > ElementCount() + 1) return;
  if (AddElement(tag, row)) RefillElementGrid();
}

void TDesignerCore::DropElementRow(int row) {
  if (!HoldsElement(DragStartRow) || row < 1 || row > ElementCount() + 1) return;
  if (!TakeCurrent()) return;
  auto& list = Picture.Elements;
  const int from = DragStartRow - 1;
  std::unique_ptr<TGraph> moving = std::move(list[static_cast<std::size_t>(from)]);
  TGraph* element = moving.get();
  list.insert(list.begin() + (row - 1), std::move(moving));
  list.erase(std::find(list.begin(), list.end(), nullptr));
  // The grid shows the moved element in its new row, so nothing is taken from another row.
  CurrentRow = Elements.Row = Picture.IndexOf(*element) + 1;
  RefillElementGrid();
  Preview();
}

void TDesignerCore::DeleteSelected() {
  if (!Preview()) return;
  auto& list = Picture.Elements;
  for (int k = ElementCount() - 1; k >= 0; --k)
    if (list[static_cast<std::size_t>(k)]->Selected) list.erase(list.begin() + k);
  RefillElementGrid();
  Preview();
}

void TDesignerCore::DeleteAll() {
  if (Ui.MessageBox("Sind Sie sicher?", "ANX", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  Picture.Elements.clear();
  RefillElementGrid();
  Preview();
}

void TDesignerCore::MoveSelected(int step) {
  if (!TakeCurrent()) return;
  auto& list = Picture.Elements;
  const int n = ElementCount();
  if (step < 0 ? FirstSelectedIndex() <= 0 : LastSelectedIndex() == -1 || LastSelectedIndex() >= n - 1)
    return;  // the move would leave the list
  if (step < 0) {
    for (int k = 1; k < n; ++k)
      if (list[static_cast<std::size_t>(k)]->Selected) std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(k - 1)]);
  } else {
    for (int k = n - 2; k >= 0; --k)
      if (list[static_cast<std::size_t>(k)]->Selected) std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(k + 1)]);
  }
  SuppressSelection = true;
  RefillElementGrid();
  Preview();
  SelectElementCell(Elements.Col, std::max(1, Elements.Row + step));
  SuppressSelection = false;
}

void TDesignerCore::MoveUp() { MoveSelected(-1); }
void TDesignerCore::MoveDown() { MoveSelected(1); }

void TDesignerCore::CopySelection() {
  if (!TakeCurrent()) return;
  std::string bytes;
  // The clipboard file holds Windows-1252 like the picture file: letters it cannot hold are
  // written as "?" and told, as the picture file's save tells them.
  std::string lacking;
  AppendLine(bytes, std::to_string(PlugInBuildNumber()));
  for (auto& e : Picture.Elements) {
    if (!e->Selected) continue;
    std::string line;
    e->WriteLine(line);
    AppendLine(bytes, line, &lacking);
  }
  // The file is replaced whole or not at all, so a failed write never leaves a clipboard cut
  // short for the next paste; the failure is told, as the copy did not happen. It goes through
  // the program's file service like every other file of the plug-in: a file a run holds now, in
  // this program or another one, is refused.
  std::string reason;
  if (!coupling::WritePlugInFile(nullptr, ClipboardFile, bytes, &reason)) {
    Ui.MessageBox(ClipboardFile + " kann nicht geschrieben werden: " + reason, "ANX", MB_OK | MB_ICONERROR);
    return;
  }
  ReportLostLetters(&Ui, ClipboardFile, lacking);
}

void TDesignerCore::Paste() {
  std::ifstream in(ClipboardFile, std::ios::binary);
  if (ClipboardFile.empty() || !in) {
    Ui.MessageBox("Keine Daten zum Einfügen vorhanden!", "ANX", MB_OK | MB_ICONERROR);
    return;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  for (auto& e : Picture.Elements) e->Selected = false;
  std::istringstream lines(bytes);
  std::string line;
  bool first = true;
  // The first failure ends the reading: a first line that is no number pastes nothing, and an
  // element whose line cannot be read stays appended as far as it was read, unselected, with
  // the lines after it left out. The list and the grid are brought together in any case.
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = rtl::Cp1252ToUtf8(line);
    if (first) {
      int32_t format = 0;
      if (!TryParseInt32(line, format)) break;
      PictureFormatNumber() = format;
      first = false;
      continue;
    }
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;  // no keyword
    std::unique_ptr<TGraph> element = CreateElement(Picture, std::string_view(line).substr(0, tab));
    if (!element) continue;
    TGraph& added = *element;
    Picture.Elements.push_back(std::move(element));
    std::string rest = line.substr(tab + 1);
    try {
      added.ReadLine(rest);
    } catch (const std::exception&) {
      break;
    }
    added.Selected = true;
  }
  SuppressSelection = true;
  RefillElementGrid();
  SelectElementCell(Elements.Col, std::max(1, ElementCount()));
  SuppressSelection = false;
  Preview();
}

void TDesignerCore::MoveSelection(TMoveDirection direction, bool shift) {
  const int step = shift ? 10 : 1;
  if (!TakeCurrent()) return;
  for (int k = 0; k < ElementCount(); ++k) {
    TGraph& e = *Picture.Elements[static_cast<std::size_t>(k)];
    if (!e.Selected || !e.PositionIsConstant()) continue;
    int64_t dx = 0, dy = 0;
    switch (direction) {
      case TMoveDirection::Right: dx = step; break;
      case TMoveDirection::Left: dx = -step; break;
      case TMoveDirection::Up: dy = -step; break;
      case TMoveDirection::Down: dy = step; break;
    }
    if (const std::optional<TRect> moved = MovedBounds(e.GetBounds(), dx, dy)) e.SetBounds(*moved);
    if (e.Active) {
      e.ShowProperties(Elements, Properties, k + 1);
      View.RepaintPropertyGrid();
    }
  }
  Preview();
}

void TDesignerCore::Search(std::string_view text) {
  if (!TakeCurrent()) return;
  // Comments are German texts: every letter's case counts as the same, umlauts included.
  const std::string wanted = rtl::AnsiUpperCase(text);
  if (!wanted.empty())
    for (int r = 1; r < Elements.RowCount; ++r) {
      if (rtl::AnsiUpperCase(Elements.Cell(1, r)).find(wanted) == std::string::npos) continue;
      SelectElementCell(Elements.Col, r);
      return;
    }
  Ui.MessageBox("Zeichenfolge wurde nicht gefunden!", "ANX", MB_OK);
}

}  // namespace velix::anx
