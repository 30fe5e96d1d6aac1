/*
 * Shows one graph element's recorded curves in a scrollable paint box, with manual axis ranges,
 * two draggable markers and nine read-outs, and lets the user print or save the data.
 * TAnalysisPaintBox keeps a QImage the size of its widget and hands every paint, resize and mouse
 * event to the dialog. DrawView fills that image or a printer page: the analysis plot link draws
 * the plot, then the markers are placed, limited and drawn, and their values are copied into the
 * read-outs. Each drawing and mouse step builds a TKXGraphic over the same canvas through
 * SetUpEngine, so marker pixels and plot scales agree, and all of them share the Markers state.
 */
#include "animation/elements/operator/ui/YTAnalyzeDialog.h"

#include "animation/Picture.h"
#include "animation/WindowEffects.h"
#include "animation/elements/operator/AnalysisPlotLink.h"
#include "foundation/ui/NumberEdits.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/QtUiServices.h"

#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace velix::anx {

TAnalysisPaintBox::TAnalysisPaintBox(TYTAnalyzeDialog& dialog, QWidget* parent)
    : QWidget(parent), Dialog_(dialog) {
  // The image covers the whole widget, so Qt need not clear the background before each paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Every paint draws the view anew, so the plot shows the samples it holds now (a run goes on
// while the dialog is open) with the markers at their values.
void TAnalysisPaintBox::paintEvent(QPaintEvent*) {
  // The flag tells DrawView not to call update() from inside this paint, which would only schedule
  // another paint after it.
  Painting_ = true;
  Dialog_.DrawView();
  Painting_ = false;
  QPainter p(this);
  p.drawImage(0, 0, Image_);
}

void TAnalysisPaintBox::resizeEvent(QResizeEvent*) {
  // A fresh image of the new size has undefined pixels; DrawView fills it white and redraws it at
  // once, and since no paint is running it also asks for one.
  Image_ = QImage(size(), QImage::Format_RGB32);
  Dialog_.DrawView();
}

void TAnalysisPaintBox::mousePressEvent(QMouseEvent* e) {
  // Qt gives the position in fractional pixels; the markers work in whole pixels.
  const QPoint p = e->position().toPoint();
  Dialog_.PaintBox1MouseDown(e->button(), p.x(), p.y());
}

void TAnalysisPaintBox::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  Dialog_.PaintBox1MouseMove(p.x(), p.y());
}

void TAnalysisPaintBox::mouseReleaseEvent(QMouseEvent*) { Dialog_.PaintBox1MouseUp(); }

namespace {

// Every edit is 21 pixels high; blanks are refused and zero is accepted, so an axis limit of 0
// stays valid.
ui::TRealEdit* MakeEdit(QWidget* parent, int x, int y, int width, const char* format) {
  auto* e = new ui::TRealEdit(parent);
  e->SetFormat(format);
  e->SetNoBlanks(true);
  e->SetIsZeroAllowed(true);
  e->setGeometry(x, y, width, 21);
  return e;
}

QLabel* MakeLabel(QWidget* parent, const char* text, int x, int y, const char* colour = nullptr) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->move(x, y);
  if (colour != nullptr) l->setStyleSheet(QStringLiteral("color: %1").arg(colour));
  return l;
}

}  // namespace

TYTAnalyzeDialog::TYTAnalyzeDialog(TPicture& window, TGraph& plot, QWidget* owner)
    : QDialog(owner), Plot(&plot), Elements(&window) {
  setWindowTitle(QStringLiteral("Auswertung"));
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSize(8);
  setFont(f);
  resize(508, 471);
  BuildControls();
}

// The dialog's outer size, frame included, is 508 x 471; it opens in the middle of its
// screen, not over the picture window.
void TYTAnalyzeDialog::showEvent(QShowEvent* event) {
  // Placement runs after the base class has shown the window, when screen() is known.
  QDialog::showEvent(event);
  PlaceOnScreen();
}

// A window manager adds its frame only after the first show; once the window knows of it, it is
// sized and centred once more by its outer size.
bool TYTAnalyzeDialog::event(QEvent* event) {
  // The base handling runs first; the frame test then runs on every event until the frame shows up
  // once, after which FramePlaced_ stops any further placing.
  const bool done = QDialog::event(event);
  if (!FramePlaced_ && isVisible() && frameGeometry().size() != size()) {
    FramePlaced_ = true;
    PlaceOnScreen();
  }
  return done;
}

void TYTAnalyzeDialog::PlaceOnScreen() {
  // Example: a frame adding 10 by 30 pixels gives a client size of 498 x 441, so the outer size
  // stays 508 x 471; before the frame is known the difference is zero.
  const QSize outer(508, 471);
  const QSize frame = frameGeometry().size() - size();
  resize(outer - frame);
  if (const QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    // The outer size is centred in the available area: with 1920 x 1040 at (0, 0) the window goes
    // to (706, 284).
    move(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
  }
}

void TYTAnalyzeDialog::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* scroll = new QScrollArea(this);
  // The paint box follows the viewport's size, so each dialog resize reaches its resizeEvent and a
  // new image.
  scroll->setWidgetResizable(true);
  scroll->setStyleSheet(QStringLiteral("background: white"));
  PaintBox1_ = new TAnalysisPaintBox(*this, scroll);
  scroll->setWidget(PaintBox1_);
  layout->addWidget(scroll, 1);

  // Panel3: GroupBox1 across its top, 73 high, GroupBox4 the rest; both as wide as the dialog.
  auto* panel3 = new QWidget(this);
  // 143 is GroupBox1's 73 plus 70 for GroupBox4.
  panel3->setFixedHeight(143);
  auto* boxes = new QVBoxLayout(panel3);
  boxes->setContentsMargins(0, 0, 0, 0);
  boxes->setSpacing(0);
  auto* box1 = new QGroupBox(QStringLiteral(" Manuelle Skalierung "), panel3);
  box1->setFixedHeight(73);
  boxes->addWidget(box1);
  tManCB_ = new QCheckBox(QStringLiteral("t-Achse"), box1);
  tManCB_->move(20, 22);
  yManCB_ = new QCheckBox(QStringLiteral("y-Achse"), box1);
  yManCB_->move(20, 46);
  MakeLabel(box1, "tMin:", 132, 24);
  MakeLabel(box1, "tMax:", 292, 24);
  MakeLabel(box1, "yMin:", 132, 48);
  MakeLabel(box1, "yMax:", 292, 48);
  // The four edits in the order tMin, tMax, yMin, yMax; Axes() and the change handlers below
  // depend on these indices.
  const int at[4][2] = {{164, 20}, {328, 20}, {164, 44}, {328, 44}};
  const long double initial[4] = {0, 10, 0, 1};
  for (int k = 0; k < 4; ++k) {
    Range_[k] = MakeEdit(box1, at[k][0], at[k][1], 113, "%16.10g");
    Range_[k]->SetValue(initial[k]);
  }
  auto* box4 = new QGroupBox(QStringLiteral("Marker"), panel3);
  boxes->addWidget(box4, 1);
  MakeLabel(box4, "t1 =", 8, 24, "navy");
  MakeLabel(box4, "y1 =", 8, 48, "navy");
  MakeLabel(box4, "t2 =", 90, 24, "green");
  MakeLabel(box4, "y2 =", 90, 48, "green");
  MakeLabel(box4, "dt =", 170, 24);
  MakeLabel(box4, "dy =", 170, 48);
  MakeLabel(box4, "dy/dt =", 250, 24);
  MakeLabel(box4, "dt/dy =", 250, 48);
  MakeLabel(box4, "y2/y1 =", 346, 36);
  // Each row gives x, y and width, in the order UpdateMarkerFields fills them.
  const int fields[9][3] = {{30, 20, 52},  {30, 44, 52},  {112, 20, 52}, {112, 44, 52}, {192, 20, 52},
                            {192, 44, 52}, {288, 20, 44}, {288, 44, 44}, {384, 32, 44}};
  for (int k = 0; k < 9; ++k) {
    Fields_[k] = MakeEdit(box4, fields[k][0], fields[k][1], fields[k][2], "%8.3g");
    Fields_[k]->setReadOnly(true);
    Fields_[k]->setText(QStringLiteral("0.00"));
    // Marker 1's values are navy, marker 2's green, the differences and ratios black, matching
    // their labels.
    const char* colour = k == 0 || k == 1 ? "navy" : k == 2 || k == 3 ? "green" : "black";
    Fields_[k]->setStyleSheet(QStringLiteral("color: %1; background: rgb(192,192,192)").arg(colour));
  }
  layout->addWidget(panel3);

  auto* panel1 = new QWidget(this);
  panel1->setFixedHeight(29);
  auto* row = new QHBoxLayout(panel1);
  row->setContentsMargins(0, 0, 0, 0);
  auto* left = new QWidget(panel1);
  PrintButton_ = new QPushButton(QStringLiteral("&Drucken..."), left);
  PrintButton_->setGeometry(8, 4, 75, 23);
  SaveButton_ = new QPushButton(QStringLiteral("&Speichern..."), left);
  SaveButton_->setGeometry(92, 4, 75, 23);
  auto* panel2 = new QWidget(panel1);
  panel2->setFixedWidth(185);
  OKBtn_ = new QPushButton(QStringLiteral("OK"), panel2);
  OKBtn_->setGeometry(107, 4, 75, 23);
  OKBtn_->setDefault(true);
  row->addWidget(left, 1);
  row->addWidget(panel2);
  layout->addWidget(panel1);

  connect(OKBtn_, &QPushButton::clicked, this, &QDialog::accept);
  connect(PrintButton_, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
  connect(SaveButton_, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
  connect(tManCB_, &QCheckBox::toggled, this, [this] { ManualAxisClick(); });
  connect(yManCB_, &QCheckBox::toggled, this, [this] { ManualAxisClick(); });
  // textChanged fires on every keystroke, so the handlers check the range before redrawing.
  for (int k = 0; k < 2; ++k) connect(Range_[k], &QLineEdit::textChanged, this, [this] { TimeEditChange(); });
  for (int k = 2; k < 4; ++k) connect(Range_[k], &QLineEdit::textChanged, this, [this] { ValueEditChange(); });
}

// Read from the controls on each call, so a change takes effect at the next draw without being
// stored.
TManualAxes TYTAnalyzeDialog::Axes() const {
  TManualAxes a;
  a.Time = tManCB_->isChecked();
  a.Value = yManCB_->isChecked();
  a.TMin = Range_[0]->Value();
  a.TMax = Range_[1]->Value();
  a.YMin = Range_[2]->Value();
  a.YMax = Range_[3]->Value();
  return a;
}

// link and plot are captured by value; the callback sets the engine's scales from the plot through
// the link, and Axes() passes the manual ranges in force.
void TYTAnalyzeDialog::SetUpEngine(TKXGraphic& g, TCanvas& canvas, const TRect& client) const {
  TAnalysisPlotLink* link = AnalysisPlotLink();
  TGraph* plot = Plot;
  SetUpAnalysisEngine(g, canvas, client,
                      [link, plot](TKXGraphic& e) {
                        if (link != nullptr && plot != nullptr) link->SetScales(*plot, e);
                      },
                      Axes());
}

void TYTAnalyzeDialog::InitCursors() {
  QImage& image = PaintBox1_->Image();
  // The image is null until the first resize, and then there is nothing to place the markers on.
  if (image.isNull()) return;
  ui::TQtCanvas canvas(image);
  InitCursorsOn(canvas, TRect{0, 0, image.width(), image.height()});
}

void TYTAnalyzeDialog::InitCursorsOn(TCanvas& canvas, const TRect& client) {
  TKXGraphic g(canvas, client);
  SetUpEngine(g, canvas, client);
  Markers.InitCursors(g);
}

void TYTAnalyzeDialog::DrawView(TCanvas* printer) {
  QImage& image = PaintBox1_->Image();
  if (printer == nullptr && image.isNull()) return;
  {
    // own holds the screen canvas only; its painter on the image closes at the end of this block,
    // before the read-outs are updated and the widget is repainted.
    std::unique_ptr<ui::TQtCanvas> own;
    if (printer == nullptr) own = std::make_unique<ui::TQtCanvas>(image);
    TCanvas& canvas = printer != nullptr ? *printer : *own;
    // A page is drawn into its clip rectangle and is not cleared; the screen image is filled white
    // first.
    const TRect client = printer != nullptr ? printer->ClipRect() : TRect{0, 0, image.width(), image.height()};
    if (printer == nullptr) {
      canvas.Brush.Color = clWhite;
      canvas.Brush.Style = bsSolid;
      canvas.FillRect(client);
    }
    if (TAnalysisPlotLink* link = AnalysisPlotLink(); link != nullptr && Plot != nullptr)
      link->DrawInto(*Plot, canvas, client, Axes());
    // On the screen the cursors are placed with the painter already open on the image: a
    // second one on the same image would fail.
    if (Markers.T1 == -1) {
      // T1 of -1 means the markers have not been placed yet. For a page they are placed on the
      // screen image instead, which has no painter open in that case.
      if (printer == nullptr)
        InitCursorsOn(canvas, client);
      else
        InitCursors();
    }
    // A fresh engine for the markers, set up the same way as the one the plot link used, so both
    // share scales.
    TKXGraphic g(canvas, client);
    SetUpEngine(g, canvas, client);
    // Limit runs before Draw, so the markers are drawn where Limit leaves them.
    Markers.Limit(g);
    Markers.Draw(g, canvas);
  }
  // Runs for a page as well, so the read-outs match what was printed.
  UpdateMarkerFields();
  // A page needs no repaint; inside a paint, the paint itself shows the new image.
  if (printer == nullptr && !PaintBox1_->Painting()) PaintBox1_->update();
}

void TYTAnalyzeDialog::UpdateMarkerFields() {
  // Fields_[8] is the last read-out created, so once it exists all nine do.
  if (Fields_[8] == nullptr) return;  // not built yet
  const TMarkerFields f = Markers.Fields();
  const std::string* texts[9] = {&f.T1, &f.Y1, &f.T2, &f.Y2, &f.Dt, &f.Dy, &f.DyDt, &f.DtDy, &f.Y2Y1};
  for (int k = 0; k < 9; ++k) Fields_[k]->setText(QString::fromStdString(*texts[k]));
}

// Only the left button starts a drag. Markers.Press works from x alone and returns a point in the
// box; the mouse pointer is moved there in screen coordinates so it sits on the marker being
// dragged.
void TYTAnalyzeDialog::PaintBox1MouseDown(Qt::MouseButton button, int x, int) {
  if (button != Qt::LeftButton) return;
  QImage& image = PaintBox1_->Image();
  ui::TQtCanvas canvas(image);
  const TRect client{0, 0, image.width(), image.height()};
  TKXGraphic g(canvas, client);
  SetUpEngine(g, canvas, client);
  PaintBox1_->setCursor(Qt::SizeBDiagCursor);
  const TPoint p = Markers.Press(g, x);
  QCursor::setPos(PaintBox1_->mapToGlobal(QPoint(p.X, p.Y)));
}

void TYTAnalyzeDialog::PaintBox1MouseMove(int x, int y) {
  // Without a marker being dragged a move does nothing.
  if (!Markers.DragCursor1 && !Markers.DragCursor2) return;
  QImage& image = PaintBox1_->Image();
  {
    // The canvas closes at the block's end, before update() asks for the paint that shows the
    // moved marker.
    ui::TQtCanvas canvas(image);
    const TRect client{0, 0, image.width(), image.height()};
    TKXGraphic g(canvas, client);
    SetUpEngine(g, canvas, client);
    Markers.Move(g, canvas, x, y);
  }
  UpdateMarkerFields();
  PaintBox1_->update();
}

void TYTAnalyzeDialog::PaintBox1MouseUp() {
  // Ends any drag and gives back the normal pointer.
  Markers.Release();
  PaintBox1_->unsetCursor();
}

void TYTAnalyzeDialog::PrintButtonClick() {
  // Without window effects or a printer nothing happens.
  TPicturePrinter* printer = Elements->Effects != nullptr ? Elements->Effects->Printer() : nullptr;
  if (printer == nullptr) return;
  TCanvas* page = printer->BeginDoc();  // null: the setup dialog was cancelled
  if (page == nullptr) return;
  DrawView(page);
  printer->EndDoc();
}

void TYTAnalyzeDialog::SaveButtonClick() {
  TAnalysisPlotLink* link = AnalysisPlotLink();
  if (link == nullptr || Plot == nullptr) return;
  // A failed save is reported in a message box and leaves the dialog open.
  try {
    link->SaveData(*Plot);
  } catch (const std::exception& e) {
    velix::ui::AppUiServices().MessageBox(e.what(), "Fehler", MB_OK | MB_ICONERROR);
  }
}

// Switching either axis on or off redraws with the ranges as they stand.
void TYTAnalyzeDialog::ManualAxisClick() { DrawView(); }

void TYTAnalyzeDialog::TimeEditChange() {
  const TManualAxes a = Axes();
  // Only a manual, non-empty range redraws: tMin 5 with tMax 5, or a range typed halfway, leaves
  // the view as it was.
  if (a.Time && a.TMax > a.TMin) DrawView();
}

void TYTAnalyzeDialog::ValueEditChange() {
  const TManualAxes a = Axes();
  if (a.Value && a.YMax > a.YMin) DrawView();
}

}  // namespace velix::anx
