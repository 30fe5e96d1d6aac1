#pragma once
// The marker memory window: the grid of the PLC's marker bytes in base 2 or 16, drawn from the
// grid model, red where the program wrote, and typed digits written back into the area.
#include <QWidget>

#include <memory>

#include "plc/editor/MemoryView.h"
#include "plc/editor/ui/DockForm.h"

class QLabel;
class QScrollArea;
class QAction;

namespace velix::plc::editor {

// The grid itself: a plain widget drawn line by line from the model, so no insert mode can
// ever shift a cell.
class BinaryGridWidget : public QWidget {
  Q_OBJECT
 public:
  explicit BinaryGridWidget(TMemoryView& view, QWidget* parent = nullptr);
  int CharWidth() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  QRect CaretRect() const;  // the caret's cell

 signals:
  void widthChanged();
  void caretMoved();

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  TMemoryView& View;
};

class MemEditor : public DockForm {
  Q_OBJECT
 public:
  MemEditor(QWidget* editor, const std::string& labelFormat, const QString& caption, TSPS_Memory_Class& area);
  ~MemEditor() override;

  TMemoryView& View() { return *Model; }
  BinaryGridWidget& Grid() { return *GridWidget; }
  QString HeadingText() const;
  void SetDisplayMode(int mode);
  int DisplayMode() const { return Model->DisplayMode(); }
  // Bytes per line from the grid's width.
  void FitToWidth();
  // Lets go of the memory area (the PLC is about to go).
  void Detach();
  // Scrolls the caret's cell into view.
  void ShowCaret();

 private:
  void UpdateHeadings();
  std::unique_ptr<TMemoryView> Model;
  QLabel* Headings;
  BinaryGridWidget* GridWidget;
  QScrollArea* Scroll;
  QAction* Binary;
  QAction* Hex;
};

}  // namespace velix::plc::editor
