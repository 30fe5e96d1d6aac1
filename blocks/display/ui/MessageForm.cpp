/*
 * Shows the entries of a TMessageList in a stay-on-top window, together with the list's output
 * options. The constructor builds the list, the option checkboxes and the time-format buttons, and
 * places the window in the bottom third of the primary screen. It then fills the controls from the
 * options while guard_ is set, and hooks the list's callbacks for changed entries, locked file
 * options and printing to this form. The destructor clears those callbacks again. Change and the
 * file-name edit write the controls back into the options, and Refill only appends the entries
 * that are new. Closing the window only hides it and calls OnClosed.
 */
#include "blocks/display/ui/MessageForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/StringLibrary.h"
#include "foundation/ui/PrintJobReport.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "model/ui/DialogServices.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"

namespace velix::display::ui {
namespace {

// Priority icons, 12 x 12: a green, yellow and red dot.
QIcon PriorityIcon(int priority) {
  static const QColor colours[3] = {QColor(0, 160, 0), QColor(230, 200, 0), QColor(220, 0, 0)};
  QPixmap pm(12, 12);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // A priority outside 0..2 gets the green dot.
  p.setBrush(colours[priority >= 0 && priority <= 2 ? priority : 0]);
  p.setPen(Qt::black);
  p.drawEllipse(1, 1, 10, 10);
  return QIcon(pm);
}

}  // namespace

TMessageForm::TMessageForm(TMessageList& list, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), messages_(list) {
  setWindowTitle("Meldungen / Alarme");
  list_ = new QTreeWidget(this);
  list_->setColumnCount(3);
  list_->setHeaderLabels({"Meldung", "Zeit", "Block"});
  list_->setRootIsDecorated(false);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The icon size matches the 12 x 12 priority pixmaps.
  list_->setIconSize(QSize(12, 12));
  // A report list with grid lines between its cells.
  list_->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #c0c0c0; border-bottom: 1px solid #c0c0c0; }"));

  cb_[0] = new QCheckBox("&Online-Speicherung in", this);
  cb_[1] = new QCheckBox("&Löschen vor jeder Simulation", this);
  cb_[2] = new QCheckBox("Fe&nster automatisch anzeigen", this);
  cb_[3] = new QCheckBox("Si&gnalton bei Meldung", this);
  cb_[4] = new QCheckBox("Online-&Drucken", this);
  rb_[0] = new QRadioButton("Si&mulationszeit", this);
  rb_[1] = new QRadioButton("&Echtzeit", this);
  rb_[2] = new QRadioButton("E&chtzeit && Datum", this);
  fileEdit_ = new QLineEdit(this);
  fileButton_ = new QPushButton("...", this);
  fileButton_->setFixedWidth(24);

  auto* options = new QGroupBox("Optionen", this);
  auto* grid = new QVBoxLayout(options);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(cb_[0]);
  fileRow->addWidget(fileEdit_, 1);
  fileRow->addWidget(fileButton_);
  grid->addLayout(fileRow);
  auto* flags = new QHBoxLayout;
  // cb_[1..4] share one row; cb_[0] sits on the file row with the name edit and the "..." button.
  for (int i = 1; i < 5; ++i) flags->addWidget(cb_[i]);
  grid->addLayout(flags);
  auto* times = new QHBoxLayout;
  times->addWidget(new QLabel("Zeitformat:", this));
  for (QRadioButton* r : rb_) times->addWidget(r);
  grid->addLayout(times);

  auto* save = new QPushButton("Meldungen &speichern...", this);
  auto* del = new QPushButton("Meldungen &löschen", this);
  auto* help = new QPushButton("&Hilfe", this);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(save);
  buttons->addWidget(del);
  buttons->addWidget(help);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(options, 1);
  bottom->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(bottom);

  PlaceBottomThird();
  // "Meldung" takes the laid-out list's width less the other two columns; "Block" keeps its width.
  layout->activate();
  list_->header()->setStretchLastSection(false);
  list_->setColumnWidth(2, 150);
  list_->setColumnWidth(1, 100);
  list_->setColumnWidth(0, std::max(0, list_->width() - 250));

  // The controls are filled before any signal is connected; while guard_ is set, Change and the
  // name edit write nothing back.
  guard_ = true;
  ShowOptions();
  guard_ = false;

  for (QCheckBox* c : cb_) connect(c, &QCheckBox::clicked, this, [this] { Change(); });
  for (QRadioButton* r : rb_) connect(r, &QRadioButton::clicked, this, [this] { Change(); });
  connect(fileEdit_, &QLineEdit::textChanged, this,
          [this](const QString& t) {
            // Every edit of the name, whether typed or set by the "..." button, goes straight into
            // the options.
            if (!guard_) messages_.Options().MessageLogFileName = t.toStdString();
          });
  // Both ask through the program's save dialog, starting at "*.msg".
  auto askName = [this](QString& name) {
    velix::ui::TKXSaveDialog dlg(this);
    dlg.FileName = QStringLiteral("*.msg");
    // The filter uses the library's "text|pattern" form and offers only *.msg files.
    dlg.Filter = QString::fromStdString(LoadResString(1502)) + QStringLiteral(" (*.msg)|*.msg|");
    if (!dlg.Execute()) return false;
    name = dlg.FileName;
    return true;
  };
  connect(fileButton_, &QPushButton::clicked, this, [this, askName] {
    QString name;
    // The chosen name is only put into the edit; the edit's textChanged handler stores it in the
    // options.
    if (askName(name)) fileEdit_->setText(name);
  });
  connect(save, &QPushButton::clicked, this, [this, askName] {
    QString name;
    if (askName(name)) SaveTo(name);
  });
  connect(del, &QPushButton::clicked, this, [this] { ClearMessages(); });
  connect(help, &QPushButton::clicked, this, [] { velix::ui::ShowHelpTopic("AlarmeMeldungen"); });
  // The list prints through this callback, which returns an empty string on success and a failure
  // text otherwise.
  messages_.PrintLines = [](const std::vector<std::string>& lines) { return PrintRunMessages(lines); };
  messages_.OnEntriesChanged = [this] { Refill(); };
  // The file-saving and printing options are disabled for as long as the list reports them locked.
  messages_.OnFileOptionsLocked = [this] { EnableFileOptions(!messages_.FileOptionsLocked()); };
  Refill();
}

TMessageForm::~TMessageForm() {
  // The callbacks capture this, so they are cleared to keep the list from calling into a destroyed
  // form.
  messages_.OnEntriesChanged = nullptr;
  messages_.PrintLines = nullptr;
  messages_.OnFileOptionsLocked = nullptr;
}

void TMessageForm::Change() {
  if (guard_) return;
  TMessageOptions& o = messages_.Options();
  // The comma operators simply set the flags one after another.
  o.MsgOnlineSave = cb_[0]->isChecked(), o.MsgAutoClear = cb_[1]->isChecked(), o.MsgAutoShow = cb_[2]->isChecked();
  o.MsgBeep = cb_[3]->isChecked(), o.MsgOnlinePrint = cb_[4]->isChecked();
  // rb_[2] takes precedence over rb_[1]; if neither is checked, the format is 0 (simulation time).
  o.MsgTimeFormat = rb_[2]->isChecked() ? 2 : rb_[1]->isChecked() ? 1 : 0;
}

void TMessageForm::Refill() {
  // Entries are only ever appended or all removed.
  if (static_cast<size_t>(list_->topLevelItemCount()) > messages_.Entries.size()) list_->clear();
  for (size_t k = static_cast<size_t>(list_->topLevelItemCount()); k < messages_.Entries.size(); ++k) {
    const TMessageEntry& e = messages_.Entries[k];
    auto* item = new QTreeWidgetItem(list_, {QString::fromStdString(e.Text), QString::fromStdString(e.Time),
                                             QString::fromStdString(e.Block)});
    item->setIcon(0, PriorityIcon(e.Priority));
    // Each new entry is scrolled into view, so the newest one stays visible.
    list_->scrollToItem(item);
  }
}

void TMessageForm::ShowMessageFileName() {
  // The previous guard state is restored, so a call from inside ShowOptions leaves guard_ set.
  const bool guarded = guard_;
  guard_ = true;  // showing the name is no edit of it
  fileEdit_->setText(QString::fromStdString(messages_.Options().MessageLogFileName));
  guard_ = guarded;
}

void TMessageForm::ShowOptions() {
  const TMessageOptions& o = messages_.Options();
  cb_[0]->setChecked(o.MsgOnlineSave), cb_[1]->setChecked(o.MsgAutoClear), cb_[2]->setChecked(o.MsgAutoShow);
  cb_[3]->setChecked(o.MsgBeep), cb_[4]->setChecked(o.MsgOnlinePrint);
  // A time format above 2 is shown as simulation time.
  rb_[o.MsgTimeFormat <= 2 ? o.MsgTimeFormat : 0]->setChecked(true);
  ShowMessageFileName();
}
void TMessageForm::ClearMessages() { messages_.Clear(); }
void TMessageForm::LockFileOptions() { messages_.LockFileOptions(); }
void TMessageForm::UnlockFileOptions() { messages_.UnlockFileOptions(); }

// Only the file-saving and printing controls follow the lock; the other options stay enabled.
void TMessageForm::EnableFileOptions(bool enabled) {
  cb_[0]->setEnabled(enabled);
  cb_[4]->setEnabled(enabled);
  fileButton_->setEnabled(enabled);
  fileEdit_->setEnabled(enabled);
}

std::string TMessageForm::PrintRunMessages(const std::vector<std::string>& lines) {
  QPrinter printer(QPrinter::HighResolution);
  velix::ui::UseDefaultPrinterOrPdf(printer, QStringLiteral("Meldungen.pdf"));
  const velix::ui::TPrintJobResult job = velix::ui::PrintJobResultOf(printer, PrintMessageLinesOn(printer, lines));
  // A failed job returns its failure text to the list; a printed job is reported to the user and
  // yields an empty string.
  if (!job.Printed) return velix::ui::PrintJobFailureText(job);
  velix::ui::ReportPrintJobs(velix::ui::AppUiServices(), {job});
  return {};
}

bool TMessageForm::PrintMessageLines(const std::vector<std::string>& lines, const QString& pdfName) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdfName);
  return PrintMessageLinesOn(printer, lines);
}

bool TMessageForm::PrintMessageLinesOn(QPrinter& printer, const std::vector<std::string>& lines) {
  QPainter p;
  // If the painter cannot begin on the printer, nothing is printed and the result is false.
  if (!p.begin(&printer)) return false;
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(10);
  p.setFont(font);
  const int lineHeight = p.fontMetrics().lineSpacing();
  const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
  // y is the baseline of the next line. A new page starts once y passes the page height. With a
  // line height of 50 and a page height of 200, the baselines are 50, 100, 150 and 200; the next
  // one, 250, moves to a new page, so 4 lines fit on a page.
  int y = lineHeight;
  for (const std::string& line : lines) {
    if (y > pageHeight) {
      printer.newPage();
      y = lineHeight;
    }
    p.drawText(0, y, QString::fromStdString(line));
    y += lineHeight;
  }
  // The result of ending the painter is returned as the print result.
  return p.end();
}

bool TMessageForm::SaveTo(const QString& fileName) {
  std::string reason;
  // On failure SaveToFile fills reason, and the error box shows it.
  if (messages_.SaveToFile(fileName.toStdString(), &reason)) return true;
  velix::ui::AppUiServices().MessageBox(
      "Die Datei \"" + fileName.toStdString() + "\" kann nicht geschrieben werden (" + reason + ").", "RT-VELIX",
      MB_OK | MB_ICONERROR);
  return false;
}

void TMessageForm::PlaceBottomThird() {
  const QScreen* s = QGuiApplication::primaryScreen();
  if (s == nullptr) return;
  // The full width, the bottom third of the screen; inside the work area, so that neither a
  // panel nor the screen's edge cuts it.
  const QRect area = s->availableGeometry();
  // The height is a third of the full screen, capped at the work area. On a 1080-pixel screen with
  // a work area from 0 to 1039, h is 360 and the window's top is 1039 + 1 − 360 = 680.
  const int h = std::min(s->geometry().height() / 3, area.height());
  const QRect outer(area.left(), area.bottom() + 1 - h, area.width(), h);
  const QRect frame = frameGeometry(), client = geometry();
  // The margins are the frame's thickness on each side. Before the window manager has framed the
  // window they are all zero. setGeometry sets the client area, so removing the margins puts the
  // whole frame inside outer.
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                         frame.bottom() - client.bottom());
  setGeometry(outer.marginsRemoved(margins));
}

// The window manager's frame is known only once it has framed the shown window (its client
// area moves then): placed again with the frame inside the work area.
void TMessageForm::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // framedPlacement_ limits the second placement to once; frameGeometry() equal to geometry()
  // means the window has no frame yet.
  if (framedPlacement_ || !isVisible() || frameGeometry() == geometry()) return;
  framedPlacement_ = true;
  PlaceBottomThird();
}

void TMessageForm::closeEvent(QCloseEvent* event) {
  // The window is only hidden, so it can be shown again with its list intact; OnClosed tells the
  // owner that it has gone.
  event->ignore();
  hide();
  if (OnClosed) OnClosed();
}

}  // namespace velix::display::ui
