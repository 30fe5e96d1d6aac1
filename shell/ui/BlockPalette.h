#pragma once
// The block palette: fourteen pages of block buttons (pictures and names from KXTOOL6, greyed
// copies for disabled buttons). A click inserts a block at the default place; a drag carries
// the button's tag and hint onto the canvas, which inserts the block at the drop point.
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

class QMimeData;

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TMainWindow;
class TResourceLibrary;

// The drag payload of a tool button: its tag and its hint.
inline constexpr const char* kToolButtonMime = "application/x-velix-tool-button";
QMimeData* ToolButtonMimeData(int tag, const QString& hint);
bool ReadToolButtonMimeData(const QMimeData* data, int& tag, QString& hint);

class TPaletteButton : public QToolButton {
  Q_OBJECT

 public:
  TPaletteButton(TMainForm& form, int tag, QWidget* parent);
  int Tag() const { return tag_; }
  bool Dragging() const { return dragging_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  TMainForm& form_;
  int tag_;
  bool dragging_ = false;
};

class TVeTabSheetToolbar : public QToolBar {
  Q_OBJECT

 public:
  TVeTabSheetToolbar(TMainForm& form, QWidget* parent);
  void ButtonClick(TPaletteButton* button);

 private:
  TMainForm& form_;
};

class TVePageControl : public QTabWidget {
  Q_OBJECT

 public:
  explicit TVePageControl(TMainWindow& main);
  // Creates the fourteen pages and their block buttons from the tool library.
  void BuildPalette(const TResourceLibrary& library);
  // Nothing when `page` is not below the page count.
  TPaletteButton* AddBlockButton(int typeId, int page);
  void EnableBlockButton(int typeId, bool enabled);
  TVeTabSheetToolbar* PageToolbar(int page) const;
  // The tool library the buttons' pictures and names come from; null before BuildPalette.
  const TResourceLibrary* Library() const { return library_; }

 private:
  TMainWindow& main_;
  const TResourceLibrary* library_ = nullptr;
};

}  // namespace velix::ui

namespace velix::ui {

// Puts the palette below the system tool bar, draws the state indicators in status panel 0,
// and keeps both following the command table's states.
TVePageControl* InstallPaletteAndIndicators(TMainWindow& main);

}  // namespace velix::ui
