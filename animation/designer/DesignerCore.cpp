#include "animation/designer/DesignerCore.h"

#include "animation/Graph.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/PropertyChecks.h"
#include "animation/designer/PaletteTable.h"

#include <algorithm>

namespace velix::anx {

namespace {

// The comment of a placeholder: the seventh field of the line it keeps.
std::string PlaceholderComment(const TGraph& element) {
  std::string rest = static_cast<const TPlaceholderGraph&>(element).Fields;
  std::string field;
  for (int k = 0; k < 7; ++k) {
    if (rest.empty()) return {};
    field = NextTabField(rest);
    if (k < 6 && field == rest) return {};  // no TAB left before the comment
  }
  return field;
}

}  // namespace

std::string SingleLineText(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return s;
}

TDesignerCore::TDesignerCore(TPicture& picture, TUiServices& ui, TDesignerView& view)
    : Picture(picture), Ui(ui), View(view) {
  Elements.RowCount = kElementGridStartRows;
  Elements.Row = 1;
  Elements.Col = 0;
  Properties.RowCount = 2;
  Properties.Row = 1;
  Properties.Col = 1;
}

int TDesignerCore::ElementCount() const { return static_cast<int>(Picture.Elements.size()); }

bool TDesignerCore::HoldsElement(int row) const { return row > 0 && row <= ElementCount(); }

TGraph* TDesignerCore::ElementOfRow(int row) const {
  return HoldsElement(row) ? Picture.Elements[static_cast<std::size_t>(row - 1)].get() : nullptr;
}

void TDesignerCore::ShowRow(TGraph& element, TStringGrid& properties, int row) {
  if (IsPlaceholderElement(element)) {
    Elements.SetCell(0, row, element.Keyword);
    Elements.SetCell(1, row, PlaceholderComment(element));
    return;
  }
  element.ShowProperties(Elements, properties, row);
}

bool TDesignerCore::TakeCurrent() {
  if (TakeRow(Elements.Row)) return true;
  Report();
  return false;
}

bool TDesignerCore::TakeRow(int row) {
  TGraph* e = ElementOfRow(row);
  if (e == nullptr || IsPlaceholderElement(*e)) return true;
  // The fields taken before a refused one keep their new values; the refused field and those
  // after it keep what they held.
  try {
    e->TakeProperties(Elements, Properties, row);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TDesignerCore::Report() {
  ShowErrorOnce();
  View.PostSelectErrorCell();
}

void TDesignerCore::ShowErrorOnce() {
  if (ShowingError) return;
  ShowingError = true;
  Ui.MessageBox(PropertyErrors().PropertyErrorText, "ANX", MB_OK);
  ShowingError = false;
}

void TDesignerCore::SelectErrorCell() {
  const TPropertyErrorState& state = PropertyErrors();
  if (HoldsElement(state.ErrorElementRow)) {
    SelectElementCell(Elements.Col, state.ErrorElementRow);
    if (state.ErrorPropertyRow > 0 && state.ErrorPropertyRow < Properties.RowCount)
      SelectPropertyRow(state.ErrorPropertyRow);
  } else if (HoldsElement(CurrentRow) && Elements.Row == CurrentRow) {
    // A refusal that records no row (a conversion after the check): the element stayed current
    // and shows its stored values again, the refused cell its last accepted value.
    const int propertyRow = Properties.Row;
    SelectElementCell(Elements.Col, CurrentRow);
    if (propertyRow > 0 && propertyRow < Properties.RowCount) SelectPropertyRow(propertyRow);
  }
  View.FocusPropertyGrid();
}

void TDesignerCore::RefillElementGrid() {
  // At least one empty row follows the last element.
  while (Elements.RowCount - 2 < ElementCount()) Elements.RowCount += 5;
  FillElementCells();
  SelectElementCell(Elements.Col, Elements.Row);
  Properties.SetCell(0, 0, "Eigenschaft");
  Properties.SetCell(1, 0, "Wert");
}

void TDesignerCore::FillElementCells() {
  for (int r = 0; r < Elements.RowCount; ++r) {
    Elements.SetCell(0, r, "");
    Elements.SetCell(1, r, "");
  }
  Elements.SetCell(0, 0, "Elementtyp");
  Elements.SetCell(1, 0, "Comment");
  // The values of the other elements must not overwrite the grid being edited.
  TStringGrid scratch;
  for (int k = 0; k < ElementCount(); ++k)
    ShowRow(*Picture.Elements[static_cast<std::size_t>(k)], scratch, k + 1);
}

void TDesignerCore::SelectElementRow(int row) {
  const bool old = SuppressSelection;
  SuppressSelection = true;
  SelectElementCell(Elements.Col, row);
  SuppressSelection = old;
}

void TDesignerCore::SelectElementCell(int col, int row, bool shift, bool ctrl) {
  TGraph* target = ElementOfRow(row);
  if (HoldsElement(CurrentRow) && CurrentRow != row && !TakeRow(CurrentRow)) {
    // The refused element stays current: the property grid still holds its rows, and a refusal
    // that records no row (a conversion after the check) could not bring it back; taken by any
    // other element, those rows would overwrite that element's values.
    Elements.Row = CurrentRow;
    View.GridsChanged();
    Report();
    return;
  }
  CommentEditable_ = target != nullptr && col == 1 && !IsPlaceholderElement(*target);
  if (target != nullptr && !IsPlaceholderElement(*target)) {
    target->InitPropertyGrid(Elements, Properties, 0, false);
    target->ShowProperties(Elements, Properties, row);
    // Rows of a longer grid shown before are emptied, so no take can meet them.
    Properties.ClearRowsFrom(Properties.RowCount);
  } else {
    for (int r = 1; r < Properties.RowCount; ++r) {
      Properties.SetCell(0, r, "");
      Properties.SetCell(1, r, "");
    }
    if (target != nullptr) {
      Properties.RowCount = 2;
      ShowRow(*target, Properties, row);
    }
  }
  Elements.Row = row;
  Elements.Col = col;
  Properties.Row = std::clamp(Properties.Row, 1, std::max(1, Properties.RowCount - 1));
  UpdateCellButtons(row, Properties.Row);
  for (int k = 0; k < ElementCount(); ++k) Picture.Elements[static_cast<std::size_t>(k)]->Active = k + 1 == row;
  if (!SuppressSelection) {
    int first = -1, last = -1;
    if (shift) {
      first = FirstSelectedIndex();
      last = LastSelectedIndex();
    }
    int keepFrom = 0, keepTo = -1;  // the kept range, empty unless Shift extends
    if (target != nullptr) {
      target->Selected = true;
      if (shift && first >= 0 && first < row - 1) {
        keepFrom = first;
        keepTo = row - 1;
      } else if (shift && last >= 0 && last > row - 1) {
        keepFrom = row - 1;
        keepTo = last;
      }
      for (int k = keepFrom; k <= keepTo; ++k) Picture.Elements[static_cast<std::size_t>(k)]->Selected = true;
    }
    if (!ctrl)
      for (int k = 0; k < ElementCount(); ++k)
        if (k != row - 1 && (k < keepFrom || k > keepTo)) Picture.Elements[static_cast<std::size_t>(k)]->Selected = false;
  }
  if (row == CurrentRow || row == PropertyErrors().ErrorElementRow) {
    Picture.Repaint();
  } else {
    CurrentRow = row;
    Preview();
  }
  CurrentRow = row;
  // As the mouse release does: the list buttons follow the new selection.
  UpdateCellButtons(row, Properties.Row);
  View.GridsChanged();
  View.RepaintElementGrid();
}

void TDesignerCore::SelectPropertyRow(int row) {
  TGraph* e = ElementOfRow(Elements.Row);
  ValueEditable_ = e != nullptr && !IsPlaceholderElement(*e) && PropertyRowEditable(e->Keyword, row);
  Properties.Row = row;
  Properties.Col = 1;
  UpdateCellButtons(Elements.Row, row);
  View.GridsChanged();
  View.RepaintPropertyGrid();
}

void TDesignerCore::SetCommentText(std::string_view text) {
  if (CommentEditable_) Elements.SetCell(1, Elements.Row, SingleLineText(text));
}

void TDesignerCore::SetValueText(std::string_view text) {
  if (ValueEditable_) Properties.SetCell(1, Properties.Row, SingleLineText(text));
}

void TDesignerCore::UpdateCellButtons(int elementRow, int propertyRow) {
  TGraph* e = ElementOfRow(elementRow);
  const bool editable = e != nullptr && !IsPlaceholderElement(*e);
  const std::string keyword = editable ? e->Keyword : std::string();
  for (int b = 0; b < kCellButtonCount; ++b)
    Buttons_.Shown[static_cast<std::size_t>(b)] = CellButtonShown(static_cast<TCellButton>(b), keyword, propertyRow);
  Buttons_.DeleteEnabled = e != nullptr;
  Buttons_.CopyEnabled = e != nullptr;
  Buttons_.UpEnabled = FirstSelectedIndex() > 0;
  const int last = LastSelectedIndex();
  Buttons_.DownEnabled = last != -1 && last < ElementCount() - 1;
  int32_t value = 0;
  Buttons_.SpinnerEnabled = editable && TryParseInt32(Properties.Cell(1, propertyRow), value);
  if (Buttons_.SpinnerEnabled) Buttons_.SpinnerPosition = value;
}

bool TDesignerCore::Preview() {
  if (!TakeRow(CurrentRow)) {
    Report();
    return false;
  }
  try {
    Picture.RepaintOnOutput = false;
    for (auto& element : Picture.Elements) element->WriteOutput(0);
    Picture.RepaintOnOutput = true;
    Picture.Repaint();
  } catch (const std::exception&) {
    Picture.RepaintOnOutput = true;
    Report();
    return false;
  }
  View.ShowOutputs();
  return true;
}

int TDesignerCore::FirstSelectedIndex() const {
  for (int k = 0; k < ElementCount(); ++k)
    if (Picture.Elements[static_cast<std::size_t>(k)]->Selected) return k;
  return -1;
}

int TDesignerCore::LastSelectedIndex() const {
  for (int k = ElementCount() - 1; k >= 0; --k)
    if (Picture.Elements[static_cast<std::size_t>(k)]->Selected) return k;
  return -1;
}

}  // namespace velix::anx
