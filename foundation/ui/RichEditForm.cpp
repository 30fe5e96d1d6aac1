// The built-in RTF viewer.
#include "foundation/ui/RichEditForm.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextEdit>

#include "foundation/RtfReader.h"

namespace velix::ui {

TRichEditForm::TRichEditForm(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setWindowTitle("RTF-Viewer");
  Editor = new QTextEdit(this);
  setCentralWidget(Editor);
  StatusPanel0 = new QLabel(this);
  StatusPanel1 = new QLabel(this);
  statusBar()->addWidget(StatusPanel0, 1);
  statusBar()->addWidget(StatusPanel1);
  QMenu* file = menuBar()->addMenu("&Datei");
  file->addAction(QString::fromUtf8("Ö&ffnen..."), this, [this] {
    const QString name = QFileDialog::getOpenFileName(this, QString::fromUtf8("Öffnen"), FileName,
                                                      "RTF-Dateien (*.rtf *.RTF)");
    if (!name.isEmpty()) LoadRtfViewerFile(name);
  });
  file->addAction(QString::fromUtf8("&Schließen"), this, &QWidget::hide);
  connect(Editor->document(), &QTextDocument::modificationChanged, this, [this] { ShowRtfViewerModified(); });
  resize(760, 560);
}

bool TRichEditForm::LoadRtfViewerFile(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  const TRtfDocument doc = ParseRtf(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  Editor->setHtml(QString::fromStdString(doc.ToHtml()));
  SetRtfViewerFileName(fileName);
  Editor->setFocus();
  Editor->document()->setModified(false);
  StatusPanel1->clear();
  return true;
}

void TRichEditForm::SetRtfViewerFileName(const QString& fileName) {
  FileName = fileName;
  setWindowTitle("RTF-Viewer - " + QFileInfo(fileName).fileName());
}

void TRichEditForm::ShowRtfViewerModified() {
  StatusPanel1->setText(Editor->document()->isModified() ? QString::fromUtf8("Geändert") : QString());
}

void TRichEditForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (OnVisibilityChanged) OnVisibilityChanged(true);
}

void TRichEditForm::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  if (OnVisibilityChanged) OnVisibilityChanged(false);
}

}  // namespace velix::ui
