#pragma once
// The configuration designer without its window: the element grid and the property grid of
// the picture being edited, the selection of element rows, taking typed values back into the
// elements with refused values reported once, the preview, the cell buttons, and the
// operations on the element list (add, drop, reorder, delete, copy and paste, move, search).
// The Qt designer shows the two grids and forwards the user's input here; tests drive it
// directly with a scripted view.
#include "animation/DesignerLink.h"
#include "animation/StringGrid.h"
#include "animation/designer/GridRules.h"
#include "platform/UiServices.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace velix::anx {

class TGraph;
class TPicture;

// What the designer core asks of its window.
class TDesignerView {
 public:
  virtual ~TDesignerView() = default;
  // Selects the refused cell later, from the event loop (SelectErrorCell).
  virtual void PostSelectErrorCell() = 0;
  virtual void RepaintElementGrid() {}
  virtual void RepaintPropertyGrid() {}
  virtual void FocusPropertyGrid() {}
  virtual void FocusElementGrid() {}
  // The grids' current cells or the cell buttons changed: show them.
  virtual void GridsChanged() {}
  // The I/O window shows the outputs again.
  virtual void ShowOutputs() {}
  virtual void ShowElementsTab() {}
};

// The buttons that follow the current rows.
struct TCellButtonState {
  std::array<bool, kCellButtonCount> Shown{};  // by TCellButton
  bool DeleteEnabled = false;
  bool CopyEnabled = false;
  bool UpEnabled = false;
  bool DownEnabled = false;
  bool SpinnerEnabled = false;
  int SpinnerPosition = 0;
};

enum class TMoveDirection { Up = 1, Right = 2, Down = 3, Left = 4 };

inline constexpr int kElementGridStartRows = 50;
inline constexpr const char* kClipboardFileName = "ANX.TMP";

// Tabs, line ends and carriage returns of a text typed into a control become blanks, so element
// lines and picture lines keep their fields.
std::string SingleLineText(std::string_view text);

// The element grid's top row after one tick of the auto-scroll while something is dragged over
// its edge: direction 1 scrolls up (not above row 1), -1 down (not below row count - 1).
int ScrollTopRow(int direction, int topRow, int rowCount);
// The direction while dragging at height y of a grid `height` pixels high: 1 within 9 pixels of
// the top, -1 within 10 of the bottom, else 0 (no scrolling).
int ScrollDirectionAt(int y, int height);

class TDesignerCore : public TDesignerLink {
 public:
  TDesignerCore(TPicture& picture, TUiServices& ui, TDesignerView& view);

  // ---- TDesignerLink
  TStringGrid& ElementGrid() override { return Elements; }
  TStringGrid& PropertyGrid() override { return Properties; }
  void SelectElementRow(int row) override;
  bool LockButtonDown() const override { return Locked; }
  void RepaintPropertyGrid() override { View.RepaintPropertyGrid(); }

  // ---- grids
  void RefillElementGrid();
  // The element grid's cell (col, row) becomes current, with Shift and Ctrl as held.
  void SelectElementCell(int col, int row, bool shift = false, bool ctrl = false);
  // The property grid's row becomes current.
  void SelectPropertyRow(int row);
  bool CommentEditable() const { return CommentEditable_; }
  bool ValueEditable() const { return ValueEditable_; }
  // Text typed into the comment cell of the current element row / the current value cell.
  void SetCommentText(std::string_view text);
  void SetValueText(std::string_view text);
  void UpdateCellButtons(int elementRow, int propertyRow);
  const TCellButtonState& Buttons() const { return Buttons_; }
  // Takes the current element's values, lets every element write its output, repaints the
  // picture once and refreshes the I/O window; false when a value was refused (reported).
  bool Preview();
  void ShowErrorOnce();
  // A refused value told once, and the selection of its cell queued.
  void Report();
  // The refused element row and property row become current; the property grid gets the focus.
  void SelectErrorCell();
  int FirstSelectedIndex() const;
  int LastSelectedIndex() const;
  bool HoldsElement(int row) const;
  TGraph* ElementOfRow(int row) const;
  // The current element takes its properties back; a refusal is reported and gives false.
  bool TakeCurrent();

  // ---- element list
  // Inserts the element of the palette tag before `row` (row count + 1 appends).
  bool AddElement(int tag, int row);
  // Inserts a new element before `row`; it takes the property grid's defaults as its values.
  void InsertElement(std::unique_ptr<TGraph> element, int row);
  // A palette click: appended, the elements tab shown, the new row's comment cell current.
  void PaletteClick(int tag);
  void DropPaletteButton(int tag, int row);
  // The row pressed last (DragStartRow) dropped on `row`.
  void DropElementRow(int row);
  void DeleteSelected();
  // Asks "Sind Sie sicher?"; everything goes on Yes.
  void DeleteAll();
  void MoveUp();
  void MoveDown();
  void CopySelection();
  void Paste();
  void MoveSelection(TMoveDirection direction, bool shift);
  // The first row whose comment holds the text (any case) becomes current.
  void Search(std::string_view text);

  TPicture& Picture;
  TStringGrid Elements;
  TStringGrid Properties;
  int CurrentRow = 1;
  int DragStartRow = 0;
  bool ShowingError = false;
  bool SuppressSelection = false;
  bool Locked = false;
  std::string ClipboardFile;

 private:
  // Keyword and comment of every element into its row; rows after the last are emptied. The
  // row count stays: a refill grows it, an insert adds its five rows before the element.
  void FillElementCells();
  // The element of the row takes its values; false when one is refused (not reported here).
  bool TakeRow(int row);
  void ShowRow(TGraph& element, TStringGrid& properties, int row);
  void MoveSelected(int step);
  int ElementCount() const;

  TUiServices& Ui;
  TDesignerView& View;
  TCellButtonState Buttons_;
  bool CommentEditable_ = false;
  bool ValueEditable_ = false;
};

}  // namespace velix::anx
