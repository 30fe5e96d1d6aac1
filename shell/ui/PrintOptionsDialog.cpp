// "Druck-Optionen".
#include "shell/ui/PrintOptionsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "model/ui/DialogServices.h"
#include "shell/MainForm.h"
#include "shell/ui/OverviewWindow.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

// `settings` fills the page settings from the dialog's current, unsaved controls each time the box
// paints.
TPagePreviewBox::TPagePreviewBox(TMainForm& form, std::function<void(model::TPageSettings&)> settings,
                                 QWidget* parent)
    : QWidget(parent), form_(form), settings_(std::move(settings)) {
  setMinimumSize(220, 160);
}

// Each paint recomputes the page grid from the system extent, the printer metrics and those
// settings. It writes scale, columns and rows back into the overview form, so repainting the
// preview changes them even if the dialog is then cancelled.
void TPagePreviewBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  model::TOverviewForm& ov = form_.Overview;
  ov.CalcSystemExtent(false);
  model::TPageSettings s;
  settings_(s);
  Last = model::ComputePagePreview(ov.Extent, ov.Printer, s, width(), height());
  ov.Scale = Last.Scale;
  ov.PageColumns = Last.Columns;
  ov.PageRows = Last.Rows;
  p.setPen(Qt::black);
  p.setBrush(QColor(255, 255, 100));
  // Every page cell of the grid is drawn as a light yellow rectangle with a black outline.
  for (const TRect& c : Last.Cells) p.drawRect(c.Left, c.Top, c.Width(), c.Height());
}

namespace {

// Clamps first so a stored option outside [lo, hi] shows at the nearest bound.
QSpinBox* Spin(int lo, int hi, int value, QWidget* parent) {
  auto* s = new QSpinBox(parent);
  s->setRange(lo, hi);
  s->setValue(std::clamp(value, lo, hi));
  return s;
}

}  // namespace

TPrintOptionsDialog::TPrintOptionsDialog(TMainForm& form, QPrinter& printer, QWidget* parent)
    : QDialog(parent), form_(form), printer_(printer) {
  setWindowTitle("Druck-Optionen");
  const TPrintOptions& o = form.PrintOptions;
  auto* tabs = new QTabWidget(this);
  auto* format = new QWidget;
  auto* options = new QWidget;
  tabs->addTab(format, "Format");
  tabs->addTab(options, "Optionen");

  RB1 = new QRadioButton("Feste Größe (ggf. &mehrseitig)");
  RB2 = new QRadioButton("&Auf Seite anpassen");
  (o.Format == 1 ? RB1 : RB2)->setChecked(true);
  Edit4 = Spin(1, 100, o.SizePercent, format);
  Edit4->setSuffix(" %");
  if (auto* text = Edit4->findChild<QLineEdit*>()) text->setReadOnly(true);  // the arrows still step
  RB3 = new QRadioButton("&Farbe");
  RB4 = new QRadioButton("s/&w");
  (o.Colour ? RB3 : RB4)->setChecked(true);
  auto* colour = new QGroupBox("Ausgabe");
  auto* cl = new QVBoxLayout(colour);
  cl->addWidget(RB3);
  cl->addWidget(RB4);
  auto* setup = new QPushButton("&Drucker einrichten...");
  PaintBox1 = new TPagePreviewBox(form, [this](model::TPageSettings& s) {
    s.Format = RB1->isChecked() ? 1 : 2;
    s.SizePercent = Edit4->value();
  }, format);
  auto* preview = new QGroupBox("Seitenaufteilung");
  (new QVBoxLayout(preview))->addWidget(PaintBox1);
  auto* fl = new QFormLayout(format);
  fl->addRow(RB1);
  fl->addRow(RB2);
  fl->addRow("&Größe:", Edit4);
  fl->addRow(colour);
  fl->addRow(setup);
  fl->addRow(preview);

  Edit1 = Spin(1, 9, o.FrameWidth, options);
  Edit2 = Spin(1, 9, o.SeparatorWidth, options);
  Edit3 = Spin(1, 9, o.ConnectionWidth, options);
  CB = new QCheckBox("Umbrüche auf Arbeitsblatt an&zeigen");
  CB1 = new QCheckBox("R&ahmen um Zeichnung ");
  CB2 = new QCheckBox("&Legende mit Projekt-Info einfügen ");
  CB3 = new QCheckBox("&Immer Block-Index anzeigen");
  CB5 = new QCheckBox("Verbindungs-&Knotenpunkte anzeigen");
  CB4 = new QCheckBox("&Slow Mode für Bitmap-Ausgabe benutzen");
  CB->setChecked(o.ShowBreaks);
  CB1->setChecked(o.FrameAroundDrawing);
  CB2->setChecked(o.Legend);
  CB3->setChecked(o.AlwaysBlockIndex);
  CB5->setChecked(o.ShowKnots);
  CB4->setChecked(o.SlowBitmapMode);
  auto* ol = new QFormLayout(options);
  ol->addRow("&Rahmen:", Edit1);
  ol->addRow("&Trennlinie:", Edit2);
  ol->addRow("&Verbindung:", Edit3);
  // CB5 is listed before CB4, so the knots option shows above the slow mode.
  for (QCheckBox* c : {CB, CB1, CB2, CB3, CB5, CB4}) ol->addRow(c);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  buttons->addButton("&Hilfe", QDialogButtonBox::HelpRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    Button1Click();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic("SystemstrukturDrucken"); });
  connect(RB1, &QRadioButton::toggled, this, [this] { Change(); });
  // Each step of Größe repaints the preview, which reads the new percentage through the settings
  // callback.
  connect(Edit4, &QSpinBox::valueChanged, PaintBox1, [this] { PaintBox1->update(); });
  // The printer setup takes effect at once. On Accepted the configured printer's metrics replace
  // the overview's and the preview is repainted, even if the options dialog is later cancelled.
  connect(setup, &QPushButton::clicked, this, [this] {
    QPrintDialog dlg(&printer_, this);
    if (::velix::ui::ExecModal(dlg) == QDialog::Accepted) {
      form_.Overview.Printer = PrinterMetrics(printer_);
      PaintBox1->update();
    }
  });
  // Run once so the breaks box and the preview match the stored format before the dialog is shown.
  Change();
}

// The breaks box is enabled only with the fixed size, the format that may span several pages; the
// preview is repainted for the new format.
void TPrintOptionsDialog::Change() {
  PaintBox1->update();
  CB->setEnabled(RB1->isChecked());
}

// Only here do the controls reach form.PrintOptions; the format is stored as 1 for the fixed size
// and 2 for fitting.
void TPrintOptionsDialog::Button1Click() {
  TPrintOptions& o = form_.PrintOptions;
  o.FrameWidth = Edit1->value();
  o.SeparatorWidth = Edit2->value();
  o.ConnectionWidth = Edit3->value();
  o.SizePercent = Edit4->value();
  o.Format = RB1->isChecked() ? 1 : 2;
  o.Colour = RB3->isChecked();
  o.ShowBreaks = CB->isChecked();
  o.FrameAroundDrawing = CB1->isChecked();
  o.Legend = CB2->isChecked();
  o.AlwaysBlockIndex = CB3->isChecked();
  o.ShowKnots = CB5->isChecked();
  o.SlowBitmapMode = CB4->isChecked();
}

}  // namespace velix::ui
