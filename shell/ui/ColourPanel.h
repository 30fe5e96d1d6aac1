#pragma once
// The colour tool bar: a paint box with the colour of new connections and 23 colour buttons.
// A click colours the selection's connections (or a selected annotation, or new connections);
// a right click acts as a click with the right button.
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <array>

#include "shell/ColourToolbar.h"

namespace velix {
class TMainForm;
}

namespace velix::ui {

// Shows the colour of new connections, sunken.
class TColourPaintBox : public QWidget {
 public:
  TColourPaintBox(TMainForm& form, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TMainForm& form_;
};

class TColourButton : public QToolButton {
 public:
  TColourButton(TMainForm& form, int number, QWidget* parent);
  int Number() const { return number_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TMainForm& form_;
  int number_;
};

// The panel as a tool bar of the main window ("ColorPanel").
class TColourPanel : public QToolBar {
 public:
  TColourPanel(TMainForm& form, QWidget* parent);
  TColourPaintBox* ColorPaintbox = nullptr;
  TColourButton* Button(int number) const;  // 1..23
  void ColorButtonClick(int number);

 private:
  TMainForm& form_;
  std::array<TColourButton*, shell::kColourButtons> buttons_{};
};

}  // namespace velix::ui
