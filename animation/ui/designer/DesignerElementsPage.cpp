// The designer's tool bar and its tab "Grafik- und Bedienelemente": the two grids with their
// owner drawing, the "..." buttons, the list buttons, the value spinner, the move cross with
// its auto-repeat, the search line and the cell hint.
#include "animation/Graph.h"
#include "animation/Picture.h"
#include "animation/ui/PictureWindow.h"
#include "animation/ui/SmallDialogs.h"
#include "animation/designer/GridRules.h"
#include "animation/ui/designer/DesignerForm.h"
#include "animation/ui/designer/ElementPalette.h"
#include "animation/ui/designer/GridView.h"
#include "platform/ui/UserWait.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace velix::anx {

namespace {

// A flat (auto-raised) tool button with a text and a tooltip; it can be checked only when `toggle`
// is set.
QToolButton* ToolButton(QWidget* parent, const QString& text, const QString& hint, bool toggle = false) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  b->setCheckable(toggle);
  return b;
}

bool IsPasswordCell(const TPicture& picture, int elementRow, int propertyRow, const TStringGrid& props) {
  // Element rows are 1-based: grid row 1 is element 0. A row outside the element list is never a
  // password cell.
  const int index = elementRow - 1;
  if (index < 0 || index >= static_cast<int>(picture.Elements.size())) return false;
  // True only for a SWITCH element's property labelled "Password".
  return picture.Elements[static_cast<std::size_t>(index)]->Keyword == "SWITCH" &&
         props.Cell(0, propertyRow) == "Password";
}

}  // namespace

QWidget* TForm2::BuildToolBar() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 2, 4, 2);
  // Each plain button calls its handler; the buttons go into the row in the order they are added.
  auto add = [&](const QString& text, const QString& hint, auto handler) {
    QToolButton* b = ToolButton(panel, text, hint);
    connect(b, &QToolButton::clicked, this, handler);
    row->addWidget(b);
    return b;
  };
  add(QStringLiteral("Speichern"), QStringLiteral("ANX-Datei speichern"), [this] { Button4Click(); });
  add(QStringLiteral("Öffnen"), QStringLiteral("ANX-Datei öffnen"), [this] { Button2Click(); });
  add(QStringLiteral("Vorschau"), QStringLiteral("Vorschau"), [this] { Core.Preview(); });
  add(QStringLiteral("I/O"), QStringLiteral("I/O-Fenster ein-/ausblenden"), [this] { Button3Click(); });
  add(QStringLiteral("BMP"), QStringLiteral("Bitmap Library Viewer"), [this] { SpeedButton1Click(); });
  SoundOnButton = ToolButton(panel, QStringLiteral("Sound"), QStringLiteral("Sound aktivieren"), true);
  // The Sound button down means sound on, so SoundOff is the reverse of its state.
  connect(SoundOnButton, &QToolButton::toggled, this, [this](bool down) { Picture.SoundOff = !down; });
  GridButton = ToolButton(panel, QStringLiteral("Raster"), QStringLiteral("Entwurfsraster einblenden"), true);
  connect(GridButton, &QToolButton::toggled, this, [this](bool down) {
    Picture.ShowGrid = down;
    // The grid is shown or hidden in the preview at once.
    Core.Preview();
  });
  LockButton = ToolButton(panel, QStringLiteral("Sperre"), QStringLiteral("Elemente verriegeln"), true);
  connect(LockButton, &QToolButton::toggled, this, [this](bool down) { Core.Locked = down; });
  // The three toggles sit between the five action buttons and Info.
  for (QToolButton* b : {SoundOnButton, GridButton, LockButton}) row->addWidget(b);
  add(QStringLiteral("Info"), QStringLiteral("Info über ANX"), [this] {
    TANXInfoDialog about(this);
    ::velix::ui::ExecModal(about);
  });
  add(QStringLiteral("Hilfe"), QStringLiteral("Hilfe"), [this] { ShowHelp(QString()); });
  row->addStretch(1);
  auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), panel);
  auto* ok = new QPushButton(QStringLiteral("OK"), panel);
  cancel->setObjectName(QStringLiteral("Button7"));
  ok->setObjectName(QStringLiteral("Button1"));
  // With autoDefault off, Return typed in a grid or edit presses neither OK nor Abbrechen.
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, [this] { Button7Click(); });
  connect(ok, &QPushButton::clicked, this, [this] { Button1Click(); });
  row->addWidget(cancel);
  row->addWidget(ok);
  return panel;
}

QWidget* TForm2::BuildElementsPage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(4, 4, 4, 4);
  ElStringGrid = new TGridView(Core.Elements, page);
  PropStringGrid = new TGridView(Core.Properties, page);
  PropStringGrid->CentredText = true;
  ElStringGrid->setColumnWidth(0, 70);
  ElStringGrid->setColumnWidth(1, 216);
  PropStringGrid->setColumnWidth(0, 105);
  PropStringGrid->setColumnWidth(1, 230);
  // The minimum is both columns plus the vertical scroll bar plus 4. With a 16-pixel bar that is
  // 70 + 216 + 16 + 4 = 306, and with the horizontal bar off, both columns always stay in view.
  ElStringGrid->setMinimumWidth(70 + 216 + ElStringGrid->verticalScrollBar()->sizeHint().width() + 4);
  ElStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  PropStringGrid->setMinimumWidth(350);
  // The view starts no drag of its own: eventFilter starts row drags itself, and the viewport
  // accepts the drops.
  ElStringGrid->setDragEnabled(false);
  ElStringGrid->setAcceptDrops(true);
  ElStringGrid->viewport()->setAcceptDrops(true);
  // The viewports' events drive the hint, the drag and the cell buttons; the property grid's own
  // events report its moves and resizes.
  ElStringGrid->viewport()->installEventFilter(this);
  PropStringGrid->viewport()->installEventFilter(this);
  PropStringGrid->installEventFilter(this);  // moved or resized by the layout: buttons follow

  // Only the comment column of the current element row can be edited, and only while the core
  // allows it.
  ElStringGrid->Model->Editable = [this](int col, int row) {
    return col == 1 && row == Core.Elements.Row && Core.CommentEditable();
  };
  ElStringGrid->Model->Typed = [this](int, int, const QString& text) { Core.SetCommentText(text.toStdString()); };
  ElStringGrid->CellSelected = [this](int col, int row) {
    const Qt::KeyboardModifiers m = QApplication::keyboardModifiers();
    // The modifiers are read when the cell is selected and passed on as the Shift and Ctrl flags.
    Core.SelectElementCell(col, row, m & Qt::ShiftModifier, m & Qt::ControlModifier);
  };
  // The current cell is the grid's selected cell, with or without the focus.
  ElStringGrid->Paint = [this](int col, int row, bool current) {
    const TCellLook look = ElementCellLook(Picture, Core.Elements, col, row, current);
    return TCellPaint{true, look.Background, look.Text};
  };
  PropStringGrid->Model->Editable = [this](int col, int row) {
    return col == 1 && row == Core.Properties.Row && Core.ValueEditable();
  };
  PropStringGrid->Model->Typed = [this](int, int, const QString& text) { Core.SetValueText(text.toStdString()); };
  PropStringGrid->Model->Shown = [this](int col, int row) {
    if (col == 1 && IsPasswordCell(Picture, Core.Elements.Row, row, Core.Properties))
      return QString(static_cast<int>(Core.Properties.Cell(1, row).size()), QChar('*'));
    return QString();
  };
  PropStringGrid->CellSelected = [this](int col, int row) {
    // A click in the label column selects no property row.
    if (col == 0) {
      PropStringGrid->ShowGridCell();  // the label column stays fixed
      return;
    }
    Core.SelectPropertyRow(row);
  };
  PropStringGrid->Paint = [this](int col, int row, bool) {
    if (col == 0) return TCellPaint{};
    // The current property row is white on navy; other values take their colour from
    // ValueTextColor.
    if (row == Core.Properties.Row) return TCellPaint{true, kNavy, kWhite};
    return TCellPaint{true, kWhite, ValueTextColor(Core.Properties.Cell(1, row))};
  };
  // The cell buttons follow the grid when it scrolls.
  connect(PropStringGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceCellButtons(); });

  grid->addWidget(ElStringGrid, 0, 0, 1, 1);
  grid->addWidget(PropStringGrid, 0, 1, 1, 1);

  auto* panel3 = new QWidget(page);
  auto* side = new QVBoxLayout(panel3);
  side->setContentsMargins(0, 0, 0, 0);
  auto button = [&](const QString& text, auto handler) {
    auto* b = new QPushButton(text, panel3);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, handler);
    side->addWidget(b);
    return b;
  };
  DeleteButton = button(QStringLiteral("Eintrag löschen"), [this] { Core.DeleteSelected(); });
  DeleteAllButton = button(QStringLiteral("Komplett löschen"), [this] { Core.DeleteAll(); });
  UpButton = button(QStringLiteral("Auf"), [this] { Core.MoveUp(); });
  DownButton = button(QStringLiteral("Ab"), [this] { Core.MoveDown(); });
  CopyButton = button(QStringLiteral("Eintrag kopieren"), [this] { Core.CopySelection(); });
  PasteButton = button(QStringLiteral("Eintrag einfügen"), [this] { Core.Paste(); });
  side->addWidget(new QLabel(QStringLiteral("Wert:"), panel3));
  UpDown3 = new QSpinBox(panel3);
  UpDown3->setRange(-32000, 32000);
  UpDown3->setGroupSeparatorShown(false);
  // The edit is read-only and keyboard tracking is off, so only the arrows change the value, and
  // each step writes the property once.
  UpDown3->setKeyboardTracking(false);
  // Only the arrows change the value: its edit is read-only.
  if (auto* edit = UpDown3->findChild<QLineEdit*>()) edit->setReadOnly(true);
  connect(UpDown3, &QSpinBox::valueChanged, this, [this](int v) {
    // The new value is written into the current property row as a decimal number, then the grid
    // and the preview are redrawn.
    Core.Properties.SetCell(1, Core.Properties.Row, std::to_string(v));
    RepaintPropertyGrid();
    Core.Preview();
  });
  side->addWidget(UpDown3);
  auto* cross = new QGridLayout();
  const char* hints[4] = {"Selektion nach oben verschieben", "Selektion nach rechts verschieben",
                          "Selektion nach unten verschieben", "Selektion nach links verschieben"};
  // The four buttons go in the order up, right, down, left; k + 1 is both the TMoveDirection and
  // the tag the repeat carries.
  const char* arrows[4] = {"▲", "▶", "▼", "◀"};
  // Row and column in the 3 x 3 cross; a disabled button fills the centre.
  const int places[4][2] = {{0, 1}, {1, 2}, {2, 1}, {1, 0}};
  for (int k = 0; k < 4; ++k) {
    QToolButton* b = ToolButton(panel3, QString::fromUtf8(arrows[k]), QString::fromUtf8(hints[k]));
    b->setAutoRaise(false);
    b->setObjectName(QString::fromLatin1(k == 0 ? "MoveUpButton" : k == 1 ? "MoveRightButton" : k == 2 ? "MoveDownButton" : "MoveLeftButton"));
    const auto direction = static_cast<TMoveDirection>(k + 1);
    connect(b, &QToolButton::pressed, this, [this, k] {
      Repeat.Press(k + 1);
      // The single-shot timer is armed for the repeat's next due time.
      MoveTimer.start(static_cast<int>(Repeat.MsUntilDue()));
    });
    connect(b, &QToolButton::released, this, [this] {
      Repeat.Release();
      MoveTimer.stop();
    });
    // The click, on release over the button, makes one move; the moves while the button is held
    // come from MoveTimer.
    connect(b, &QToolButton::clicked, this, [this, direction] {
      Core.MoveSelection(direction, QApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    MoveButtons[static_cast<std::size_t>(k)] = b;
    cross->addWidget(b, places[k][0], places[k][1]);
  }
  auto* centre = new QToolButton(panel3);
  centre->setEnabled(false);
  cross->addWidget(centre, 1, 1);
  side->addLayout(cross);
  side->addStretch(1);
  grid->addWidget(panel3, 0, 2, 2, 1);
  ScrollTimer.setInterval(100);
  connect(&ScrollTimer, &QTimer::timeout, this, [this] { ScrollTimerTimer(*this); });
  MoveTimer.setSingleShot(true);
  connect(&MoveTimer, &QTimer::timeout, this, [this] {
    // Poll gives the number of moves due. Each is made only while the pointer is over the pressed
    // button, so sliding off pauses the moves without ending the repeat.
    for (int n = Repeat.Poll(); n > 0; --n) {
      QToolButton* b = MoveButtons[static_cast<std::size_t>(Repeat.Tag() - 1)];
      if (b->rect().contains(b->mapFromGlobal(QCursor::pos())))
        Core.MoveSelection(static_cast<TMoveDirection>(Repeat.Tag()),
                           QApplication::keyboardModifiers() & Qt::ShiftModifier);
    }
    // The timer re-arms only while the repeat runs; Release stops both.
    if (Repeat.IsRunning()) MoveTimer.start(static_cast<int>(Repeat.MsUntilDue()));
  });

  auto* search = new QHBoxLayout();
  SearchEdit = new QLineEdit(page);
  auto* start = new QPushButton(QStringLiteral("Start"), page);
  start->setAutoDefault(false);
  // The search runs only on Start, with the text as it stands.
  connect(start, &QPushButton::clicked, this, [this] { Core.Search(SearchEdit->text().toStdString()); });
  search->addWidget(SearchEdit, 1);
  search->addWidget(start);
  grid->addLayout(search, 1, 0);
  // Both grids share extra width equally; the side panel in column 2 does not stretch.
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  // Index b is cast to TCellButton when a button is clicked, so this order of names follows that
  // enum.
  const char* names[kCellButtonCount] = {"ColorButton", "FileButton", "AVIFileButton", "FontButton"};
  for (int b = 0; b < kCellButtonCount; ++b) {
    auto* button = new QToolButton(page);
    button->setText(QStringLiteral("..."));
    button->setObjectName(QString::fromLatin1(names[b]));
    button->setFixedSize(16, 14);
    // Each button stays hidden until PlaceCellButtons finds it is wanted on the current row.
    button->hide();
    connect(button, &QToolButton::clicked, this, [this, b] { CellButtonClick(static_cast<TCellButton>(b)); });
    CellButtons[static_cast<std::size_t>(b)] = button;
  }
  return page;
}

// All four buttons serve the current property row. Each is shown only where the core lists it as
// shown and the row's value cell has a valid rectangle; otherwise it is hidden.
void TForm2::PlaceCellButtons() {
  if (PropStringGrid == nullptr) return;
  const QRect cell = PropStringGrid->CellRectInParent(1, Core.Properties.Row);
  for (int b = 0; b < kCellButtonCount; ++b) {
    QToolButton* button = CellButtons[static_cast<std::size_t>(b)];
    const bool shown = Core.Buttons().Shown[static_cast<std::size_t>(b)] && cell.isValid();
    if (shown) {
      const TRect r{cell.left(), cell.top(), cell.right(), cell.bottom()};
      // In the page's coordinates the grid's offset is already in the cell rectangle.
      const TPoint at = CellButtonPlace(r, 0, 0, button->width());
      // Inside the 16-pixel row: Qt's cell rectangle starts 2 pixels lower than the classic one.
      button->move(at.X, at.Y - 2);
      // Raised above the grid, which was created earlier on the same page.
      button->raise();
    }
    button->setVisible(shown);
  }
}

void TForm2::CellButtonClick(TCellButton button) {
  // Without an element in the current row nothing changes. Each case writes its choice into the
  // current property row; a cancel leaves the cell untouched.
  TGraph* e = Core.ElementOfRow(Core.Elements.Row);
  if (e == nullptr) return;
  const int row = Core.Properties.Row;
  const std::string& keyword = e->Keyword;
  auto setCell = [&](int r, const std::string& text) { Core.Properties.SetCell(1, r, text); };
  switch (button) {
    case TCellButton::Color: {
      const TColor start = RoundedColourValue(Core.Properties.Cell(1, row), *e->Vars);
      // The colour value holds red in its low byte, then green, then blue: 0x0000FF is pure red.
      const QColor from(start & 0xFF, (start >> 8) & 0xFF, (start >> 16) & 0xFF);
      // When set, the Ask hooks take the place of the dialogs.
      const QColor c = AskColor ? AskColor(from) : ::velix::ui::ChooseColor(from, this);
      if (!c.isValid()) return;
      setCell(row, std::to_string(RGB(c.red(), c.green(), c.blue())));
      break;
    }
    case TCellButton::File: {
      // Bitmap-based elements pick .bmp files and DLGBUTTON picks .bmp or .txt; every other
      // keyword gets .wmf.
      static const std::set<std::string> bitmaps{"BITMAP", "BUTTON", "SWITCH", "DYNBMP", "BMPBUTTON", "STATEBMP", "BMPSEQ", "BMPSEQGENERATOR"};
      QString filter = QStringLiteral("Windows-Metafiles (*.wmf)|*.wmf"), name = QStringLiteral("*.wmf");
      if (bitmaps.count(keyword)) filter = QStringLiteral("Windows-Bitmaps (*.bmp)|*.bmp"), name = QStringLiteral("*.bmp");
      if (keyword == "DLGBUTTON")
        filter = QStringLiteral("Windows-Bitmaps (*.bmp)|*.bmp|Textdateien (*.txt)|*.txt"), name = QStringLiteral("*.*");
      const QString file = AskFileName ? AskFileName(name, filter) : ChooseOpenFile(name, filter);
      if (file.isEmpty()) break;  // cancelled: the preview still runs
      setCell(row, file.toStdString());
      if (keyword == "BITMAP") {
        const QSize size = QImageReader(file).size();
        if (!size.isValid()) {
          // The name stays entered; the failure is told once and the preview left out.
          if (!Core.ShowingError)
            Ui.MessageBox("Die Bitmap-Datei " + file.toStdString() + " kann nicht geladen werden.", "ANX",
                  MB_OK | MB_ICONERROR);
          RepaintPropertyGrid();
          return;
        }
        // The bitmap's width and height go three and two rows above the file row: a file in row 10
        // sets rows 7 and 8.
        setCell(row - 3, std::to_string(size.width()));
        setCell(row - 2, std::to_string(size.height()));
      } else if (keyword == "WMF") {
        // A metafile sets the four rows from five to two above the file row to these fixed texts.
        setCell(row - 5, "0");
        setCell(row - 4, "CH");
        setCell(row - 3, "CW");
        setCell(row - 2, "CH");
      }
      break;
    }
    case TCellButton::AVIFile: {
      const bool avi = keyword == "AVI";
      const QString name = avi ? QStringLiteral("*.avi") : QStringLiteral("*.wav");
      const QString filter = avi ? QStringLiteral("Video für Windows (*.avi)|*.avi") : QStringLiteral("Windows-Sound (*.wav)|*.wav");
      const QString file = AskFileName ? AskFileName(name, filter) : ChooseOpenFile(name, filter);
      if (file.isEmpty()) return;
      setCell(row, file.toStdString());
      break;
    }
    case TCellButton::Font: {
      const QString current = QString::fromStdString(Core.Properties.Cell(1, row));
      bool ok = false;
      const QString family = AskFont ? AskFont(current) : ::velix::ui::ChooseFont(&ok, QFont(current), this).family();
      // With the hook, an empty family means cancel; with the dialog, the ok flag decides.
      if (AskFont ? family.isEmpty() : !ok) return;
      setCell(row, family.toStdString());
      break;
    }
  }
  // Each successful choice redraws the grid and the preview.
  RepaintPropertyGrid();
  Core.Preview();
}

bool TForm2::eventFilter(QObject* watched, QEvent* e) {
  if (watched == PropStringGrid && (e->type() == QEvent::Resize || e->type() == QEvent::Move))
    QMetaObject::invokeMethod(this, [this] { PlaceCellButtons(); }, Qt::QueuedConnection);
  TGridView* grid = watched == ElStringGrid->viewport() ? ElStringGrid
                    : watched == PropStringGrid->viewport() ? PropStringGrid : nullptr;
  // Anything other than the two viewports goes straight to the dialog's filter.
  if (grid == nullptr) return QDialog::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      if (grid == ElStringGrid) {
        const QModelIndex at = grid->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        // The drag's start row is 1-based like the element rows; a press off any row gives 0.
        Core.DragStartRow = at.isValid() ? at.row() + 1 : 0;
        DragStartPos = static_cast<QMouseEvent*>(e)->position().toPoint();
      }
      break;
    case QEvent::MouseMove: {
      const auto* m = static_cast<QMouseEvent*>(e);
      // With the left button held on an element row a drag is on its way: no cell hint.
      if (!(m->buttons() & Qt::LeftButton) || !Core.HoldsElement(Core.DragStartRow)) {
        GridMouseMove(grid, m->position().toPoint());
        break;
      }
      if (grid == ElStringGrid &&
          (m->position().toPoint() - DragStartPos).manhattanLength() >= QApplication::startDragDistance()) {
        StartRowDrag(*this);
        // The drag and drop ran inside this move, and the drop made the moved element's row
        // current: handed on, the move would let the view, still pressed, make the row under
        // the drag's start current instead.
        return true;
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      // A release may have changed the current property row, so the buttons are placed again.
      PlaceCellButtons();
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
      // The return value decides whether the view still sees the event.
      return ElementDragOver(*this, static_cast<QDragMoveEvent*>(e));
    case QEvent::Drop:
      return ElementDrop(*this, static_cast<QDropEvent*>(e));
    default:
      break;
  }
  return QDialog::eventFilter(watched, e);
}

// A hint appears when a cell's text is wider than its column minus 4: text 230 pixels wide in the
// 216-pixel column shows one. It is shown once; HintAllowed stays false until the pointer rests
// where the text fits or off all cells, which hides the hint and stops Timer1.
void TForm2::GridMouseMove(TGridView* grid, const QPoint& pos) {
  const QModelIndex at = grid->indexAt(pos);
  bool fits = true;
  QString text;
  if (at.isValid()) {
    text = at.data().toString();
    fits = grid->fontMetrics().horizontalAdvance(text) <= grid->columnWidth(at.column()) - 4;
  }
  if (!fits) {
    if (!Timer1.isActive() && HintAllowed) {
      Timer1.start();
      const QRect cell = grid->visualRect(at);
      // The hint sits 20 pixels above the cell, 6 pixels wider than the text and as high as the
      // row.
      const QPoint topLeft = grid->viewport()->mapToGlobal(cell.topLeft()) - QPoint(0, 20);
      HintWindow->setText(text);
      HintWindow->setGeometry(topLeft.x(), topLeft.y(), grid->fontMetrics().horizontalAdvance(text) + 6, cell.height());
      HintWindow->show();
      HintAllowed = false;
    }
  } else {
    HintAllowed = true;
    HintWindow->hide();
    Timer1.stop();
  }
}

}  // namespace velix::anx
