#pragma once
// The element palette "Grafik- und Bedienelemente": one button per element kind on six pages;
// a click appends the element, a drag onto the designer's element grid inserts it at the drop
// row. Also the drags within the element grid.
#include <QIcon>
#include <QWidget>

class QDragMoveEvent;
class QDropEvent;
class QTabWidget;
class QToolButton;

namespace velix::anx {

class TForm2;

class TElementForm : public QWidget {
 public:
  explicit TElementForm(TForm2& designer);
  int ActivePage() const;
  void SetActivePage(int page);
  // The button of a tag, or null.
  QToolButton* Button(int tag) const;
  QTabWidget* PageControl1;

 private:
  // The page titles as tabs wrapped into rows above the pages.
  QWidget* PageTabRows();
  TForm2& Designer;
};

// The picture of a palette button: the plug-in's bitmap resource when present, else a drawn
// stand-in with the element's short name.
QIcon PaletteIcon(int tag);

// Drags over and drops on the element grid (palette buttons and element rows).
void StartRowDrag(TForm2& designer);
bool ElementDragOver(TForm2& designer, QDragMoveEvent* event);
bool ElementDrop(TForm2& designer, QDropEvent* event);
// One tick of the auto-scroll (every 100 ms while a drag is over the grid's edge).
void ScrollTimerTimer(TForm2& designer);

}  // namespace velix::anx
