// The display blocks' parameter dialogs: controls filled from the block, enabling, the checks
// that keep a dialog open (log axis bounds, a factor below its range, a wired input that would go),
// and the values copied on OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "blocks/display/ui/FileDialogs.h"
#include "blocks/display/ui/PlotDialogs.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/NumberEdits.h"
#include "model/ui/DialogControls.h"
#include "tests/display/DisplayFixture.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/ui/OpenDialogSeen.h"

namespace velix::display::test {
namespace {

struct DisplayDialogs : ::testing::Test {
  TDisplayForm F;
  TScriptedUiServices Ui;
  void SetUp() override {
    velix::test::TestApp();
    F.Form.Ui = &Ui;
  }
  void TearDown() override { F.Form.Ui = nullptr; }
};

TEST_F(DisplayDialogs, TimePlotEnablingAndLogCheck) {
  auto* src = Add(F.Form, new TSignal(&F.Form, [](long double) { return 1.0L; }));
  auto* plot = Add(F.Form, new TZeitverlauf(&F.Form));
  Wire(F.Form, src, 1, plot, 2);
  Wire(F.Form, src, 1, plot, 3);
  plot->Plot.ManualScaling = 0;
  ui::TZeitverlaufDialog d(nullptr, *plot);
  EXPECT_EQ(d.windowTitle(), "Zeitverlauf");
  d.grab().save(QString(VELIX_BINARY_DIR) + "/zeitverlauf_dialog.png");
  // Automatic scaling, one diagram: only input 2 (the lowest connected) has its log buttons.
  EXPECT_FALSE(d.yMinEdit[2]->isEnabled());
  EXPECT_TRUE(d.BLog[2]->isEnabled());
  EXPECT_FALSE(d.BLog[1]->isEnabled());
  EXPECT_FALSE(d.BLog[3]->isEnabled());
  EXPECT_FALSE(d.tMinEdit->isEnabled());
  d.BManu->click();
  EXPECT_TRUE(d.yMinEdit[2]->isEnabled());
  EXPECT_FALSE(d.yMinEdit[3]->isEnabled());
  EXPECT_TRUE(d.tMaxEdit->isEnabled());
  d.BOneDiagram->click();  // no re-evaluation on this box
  EXPECT_FALSE(d.yMinEdit[3]->isEnabled());

  // Log axis for input 2 with ymin 0: refused, the dialog stays, the copied values remain.
  d.BLog[2]->setChecked(true);
  d.yMinEdit[2]->SetValue(0);
  d.tMaxEdit->SetValue(25);
  EXPECT_FALSE(d.OKBtnClickChecked());
  ASSERT_EQ(Ui.Boxes().size(), 1u);
  EXPECT_FLOAT_EQ(plot->Plot.TMax, 25.0f);
  EXPECT_EQ(plot->Plot.ManualScaling, 1);
  d.yMinEdit[2]->SetValue(0.1L);
  // The value ranges have no bounds of their own; the time range is single precision.
  d.yMaxEdit[2]->setText("1e300");
  d.tMinEdit->setText("-3e38");
  EXPECT_TRUE(d.OKBtnClickChecked());
  EXPECT_EQ(plot->Plot.YMax[2], 1e300L);
  EXPECT_EQ(plot->Plot.TMin, -3e38f);
  EXPECT_EQ(plot->Plot.LogScale[2], 1);
  EXPECT_EQ(plot->Plot.OneDiagram, 0);
}

TEST_F(DisplayDialogs, DigitalDisplayRefusesAFactorBelowItsRange) {
  auto* disp = Add(F.Form, new TDigitalDisplay(&F.Form));
  ui::TDigitalDisplayDialog d(nullptr, *disp);
  d.grab().save(QString(VELIX_BINARY_DIR) + "/digitalanzeige_dialog.png");
  EXPECT_FALSE(d.Nr1Edit->isEnabled());
  d.FixedButton->click();
  EXPECT_TRUE(d.Nr1Edit->isEnabled());
  d.FactorEdit->setText("1e-11");
  d.UnitEdit->setText("kW");
  EXPECT_FALSE(d.OKBtnClickChecked());
  EXPECT_EQ(disp->ScaleFactor, 1);
  EXPECT_EQ(disp->UnitText, "");
  d.FactorEdit->setText("1000");
  d.ColorComboBox->setCurrentIndex(2);
  EXPECT_TRUE(d.OKBtnClickChecked());
  EXPECT_EQ(disp->ScaleFactor, 1000);
  EXPECT_EQ(disp->ColorIndex, 2);
  EXPECT_EQ(disp->AutoFormat, 0);
  EXPECT_EQ(disp->UnitText, "kW");
}

// "S&uchen..." of both file outputs: the program's own open dialog, starting at the edit's text,
// for a file that need not exist yet.
TEST_F(DisplayDialogs, FileOutputSearchButtonsUseTheProgramsOpenDialog) {
  auto* out = Add(F.Form, new TFileOutput(&F.Form));
  auto* tab = Add(F.Form, new TTabFileOutput(&F.Form));
  ui::TFileOutputDialog signal(nullptr, *out);
  ui::TTabFileOutputDialog table(nullptr, *tab);
  const std::string start = F.File("Maß_€.sim");
  struct Case {
    const char* Name;
    QLineEdit* Edit;
    QPushButton* Button;
  } cases[] = {{"signal", signal.FilenameEdit, signal.Button1},
               {"table", table.FilenameEdit, nullptr}};
  for (QPushButton* b : table.findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("S&uchen...")) cases[1].Button = b;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_NE(c.Button, nullptr);
    c.Edit->setText(QString::fromStdString(start));
    const velix::test::TOpenDialogSeen seen = velix::test::SeeOpenDialog([&] { c.Button->click(); });
    ASSERT_TRUE(seen.Shown);
    EXPECT_TRUE(seen.Own);
    EXPECT_TRUE(seen.AnyFile);
    EXPECT_EQ(seen.FileName, start);
    EXPECT_EQ(seen.Filter, LoadResString(1526) + " (*.*)|*.*");
    EXPECT_EQ(c.Edit->text().toStdString(), start);  // cancelled: the edit keeps its text
  }
}

// "&Suchen..." of both WAV files: the program's own open dialog on "*.wav", for a file that exists.
TEST_F(DisplayDialogs, MessageSoundSearchButtonsUseTheProgramsOpenDialog) {
  auto* msg = Add(F.Form, new TVeMessage(&F.Form));
  msg->OnPlay = msg->OffPlay = true;
  ui::TMessageDialog d(nullptr, *msg);
  for (QPushButton* button : {d.OnSearchButton, d.OffSearchButton}) {
    SCOPED_TRACE(button->text().toStdString());
    const velix::test::TOpenDialogSeen seen = velix::test::SeeOpenDialog([&] { button->click(); });
    ASSERT_TRUE(seen.Shown);
    EXPECT_TRUE(seen.Own);
    EXPECT_FALSE(seen.AnyFile);
    EXPECT_EQ(seen.FileName, "*.wav");
    EXPECT_EQ(seen.Filter, LoadResString(1574) + " (*.wav)|*.WAV");
  }
}

TEST_F(DisplayDialogs, FileOutputsAndMessage) {
  auto* out = Add(F.Form, new TFileOutput(&F.Form));
  {
    ui::TFileOutputDialog d(nullptr, *out);
    d.FilenameEdit->setText("ergebnis");
    d.RB2->setChecked(true);
    d.OKBtnClick();
    EXPECT_EQ(out->FileName, "ergebnis.SIM");
    EXPECT_EQ(out->Offline, 1);
  }
  auto* src = Add(F.Form, new TSignal(&F.Form, [](long double) { return 1.0L; }));
  auto* tab = Add(F.Form, new TTabFileOutput(&F.Form));
  ASSERT_TRUE(tab->SetDataInputCount(3));
  Wire(F.Form, src, 1, tab, 3);
  {
    ui::TTabFileOutputDialog d(nullptr, *tab);
    EXPECT_EQ(d.InputsEdit->Value(), 3);
    // The fixed-format edits and their up-downs follow "&Festkommaformat:".
    for (QWidget* w : std::initializer_list<QWidget*>{d.Nr1Edit, d.Nr2Edit, d.Nr1UpDown, d.Nr2UpDown})
      EXPECT_FALSE(w->isEnabled());
    d.RBF2->click();
    for (QWidget* w : std::initializer_list<QWidget*>{d.Nr1Edit, d.Nr2Edit, d.Nr1UpDown, d.Nr2UpDown})
      EXPECT_TRUE(w->isEnabled());
    d.RBF1->click();
    d.InputsEdit->SetValue(2);  // input 3 is wired: 1105, the dialog stays
    d.FilenameEdit->setText(QString::fromStdString(F.File("tab")));
    EXPECT_FALSE(d.OKBtnClickChecked());
    EXPECT_EQ(tab->DataInputs(), 3);
    d.InputsEdit->SetValue(5);
    EXPECT_TRUE(d.OKBtnClickChecked());
    EXPECT_EQ(tab->DataInputs(), 5);
    EXPECT_EQ(tab->FileName, F.File("tab") + ".XLS");
    // The check holds no claim on the file after it: the block's next OK is not refused as the
    // file's other writer, nor is a second table output's check on the same file.
    const size_t boxes = Ui.Boxes().size();
    EXPECT_TRUE(d.OKBtnClickChecked());
    auto* other = Add(F.Form, new TTabFileOutput(&F.Form));
    ui::TTabFileOutputDialog second(nullptr, *other);
    second.FilenameEdit->setText(QString::fromStdString(F.File("tab")));
    EXPECT_TRUE(second.OKBtnClickChecked());
    EXPECT_EQ(Ui.Boxes().size(), boxes) << Ui.Boxes().back().Text;
  }
  auto* msg = Add(F.Form, new TVeMessage(&F.Form));
  {
    ui::TMessageDialog d(nullptr, *msg);
    EXPECT_FALSE(d.OnWAVEdit->isEnabled());
    d.CBOnPlay->click();
    EXPECT_TRUE(d.OnWAVEdit->isEnabled());
    d.CBOff->click();
    EXPECT_FALSE(d.OffMessageEdit->isEnabled());
    d.OnMessageEdit->setText(QString(40, 'x'));  // at most 25 characters
    d.OnCombobox->setCurrentIndex(1);
    d.OKBtnClick();
    EXPECT_EQ(msg->OnMessage, std::string(25, 'x'));
    EXPECT_EQ(msg->OnPriority, 1);
    EXPECT_TRUE(msg->OnPlay);
    EXPECT_FALSE(msg->OffActive);
  }
}

// The edits limit what is typed; a longer text that a record brought (written by another
// program) comes back from OK whole.
TEST_F(DisplayDialogs, LongerRecordTextsSurviveOkUntouched) {
  const std::string message = "Füllstand über Grenzwert im Behälter Nord €";  // 43 letters, limit 25
  const std::string unit = "m³/h (Normzustand)";                              // 18 letters, limit 12
  auto* msg = Add(F.Form, new TVeMessage(&F.Form));
  msg->OnMessage = msg->OffMessage = message;
  {
    ui::TMessageDialog d(nullptr, *msg);
    d.OKBtnClick();
  }
  EXPECT_EQ(msg->OnMessage, message);
  EXPECT_EQ(msg->OffMessage, message);
  auto* display = Add(F.Form, new TDigitalDisplay(&F.Form));
  display->UnitText = unit;
  {
    ui::TDigitalDisplayDialog d(nullptr, *display);
    EXPECT_TRUE(d.OKBtnClickChecked());
  }
  EXPECT_EQ(display->UnitText, unit);
}

// Typing into an edit that shows a longer record text: no key makes the text longer than it was,
// and once the user has brought it down to the edit's limit, the limit holds again.
TEST_F(DisplayDialogs, TypingIntoALongerRecordTextKeepsTheLimit) {
  auto type = [](QLineEdit* edit, const QString& keys) {
    for (const QChar c : keys) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(edit, &key);
    }
  };
  auto backspace = [](QLineEdit* edit) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(edit, &key);
  };
  const QString message = QStringLiteral("Füllstand über Grenzwert im Behälter Nord €");  // 43 letters, limit 25
  auto* msg = Add(F.Form, new TVeMessage(&F.Form));
  msg->OnMessage = message.toStdString();
  auto* display = Add(F.Form, new TDigitalDisplay(&F.Form));
  display->UnitText = "m³/h (Normzustand)";  // 18 letters, limit 12
  ui::TMessageDialog m(nullptr, *msg);
  ui::TDigitalDisplayDialog u(nullptr, *display);
  struct Case { QLineEdit* Edit; int Limit; };
  for (const Case& c : {Case{m.OnMessageEdit, 25}, Case{u.UnitEdit, 12}}) {
    const QString stored = c.Edit->text();
    SCOPED_TRACE(stored.toStdString());
    c.Edit->setFocus();
    c.Edit->end(false);
    type(c.Edit, QStringLiteral("äx"));
    EXPECT_EQ(c.Edit->text(), stored);
    backspace(c.Edit);
    type(c.Edit, QStringLiteral("ä"));
    EXPECT_EQ(c.Edit->text(), stored.chopped(1));
    c.Edit->setSelection(stored.size() - 2, 1);  // a letter replaced; the next key would lengthen it
    type(c.Edit, QStringLiteral("äx"));
    EXPECT_EQ(c.Edit->text(), stored.chopped(2) + QStringLiteral("ä"));
    c.Edit->selectAll();
    type(c.Edit, QString(40, QChar(u'ö')));
    EXPECT_EQ(c.Edit->text(), QString(c.Limit, QChar(u'ö')));
  }
}

}  // namespace
}  // namespace velix::display::test
