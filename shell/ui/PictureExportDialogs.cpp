// The picture export dialogs and commands on Qt.
#include "shell/ui/PictureExportDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/Block.h"
#include "model/ui/DialogServices.h"
#include "platform/UiServices.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ImageBitmap.h"
#include "platform/ui/QtCanvas.h"
#include "shell/MainForm.h"
#include "shell/PictureExport.h"

namespace velix::ui {

namespace {

// Clamps first so a stored option outside [lo, hi] shows at the nearest bound: a stored frame
// width of 12 in a 1..9 box shows 9, and OK then stores 9.
QSpinBox* Spin(int lo, int hi, int value) {
  auto* s = new QSpinBox;
  s->setRange(lo, hi);
  s->setValue(std::clamp(value, lo, hi));
  return s;
}

// OK calls `ok` before accept(), so the options are already stored when the dialog's exec returns
// Accepted. Abbrechen rejects without calling it, leaving the form's options as they were. Both
// option dialogs share the one help topic.
QDialogButtonBox* Buttons(QDialog* d, std::function<void()> ok) {
  auto* b = new QDialogButtonBox(d);
  b->addButton("OK", QDialogButtonBox::AcceptRole);
  b->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  b->addButton("&Hilfe", QDialogButtonBox::HelpRole);
  QObject::connect(b, &QDialogButtonBox::accepted, d, [d, ok] {
    ok();
    d->accept();
  });
  QObject::connect(b, &QDialogButtonBox::rejected, d, &QDialog::reject);
  QObject::connect(b, &QDialogButtonBox::helpRequested, d, [] { ShowHelpTopic("SystemstrukturExportieren"); });
  return b;
}

void ShowError(TUiServices& ui, TMainForm& form, const std::string& text) {
  ShowBox(ui, text, form.Numbered(1002), MB_ICONERROR);
}

// True, after the error box, when shell::PictureSizeAllowed refuses the size. The message names
// the size, so a failed allocation reported with 0 x 0 reads as an empty picture.
bool TooLarge(TMainForm& form, TUiServices& ui, int w, int h) {
  if (shell::PictureSizeAllowed(w, h)) return false;
  ShowError(ui, form, "Das Bild (" + std::to_string(w) + " x " + std::to_string(h) +
                          " Pixel) ist zu groß oder leer und wird nicht erzeugt.");
  return true;
}

// The picture to the clipboard or into the file.
bool Deliver(TMainForm& form, TUiServices& ui, const QImage& image, const std::string& fileName, bool toClipboard) {
  // With toClipboard the file name is not used. Either way a failure shows its own error box
  // before false is returned.
  if (toClipboard) {
    if (PutClipboardImage(image)) return true;
    ShowError(ui, form, "Das Bild kann nicht in die Zwischenablage kopiert werden.");
    return false;
  }
  std::string error;
  if (shell::SaveBitmapFile(fileName, ImageToBitmap(image), error)) return true;
  ShowError(ui, form, "Die Datei " + fileName + " kann nicht geschrieben werden: " + error);
  return false;
}

}  // namespace

// The size is raised to at least 1 x 1, so a block of zero or negative width or height still gets
// a paintable image.
TBitmap PaintBlockFace(model::TBlock& block) {
  QImage image(std::max(1, block.Width), std::max(1, block.Height), QImage::Format_RGB32);
  image.fill(TQtCanvas::ToQColor(clSilver));
  {
    TQtCanvas canvas(image);
    block.Paint(canvas, false);
  }
  return ImageToBitmap(image);
}

bool ExportBitmap(TMainForm& form, TUiServices& ui, const std::string& fileName, bool toClipboard) {
  // The size and the drawing are both asked with the same target flag, so the image matches what
  // the drawing expects for that target.
  const TPoint size = shell::MonochromeBitmapSize(form, toClipboard);
  if (TooLarge(form, ui, size.X, size.Y)) return false;
  QImage image(size.X, size.Y, QImage::Format_RGB32);
  // A size the check allows can still fail to allocate; that case is reported as a 0 x 0 picture.
  if (image.isNull()) return TooLarge(form, ui, 0, 0);
  image.fill(Qt::white);
  {
    TQtCanvas canvas(image);
    shell::DrawMonochromeBitmap(form, canvas, toClipboard);
  }
  return Deliver(form, ui, image, fileName, toClipboard);
}

bool ExportBitmapSlow(TMainForm& form, TUiServices& ui, const std::string& fileName, int width, int height,
                      bool toClipboard) {
  // Unlike the monochrome path, the size comes from the caller, and each block is drawn through
  // PaintBlockFace in colour.
  if (TooLarge(form, ui, width, height)) return false;
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return TooLarge(form, ui, 0, 0);
  image.fill(Qt::white);
  {
    TQtCanvas canvas(image);
    shell::DrawColourBitmap(form, canvas, PaintBlockFace);
  }
  return Deliver(form, ui, image, fileName, toClipboard);
}

bool ExportMetafileFile(TMainForm& form, TUiServices& ui, const std::string& fileName) {
  std::string error;
  if (shell::ExportMetafile(form, fileName, PaintBlockFace, error)) return true;
  ShowError(ui, form, "Die Datei " + fileName + " kann nicht geschrieben werden: " + error);
  return false;
}

void ExportChosenFile(TMainForm& form, TUiServices& ui, const std::string& fileName,
                      const std::function<bool(QDialog&)>& showOptions) {
  // Any name not recognised as a bitmap file goes to the metafile export with the WMF options.
  if (!shell::IsBitmapFileName(fileName)) {
    TWMFOptionsDialog dlg(form);
    showOptions(dlg);  // "Abbrechen" keeps the old options; the export runs all the same
    ExportMetafileFile(form, ui, fileName);
    return;
  }
  // The extent is recalculated before the dialog is built, so its Originalgröße labels and the
  // size of a coloured export come from the same extent.
  form.Overview.CalcSystemExtent(true);
  const TRect extent = form.Overview.Extent;
  TBMPOptionsDialog dlg(form);
  showOptions(dlg);
  // The format is read after the dialog, so a cancelled dialog exports in the previously stored
  // format. The file export never goes to the clipboard.
  if (form.BMPExportOptions.Monochrome) ExportBitmap(form, ui, fileName, false);
  else ExportBitmapSlow(form, ui, fileName, extent.Right, extent.Bottom, false);
}

TBMPOptionsDialog::TBMPOptionsDialog(TMainForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setWindowTitle(QString::fromUtf8("Optionen für BMP-Export"));
  const TBMPExportOptions& o = form.BMPExportOptions;
  RB1 = new QRadioButton("&farbig");
  RB2 = new QRadioButton("&s/w");
  (o.Monochrome ? RB2 : RB1)->setChecked(true);
  Edit1 = Spin(1, 9, o.FrameWidth);
  Edit2 = Spin(1, 9, o.SeparatorWidth);
  Edit3 = Spin(1, 9, o.ConnectionWidth);
  Edit4 = Spin(10, 32000, o.Width);
  Edit5 = Spin(10, 32000, o.Height);
  Panel1 = new QGroupBox(QString::fromUtf8("Originalgröße:"));
  // The labels hold the extent as plain numbers. Button4 reads them back with toInt into Breite
  // and Höhe, which clamp to 10..32000.
  xLabel = new QLabel(QString::number(form.Overview.Extent.Right));
  yLabel = new QLabel(QString::number(form.Overview.Extent.Bottom));
  auto* pl = new QFormLayout(Panel1);
  pl->addRow("x:", xLabel);
  pl->addRow("y:", yLabel);
  Button4 = new QPushButton("Über&nehmen");
  auto* fl = new QFormLayout;
  fl->addRow(RB1);
  fl->addRow(RB2);
  fl->addRow("&Rahmen:", Edit1);
  fl->addRow("&Trennlinie:", Edit2);
  fl->addRow("&Verbindung:", Edit3);
  fl->addRow("&Breite:", Edit4);
  fl->addRow("&Höhe:", Edit5);
  fl->addRow(Panel1);
  fl->addRow(Button4);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fl);
  layout->addWidget(Buttons(this, [this] { Button1Click(); }));
  // Only RB1 is connected: the two radio buttons share a parent and exclude each other, so
  // switching either way toggles RB1.
  connect(RB1, &QRadioButton::toggled, this, [this] { Change(); });
  connect(Button4, &QPushButton::clicked, this, [this] {
    Edit4->setValue(xLabel->text().toInt());
    Edit5->setValue(yLabel->text().toInt());
  });
  // Run once so the enabled state matches the stored format before the dialog is shown.
  Change();
}

// Widths, sizes and the Originalgröße panel are enabled only with s/w, since the coloured export
// takes its size from the extent instead.
void TBMPOptionsDialog::Change() {
  const bool mono = RB2->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, Edit5, Button4, Panel1})
    w->setEnabled(mono);
}

void TBMPOptionsDialog::Button1Click() {
  TBMPExportOptions& o = form_.BMPExportOptions;
  o.FrameWidth = Edit1->value();
  o.SeparatorWidth = Edit2->value();
  o.ConnectionWidth = Edit3->value();
  o.Width = Edit4->value();
  o.Height = Edit5->value();
  o.Monochrome = !RB1->isChecked();
}

TWMFOptionsDialog::TWMFOptionsDialog(TMainForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setWindowTitle(QString::fromUtf8("Optionen für WMF-Export"));
  const TWMFExportOptions& o = form.WMFExportOptions;
  CB1 = new QCheckBox(QString::fromUtf8("&Systemblöcke farbig"));
  CB2 = new QCheckBox("&Verbindungen farbig");
  CB3 = new QCheckBox("&Texte farbig");
  CB4 = new QCheckBox("&Rahmen farbig");
  CB5 = new QCheckBox("&Erweitertes WMF-Format");
  CB6 = new QCheckBox(QString::fromUtf8("&Zusätzlicher Rahmen um Block"));
  CB1->setChecked(o.ColouredBlocks);
  CB2->setChecked(o.ColouredConnections);
  CB3->setChecked(o.ColouredTexts);
  CB4->setChecked(o.ColouredFrames);
  CB5->setChecked(o.EnhancedFormat);
  CB6->setChecked(o.ExtraBlockFrame);
  IntegerEdit1 = Spin(1, 2, o.ConnectionWidth);
  IntegerEdit1->setSuffix(" pt");
  auto* fl = new QFormLayout;
  for (QCheckBox* c : {CB1, CB2, CB3, CB4, CB5, CB6}) fl->addRow(c);
  fl->addRow("V&erbindungsbreite:", IntegerEdit1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fl);
  layout->addWidget(Buttons(this, [this] { Button1Click(); }));
}

void TWMFOptionsDialog::Button1Click() {
  TWMFExportOptions& o = form_.WMFExportOptions;
  o.ColouredBlocks = CB1->isChecked();
  o.ColouredConnections = CB2->isChecked();
  o.ColouredTexts = CB3->isChecked();
  o.ColouredFrames = CB4->isChecked();
  o.EnhancedFormat = CB5->isChecked();
  o.ExtraBlockFrame = CB6->isChecked();
  // The spin box's range of 1..2 keeps the value within uint8_t.
  o.ConnectionWidth = static_cast<uint8_t>(IntegerEdit1->value());
}

}  // namespace velix::ui
