/*
 * Builds the view windows of the plot display blocks. Each Make…Window creates a TPlotWindow and
 * adds one or more TPlotImageBox areas whose draw callbacks paint straight from the block. It also
 * adds tagged tool-bar buttons that change block fields and call Refresh, and an UpdateControls
 * callback that brings button states and labels back in line with the block. Refresh runs
 * UpdateControls and marks the boxes for redrawing. StepDone either runs a window's OnStep, which
 * draws only the newest part, or marks the boxes. InstallReadOut adds the measuring tip,
 * BoxWithColumn adds the up-down column of the recorder and oscilloscope, and CreatePlotBlockView
 * picks the maker by the block's dynamic type and hands the finished window to the block.
 */
#include "blocks/display/ui/PlotBlockWindows.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QToolBar>
#include <QSplitter>
#include <QTimer>
#include <QStatusBar>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "blocks/display/StepSequence.h"
#include "blocks/display/ui/DisplayPictures.h"
#include "blocks/display/ui/PlotBlockDialogs.h"
#include "blocks/display/ui/QtDataFileDialogs.h"
#include "foundation/FloatText.h"
#include "foundation/DataFiles.h"
#include "platform/UiServices.h"
#include "platform/rtl/RealText.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/QtUiServices.h"
#include "shell/MainForm.h"
#include "platform/ui/UserWait.h"

namespace velix::display::ui {

// The tool bar exists from construction on, so makers can add buttons to Tools() straight away.
TPlotWindow::TPlotWindow(TOutputBlock& block) : TOutputBlockWindow(block) {
  tools_ = new TActionToolBar(this);
  addToolBar(tools_);
}

// A double-click on any box opens the block's parameters. Boxes keeps the order in which boxes
// were added, and InstallReadOut uses that order as the plot index.
TPlotImageBox* TPlotWindow::AddBox(QWidget* parent, TPlotImageBox::TDraw draw, TColor background) {
  auto* box = new TPlotImageBox(parent, std::move(draw), background);
  box->OnDoubleClick = [this] { Block().GetParameter(); };
  Boxes.push_back(box);
  return box;
}

// The controls follow the block first. Unlike RepaintNow, which rebuilds every box's picture at
// once, this only marks the boxes.
void TPlotWindow::Refresh() {
  if (UpdateControls) UpdateControls();
  for (TPlotImageBox* b : Boxes) b->MarkDirty();
}

void TPlotWindow::Invalidate() { Refresh(); }

// A system read from a file changes the block's settings without a click: the buttons and
// labels follow them here.
void TPlotWindow::WindowDataChanged() {
  TOutputBlockWindow::WindowDataChanged();
  Refresh();
}

void TPlotWindow::RepaintNow() {
  if (UpdateControls) UpdateControls();
  for (TPlotImageBox* b : Boxes) b->Rebuild();
}

// Any state change that leaves the window not minimized, such as restoring it, marks every box so
// its picture is drawn again.
void TPlotWindow::changeEvent(QEvent* event) {
  TOutputBlockWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && !isMinimized())
    for (TPlotImageBox* b : Boxes) b->MarkDirty();
}

// A window with OnStep draws only what the new sample added; any other window marks its whole
// boxes.
void TPlotWindow::StepDone() {
  if (OnStep)
    OnStep();
  else
    for (TPlotImageBox* b : Boxes) b->MarkDirty();
}

namespace {

// One image box filling a panel under the tool bar.
TPlotImageBox* SingleBox(TPlotWindow& w, TPlotImageBox::TDraw draw, TColor background = clWhite) {
  auto* panel = new TOutputBlockPanel(&w);
  TPlotImageBox* box = w.AddBox(panel, std::move(draw), background);
  panel->layout()->addWidget(box);
  w.setCentralWidget(panel);
  return box;
}

// Copies the values in order into a new TSingleList, the list type the file savers take.
std::unique_ptr<TSingleList> ListOf(const std::vector<float>& v) {
  auto l = std::make_unique<TSingleList>();
  for (float x : v) l->AddValue(x);
  return l;
}

// Any value other than 1 becomes 1, so a stray 2 turns the flag on, not off.
void Toggle(uint8_t& flag) { flag = flag == 1 ? 0 : 1; }

// One value of the right-hand column: a title, the value and an up-down pair.
struct TUpDownRow {
  std::vector<std::pair<QString, QString>> Titles;  // title bars above the row: text, background
  // Gives the value's current text. UpdateControls calls it again on each refresh.
  std::function<std::string()> Text;
  // Moves the value one step, upwards when given true.
  std::function<void(bool up)> Step;
  QString Unit;  // under the row, when not empty
};

// The plot box beside a column of up-downs (time base, sensitivities, offsets) `columnWidth`
// pixels wide; a click changes the value, updates the labels and runs `changed`.
void BoxWithColumn(TPlotWindow& w, TPlotImageBox* box, QWidget* panel, int columnWidth,
                   const std::vector<TUpDownRow>& rows, std::function<void()> changed) {
  auto* central = new QWidget(&w);
  auto* h = new QHBoxLayout(central);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(panel, 1);
  auto* column = new QWidget(central);
  column->setObjectName("UpDownColumn");
  column->setFixedWidth(columnWidth);
  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(2, 2, 2, 2);
  v->setSpacing(1);
  // Each value label paired with its Text, for the UpdateControls step built at the end.
  std::vector<std::pair<QLabel*, std::function<std::string()>>> labels;
  for (const TUpDownRow& r : rows) {
    for (const auto& [text, background] : r.Titles) {
      auto* title = new QLabel(text, column);
      title->setStyleSheet("background: " + background + "; color: white; font-size: 10px");
      title->setAlignment(Qt::AlignCenter);
      title->setFixedHeight(14);
      v->addWidget(title);
    }
    auto* line = new QHBoxLayout();
    auto* value = new QLabel(column);
    // The labels are named Value1, Value2 and so on in row order, since labels.size() counts the
    // rows already done.
    value->setObjectName(QString("Value%1").arg(labels.size() + 1));
    value->setStyleSheet("background: white");
    line->addWidget(value, 1);
    auto* arrows = new QVBoxLayout();
    arrows->setSpacing(0);
    for (const bool up : {true, false}) {
      auto* b = new QPushButton(up ? "\u25B2" : "\u25BC", column);
      b->setFixedSize(16, 11);
      b->setStyleSheet("font-size: 6px; padding: 0");
      // The handler copies the row's Step and changed, because rows is only a reference parameter
      // and its rows do not outlive this call.
      QObject::connect(b, &QPushButton::clicked, [step = r.Step, up, changed] {
        step(up);
        changed();
      });
      arrows->addWidget(b);
    }
    line->addLayout(arrows);
    v->addLayout(line);
    if (!r.Unit.isEmpty()) v->addWidget(new QLabel(r.Unit, column));
    labels.emplace_back(value, r.Text);
  }
  v->addStretch(1);
  h->addWidget(column);
  w.setCentralWidget(central);
  auto previous = w.UpdateControls;
  // The new callback first runs the one set before it. The recorder and scope makers set their
  // button updates before calling this, so neither replaces the other. labels is copied in for the
  // same reason as Step above.
  w.UpdateControls = [previous, labels] {
    if (previous) previous();
    for (const auto& [label, text] : labels) label->setText(QString::fromStdString(text()));
  };
  (void)box;
}

// The time base, then the sensitivity and offset of each channel, each value as `text` gives it;
// with colours (the oscilloscope), a title bar per channel in its colour.
std::vector<TUpDownRow> ChannelRows(long double& timePerDiv, long double* ampl, long double* offs, int channels,
                                    bool colours, std::string (*text)(long double)) {
  std::vector<TUpDownRow> rows;
  // Captures v by reference, so each row reads and changes the block's own field and must not
  // outlive the block.
  auto scale = [text](long double& v) {
    return TUpDownRow{{}, [&v, text] { return text(v); }, [&v](bool up) { v = up ? StepUp(v) : StepDown(v); }, {}};
  };
  // The time base always comes first, stepped like the sensitivities by StepUp and StepDown.
  TUpDownRow t = scale(timePerDiv);
  t.Titles = {{"Timebase", "black"}};
  t.Unit = "s/div";
  rows.push_back(t);
  // k starts at 1 as the block's arrays are indexed. Each channel adds two rows, sensitivity then
  // offset, so the recorder's column has 1 + 2·3 = 7 rows, labelled Value1..Value7.
  for (int k = 1; k <= channels; ++k) {
    TUpDownRow a = scale(ampl[k]);
    // Only channel 1's sensitivity row carries the shared Ampl./Offs. heading.
    if (k == 1) a.Titles.push_back({"Ampl./Offs.", "black"});
    // Channel 1's title bar is red; any other channel's is blue.
    if (colours) a.Titles.push_back({QString("Ch. %1").arg(k), k == 1 ? "red" : "blue"});
    rows.push_back(a);
    long double& o = offs[k];
    // Offsets move by a fixed half unit rather than through StepUp and StepDown: 1.0 goes to 1.5
    // or 0.5.
    rows.push_back({{}, [&o, text] { return text(o); }, [&o](bool up) { o += up ? 0.5L : -0.5L; }, {}});
  }
  return rows;
}

}  // namespace

// The measuring read-out of a window's plots: one frameless tip window 5 pixels right of and
// below the pointer, hidden half a second after the pointer has left the plot it was shown
// over; outside a plot area it is hidden at once.
void InstallReadOut(TPlotWindow& w, std::function<bool()> measuring, TReadOutText text) {
  // With the ToolTip flag the label is a window of its own, so it can float over the plots outside
  // the window's layout. One tip serves every box.
  auto* tip = new QLabel(&w, Qt::ToolTip | Qt::FramelessWindowHint);
  tip->setObjectName("ReadOut");
  tip->setStyleSheet("background: #ffffe1; color: black; border: 1px solid black");
  auto* timer = new QTimer(&w);
  timer->setInterval(500);
  // Every 500 ms the tip stays only if some box is under the pointer and is the box recorded in
  // the tip's "box" property; otherwise the tip hides and the timer stops.
  QObject::connect(timer, &QTimer::timeout, [tip, timer, win = &w] {
    for (TPlotImageBox* box : win->Boxes)
      if (box->underMouse() && tip->property("box").value<void*>() == box) return;
    tip->hide();
    timer->stop();
  });
  // Boxes is read only here, so boxes added later get no read-out; the makers call this after
  // their boxes exist. plot is each box's index in that order.
  for (int plot = 0; plot < static_cast<int>(w.Boxes.size()); ++plot) {
    TPlotImageBox* box = w.Boxes[plot];
    box->OnMouseMove = [measuring, text, box, plot, tip, timer](QMouseEvent* e) {
      // With measuring off, each move restores the default cursor and hides the tip.
      if (!measuring()) {
        box->unsetCursor();
        tip->hide();
        return;
      }
      box->setCursor(Qt::CrossCursor);
      std::string s;
      const QPoint p = e->position().toPoint();
      // text receives the plot index, the box size and the local pointer position, and returns
      // false where nothing can be read out; the tip then hides.
      if (!text(plot, box->size(), p, s)) {
        tip->hide();
        return;
      }
      tip->setText(QString::fromStdString(s));
      tip->adjustSize();
      tip->move(box->mapToGlobal(p) + QPoint(5, 5));
      // Records which box the tip belongs to, as void*, for the timer's comparison.
      tip->setProperty("box", QVariant::fromValue<void*>(box));
      tip->show();
      // start() restarts the 500 ms wait, so the timer checks only after the pointer has rested or
      // left.
      timer->start();
    };
  }
}

std::unique_ptr<TPlotWindow> MakeBodePlotWindow(TBodePlot& b) {
  auto w = std::make_unique<TPlotWindow>(b);
  TPlotWindow* win = w.get();
  // One painter is shared by both screen boxes and the read-out, so ReadOut works with the same
  // painter object as the screen pictures. Printing builds fresh painters instead.
  auto painter = std::make_shared<TBodePainter>();
  auto* split = new QSplitter(Qt::Vertical, win);
  // The signal plot is added first and the response second, so the read-out sees them as plot 0
  // and plot 1.
  split->addWidget(win->AddBox(split, [&b, painter](TCanvas& c, const TRect& r) { painter->DrawSignals(b, c, r, false); }));
  split->addWidget(win->AddBox(split, [&b, painter](TCanvas& c, const TRect& r) { painter->DrawResponse(b, c, r, false); }));
  split->setHandleWidth(3);
  win->setCentralWidget(split);
  auto* status = new QStatusBar(win);
  // UpdateControls captures this array by value, copying the three label pointers, so it stays
  // valid after the function returns.
  QLabel* panels[3];
  for (int i = 0; i < 3; ++i) {
    panels[i] = new QLabel(status);
    panels[i]->setStyleSheet("color: red");
    // The first two status panels are 120 pixels wide and the third 90.
    panels[i]->setFixedWidth(i < 2 ? 120 : 90);
    status->addWidget(panels[i]);
  }
  win->setStatusBar(status);
  TActionToolBar& t = win->Tools();
  // Reset empties the lists a run is filling: never while one runs (paused included).
  t.Add(1137, [&b] {
    if (!b.Owner()->Running) b.Reset();
  });
  t.Add(1072, [&b, win] { Toggle(b.NyquistDown), win->Refresh(); });
  t.Add(1004, [&b] {
    // Prints the two plots as two pages, with file names built from the block name plus _1.pdf and
    // _2.pdf.
    PrintPages({[&b](TCanvas& c, const TRect& r) { TBodePainter().DrawSignals(b, c, r, true); },
                [&b](TCanvas& c, const TRect& r) { TBodePainter().DrawResponse(b, c, r, true); }},
               {QString::fromStdString(b.BlockName) + "_1.pdf", QString::fromStdString(b.BlockName) + "_2.pdf"});
  });
  t.Add(1002, [&b, win] {
    // Saving is refused with a beep during a run or when there are no points yet. With no Ui there
    // is no beep either.
    if (b.Owner()->Running || b.OmegaList.empty()) {
      if (TUiServices* ui = b.Owner()->Ui) ui->Beep();
      return;
    }
    TQtDataFileDialogs dialogs(win);
    // The suggested file extension follows the NyquistDown flag: *.OK when it is 1, otherwise
    // *.BD.
    std::string name = b.NyquistDown == 1 ? "*.OK" : "*.BD";
    b.SavePoints(dialogs, name, true);
  });
  t.Add(1016, [&b, win] { Toggle(b.GridDown), win->Refresh(); });
  t.Add(1139, [&b, win] { Toggle(b.PenWidthDown), win->Refresh(); });
  t.Add(1036, [&b, win] { Toggle(b.MeasureDown), win->Refresh(); });
  win->UpdateControls = [&b, win, panels, split] {
    TActionToolBar& tb = win->Tools();
    tb.SetDownByTag(1072, b.NyquistDown == 1);
    tb.SetDownByTag(1016, b.GridDown == 1);
    tb.SetDownByTag(1139, b.PenWidthDown == 1);
    tb.SetDownByTag(1036, b.MeasureDown == 1);
    tb.EnableByTag(1137, b.ResetEnabled);
    // StatusTexts yields the three panel texts for the last error.
    const auto texts = b.StatusTexts(b.LastError);
    for (int i = 0; i < 3; ++i) panels[i]->setText(QString::fromStdString(texts[i]));
    // The stored height of the upper plot is applied only when it is positive and differs from the
    // current one. The lower plot gets the rest but at least 40 pixels: with a splitter 300 high
    // and a stored 280, the sizes become 280 and 40.
    if (split->sizes().value(0) != b.SignalPlotHeight && b.SignalPlotHeight > 0)
      split->setSizes({b.SignalPlotHeight, std::max(40, split->height() - b.SignalPlotHeight)});
  };
  // Dragging the handle stores the upper plot's height in the block, from where UpdateControls
  // restores it.
  QObject::connect(split, &QSplitter::splitterMoved, [&b, split](int, int) { b.SignalPlotHeight = split->sizes().value(0); });
  InstallReadOut(*win, [&b] { return b.MeasureDown == 1; }, [&b, painter](int plot, const QSize& size, QPoint p, std::string& text) {
    // The painter needs a canvas to compute a read-out, so it draws onto a throwaway image of the
    // box's size, at least 1×1 for a box that is still empty. The image is then discarded.
    QImage scratch(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    velix::ui::TQtCanvas canvas(scratch);
    return painter->ReadOut(b, canvas, {0, 0, scratch.width(), scratch.height()}, plot, p.x(), p.y(), text);
  });
  win->Refresh();
  return w;
}

std::unique_ptr<TPlotWindow> MakeSpectrumWindow(TFFT& b) {
  auto w = std::make_unique<TPlotWindow>(b);
  TPlotWindow* win = w.get();
  win->setWindowIcon(DisplayIcon("Z_FFT"));
  TPlotImageBox* box = SingleBox(*win, [&b](TCanvas& c, const TRect& r) { DrawSpectrum(b, c, r); });
  TActionToolBar& t = win->Tools();
  t.Add(1016, [&b, win] { Toggle(b.Grid), win->Refresh(); });
  t.AddSeparator();
  t.Add(1019, [&b, win] { b.LineWidth = 1, win->Refresh(); });
  t.Add(1020, [&b, win] { b.LineWidth = 2, win->Refresh(); });
  t.AddSeparator();
  t.Add(1002, [&b, win] {
    // Nothing is saved before a spectrum exists. Only the first ShownLines() frequencies and
    // amplitudes are written.
    if (b.ShownPointCount == 0) return;
    std::vector<float> x(b.Frequencies.begin(), b.Frequencies.begin() + b.ShownLines());
    std::vector<float> y(b.Amplitudes.begin(), b.Amplitudes.begin() + b.ShownLines());
    TQtDataFileDialogs dialogs(win);
    TProjectInfo info;
    std::string name = "*.XY";
    SaveXYFile(dialogs, *ListOf(x), *ListOf(y), name, info, true);
  });
  t.Add(1004, [&b] { PrintPages({[&b](TCanvas& c, const TRect& r) { DrawSpectrum(b, c, r); }}, {}); });
  t.Add(1037, [box] { box->ToClipboard(); });
  AddMainMenu(*win, "&Einstellungen...", {{"&Drucken", "&Drucken", 1004}, {"&Speichern", "&Speichern...", 1002}}, "SystemblockFFT");
  win->UpdateControls = [&b, win] {
    win->Tools().SetDownByTag(1016, b.Grid == 1);
    win->Tools().SetDownByTag(1019, b.LineWidth == 1);
    win->Tools().SetDownByTag(1020, b.LineWidth == 2);
  };
  win->Refresh();
  return w;
}

std::unique_ptr<TPlotWindow> MakeTrajectoryWindow(TXYPlot& b) {
  auto w = std::make_unique<TPlotWindow>(b);
  TPlotWindow* win = w.get();
  win->setWindowIcon(DisplayIcon("Z_TRAJANZEIGE"));
  auto full = std::make_shared<bool>(true);
  // Each full screen picture fills this object, and the step drawing reads it, so a new segment
  // uses the axes of the last picture.
  auto scales = std::make_shared<TPlotScales>();
  TPlotImageBox* box = SingleBox(*win, [&b, full, scales](TCanvas& c, const TRect& r) {
    DrawTrajectory(b, c, r, TPlotTarget::Screen, *full, scales.get());
  });
  // A stored sample draws only the newest segment, with the scales of the last picture.
  win->OnStep = [&b, box, scales] {
    // When DrawOver cannot draw onto the current picture, the whole box is redrawn instead.
    if (!box->DrawOver([&b, scales](TCanvas& c, const TRect& r) { DrawTrajectorySegment(b, c, r, *scales); }))
      box->MarkDirty();
  };
  TActionToolBar& t = win->Tools();
  // Switches to automatic scaling, computes the new scales and redraws.
  t.Add(1010, [&b, win] { b.ManualScale = 0, b.AutoScale(), win->Refresh(); });
  t.Add(1016, [&b, win] { Toggle(b.Grid), win->Refresh(); });
  t.AddSeparator();
  t.Add(1019, [&b, win] { b.LineWidth = 1, win->Refresh(); });
  t.Add(1020, [&b, win] { b.LineWidth = 2, win->Refresh(); });
  t.AddSeparator();
  t.Add(1002, [&b, win] {
    // Saving needs at least one y value; the x and y lists are written as they stand.
    if (b.YList.empty()) return;
    TQtDataFileDialogs dialogs(win);
    TProjectInfo info;
    std::string name = "*.XY";
    SaveXYFile(dialogs, *ListOf(b.XList), *ListOf(b.YList), name, info, true);
  });
  // The printed page uses the printer target and takes no scales from the screen.
  t.Add(1004, [&b] { PrintPages({[&b](TCanvas& c, const TRect& r) { DrawTrajectory(b, c, r, TPlotTarget::Printer, true); }}, {}); });
  t.Add(1037, [box] { box->ToClipboard(); });
  t.AddSeparator();
  t.Add(1043, [&b, win] { Toggle(b.Freeze), win->Refresh(); });
  AddMainMenu(*win, "&Einstellungen...", {{"&Drucken", "&Drucken", 1004}, {"&Speichern", "&Speichern...", 1002}},
              "SystemblockTrajAnzeige");
  win->UpdateControls = [&b, win] {
    win->Tools().SetDownByTag(1016, b.Grid == 1);
    win->Tools().SetDownByTag(1019, b.LineWidth == 1);
    win->Tools().SetDownByTag(1020, b.LineWidth == 2);
    win->Tools().SetDownByTag(1043, b.Freeze == 1);
  };
  win->Refresh();
  return w;
}

std::unique_ptr<TPlotWindow> MakeMultiPlotWindow(TMultiPlot& b) {
  auto w = std::make_unique<TPlotWindow>(b);
  TPlotWindow* win = w.get();
  auto* split = new QSplitter(Qt::Horizontal, win);
  auto* list = new QListWidget(split);
  auto scales = std::make_shared<TPlotScales>();
  TPlotImageBox* box = win->AddBox(split, [&b, list, scales](TCanvas& c, const TRect& r) {
    // The selected row tells DrawMultiPlot which curve is selected; with none selected, currentRow
    // gives -1, the same value printing passes.
    DrawMultiPlot(b, c, r, TPlotTarget::Screen, list->currentRow(), scales.get());
  });
  split->addWidget(box);
  split->addWidget(list);
  split->setSizes({330, 110});
  win->setCentralWidget(split);
  auto* status = new QStatusBar(win);
  auto* count = new QLabel(status);
  status->addWidget(count);
  status->addPermanentWidget(new QLabel("Kurve bearbeiten durch Rechtsklick in Liste!     ", status));
  win->setStatusBar(status);
  // Any change of selection redraws, so the picture follows the list.
  QObject::connect(list, &QListWidget::currentRowChanged, [win](int) { win->Refresh(); });
  // The list's popup: rename, delete and save curves (not during a run).
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(list, &QListWidget::customContextMenuRequested, [&b, win, list](const QPoint& at) {
    // A right-click on an item selects it first, so the menu acts on the clicked curve. A click on
    // empty space keeps the current selection.
    if (QListWidgetItem* item = list->itemAt(at)) list->setCurrentItem(item);
    const int row = list->currentRow();
    // The row must name an existing curve before rename, delete or save are offered, and every
    // action needs the run to be stopped.
    const bool idle = !b.Owner()->Running, selected = row >= 0 && row < static_cast<int>(b.Curves.size());
    QMenu menu(list);
    QAction* rename = menu.addAction("Kurve umbenennen...");
    QAction* remove = menu.addAction("Kurve löschen");
    QAction* save = menu.addAction("Kurve speichern...");
    QAction* saveAll = menu.addAction("Alle Kurven speichern...");
    for (QAction* a : {rename, remove, save}) a->setEnabled(idle && selected);
    saveAll->setEnabled(idle);
    // Offers the curve's title plus .SIM as the file name. Save All opens one dialog per curve.
    auto saveCurve = [&b, win](int i) {
      TQtDataFileDialogs dialogs(win);
      TProjectInfo info;
      std::string name = b.Curves[i].Title + ".SIM";
      SaveSimFile(dialogs, *ListOf(b.Curves[i].Times), *ListOf(b.Curves[i].Values), name, info, true);
    };
    QAction* chosen = menu.exec(list->mapToGlobal(at));
    if (chosen == rename) {
      TCurveTitleDlg d(win, b.Curves[row].Title);
      if (::velix::ui::ExecModal(d) == QDialog::Accepted) d.TakeTitle(b.Curves[row].Title);
      // UpdateControls rebuilds the list only when the count or the colour flag changed, and a
      // rename changes neither; clearing forces the final Refresh to refill it.
      list->clear();  // rebuilt with the new title
    } else if (chosen == remove) {
      b.DeleteCurve(row);
      list->clear();
      win->Refresh();  // rebuilds the list
      // After the list is rebuilt, the first remaining curve is selected, which in turn redraws
      // through currentRowChanged.
      if (list->count() > 0) list->setCurrentRow(0);
    } else if (chosen == save) {
      saveCurve(row);
    } else if (chosen == saveAll) {
      for (size_t i = 0; i < b.Curves.size(); ++i) saveCurve(static_cast<int>(i));
    }
    win->Refresh();
  });
  TActionToolBar& t = win->Tools();
  // Reset drops the curve a run is recording into: never while one runs (paused included).
  t.Add(1137, [&b, win] {
    if (!b.Owner()->Running) b.ClearCurves(), win->Refresh();
  });
  t.Add(1004, [&b] { PrintPages({[&b](TCanvas& c, const TRect& r) { DrawMultiPlot(b, c, r, TPlotTarget::Printer, -1); }}, {}); });
  // Opens a save dialog that starts at *.wmf. WriteMetafile is given a writer lambda that calls
  // ExportMultiPlotMetafile, which can report a reason for a failure.
  t.Add(1138, [&b, win] {
    velix::ui::TKXSaveDialog dlg(win);
    dlg.FileName = QStringLiteral("*.wmf");
    dlg.Filter = QStringLiteral("WMF-Dateien (*.wmf)|*.wmf|");
    if (dlg.Execute())
      WriteMetafile(dlg.FileName.toStdString(),
                    [&b](const std::string& file, std::string* reason) { return ExportMultiPlotMetafile(b, file, reason); });
    win->Refresh();
  });
  // The whole window as the screen shows it; a clipboard that does not take it is reported.
  t.Add(1037, [win] { CopyPlotToClipboard(win->grab().toImage()); });
  t.Add(1016, [&b, win] { Toggle(b.GridDown), win->Refresh(); });
  t.Add(1139, [&b, win] { Toggle(b.PenWidthDown), win->Refresh(); });
  t.Add(1140, [&b, win] { Toggle(b.AutoRefreshDown), win->Refresh(); });
  t.Add(1036, [&b, win] { Toggle(b.MeasureDown), win->Refresh(); });
  t.Add(1141, [&b, win] { Toggle(b.ColorDown), win->Refresh(); });
  // The axis titles in a row of their own under the buttons (one row would not fit the window).
  win->addToolBarBreak();
  auto* row = new QToolBar(win);
  row->setMovable(false);
  win->addToolBar(row);
  row->addWidget(new QLabel("Achsenbeschriftung:", row));
  QLineEdit* titles[2];
  // Each edit is tied to its title string by pointer. Typing writes straight into the block and
  // redraws; setText from UpdateControls does not fire textEdited.
  for (std::string* title : {&b.XTitle, &b.YTitle}) {
    auto* edit = new QLineEdit(row);
    edit->setObjectName(title == &b.XTitle ? "Edit1" : "Edit2");
    edit->setFixedWidth(90);
    QObject::connect(edit, &QLineEdit::textEdited, [title, win](const QString& text) {
      *title = text.toStdString();
      win->Refresh();
    });
    row->addWidget(edit);
    // The x title's edit goes to slot 0 and the y title's to slot 1, for UpdateControls.
    titles[title == &b.XTitle ? 0 : 1] = edit;
  }
  // The single box reads out through the scales its screen drawing fills, so the plot index is
  // ignored.
  InstallReadOut(*win, [&b] { return b.MeasureDown == 1; }, [scales](int, const QSize& size, QPoint p, std::string& text) {
    QImage scratch(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    velix::ui::TQtCanvas canvas(scratch);
    return PlotReadOut(*scales, canvas, {0, 0, scratch.width(), scratch.height()}, p.x(), p.y(), text);
  });
  win->UpdateControls = [&b, win, list, count, x = titles[0], y = titles[1]] {
    // A text is set only when it differs from the block, so a refresh during typing does not reset
    // the cursor.
    if (x->text().toStdString() != b.XTitle) x->setText(QString::fromStdString(b.XTitle));
    if (y->text().toStdString() != b.YTitle) y->setText(QString::fromStdString(b.YTitle));
    TActionToolBar& tb = win->Tools();
    tb.SetDownByTag(1016, b.GridDown == 1);
    tb.SetDownByTag(1139, b.PenWidthDown == 1);
    tb.SetDownByTag(1140, b.AutoRefreshDown == 1);
    tb.SetDownByTag(1036, b.MeasureDown == 1);
    tb.SetDownByTag(1141, b.ColorDown == 1);
    tb.EnableByTag(1137, b.ResetEnabled);
    // The list is rebuilt only when the curve count or the colour flag differ from the last build.
    // The "colours" property holds the flag of that build and reads as 0 before the first build.
    if (list->count() != static_cast<int>(b.Curves.size()) || b.ColorDown != list->property("colours").toInt()) {
      list->setProperty("colours", static_cast<int>(b.ColorDown));
      // Signals stay blocked while the list is cleared and refilled, so currentRowChanged does not
      // fire and call Refresh from within a refresh.
      const QSignalBlocker block(list);
      list->clear();
      for (size_t i = 0; i < b.Curves.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(b.Curves[i].Title), list);
        const TColor c = b.CurveColor(static_cast<int>(i) + 1);
        // TColor holds red in the low byte, then green, then blue: 0x0000FF gives red and 0xFF0000
        // gives blue.
        item->setForeground(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
      }
    }
    count->setText(QString::fromStdString(b.StatusText()));
  };
  win->Refresh();
  return w;
}

std::unique_ptr<TPlotWindow> MakeBargraphWindow(TBargraph& b) {
  auto w = std::make_unique<TPlotWindow>(b);
  TPlotWindow* win = w.get();
  // The bar graph window shows no tool bar, just the fixed 100×200 box.
  win->Tools().hide();
  auto background = std::make_shared<TBitmap>(DisplayBitmap("BARGRAPHWINDOW"));
  win->setWindowIcon(DisplayIcon("Z_BARGRAPH"));
  TPlotImageBox* box = win->AddBox(win, [&b, background](TCanvas& c, const TRect&) {
    // A bitmap of zero width is passed as null, so DrawBargraph draws without a background
    // picture.
    DrawBargraph(b, c, background->Width() > 0 ? background.get() : nullptr);
  }, clSilver);
  box->setFixedSize(100, 200);
  win->setCentralWidget(box);
  win->Refresh();
  return w;
}

std::unique_ptr<TPlotWindow> MakeRecorderWindow(TRecorder& b) {
  auto w = std::make_unique<TPlotWindow>(b);
  TPlotWindow* win = w.get();
  win->setWindowIcon(DisplayIcon("Z_RECORDER"));
  auto painter = std::make_shared<TRecorderPainter>();
  TPlotImageBox* box = SingleBox(*win, [&b, painter](TCanvas& c, const TRect& r) { painter->Draw(b, c, r, false); });
  TActionToolBar& t = win->Tools();
  t.Add(1016, [&b, win] { Toggle(b.Grid), win->Refresh(); });
  // takeCentralWidget removes the panel without deleting it; setCentralWidget in BoxWithColumn
  // would otherwise delete it when it installs the new central widget holding panel and column.
  win->takeCentralWidget();  // moved beside the up-down column below
  auto* recorderPanel = box->parentWidget();
  t.AddSeparator();
  t.Add(1019, [&b, win] { b.LineWidth = 1, win->Refresh(); });
  t.Add(1020, [&b, win] { b.LineWidth = 2, win->Refresh(); });
  t.AddSeparator();
  t.Add(1004, [&b] { PrintPages({[&b](TCanvas& c, const TRect& r) { TRecorderPainter().Draw(b, c, r, true); }}, {}); });
  t.Add(1037, [box] { CopyPlotToClipboard(box->ClipboardImage(false)); });
  AddMainMenu(*win, "&Einstellungen", {{"&Drucken", "&Drucken...", 1004}}, "SystemblockRecorder");
  win->UpdateControls = [&b, win] {
    win->Tools().SetDownByTag(1016, b.Grid == 1);
    win->Tools().SetDownByTag(1019, b.LineWidth == 1);
    win->Tools().SetDownByTag(1020, b.LineWidth == 2);
  };
  // A stored sample moves the white interior right by the whole pixels its interval spans and
  // draws the strip it uncovered anew; the newest segment also reaches the two columns after
  // the strip, drawn there over the moved picture.
  win->OnStep = [&b, box, painter] {
    // AdvanceScroll gives the whole pixels to move at the painter's pixels per second. PlotRect is
    // the plot area of the painter's last drawing.
    const int dx = static_cast<int>(b.AdvanceScroll(painter->PixelsPerSecond));
    const TRect p = painter->PlotRect;
    // When ScrollRight cannot move the picture, the whole box is redrawn and the strip drawing is
    // skipped.
    if (!box->ScrollRight(p, dx, {p.Left - 1, p.Top, p.Left + dx, p.Bottom})) {
      box->MarkDirty();
      return;
    }
    // CurvesOnly is set only around RedrawPart, so the two columns after the strip get just the
    // curves over the moved picture, and full drawing holds again afterwards.
    painter->CurvesOnly = true;
    box->RedrawPart({p.Left + dx, p.Top, p.Left + dx + 2, p.Bottom});
    painter->CurvesOnly = false;
  };
  // The recorder's 69-pixel column shows values as FloatToStrCfg writes them; a click only
  // refreshes the window.
  BoxWithColumn(*win, box, recorderPanel, 69,
                ChannelRows(b.TimePerDiv, b.AmplPerDiv.data(), b.OffsetDiv.data(), 3, false,
                            [](long double v) { return FloatToStrCfg(v); }),
                [win] { win->Refresh(); });
  win->Refresh();
  return w;
}

std::unique_ptr<TPlotWindow> MakeScopeWindow(TScope& b) {
  auto w = std::make_unique<TPlotWindow>(b);
  TPlotWindow* win = w.get();
  win->setWindowIcon(DisplayIcon("Z_OSZILLOGRAPH"));
  // Stays false for the screen; only the copy to the clipboard sets it, and only for the moment of
  // the copy.
  auto scaleTexts = std::make_shared<bool>(false);
  TPlotImageBox* box = SingleBox(*win, [&b, scaleTexts](TCanvas& c, const TRect& r) { DrawScope(b, c, r, *scaleTexts); },
                                 RGB(0, 128, 0));
  auto* scopePanel = box->parentWidget();
  win->takeCentralWidget();  // moved beside the up-down column below
  TActionToolBar& t = win->Tools();
  t.Add(1016, [&b, win] { Toggle(b.Grid), win->Refresh(); });
  t.AddSeparator();
  t.Add(1019, [&b, win] { b.LineWidth = 1, win->Refresh(); });
  t.Add(1020, [&b, win] { b.LineWidth = 2, win->Refresh(); });
  t.AddSeparator();
  // These two buttons set the flag to fixed values rather than toggling it, and UpdateControls
  // shows exactly one of them pressed.
  t.Add(1044, [&b, win] { b.Colored = 0, win->Refresh(); });
  t.Add(1045, [&b, win] { b.Colored = 1, win->Refresh(); });
  t.AddSeparator();
  // For the clipboard the picture is rebuilt with scale texts, copied, and rebuilt without them,
  // so the screen never keeps the texts.
  t.Add(1037, [box, scaleTexts] {
    *scaleTexts = true;
    box->Rebuild();
    const QImage copy = box->ClipboardImage(false);
    *scaleTexts = false;
    box->Rebuild();
    CopyPlotToClipboard(copy);
  });
  AddMainMenu(*win, "&Einstellungen...", {}, "SystemblockOszillograph");
  // A stored sample draws only the newest segment of each trace onto the screen.
  win->OnStep = [&b, box] {
    if (!box->DrawOver([&b](TCanvas& c, const TRect& r) { DrawScopeSegment(b, c, r); })) box->MarkDirty();
  };
  win->UpdateControls = [&b, win] {
    win->Tools().SetDownByTag(1016, b.Grid == 1);
    win->Tools().SetDownByTag(1019, b.LineWidth == 1);
    win->Tools().SetDownByTag(1020, b.LineWidth == 2);
    win->Tools().SetDownByTag(1044, b.Colored == 0);
    win->Tools().SetDownByTag(1045, b.Colored == 1);
  };
  // A change during a run starts a new sweep at once.
  BoxWithColumn(*win, box, scopePanel, 71,
                ChannelRows(b.TimePerDiv, b.AmplPerDiv.data(), b.OffsetDiv.data(), 2, true,
                            [](long double v) { return rtl::GeneralRealText(v); }),
                [&b, win] { b.Freshup(), win->Refresh(); });
  win->Refresh();
  return w;
}

// Tries the plot types in this order, and the first match wins. Any other output block returns
// false, and its view stays as it was.
bool CreatePlotBlockView(TOutputBlock& block) {
  std::unique_ptr<TPlotWindow> w;
  if (auto* b = dynamic_cast<TBodePlot*>(&block)) w = MakeBodePlotWindow(*b);
  else if (auto* f = dynamic_cast<TFFT*>(&block)) w = MakeSpectrumWindow(*f);
  else if (auto* x = dynamic_cast<TXYPlot*>(&block)) w = MakeTrajectoryWindow(*x);
  else if (auto* m = dynamic_cast<TMultiPlot*>(&block)) w = MakeMultiPlotWindow(*m);
  else if (auto* g = dynamic_cast<TBargraph*>(&block)) w = MakeBargraphWindow(*g);
  else if (auto* r = dynamic_cast<TRecorder*>(&block)) w = MakeRecorderWindow(*r);
  else if (auto* s = dynamic_cast<TScope*>(&block)) w = MakeScopeWindow(*s);
  if (!w) return false;
  // The block takes ownership of the window; the callbacks above hold references to the block and
  // a raw pointer to the window.
  block.SetView(std::move(w));
  return true;
}

}  // namespace velix::display::ui
