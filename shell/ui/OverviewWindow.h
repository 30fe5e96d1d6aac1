#pragma once
// The structure overview window (the whole diagram scaled into a small always-on-top window),
// the printer the layout asks, the wait window shown while printing, and PrintSystem.
#include <QDialog>
#include <QWidget>

#include "model/Overview.h"

class QPrinter;

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TOverviewForm : public QWidget {
  Q_OBJECT

 public:
  TOverviewForm(TMainForm& form, QWidget* parent = nullptr);
  // Called with the new visibility whenever the window is shown or hidden.
  std::function<void(bool)> OnVisibilityChanged;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  TMainForm& form_;
};

// "Bitte warten..." with "Ausdruck wird vorbereitet...".
class TIsPrintingForm : public QDialog {
 public:
  explicit TIsPrintingForm(QWidget* parent = nullptr);
};

// The metrics the layout reads from a printer (its page without margins at its resolution).
model::TPrinterMetrics PrinterMetrics(const QPrinter& printer);
// A printer for PDF output at 600 dpi, A4 portrait, writing `pdfFile`.
void MakePdfPrinter(QPrinter& printer, const QString& pdfFile);

// Prints the system on the printer, page by page as the layout computes them; the overview
// window is hidden meanwhile and `busy` (when given) is shown. False when the job cannot start.
bool PrintSystem(TMainForm& form, QPrinter& printer, QWidget* overviewWindow = nullptr, QWidget* mainWindow = nullptr);

}  // namespace velix::ui
