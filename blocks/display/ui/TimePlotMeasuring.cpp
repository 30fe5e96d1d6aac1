// The time-plot window's measuring commands: switching the mode, the tangent, the tolerance
// band, dragging the cursors with the mouse, and the measuring dialog that follows them.
#include <QCursor>
#include <QMouseEvent>

#include "blocks/display/ui/MeasureDialogs.h"
#include "blocks/display/ui/TimePlotWindow.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/ScreenCursors.h"
#include "shell/MainForm.h"
#include "platform/ui/UserWait.h"

namespace velix::display::ui {

namespace {
constexpr int kMeasureCursor = 6;  // the "MEASURE" cursor the main window registers
}

void TZeitverlaufWindow::ToggleMeasuring() {
  const bool wasOn = plot_.Measure.Measuring == 1;
  bool changed = false;
  paint_->DrawOnImage([&](TCanvas& canvas) { changed = measuring_->Toggle(canvas); });
  if (!changed) return;
  activate_->setEnabled(wasOn);
  end_->setEnabled(!wasOn);
  if (!wasOn) {
    measureDlg_ = new TVeMeasureDlg(*this);
    measureDlg_->show();
    measureDlg_->Change();
  } else if (measureDlg_ != nullptr) {
    // The dialog may be answering its own close request: it goes once that has returned.
    measureDlg_->hide();
    measureDlg_->deleteLater();
    measureDlg_ = nullptr;
  }
  toolbar_->UpdateButtons();
}

void TZeitverlaufWindow::FollowMeasuringState() {
  const bool on = plot_.Measure.Measuring == 1;
  if (!on) plot_.Measure.GrabbedCursor = 0;
  if (!on && measureDlg_ != nullptr) {
    measureDlg_->hide();
    measureDlg_->deleteLater();
    measureDlg_ = nullptr;
  }
  activate_->setEnabled(!on);
  end_->setEnabled(on);
  tangent_->setChecked(plot_.Measure.TangentOn == 1);
}

void TZeitverlaufWindow::StartMeasure() {
  if (plot_.Owner()->Running) {
    MsgBoxIdCaption(velix::ui::AppUiServices(), 1125, "RT-VELIX", MB_OK | MB_ICONERROR);
    return;
  }
  ToggleMeasuring();
}

void TZeitverlaufWindow::EndMeasure() { StartMeasure(); }

void TZeitverlaufWindow::TangentOnOff() {
  measuring_->TangentOnOff();
  tangent_->setChecked(plot_.Measure.TangentOn == 1);
  if (plot_.Measure.Measuring == 1) paint_->MarkDirty();
}

void TZeitverlaufWindow::Tolerance() {
  {
    TVeToleranceDlg dialog(this, plot_.Plot);
    ::velix::ui::ExecModal(dialog);
  }
  paint_->RebuildImage();
}

void TZeitverlaufWindow::UpdateMeasureValues() {
  if (measureDlg_ != nullptr && plot_.Measure.Measuring == 1) measureDlg_->Change();
}

void TZeitverlaufWindow::MeasureMouseDown(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || plot_.Measure.Measuring != 1 || plot_.Owner()->Running) return;
  const QPoint at = event->position().toPoint();
  int cursorX = at.x();
  if (measuring_->Grab(at.x(), at.y(), &cursorX) == 0) return;
  if (paint_->isVisible()) paint_->grabMouse();
  paint_->setCursor(velix::ui::ScreenCursor(kMeasureCursor));
  QCursor::setPos(paint_->mapToGlobal(QPoint(cursorX, at.y())));
}

void TZeitverlaufWindow::MeasureMouseMove(QMouseEvent* event) {
  TMeasureState& m = plot_.Measure;
  if (m.Measuring != 1 || plot_.Owner()->Running || !(event->buttons() & Qt::LeftButton) || m.GrabbedCursor == 0)
    return;
  const int k = (m.GrabbedCursor + 1) / 2;
  const bool keep = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
  const int x = event->position().toPoint().x();
  paint_->DrawOnImage([&](TCanvas& canvas) { measuring_->DragTo(canvas, x, keep); });
  if (measureDlg_ == nullptr) return;
  if (plot_.Plot.OneDiagram == 1)
    measureDlg_->Change();
  else
    measureDlg_->UpdateValues(k);
}

void TZeitverlaufWindow::MeasureMouseUp(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The capture and the screen cursor go back even when the mode ended meanwhile (a double
  // click opened the parameter dialog).
  if (QWidget::mouseGrabber() == paint_) paint_->releaseMouse();
  paint_->unsetCursor();
  TMeasureState& m = plot_.Measure;
  if (m.Measuring == 1 && !plot_.Owner()->Running) measuring_->Release();
}

}  // namespace velix::display::ui
