#include "foundation/ui/ProjectInfoDialog.h"

#include <QComboBox>

#include <QAbstractItemView>
#include <QCompleter>

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/ui/UntouchedControls.h"
#include "platform/rtl/TextFile.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/UserWait.h"
#include "foundation/ui/RefusedInput.h"

namespace velix::ui {

// ---- TProjectInfoDialog -----------------------------------------------------------------------

TProjectInfoDialog::TProjectInfoDialog(QWidget* owner, TProjectInfo& info) : QDialog(owner), info_(info) {
  setWindowTitle(QStringLiteral("Projekt-Information"));
  auto* data = new QGroupBox(QStringLiteral("Projektdaten"), this);
  auto* form = new QFormLayout(data);
  Edit1 = new QLineEdit(QString::fromStdString(info.Line(6)), data);
  Edit2 = new QLineEdit(QString::fromStdString(info.Line(7)), data);
  Edit3 = new QLineEdit(QString::fromStdString(info.Line(8)), data);
  auto addRow = [&](const char* caption, QLineEdit* edit) {
    auto* label = new QLabel(QString::fromUtf8(caption), data);
    label->setBuddy(edit);
    form->addRow(label, edit);
  };
  addRow("&Projektbezeichnung:", Edit1);
  addRow("&Bearbeiter:", Edit2);
  addRow("&Abteilung:", Edit3);
  auto* comment = new QGroupBox(QStringLiteral(" Kommentar (max. 5 Zeilen) "), this);
  auto* commentLayout = new QVBoxLayout(comment);
  Memo1 = new QPlainTextEdit(comment);
  QStringList lines;
  for (int i = 1; i <= 5; ++i) lines << QString::fromStdString(info.Line(i));
  Memo1->setPlainText(lines.join('\n'));
  Memo1->moveCursor(QTextCursor::Start);
  commentLayout->addWidget(Memo1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    OKButtonClick();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(data);
  layout->addWidget(comment);
  layout->addWidget(buttons);
  setFixedSize(sizeHint());  // a dialog border: not resizable
  // Centred on the screen, not over the owner window as a parented dialog would be.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TProjectInfoDialog::OKButtonClick() {
  // Each line is compared with what the fill showed of it, so that OK writes only what the user
  // changed.
  auto take = [this](int line, const QString& text) {
    if (text != QString::fromStdString(info_.Line(line))) info_.SetLine(line, text.toStdString());
  };
  const QStringList lines = MemoText(*Memo1).split('\n');
  for (int i = 1; i <= 5; ++i) take(i, i <= lines.size() ? lines[i - 1] : QString());
  take(6, Edit1->text());
  take(7, Edit2->text());
  take(8, Edit3->text());
}

bool EditProjectInfo(QWidget* owner, TProjectInfo& info) {
  TProjectInfoDialog dlg(owner, info);
  return ::velix::ui::ExecModal(dlg) == QDialog::Accepted;
}

TProjectInfoEditor ProjectInfoEditor(QWidget* owner) {
  return [owner](TProjectInfo& info) { return EditProjectInfo(owner, info); };
}

// ---- head reader ------------------------------------------------------------------------------

bool ReadProjectInfoOfFile(const QString& path, TProjectInfo& info) {
  // Only regular files: reading a device or a pipe picked in the dialog could block it.
  if (!QFileInfo(path).isFile()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // The head is a few short lines; the start of the file is enough.
  const QByteArray head = file.read(64 * 1024);
  rtl::TTextReader reader;
  reader.SetBytes(std::string_view(head.constData(), static_cast<std::size_t>(head.size())));
  ReadProjectInfo(reader, &info, true);
  return true;
}

// ---- TProjectInfoPanel ------------------------------------------------------------------------

TProjectInfoPanel::TProjectInfoPanel(int variant, QWidget* parent) : QWidget(parent) {
  setFixedHeight(variant == 1 ? 130 : 46);
  Infobox = new QGroupBox(QStringLiteral(" Projekt-Info "), this);
  auto navy = [](QLabel* l) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    l->setPalette(pal);
    return l;
  };
  titleCaption_ = new QLabel(QStringLiteral("Titel: "), Infobox);
  editorCaption_ = new QLabel(QStringLiteral("Bearbeiter: "), Infobox);
  dateCaption_ = new QLabel(QStringLiteral("Datum: "), Infobox);
  TitleValue = navy(new QLabel(Infobox));
  EditorValue = navy(new QLabel(Infobox));
  DateValue = navy(new QLabel(Infobox));
  for (QLabel*& c : Comments) c = navy(new QLabel(Infobox));
  Layout();
}

void TProjectInfoPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

void TProjectInfoPanel::Layout() {
  const int W = width(), H = height();
  Infobox->setGeometry(0, 0, W, H);
  const int lh = fontMetrics().height();
  auto place = [&](QLabel* l, int left, int right) { l->setGeometry(left, 17, std::max(0, right - left), lh); };
  const int editorLeft = static_cast<int>(std::lround(W * 0.45)), dateLeft = static_cast<int>(std::lround(W * 0.79));
  titleCaption_->adjustSize();
  editorCaption_->adjustSize();
  dateCaption_->adjustSize();
  titleCaption_->move(5, 17);
  editorCaption_->move(editorLeft, 17);
  dateCaption_->move(dateLeft, 17);
  place(TitleValue, titleCaption_->width() + 5, editorLeft - 5);
  place(EditorValue, editorLeft + editorCaption_->width() + 2, dateLeft - 5);
  place(DateValue, dateLeft + dateCaption_->width() + 2, W - 5);
  for (int i = 1; i <= 5; ++i) {
    Comments[static_cast<std::size_t>(i - 1)]->setGeometry(5, (i + 1) * (H - 8) / 7 + 6, W - 10, lh);
  }
}

void TProjectInfoPanel::ShowFile(const QString& path) {
  TProjectInfo info;
  if (!ReadProjectInfoOfFile(path, info)) return;
  DateValue->setText(QFileInfo(path).lastModified().toString(QStringLiteral("dd.MM.yy")));
  for (int i = 1; i <= 5; ++i) Comments[static_cast<std::size_t>(i - 1)]->setText(QString::fromStdString(info.Line(i)));
  TitleValue->setText(QString::fromStdString(info.Line(6)));
  EditorValue->setText(QString::fromStdString(info.Line(7)));
}

// ---- file dialogs -----------------------------------------------------------------------------

QStringList QtNameFilters(const QString& filter) {
  QStringList out;
  const QStringList parts = filter.split('|');
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      const QString t = p.trimmed();
      patterns << t << t.toUpper() << t.toLower();
    }
    patterns.removeDuplicates();
    // The label stays as the caller wrote it, also the patterns it names itself ("Text (*.ufk)"):
    // the dialog shows it without the group of patterns added behind it, which the list matches
    // in both letter cases (PrepareFileDialog hides that group). A label left empty shows the
    // patterns as written.
    QString text = parts[i].trimmed();
    if (text.isEmpty()) text = parts[i + 1].trimmed();
    out << text + " (" + patterns.join(' ') + ")";
  }
  return out;
}

void PrepareFileDialog(QFileDialog& dialog, const QString& fileName, const QString& filter, int filterIndex) {
  const QStringList filters = QtNameFilters(filter);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
  // A preset pattern ("*.XY") stands in the name field as it is; the dialog's accept takes it
  // as a filter, never as a name.
  if (!fileName.isEmpty()) dialog.selectFile(fileName);
}

namespace {

// The extension of a filter's first pattern ("*.UFK" gives "UFK"); empty for "*.*" and "*". The
// patterns are the filter's last group; its label may name patterns of its own before it.
QString FilterExtension(const QString& nameFilter) {
  static const QRegularExpression re(QStringLiteral("^\\*\\.([^ *?)]+)"));
  const QRegularExpressionMatch m = re.match(nameFilter.section('(', -1));
  return m.hasMatch() ? m.captured(1) : QString();
}

void GermanLabels(QFileDialog& dialog, const char* lookIn, const char* accept) {
  dialog.setLabelText(QFileDialog::LookIn, QString::fromUtf8(lookIn));
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname:"));
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
  dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8(accept));
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
}

// The filter chosen in the type box, whole: the box shows only its label.
QString SelectedFilter(const QFileDialog& dialog) {
  const QStringList filters = dialog.nameFilters();
  if (const auto* box = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
    const int i = box->currentIndex();
    if (i >= 0 && i < filters.size()) return filters[i];
  }
  return dialog.selectedNameFilter();
}

// A name typed without extension gets the one of the chosen filter, in the open dialog as in
// the save dialog: the default suffix follows the filter, unless `wanted` says no.
void FollowFilterExtension(QFileDialog& dialog, const bool* wanted = nullptr) {
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, wanted](const QString&) {
    dialog.setDefaultSuffix(wanted == nullptr || *wanted ? FilterExtension(SelectedFilter(dialog)) : QString());
  });
}

void TakeFilterExtension(QFileDialog& dialog, bool wanted = true) {
  dialog.setDefaultSuffix(wanted ? FilterExtension(SelectedFilter(dialog)) : QString());
}

bool IsPattern(const QString& name) { return name.contains('*') || name.contains('?'); }

// A pattern typed into the name field ("*.XY", also "folder/*.XY") is a filter, not a name: the
// list then shows the files that match it (in both letter cases), a filter of the type box that
// offers that very pattern is selected, and the dialog stays open for a name. True when the field
// held a pattern.
bool ApplyTypedPattern(QFileDialog& dialog, bool addExtension) {
  auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (field == nullptr) return false;
  const QString typed = field->text().trimmed();
  if (!IsPattern(typed)) return false;
  const QFileInfo at(dialog.directory(), typed);
  const QString pattern = at.fileName();
  if (!IsPattern(at.path()) && at.absoluteDir() != dialog.directory() && at.absoluteDir().exists())
    dialog.setDirectory(at.absolutePath());
  for (const QString& f : dialog.nameFilters()) {
    const QString patterns = f.section('(', -1).section(')', 0, 0);
    if (patterns.split(' ', Qt::SkipEmptyParts).contains(pattern, Qt::CaseInsensitive)) {
      dialog.selectNameFilter(f);
      TakeFilterExtension(dialog, addExtension);
      break;
    }
  }
  if (auto* model = dialog.findChild<QFileSystemModel*>()) {
    QStringList patterns{pattern, pattern.toUpper(), pattern.toLower()};
    patterns.removeDuplicates();
    model->setNameFilters(patterns);
  }
  field->setText(pattern);
  field->selectAll();
  return true;
}

// The name field's completion list is a window of its own. A dialog that ends while a run goes
// on stays alive (hidden) until the run's loop returns to it, and the list would stand on the
// screen meanwhile: it is closed with the dialog.
void CloseCompletionWithDialog(QFileDialog& dialog) {
  QObject::connect(&dialog, &QDialog::finished, &dialog, [&dialog] {
    for (QCompleter* c : dialog.findChildren<QCompleter*>())
      if (c->popup() != nullptr) c->popup()->hide();
  });
}

}  // namespace

int ChosenFilterIndex(const QFileDialog& dialog) {
  const int i = static_cast<int>(dialog.nameFilters().indexOf(SelectedFilter(dialog)));
  return i < 0 ? 1 : i + 1;
}

TKXOpenDialog::TKXOpenDialog(QWidget* owner, int panelVariant) : QFileDialog(owner) {
  setOption(QFileDialog::DontUseNativeDialog, true);  // the panel needs the dialog's own layout
  setWindowTitle(QString::fromUtf8("Öffnen"));
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  // After the accept mode, which makes the dialog's buttons anew (and with them Qt's own labels).
  GermanLabels(*this, "Suchen in:", "Ö&ffnen");
  panel_ = new TProjectInfoPanel(panelVariant, this);
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    grid->addWidget(panel_, grid->rowCount(), 0, 1, grid->columnCount());
  }
  connect(this, &QFileDialog::currentChanged, panel_, &TProjectInfoPanel::ShowFile);
  FollowFilterExtension(*this);
  CloseCompletionWithDialog(*this);
}

void TKXOpenDialog::accept() {
  if (ApplyTypedPattern(*this, true)) return;
  QFileDialog::accept();
}

bool TKXOpenDialog::Execute() {
  PrepareFileDialog(*this, FileName, Filter, FilterIndex);
  TakeFilterExtension(*this);
  if (::velix::ui::ExecModal(*this) != QDialog::Accepted || selectedFiles().isEmpty()) return false;
  FileName = selectedFiles().front();
  FilterIndex = ChosenFilterIndex(*this);
  return true;
}

TKXSaveDialog::TKXSaveDialog(QWidget* owner) : QFileDialog(owner) {
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(QFileDialog::AcceptSave);
  setWindowTitle(QStringLiteral("Speichern unter"));
  setFileMode(QFileDialog::AnyFile);
  GermanLabels(*this, "Speichern in:", "&Speichern");
  FollowFilterExtension(*this, &AddFilterExtension);
  CloseCompletionWithDialog(*this);
}

void TKXSaveDialog::accept() {
  if (ApplyTypedPattern(*this, AddFilterExtension)) return;
  const QStringList files = selectedFiles();
  if (!files.isEmpty()) {
    const QFileInfo typed(files.front());
    if (!typed.absoluteDir().exists()) {
      RefuseInput(findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), [&] {
        AppUiServices().MessageBox((typed.absolutePath() + QStringLiteral("\nDer Pfad existiert nicht.")).toStdString(),
                                   windowTitle().toStdString(), MB_ICONEXCLAMATION);
      });
      return;
    }
  }
  QFileDialog::accept();
}

bool TKXSaveDialog::Execute() {
  PrepareFileDialog(*this, FileName, Filter, FilterIndex);
  TakeFilterExtension(*this, AddFilterExtension);
  if (::velix::ui::ExecModal(*this) != QDialog::Accepted || selectedFiles().isEmpty()) return false;
  FileName = selectedFiles().front();
  FilterIndex = ChosenFilterIndex(*this);
  return true;
}

bool TQtDataFileDialogs::ExecuteSave(std::string& fileName, const std::string& filter) {
  if (!TQtUiServices::HasDisplay()) return false;
  TKXSaveDialog dlg(owner_);
  dlg.FileName = QString::fromStdString(fileName);
  dlg.Filter = QString::fromStdString(filter);
  if (!dlg.Execute()) return false;
  fileName = dlg.FileName.toStdString();
  return true;
}

bool TQtDataFileDialogs::ExecuteOpen(std::string& fileName, const std::string& filter) {
  if (!TQtUiServices::HasDisplay()) return false;
  TKXOpenDialog dlg(owner_, 1);
  dlg.FileName = QString::fromStdString(fileName);
  dlg.Filter = QString::fromStdString(filter);
  if (!dlg.Execute()) return false;
  fileName = dlg.FileName.toStdString();
  return true;
}

bool TQtDataFileDialogs::EditProjectInfo(TProjectInfo& info) {
  if (!TQtUiServices::HasDisplay()) return false;
  return ui::EditProjectInfo(owner_, info);
}

TUiServices* TQtDataFileDialogs::Messages() { return &AppUiServices(); }

}  // namespace velix::ui
