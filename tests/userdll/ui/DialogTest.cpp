// The plug-in block's dialogs (offscreen): the standard parameter dialog over a working copy,
// its rows, bounds and enabled state, and the block dialog's library handling.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

#include "blocks/coupling/userdll/ParameterLines.h"
#include "blocks/coupling/userdll/ui/UserDLLDialog.h"
#include "blocks/coupling/userdll/ui/UserDLLParDialog.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/NumberEdits.h"
#include "model/Connection.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/ui/OpenDialogSeen.h"
#include "tests/userdll/UserDllFixture.h"

namespace velix::coupling::test {
namespace {

using ui::TUserDLLDialog;
using ui::TUserDLLParDialog;

class DialogTest : public UserDllTest {
 protected:
  void SetUp() override {
    velix::test::TestApp();
    UserDllTest::SetUp();
  }
  // A PNG of the widget in VELIX_SCREENSHOT_DIR when it is set (for looking at, under xvfb).
  static void Shoot(QWidget& w, const char* name) {
    if (const char* folder = std::getenv("VELIX_SCREENSHOT_DIR")) {
      w.show();
      QApplication::processEvents();
      w.grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    }
  }
};

TEST_F(DialogTest, RowsFollowTheCountsAndTheScrollPosition) {
  Configure("floats 3\nints 0\nswitches 7\n");
  TUser1* u = Add("R");
  TUserDLLParDialog d(nullptr, *u);
  // Floats: rows 4 and 5 unused, disabled, showing 0.
  for (int r = 4; r <= 5; ++r) {
    EXPECT_FALSE(d.FloatEdit(r)->isEnabled());
    EXPECT_FALSE(d.FloatLabel(r)->isEnabled());
    EXPECT_EQ(d.FloatEdit(r)->Value(), 0.0L);
    EXPECT_EQ(d.FloatLabel(r)->text(), "(unused)");
  }
  EXPECT_EQ(d.FloatLabel(3)->text(), "F3");
  EXPECT_EQ(d.FloatEdit(3)->Value(), 2.5L);
  for (int r = 1; r <= 5; ++r) EXPECT_FALSE(d.IntEdit(r)->isEnabled());
  EXPECT_FALSE(d.EScrollBar->isEnabled());
  ASSERT_TRUE(d.BScrollBar->isEnabled());
  EXPECT_EQ(d.BScrollBar->minimum(), 1);
  EXPECT_EQ(d.BScrollBar->maximum(), 3);
  EXPECT_EQ(d.SwitchCheckBox(5)->text(), "S5");
  d.BScrollBar->setValue(3);
  EXPECT_EQ(d.SwitchCheckBox(5)->text(), "S7");
  EXPECT_EQ(d.SwitchCheckBox(1)->text(), "S3");
  EXPECT_EQ(d.PageControl1->currentIndex(), 0);
}

TEST_F(DialogTest, AValueIsStoredWhereItWasShown) {
  Configure("floats 7\n");
  TUser1* u = Add("R");
  TUserDLLParDialog d(nullptr, *u);
  d.FloatEdit(2)->setText("42.5");
  ASSERT_TRUE(d.FloatEdit(2)->ValidateOnExit());
  d.EScrollBar->setValue(2);
  EXPECT_EQ(d.FloatLabel(2)->text(), "F3");
  EXPECT_EQ(d.FloatEdit(1)->Value(), 42.5L);  // parameter 2 is now in row 1
  d.EScrollBar->setValue(1);
  EXPECT_EQ(d.FloatEdit(2)->Value(), 42.5L);
  d.Button1Click();
  EXPECT_EQ(u->Params.FloatValue[1], 42.5L);
}

// A stored switch byte other than 0 and 1 (the box shows it checked) comes back from an untouched
// OK as it came, also after its row scrolled out of view and back; a box changed writes 0 or 1.
TEST_F(DialogTest, SwitchesKeepTheirStoredBytesUntilTheirBoxIsChanged) {
  Configure("switches 7\n");
  TUser1* u = Add("R");
  const uint8_t stored[7] = {2, 0, 255, 1, 7, 0, 9};
  std::copy(std::begin(stored), std::end(stored), u->Params.SwitchValue);
  {
    TUserDLLParDialog d(nullptr, *u);
    d.BScrollBar->setValue(3);
    d.BScrollBar->setValue(1);
    d.Button1Click();
  }
  for (int k = 0; k < 7; ++k) EXPECT_EQ(u->Params.SwitchValue[k], stored[k]) << k;
  TUserDLLParDialog d(nullptr, *u);
  d.SwitchCheckBox(1)->setChecked(false);  // switch 1
  d.BScrollBar->setValue(3);
  d.SwitchCheckBox(3)->setChecked(false);  // switch 5, stored 7
  d.SwitchCheckBox(4)->setChecked(true);   // switch 6, stored 0
  d.Button1Click();
  const uint8_t expected[7] = {0, 0, 255, 1, 0, 1, 9};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(u->Params.SwitchValue[k], expected[k]) << k;
}

// The plug-in's parameter record as a hand-made file or another program may hold it (integers and
// floats beyond the bounds the plug-in declares, switch bytes other than 0 and 1) comes back from
// an untouched OK value for value, also after every page was scrolled to its end and back.
TEST_F(DialogTest, AnUntouchedOkWritesTheParametersBackAsTheyCame) {
  Configure("ints 7\nfloats 7\nswitches 7\n");
  TUser1* u = Add("R");
  TPlugInParams& p = u->Params;
  const int32_t ints[7] = {-5, 11, 2147483647, -2147483647 - 1, 3, 10, 0};
  const long double floats[7] = {5, -3, 1e300L, 0.123456789012345678L, 1, 0, -1e-300L};
  const uint8_t switches[7] = {2, 255, 1, 0, 7, 1, 128};
  for (int k = 0; k < 7; ++k) {
    p.IntLow[k] = 0, p.IntHigh[k] = 10, p.IntValue[k] = ints[k];
    p.FloatLow[k] = 0, p.FloatHigh[k] = 1, p.FloatValue[k] = floats[k];
    p.SwitchValue[k] = switches[k];
  }
  const std::string file = p.ParameterFile;
  TUserDLLParDialog d(nullptr, *u);
  for (QScrollBar* bar : {d.IScrollBar, d.EScrollBar, d.BScrollBar}) {
    bar->setValue(bar->maximum());
    bar->setValue(bar->minimum());
  }
  d.Button1Click();
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(p.IntValue[k], ints[k]);
    EXPECT_EQ(p.FloatValue[k], floats[k]);
    EXPECT_EQ(p.SwitchValue[k], switches[k]);
  }
  EXPECT_EQ(p.ParameterFile, file);
}

TEST_F(DialogTest, IntegerRowsKeepTheirBounds) {
  Configure("ints 2\n");
  TUser1* u = Add("R");
  u->Params.IntLow[0] = -1;
  u->Params.IntHigh[0] = 1;
  TUserDLLParDialog d(nullptr, *u);
  struct TCase {
    int Row;
    const char* Typed;
    bool Accepted;
    int Value;
  };
  const TCase cases[] = {{1, "5", false, 0}, {1, "-1", true, -1}, {2, "12345", true, 12345}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    d.IntEdit(c.Row)->setText(c.Typed);
    EXPECT_EQ(d.IntEdit(c.Row)->ValidateOnExit(), c.Accepted);
    EXPECT_EQ(d.IntEdit(c.Row)->Value(), c.Value);
  }
}

// OK (Enter in a row gives it without leaving the field) refuses a typed value beyond the row's
// bounds as every block dialog does: the dialog stays open and the block keeps its value.
TEST_F(DialogTest, OkRefusesATypedValueBeyondTheRowsBounds) {
  Configure("ints 1\n");
  TUser1* u = Add("R");
  u->Params.IntLow[0] = -1;
  u->Params.IntHigh[0] = 1;
  u->Params.IntValue[0] = 0;
  TUserDLLParDialog d(nullptr, *u);
  d.IntEdit(1)->setFocus();
  d.IntEdit(1)->setText("5");
  d.Button1Click();
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_EQ(u->Params.IntValue[0], 0);
  d.IntEdit(1)->setText("1");
  d.Button1Click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(u->Params.IntValue[0], 1);
}

// A parameter file name the record's field cannot hold whole is refused at OK, as a value beyond
// its row: cut, it would name another file.
TEST_F(DialogTest, OkRefusesAParameterFileNameLongerThanTheField) {
  TUser1* u = Add("R");
  const std::string before = u->Params.ParameterFile;
  std::string tooLong = "/";
  while (tooLong.size() < VELIX_PARFILE_SIZE) tooLong += "ö";
  TUserDLLParDialog d(nullptr, *u);
  d.FilenameEdit->setText(QString::fromStdString(tooLong));
  d.Button1Click();
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_EQ(u->Params.ParameterFile, before);
  ASSERT_FALSE(b.Ui.Boxes().empty());
  EXPECT_EQ(b.Ui.Boxes().back().Text, RecordFileNameTooLongText("R"));
  tooLong.resize(VELIX_PARFILE_SIZE - 1);  // 255 bytes, whole letters: the longest that fits
  d.FilenameEdit->setText(QString::fromStdString(tooLong));
  d.Button1Click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(u->Params.ParameterFile, tooLong);
}

TEST_F(DialogTest, ThePlugInDecidesWhatMayBeEdited) {
  TUser1* u = Add("L", "PT1LIM.DLL");
  struct TCase {
    bool Limiter, WithAnswer;
    bool LimitRows, File;
  };
  // The sample enables the limits only with its limiter on and never the parameter file;
  // without its answer everything used is enabled.
  const TCase cases[] = {{true, true, true, false}, {false, true, false, false}, {false, false, true, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Limiter) + std::to_string(c.WithAnswer));
    u->Params.SwitchValue[0] = c.Limiter ? 1 : 0;
    if (!c.WithAnswer) u->Exports().GetDialogEnableStruct = nullptr;
    TUserDLLParDialog d(nullptr, *u);
    EXPECT_TRUE(d.FloatEdit(1)->isEnabled());
    EXPECT_EQ(d.FloatEdit(3)->isEnabled(), c.LimitRows);
    EXPECT_EQ(d.FloatLabel(4)->isEnabled(), c.LimitRows);
    EXPECT_FALSE(d.FloatEdit(5)->isEnabled());
    EXPECT_EQ(d.FilenameEdit->isEnabled(), c.File);
    EXPECT_EQ(d.SearchButton->isEnabled(), c.File);
    EXPECT_EQ(d.FloatLabel(1)->text(), QString::fromUtf8("Verstärkung K"));
    if (c.Limiter && c.WithAnswer) {
      Shoot(d, "UserDLLParDialog");
      d.PageControl1->setCurrentIndex(2);
      Shoot(d, "UserDLLParDialogFloats");
    }
  }
}

TEST_F(DialogTest, CancelLeavesTheRecordAndOkKeepsTheHostFields) {
  Configure("floats 2\nswitches 1\n");
  TUser1* u = Add("R");
  const TPlugInParams before = u->Params;
  {
    TUserDLLParDialog d(nullptr, *u);
    d.FloatEdit(1)->setText("7");
    d.SwitchCheckBox(1)->setChecked(true);
    d.FilenameEdit->setText("neu.par");
    d.reject();
  }
  EXPECT_EQ(std::memcmp(&before, &u->Params, sizeof before), 0);
  TUserDLLParDialog d(nullptr, *u);
  d.FloatEdit(1)->setText("7");
  d.FilenameEdit->setText("neu.par");
  d.Button1Click();
  EXPECT_EQ(u->Params.FloatValue[0], 7.0L);
  EXPECT_STREQ(u->Params.ParameterFile, "neu.par");
  EXPECT_EQ(u->Params.UserData, before.UserData);
  EXPECT_EQ(u->Params.HostAppHandle, before.HostAppHandle);
  EXPECT_EQ(u->Params.HostMainForm, before.HostMainForm);
  EXPECT_EQ(u->Params.BlockName, before.BlockName);
}

// A parameter file chosen with umlauts in its path is handed to the plug-in as the path that
// opens it (the plug-in takes its pins from it) and shown again as typed.
TEST_F(DialogTest, AParameterFileNamedWithUmlautsReachesThePlugIn) {
  TUser1* u = Add("R");
  const std::string path = (dir / "Größe.cfg").string();
  WriteAll(path, "inputs 3\noutputs 2\n");
  {
    TUserDLLParDialog d(nullptr, *u);
    d.FilenameEdit->setText(QString::fromStdString(path));
    d.Button1Click();
  }
  u->Exports().GetNumberOfInputsOutputs2(&u->Port, u->Params.ParameterFile, u->Params.UserData, u->Params.Reserved);
  EXPECT_EQ(u->Port.InputCount, 3);
  EXPECT_EQ(u->Port.OutputCount, 2);
  TUserDLLParDialog again(nullptr, *u);
  EXPECT_EQ(again.FilenameEdit->text().toStdString(), path);
}

TEST_F(DialogTest, TheBlockDialogBindsTheLibraryItNames) {
  auto* u = new TUser1(&b.Form);
  u->BlockName = "Neu";
  b.Form.BlockList.Add(u);
  u->PlaceOnDiagram(false);
  TUserDLLDialog d(nullptr, *u);
  EXPECT_FALSE(d.DialogButton->isEnabled());
  EXPECT_EQ(d.InListbox->count(), 0);
  EXPECT_EQ(d.FilenameEdit->text(), "*.DLL");
  // Typed without a dot: ".DLL" appended, found in the program folder, shown with its path.
  d.FilenameEdit->setText("pt1lim");
  d.ApplyFileName();
  ASSERT_TRUE(u->Bound());
  EXPECT_EQ(d.FilenameEdit->text().toStdString(), std::string(VELIX_BINARY_DIR) + "/PT1LIM.so");
  EXPECT_EQ(u->NumInputs, 1);
  ASSERT_EQ(d.OutListbox->count(), 1);
  EXPECT_EQ(d.OutListbox->item(0)->text(), " 1: y");
  EXPECT_TRUE(d.DialogButton->isEnabled());
  Shoot(d, "UserDLLDialog");
  // A library with fewer outputs than a connection uses is dropped with message 1420.
  auto* c = new model::TConnection(&b.Form, u, 1, RGB(0, 0, 255));
  c->DestBlock = u;
  c->DestInput = 1;
  b.Form.ConnList.Add(c);
  Configure("inputs 1\noutputs 0\n");
  std::strcpy(u->Params.ParameterFile, ConfigFile().c_str());
  d.FilenameEdit->setText("RECORDER.DLL");
  d.ApplyFileName();
  EXPECT_FALSE(u->Bound());
  EXPECT_EQ(d.FilenameEdit->text(), "*.DLL");
  ASSERT_FALSE(b.Ui.Boxes().empty());
  EXPECT_NE(b.Ui.Boxes().back().Text.find("Ausgänge"), std::string::npos);
  // Cancel binds the library named in the edit afresh.
  d.FilenameEdit->setText("PT1LIM.DLL");
  d.ApplyFileName();
  ASSERT_TRUE(u->Bound());
  d.reject();
  EXPECT_TRUE(u->Bound());
  EXPECT_NE(u->DllFileName.find("PT1LIM.so"), std::string::npos);
}

// A library that binds nothing leaves the port record at 0 and 0: the pins follow it when no
// connection is in the way; otherwise the connections' messages follow the refusal.
TEST_F(DialogTest, ARefusedLibraryTakesThePinsOfItsEmptyPortRecord) {
  struct Case {
    const char* Name;
    const char* Library;
    const char* Config;
    bool WireInput, WireOutput;
    std::vector<std::string> Boxes;  // the beginnings of the messages, in order
    int Pins;                        // inputs and outputs afterwards
  } cases[] = {
      {"no marker, nothing wired", "NOMARK.DLL", "", false, false, {"Die Bibliothek ist keine"}, 0},
      {"no marker, input wired", "NOMARK.DLL", "", true, false,
       {"Die Bibliothek ist keine", "Die Zahl der Eingänge"}, 1},
      {"51 outputs, output wired", "RECORDER.DLL", "outputs 51\n", false, true,
       {"Mehr als 50", "Die Zahl der Ausgänge"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    b.Form.ClearModel();
    auto* u = new TUser1(&b.Form);
    u->BlockName = "Neu";
    b.Form.BlockList.Add(u);
    u->PlaceOnDiagram(false);
    TUserDLLDialog d(nullptr, *u);
    d.FilenameEdit->setText("PT1LIM.DLL");
    d.ApplyFileName();
    ASSERT_TRUE(u->Bound());
    ASSERT_EQ(u->NumInputs, 1);
    ASSERT_EQ(u->NumOutputs, 1);
    auto* other = new TUser1(&b.Form);
    b.Form.BlockList.Add(other);
    auto wire = [&](model::TBlock* from, model::TBlock* to) {
      auto* w = new model::TConnection(&b.Form, from, 1, RGB(0, 0, 255));
      w->DestBlock = to;
      w->DestInput = 1;
      b.Form.ConnList.Add(w);
    };
    if (c.WireInput) wire(other, u);
    if (c.WireOutput) wire(u, other);
    Configure(c.Config);
    std::strcpy(u->Params.ParameterFile, ConfigFile().c_str());
    const size_t before = b.Ui.Boxes().size();
    d.FilenameEdit->setText(c.Library);
    d.ApplyFileName();
    EXPECT_FALSE(u->Bound());
    EXPECT_EQ(d.FilenameEdit->text(), "*.DLL");
    EXPECT_EQ(u->DllFileName, "*.DLL");
    EXPECT_EQ(u->NumInputs, c.Pins);
    EXPECT_EQ(u->NumOutputs, c.Pins);
    std::vector<std::string> boxes;
    for (size_t k = before; k < b.Ui.Boxes().size(); ++k) boxes.push_back(b.Ui.Boxes()[k].Text);
    ASSERT_EQ(boxes.size(), c.Boxes.size());
    for (size_t k = 0; k < boxes.size(); ++k) EXPECT_EQ(boxes[k].rfind(c.Boxes[k], 0), 0u) << boxes[k];
  }
}

// "S&uchen..." of both dialogs opens the program's own open dialog with the library pattern or
// "*.*" and their filters.
TEST_F(DialogTest, SearchButtonsUseTheProgramsOpenDialog) {
  Configure("floats 1\n");
  TUser1* u = Add("R");
  TUserDLLDialog block(nullptr, *u);
  TUserDLLParDialog parameters(nullptr, *u);
  struct TCase {
    QPushButton* Button;
    std::string Name, Filter;
  } cases[] = {{block.SearchButton, "*.so", LoadResString(1503) + " (*.so)|*.so|"},
               {parameters.SearchButton, "*.*", LoadResString(1526) + " (*.*)|*.*|"}};
  for (const TCase& c : cases) {
    const velix::test::TOpenDialogSeen seen = velix::test::SeeOpenDialog([&] { c.Button->click(); });
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(seen.Shown);
    EXPECT_TRUE(seen.Own);
    EXPECT_EQ(seen.FileName, c.Name);
    EXPECT_EQ(seen.Filter, c.Filter);
  }
  EXPECT_TRUE(u->Bound());  // nothing chosen, nothing changed
}

}  // namespace
}  // namespace velix::coupling::test
