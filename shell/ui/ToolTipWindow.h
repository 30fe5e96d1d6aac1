#pragma once
// The pin tool-tip window on the screen: frameless, always on top, never taking the focus or
// the mouse. The core TVeToolTipWnd decides what it shows and where.
#include <QString>
#include <QWidget>

#include "model/ToolTipWindow.h"

namespace velix::ui {

class TToolTipWindow : public QWidget, public model::TToolTipScreen {
  Q_OBJECT

 public:
  explicit TToolTipWindow(QWidget* parent = nullptr);

  TPoint TextExtent(const std::string& text) override;
  void SetSize(int width, int height) override;
  void PaintText(const std::string& text) override;
  TPoint CursorPos() override;
  void MoveTo(TPoint screen) override;
  void ShowNoActivate() override;
  void Hide() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace velix::ui
