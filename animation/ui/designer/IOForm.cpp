#include "animation/ui/designer/IOForm.h"

#include "animation/ui/designer/DesignerForm.h"
#include "animation/ui/designer/GridView.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace velix::anx {

TANXIOForm::TANXIOForm(TForm2& designer)
    : QWidget(&designer, Qt::Tool | Qt::WindowStaysOnTopHint), Table(designer.Picture, [&designer] { designer.Core.Preview(); }),
      IOStringGrid(new TGridView(Table.Grid, this)), SwitchButton(new QToolButton(this)) {
  setWindowTitle(QStringLiteral("Ein-/Ausgänge"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  IOStringGrid->CentredText = true;
  for (int c = 0; c < 5; ++c) IOStringGrid->setColumnWidth(c, kIOColumnWidths[static_cast<std::size_t>(c)]);
  IOStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  IOStringGrid->Model->Editable = [](int col, int) { return col == 1; };
  IOStringGrid->Model->Typed = [this](int col, int row, const QString& text) {
    Table.Grid.SetCell(col, row, text.toStdString());
    Table.TakeInputs();
  };
  // A typed value takes effect at once, while the cell is still being edited.
  IOStringGrid->Editing = [this](int col, int row, const QString& text) {
    Table.Grid.SetCell(col, row, text.toStdString());
    Table.KeyUp();
  };
  IOStringGrid->CellSelected = [this](int col, int row) {
    Table.SelectCell(col, row);
    IOStringGrid->ShowGridCell();
    KeepNumbersInView();
  };
  // Every cell in the grid's brush for its state (fixed column, current cell, the others), its
  // text black, blue in the rows of the external values.
  IOStringGrid->Paint = [](int col, int row, bool current) {
    const TColor brush = col == 0 ? clBtnFace : current ? clNavy : clWhite;
    const TColor text = TIOTable::IsExternalRow(row) ? clBlue : clBlack;
    return TCellPaint{true, brush, text};
  };
  IOStringGrid->installEventFilter(this);
  layout->addWidget(IOStringGrid, 1);
  auto* panel = new QWidget(this);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(1);
  const char* captions[10] = {"+0.01", "-0.01", "+0.1", "-0.1", "+1", "-1", "+10", "-10", "+100", "-100"};
  for (int k = 0; k < 10; ++k) {
    auto* b = new QToolButton(panel);
    b->setText(QString::fromLatin1(captions[k]));
    b->setFixedWidth(36);
    QFont small = b->font();
    small.setPixelSize(10);
    b->setFont(small);
    connect(b, &QToolButton::clicked, this, [this, k] {
      Table.StepCurrent(kIOSteps[static_cast<std::size_t>(k)]);
      IOStringGrid->ShowGridCell();
      KeepNumbersInView();
    });
    grid->addWidget(b, k % 2, k / 2);
  }
  SwitchButton->setText(QStringLiteral(">>"));
  connect(SwitchButton, &QToolButton::clicked, this, [this] {
    ApplyWidth(Table.Switch(width()));
    SwitchButton->setText(Table.Expanded() ? QStringLiteral("<<") : QStringLiteral(">>"));
    IOStringGrid->ShowGridCell();
    KeepNumbersInView();
  });
  grid->addWidget(SwitchButton, 0, 5, 2, 1);
  layout->addWidget(panel);
  ApplyWidth(kIOCollapsedWidth);
  resize(kIOCollapsedWidth, 400);
  IOStringGrid->ShowGridCell();
}

void TANXIOForm::ApplyWidth(int width) {
  // Only the height may be changed by the user.
  setFixedWidth(Table.TrackingWidth());
  (void)width;
  KeepNumbersInView();
}

void TANXIOForm::KeepNumbersInView() {
  // The grid never scrolls sideways: the number column stays at the left edge.
  IOStringGrid->horizontalScrollBar()->setValue(0);
}

void TANXIOForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  KeepNumbersInView();
}

void TANXIOForm::ShowInputs() {
  Table.ShowInputs();
  IOStringGrid->viewport()->update();
}

void TANXIOForm::ShowOutputs() {
  Table.ShowOutputs();
  IOStringGrid->viewport()->update();
}

// Qt hides the child widgets while the window goes, and the grid view asks the table for its
// headers then: the view goes first, while the table it shows is still there.
TANXIOForm::~TANXIOForm() {
  delete IOStringGrid;
  IOStringGrid = nullptr;
}

void TANXIOForm::closeEvent(QCloseEvent* e) {
  e->ignore();
  hide();
}

bool TANXIOForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == IOStringGrid && e->type() == QEvent::KeyRelease) Table.KeyUp();
  return QWidget::eventFilter(watched, e);
}

}  // namespace velix::anx
