/*
 * Builds the group-frame dialog in code, fills its controls from a TFrame and, on OK, writes them
 * back into that same frame. The constructor lays out two colour rows, two number rows, the
 * line-style group and the two switches, then sets each control from the frame and calls
 * NoteFilled last. The OK handler runs Button1Click only after NumberFieldsAccept passes.
 * Button1Click copies the colours outright and hands every other value to Untouched.Take together
 * with the controls it comes from.
 */
#include "model/ui/FrameDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/ui/NumberEdits.h"
#include "model/Frame.h"
#include "model/ui/DialogControls.h"
#include "model/ui/DialogServices.h"

namespace velix::ui {

TFrameDlg::TFrameDlg(QWidget* owner, model::TFrame& frame) : TRecordDialog(owner), frame_(frame) {
  setWindowTitle(QStringLiteral("Gruppenrahmen"));
  auto* grid = new QGridLayout;
  int row = 0;
  // Both row helpers capture row by reference and advance it, so the colour rows land in grid rows
  // 0 and 1 and the number rows in 2 and 3; calling them in another order reorders the dialog.
  auto colourRow = [&](const char* caption, const char* button, TColorPanel*& panel) {
    panel = new TColorPanel(this);
    panel->setFixedSize(40, 21);
    auto* b = new QPushButton(QString::fromUtf8(button), this);
    // The button only asks its own panel to choose; the chosen colour stays in the panel until
    // Button1Click reads it.
    connect(b, &QPushButton::clicked, panel, [panel] { panel->Choose(); });
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
    grid->addWidget(panel, row, 1);
    grid->addWidget(b, row, 2);
    ++row;
  };
  colourRow("Randfarbe:", "&Ändern...", FrameColorPanel);
  colourRow("Füllfarbe:", "Ä&ndern...", RectColorPanel);
  auto numberRow = [&](const char* caption, TIntegerEdit*& edit, TUpDown*& upDown, int lo, int hi) {
    edit = new TIntegerEdit(this);
    edit->setFixedWidth(40);
    // The up-down is built on its edit with the row's bounds, so the spin control runs 1..9 for
    // the width and 0..99 for the distance.
    upDown = new TUpDown(edit, lo, hi, this);
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    label->setBuddy(edit);
    auto* box = new QHBoxLayout;
    box->setSpacing(0);
    box->addWidget(edit);
    box->addWidget(upDown);
    box->addStretch();
    grid->addWidget(label, row, 0);
    grid->addLayout(box, row, 1, 1, 2);
    ++row;
  };
  numberRow("&Breite:", IntegerEdit1, UpDown1, 1, 9);
  numberRow("&Abstand zu Blöcken:", IntegerEdit2, UpDown2, 0, 99);

  auto* style = new QGroupBox(QStringLiteral("Linienart"), this);
  auto* styleLayout = new QVBoxLayout(style);
  RadioButton1 = new QRadioButton(QStringLiteral("&voll"), style);
  RadioButton2 = new QRadioButton(QStringLiteral("&gestrichelt"), style);
  RadioButton3 = new QRadioButton(QStringLiteral("&punktiert"), style);
  for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) styleLayout->addWidget(r);
  NoBorderCB = new QCheckBox(QStringLiteral("&ohne Rand"), this);
  NoFrameCB = new QCheckBox(QString::fromUtf8("ohne &Füllung"), this);

  Button1 = new QPushButton(QStringLiteral("Ok"), this);
  Button2 = new QPushButton(QStringLiteral("Abbruch"), this);
  Button3 = new QPushButton(QStringLiteral("&Hilfe"), this);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, [this] {
    // A typed width or distance beyond its bounds is refused: its box, the focus back, nothing taken.
    if (!NumberFieldsAccept(*this)) return;
    // The values go into the frame before accept closes the dialog; Abbruch rejects without
    // touching the frame.
    Button1Click();
    accept();
  });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, [] { ShowHelpTopic("Gruppenrahmen"); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {Button1, Button2, Button3}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(style);
  layout->addWidget(NoBorderCB);
  layout->addWidget(NoFrameCB);
  layout->addLayout(buttons);

  FrameColorPanel->SetColor(frame.BorderColour);
  RectColorPanel->SetColor(frame.FillColour);
  UpDown1->SetPosition(frame.LineWidth);
  UpDown2->SetPosition(frame.Distance);
  (frame.LineStyle == 1 ? RadioButton2 : frame.LineStyle == 2 ? RadioButton3 : RadioButton1)->setChecked(true);
  NoBorderCB->setChecked(frame.NoBorder);
  NoFrameCB->setChecked(frame.NoFill);
  // Called only after every control holds the frame's values.
  NoteFilled();
}

void TFrameDlg::Button1Click() {
  // The colours are written back on every OK, whether or not their panels were used.
  frame_.BorderColour = FrameColorPanel->Color();
  frame_.FillColour = RectColorPanel->Color();
  // A stored width or distance beyond the up-downs' bounds stays until the user sets one.
  Untouched.Take(frame_.LineWidth, IntegerEdit1->Value(), {IntegerEdit1});
  Untouched.Take(frame_.Distance, IntegerEdit2->Value(), {IntegerEdit2});
  // The style is rebuilt as 1 for gestrichelt, 2 for punktiert and 0 otherwise; only those two
  // buttons are passed as its controls.
  Untouched.Take(frame_.LineStyle, RadioButton2->isChecked() ? 1 : RadioButton3->isChecked() ? 2 : 0,
                 {RadioButton2, RadioButton3});
  Untouched.Take(frame_.NoBorder, NoBorderCB->isChecked(), {NoBorderCB});
  Untouched.Take(frame_.NoFill, NoFrameCB->isChecked(), {NoFrameCB});
}

}  // namespace velix::ui
