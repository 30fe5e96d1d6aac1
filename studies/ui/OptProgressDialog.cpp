#include "studies/ui/OptProgressDialog.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <span>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include "foundation/KXGraphic.h"
#include "model/ui/DialogServices.h"
#include "platform/rtl/Format.h"
#include "platform/ui/QtCanvas.h"
#include "shell/MainForm.h"
#include "shell/StudyCodeCommands.h"
#include "studies/Evaluation.h"
#include "studies/OptPar.h"
#include "studies/OptProtocol.h"
#include "studies/Optimisation.h"

namespace velix::ui {

std::function<void(QWidget*, TMainForm&)> TParOptProcDialog::OpenControlDialog;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

class TGraphBox : public QWidget {
 public:
  explicit TGraphBox(TParOptProcDialog& owner) : QWidget(&owner), owner_(owner) { setMinimumSize(360, 200); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QImage image(size(), QImage::Format_RGB32);
    owner_.PaintGraph(image);
    QPainter(this).drawImage(0, 0, image);
  }

 private:
  TParOptProcDialog& owner_;
};

QLabel* Panel(const QString& text) {
  auto* l = new QLabel(text);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return l;
}

// The value columns take the width of their texts and the name columns share the rest; the grid
// is never narrower than its four headers whole beside two values of the widest form "%16.8g"
// gives a single-precision number, so neither a header nor a value is cut at any window size.
void FitGridColumns(QTableWidget& grid) {
  QHeaderView& header = *grid.horizontalHeader();
  header.setSectionResizeMode(QHeaderView::Stretch);
  header.setMinimumSectionSize(0);
  const int textMargin = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 1;
  const int widestValue = grid.fontMetrics().horizontalAdvance("  -8.8888888E-38") + textMargin;
  // The name columns share their room equally, so each needs the wider of their two headers.
  const int name = std::max(header.sectionSizeHint(0), header.sectionSizeHint(1));
  int width = 2 * grid.frameWidth() + grid.verticalScrollBar()->sizeHint().width() + 2 * name;
  for (int c = 2; c < 4; ++c) {
    header.setSectionResizeMode(c, QHeaderView::ResizeToContents);
    width += std::max(header.sectionSizeHint(c), widestValue);
  }
  grid.setMinimumWidth(width);
}

}  // namespace

TParOptProcDialog::TParOptProcDialog(QWidget* owner, TMainForm& form, std::function<bool()> start,
                                     studies::TOptimum* optimum)
    : QDialog(owner), form_(form), start_(std::move(start)), optimum_(optimum ? *optimum : ownOptimum_) {
  setWindowTitle("Optimierungsverlauf");
  StatusPanel = Panel("");
  nFktPanel = Panel("0");
  nGenMinPanel = Panel("0");
  QPanel = Panel("  Q: 0");
  sMitPanel = Panel("Mittlere Schrittweite: 0");
  GenPanel = Panel("Generation: 0");
  StringGrid1 = new QTableWidget(this);
  StringGrid1->setWordWrap(false);  // grid cells hold one line, cut at their edge
  StringGrid1->setColumnCount(4);
  StringGrid1->setHorizontalHeaderLabels({"Blockname", "Parameter", "Aktueller Wert", "Aktuelle Schrittweite"});
  StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->verticalHeader()->hide();
  FitGridColumns(*StringGrid1);
  int rows = 0;
  for (int32_t i = 0; i < form.OptParList.Count(); ++i) {
    const studies::TOptPar& row = *form.OptParList.Get(i);
    if (row.Active != 1) continue;
    StringGrid1->setRowCount(rows + 1);
    StringGrid1->setItem(rows, 0, new QTableWidgetItem(Q(row.BlockName)));
    StringGrid1->setItem(rows, 1, new QTableWidgetItem(Q(row.ParName)));
    for (int c = 2; c < 4; ++c) {
      auto* item = new QTableWidgetItem("");
      item->setForeground(c == 2 ? QColor(128, 0, 0) : QColor(0, 128, 128));
      StringGrid1->setItem(rows, c, item);
    }
    ++rows;
  }
  PaintBox1 = new TGraphBox(*this);
  StartButton = new QPushButton("&Starten");
  StopButton = new QPushButton("S&toppen");
  OptParButton = new QPushButton("&Optimierungsparameter anpassen");
  CtrlParButton = new QPushButton("Steuer&parameter...");
  CloseButton = new QPushButton("S&chließen");
  Button3 = new QPushButton("&Hilfe");
  auto* panels = new QGridLayout;
  panels->addWidget(StatusPanel, 0, 0, 1, 2);
  panels->addWidget(GenPanel, 1, 0);
  panels->addWidget(QPanel, 1, 1);
  panels->addWidget(sMitPanel, 2, 0);
  panels->addWidget(new QLabel("Funktionsaufrufe gesamt:"), 3, 0);
  panels->addWidget(nFktPanel, 3, 1);
  panels->addWidget(new QLabel("Keine Verbesserung mehr seit Generation"), 4, 0);
  panels->addWidget(nGenMinPanel, 4, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {StartButton, StopButton, OptParButton, CtrlParButton, CloseButton, Button3}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  auto* left = new QVBoxLayout;
  left->addLayout(panels);
  left->addWidget(StringGrid1);
  left->addWidget(PaintBox1, 1);
  auto* all = new QHBoxLayout(this);
  all->addLayout(left, 1);
  all->addLayout(buttons);
  resize(640, 520);
  StopButton->setEnabled(false);
  OptParButton->setEnabled(false);
  connect(StartButton, &QPushButton::clicked, this, [this] { StartButtonClick(); });
  connect(StopButton, &QPushButton::clicked, this, [this] { StopButtonClick(); });
  connect(OptParButton, &QPushButton::clicked, this, [this] { OptParButtonClick(); });
  connect(CtrlParButton, &QPushButton::clicked, this, [this] { CtrlParButtonClick(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { close(); });
  connect(Button3, &QPushButton::clicked, this, [] { ShowHelpTopic("Optimierungsablauf"); });
  // Started by "/O": the window starts the optimisation by itself (queued, as a posted message).
  if (form.AutoOptimise) QTimer::singleShot(0, this, [this] { AutoStart(); });
}

void TParOptProcDialog::AutoStart() {
  // A start posted before "/O"'s window opened runs first: the optimisation waits for its end.
  if (form_.Running) {
    QTimer::singleShot(5, this, [this] { AutoStart(); });
    return;
  }
  // A program that is ending (the run before ended the job) starts nothing more.
  if (form_.AutoOptimise) StartButtonClick();
}

void TParOptProcDialog::EnableButtons(bool idle) {
  for (QPushButton* b : {StartButton, CtrlParButton, CloseButton}) b->setEnabled(idle);
  // Before any optimisation has ended there is no optimum to take over (the rows would get start
  // steps of 0, which their table refuses).
  OptParButton->setEnabled(idle && optimum_.Found);
  StopButton->setEnabled(!idle);
}

void TParOptProcDialog::StartButtonClick() {
  if (running_) return;
  running_ = true;
  stop_ = false;
  // The graph shows this optimisation: a previous one's points would be joined to it.
  GenList.clear(), QList.clear(), StepList.clear();
  PaintBox1->update();
  form_.StudyRunning = true;
  form_.UpdateControls();
  EnableButtons(false);
  studies::TOptimisation opt(form_, start_, *this);
  studies::TOptOutcome outcome = studies::TOptOutcome::Stopped;
  try {
    outcome = opt.Run();
    if (outcome == studies::TOptOutcome::Finished) optimum_ = {true, opt.OptX, opt.OptS};
  } catch (...) {
    running_ = false;
    form_.StudyRunning = false;
    EnableButtons(true);
    form_.UpdateControls();
    throw;
  }
  running_ = false;
  form_.StudyRunning = false;
  form_.UpdateControls();
  EnableButtons(true);
  PaintBox1->update();
  if (form_.AutoOptimise) {
    QTimer::singleShot(0, this, [this] { accept(); });
    if (outcome == studies::TOptOutcome::Refused || outcome == studies::TOptOutcome::Failed) {
      // An optimisation that did not run, or failed on its way, is the job's end: no ordinary
      // run in its place, and the job reports it.
      shell::EndRefusedAutoOptimisation(form_, outcome == studies::TOptOutcome::Refused ? 1 : 2);
    } else if (outcome == studies::TOptOutcome::Stopped && !stop_) {
      // Stopped from outside this window (the stop command, an outside program): the job was
      // stopped, and no ordinary run follows.
      shell::EndRefusedAutoOptimisation(form_, 0);
    } else {
      // One ordinary run follows an unattended optimisation.
      form_.AutoOptimise = false;
      form_.PostCommand("&Start");
    }
  } else {
    QApplication::beep();
  }
}

void TParOptProcDialog::StopButtonClick() {
  stop_ = true;
  StatusPanel->setText("Optimierung abgebrochen...");
}

void TParOptProcDialog::OptParButtonClick() {
  if (!optimum_.Found) return;
  studies::AcceptOptimum(form_, optimum_.X, optimum_.S);
  form_.OptControlPars.InitMode = 1;
}

void TParOptProcDialog::CtrlParButtonClick() {
  if (OpenControlDialog) OpenControlDialog(this, form_);
}

void TParOptProcDialog::Status(const std::string& text) { StatusPanel->setText(Q(text)); }

bool TParOptProcDialog::StopRequested() { return stop_; }

void TParOptProcDialog::GenerationStart(const studies::TOptState& s) {
  const studies::TParOptControlPars& pars = form_.OptControlPars;
  StatusPanel->setText("Optimiere...");
  GenPanel->setText(Q("Generation: " + std::to_string(s.Gen) + " von " + std::to_string(pars.nGen)));
  nGenMinPanel->setText(QString::number(s.BestGen));
  QPanel->setText(Q("  Q: " + rtl::Format("%16.8g", {static_cast<long double>(s.BestQ)})));
  long double mean = 0;
  for (int32_t k = 1; k <= s.n; ++k) mean += std::fabs(static_cast<long double>(s.BestS[k])) / s.n;
  sMitPanel->setText(Q("Mittl. Schrittweite: " + rtl::Format("%12.8g", {mean})));
  nFktPanel->setText(QString::number(s.nEval));
  if (studies::IsOutputGeneration(s.Gen, pars.nOutOpt)) {
    for (int32_t k = 1; k <= s.n && k <= StringGrid1->rowCount(); ++k) {
      StringGrid1->item(k - 1, 2)->setText(Q(rtl::Format("%16.8g", {static_cast<long double>(s.BestX[k])})));
      StringGrid1->item(k - 1, 3)->setText(Q(rtl::Format("%16.8g", {static_cast<long double>(s.BestS[k])})));
    }
  }
  GenList.push_back(static_cast<float>(s.Gen));
  QList.push_back(s.BestQ);
  StepList.push_back(static_cast<float>(mean));
  if (studies::IsOutputGeneration(s.Gen, pars.nOutGraph) || s.Gen == 2) PaintBox1->repaint();
}

void TParOptProcDialog::PaintGraph(QImage& image) const {
  image.fill(Qt::white);
  if (GenList.size() <= 1) return;
  TQtCanvas canvas(image);
  TKXGraphic g(canvas, TRect{0, 0, image.width(), image.height()});
  g.LabelFontSize = 8;
  g.SmallFontSize = 6;
  g.SetPlotArea(false, 0.1f, 0.2f, 0.8f, 0.72f);
  g.AutoScaleX(std::span<const float>(GenList));
  g.DrawXAxis("Generation", 0);
  const TColor navy = RGB(0, 0, 128), teal = RGB(0, 128, 128);
  g.AutoScaleY(std::span<const float>(QList));
  g.YTitleColour = navy;
  canvas.Pen.Color = navy;
  g.DrawYAxis("Q", 1, 0);  // side 1: left
  g.DrawCurve(std::span<const float>(GenList), std::span<const float>(QList), 0, 0);
  g.AutoScaleY(std::span<const float>(StepList));
  g.YTitleColour = teal;
  canvas.Pen.Color = teal;
  g.DrawYAxis("Schrittweite", 0, 0);  // side 0: right
  g.DrawCurve(std::span<const float>(GenList), std::span<const float>(StepList), 0, 0);
}

void TParOptProcDialog::closeEvent(QCloseEvent* event) {
  if (running_) {
    QApplication::beep();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TParOptProcDialog::reject() {
  if (running_) {
    QApplication::beep();
    return;
  }
  QDialog::reject();
}

void TParOptProcDialog::changeEvent(QEvent* event) {
  // Minimising this window minimises the whole program.
  if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != this && w->isVisible()) w->showMinimized();
  }
  QDialog::changeEvent(event);
}

}  // namespace velix::ui
