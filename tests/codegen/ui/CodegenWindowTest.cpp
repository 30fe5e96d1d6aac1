// The generator window and the settings dialog, offscreen. With VELIX_SCREENSHOT_DIR set the
// tests also save pictures of the window and of each settings page.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>

#include "codegen/ui/CCodeOptionsDlg.h"
#include "codegen/ui/CodeGeneratorWindow.h"
#include "foundation/ui/NumberEdits.h"
#include "model/ui/DialogControls.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "tests/codegen/CodegenFixture.h"
#include "tests/codegen/ui/SearchDialogProbe.h"
#include "platform/ui/QtUiServices.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::codegen::test {
namespace {

void Shot(QWidget& w, const std::string& name) {
  if (const char* dir = std::getenv("VELIX_SCREENSHOT_DIR")) {
    w.show();
    QApplication::processEvents();
    w.grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
  }
}

TEST(CodeGeneratorWindow, RunsOnceWhenShownAndShowsCountsAndResult) {
  velix::test::TestApp();
  TChain chain(1.0L);
  const std::vector<int32_t> order = chain.Order();
  const TEmitterTable table = TestEmitters();
  TCodeGenerator g(chain.Form, chain.Config, order, table, FixedStamp());
  ui::TCodeGeneratorWindow w(g);
  auto* ok = w.findChild<QPushButton*>("OkBtn");
  auto* cancel = w.findChild<QPushButton*>("Cancelbtn");
  std::vector<bool> okDuringRun;
  g.SetCallbacks({.Status = [&](const std::string& s) {
                    w.ShowStatus(QString::fromStdString(s));
                    okDuringRun.push_back(ok->isEnabled());
                  },
                  .Progress = [&](int i, int o, int l, const std::string& level) {
                    w.ShowProgress(i, o, l, QString::fromStdString(level));
                  },
                  .ProcessMessages = {},
                  .Message = {}});
  w.show();
  for (int i = 0; i < 20 && !w.Activated(); ++i) QApplication::processEvents();
  ASSERT_TRUE(w.Activated());
  EXPECT_EQ(g.ErrorCode, 0);
  EXPECT_FALSE(okDuringRun.empty());
  for (bool b : okDuringRun) EXPECT_FALSE(b);
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_FALSE(cancel->isEnabled());
  EXPECT_EQ(w.findChild<QLabel*>("nE")->text(), "1");
  EXPECT_EQ(w.findChild<QLabel*>("nA")->text(), "2");
  EXPECT_EQ(w.findChild<QLabel*>("Action")->text(), "Datei erfolgreich generiert.");
  EXPECT_EQ(w.findChild<QLabel*>("FName")->text().toStdString(), chain.Config.Params.CFileName);
  Shot(w, "generator_done");
  w.RunOnce();  // never a second run
  EXPECT_EQ(g.ErrorCode, 0);
}

TEST(CodeGeneratorWindow, ErrorIsShownInRed) {
  velix::test::TestApp();
  TChain chain(1.0L, 600.0L);
  chain.Config.Params.SignalBitSize = 16;
  const std::vector<int32_t> order = chain.Order();
  const TEmitterTable table = TestEmitters();
  TCodeGenerator g(chain.Form, chain.Config, order, table, FixedStamp());
  ui::TCodeGeneratorWindow w(g);
  w.RunOnce();
  auto* action = w.findChild<QLabel*>("Action");
  EXPECT_EQ(g.ErrorCode, 3);
  EXPECT_TRUE(action->styleSheet().contains("red"));
  EXPECT_TRUE(action->text().contains("K=600"));
  EXPECT_EQ(action->width(), 340);
  EXPECT_TRUE(action->alignment() & Qt::AlignVCenter);
  Shot(w, "generator_error");
}

// However the run fails, even by a fault thrown out of a block's emitter or out of the window's
// own status display, it ends as an error: red status with the fault's text, OK on, Abbrechen
// off, and Esc then closes the window. No command may run after it (the result is not 0).
TEST(CodeGeneratorWindow, AFaultThrownInTheRunEndsItAsAnErrorAndTheWindowCloses) {
  velix::test::TestApp();
  for (const bool fromStatus : {false, true}) {
    SCOPED_TRACE(fromStatus ? "status display" : "emitter");
    TChain chain(1.0L);
    const std::vector<int32_t> order = chain.Order();
    TEmitterTable table = TestEmitters();
    if (!fromStatus)
      table.Register(blocks::TUnitDelay::kTypeId, [](TCodeGenerator&, model::TBlock&, int32_t, int pass) -> int32_t {
        if (pass == 5) throw std::runtime_error("Bibliothek defekt");
        return 0;
      });
    TCodeGenerator g(chain.Form, chain.Config, order, table, FixedStamp());
    ui::TCodeGeneratorWindow w(g);
    if (fromStatus)
      g.SetCallbacks({.Status =
                          [&](const std::string& s) {
                            w.ShowStatus(QString::fromStdString(s));
                            throw std::runtime_error("Bibliothek defekt");
                          },
                      .Progress = {},
                      .ProcessMessages = {},
                      .Message = {}});
    w.show();
    EXPECT_NO_THROW(w.RunOnce());
    ASSERT_TRUE(w.Activated());
    EXPECT_NE(g.ErrorCode, 0);
    auto* action = w.findChild<QLabel*>("Action");
    EXPECT_TRUE(action->styleSheet().contains("red"));
    EXPECT_TRUE(action->text().contains("Bibliothek defekt")) << action->text().toStdString();
    EXPECT_TRUE(w.findChild<QPushButton*>("OkBtn")->isEnabled());
    EXPECT_FALSE(w.findChild<QPushButton*>("Cancelbtn")->isEnabled());
    if (!fromStatus) Shot(w, "generator_fault");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &esc);
    EXPECT_FALSE(w.isVisible());
  }
}

struct TOptions : ::testing::Test {
  TOptions() { velix::test::TestApp(); }
  TCCodeConfigObject config;
  void SetUp() override {
    config.SetDefaults("/w");
    config.Params.CFileName = "/w/a.c", config.Params.ConstFileName = "/w/a.h", config.Params.ParameterFileName = "/w/a.par";
  }
};

TEST_F(TOptions, FloatingPointCouplingAndStoredValues) {
  ui::TCCodeOptionsDlg d(nullptr, config);
  EXPECT_EQ(d.PageControl1->currentIndex(), 2);
  EXPECT_TRUE(d.Fracbits->isEnabled());
  EXPECT_FALSE(d.FloatTypeBox->isEnabled());
  EXPECT_FALSE(d.MainFctBox->isEnabled());
  d.FloatNumbox->setChecked(true);
  EXPECT_FALSE(d.Fracbits->isEnabled());
  EXPECT_FALSE(d.IntBits->isEnabled());
  EXPECT_TRUE(d.FloatTypeBox->isEnabled());
  EXPECT_FALSE(d.UseShift->isEnabled());
  EXPECT_FALSE(d.CheckSignals->isEnabled());
  d.DLLbox->setChecked(true);
  EXPECT_FALSE(d.UseSignal->isEnabled());
  d.FloatTypeBox->setCurrentIndex(2);
  ASSERT_TRUE(d.OkBtnClick());
  EXPECT_EQ(config.Params.SignalBitSize, 33);
  EXPECT_EQ(config.Params.FloatType, 2);
  EXPECT_EQ(config.Params.AsExample, 3);
  EXPECT_EQ(config.Params.Modus, 13);  // disabled boxes keep counting
  EXPECT_EQ(config.Params.MainFctName, "");  // no main entry in the I/O description
}

TEST_F(TOptions, IntegerBitsFollowTheFractionBits) {
  ui::TCCodeOptionsDlg d(nullptr, config);
  d.Fracbits->SetPosition(8);
  EXPECT_EQ(d.IntBits->Min(), 8);
  EXPECT_EQ(d.IntBits->Max(), 24);
  d.UseShift->setChecked(false);
  EXPECT_FALSE(d.RightShift->isEnabled());
  d.UseShift->setChecked(true);
  EXPECT_TRUE(d.RightShift->isEnabled());
}

// A stored format outside the dialog's bounds (the settings file accepts fewer integer than
// fraction bits, and up to 62 fraction bits) is shown and kept by an untouched OK; changing a bit
// count brings the dialog's bounds back.
TEST_F(TOptions, StoredFormatOutsideTheBoundsStaysUntilABitCountIsChanged) {
  struct Case {
    int Integer, Fraction;
    std::function<void(ui::TCCodeOptionsDlg&)> Change;
    int NewFraction, NewInteger;
  };
  const Case cases[] = {
      {2, 6, [](ui::TCCodeOptionsDlg& d) { d.Fracbits->SetPosition(5); }, 5, 5},
      {12, 20, [](ui::TCCodeOptionsDlg& d) { d.Fracbits->Step(-1); }, 16, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fraction);
    TCCodeParameterstruct& p = config.Params;
    p.IntegerPart = c.Integer, p.FractionPart = c.Fraction, p.SignalBitSize = c.Integer + c.Fraction;
    {
      ui::TCCodeOptionsDlg d(nullptr, config);
      EXPECT_EQ(d.IntBits->Position(), c.Integer);
      EXPECT_EQ(d.Fracbits->Position(), c.Fraction);
      ASSERT_TRUE(d.OkBtnClick());
      EXPECT_EQ(p.IntegerPart, c.Integer);
      EXPECT_EQ(p.FractionPart, c.Fraction);
      EXPECT_EQ(p.SignalBitSize, c.Integer + c.Fraction);
    }
    ui::TCCodeOptionsDlg d(nullptr, config);
    c.Change(d);
    EXPECT_EQ(d.Fracbits->Position(), c.NewFraction);
    EXPECT_EQ(d.IntBits->Min(), c.NewFraction);
    EXPECT_EQ(d.IntBits->Position(), c.NewInteger);
    ASSERT_TRUE(d.OkBtnClick());
    EXPECT_EQ(p.FractionPart, c.NewFraction);
    EXPECT_EQ(p.SignalBitSize, c.NewFraction + c.NewInteger);
  }
}

// A stored signal size that does not match the stored bits (a settings file written by hand:
// 25 + 10 bits beside a 16-bit signal) comes back from an untouched OK as it was, fixed point;
// the generator refuses the format with its message. The size follows the bits once the number
// type or a bit count is changed, within the 32 bits of a fixed-point signal.
TEST_F(TOptions, StoredSignalSizeFollowsTheBitsOnlyWhenTheFormatIsChanged) {
  struct Case {
    const char* What;
    std::function<void(ui::TCCodeOptionsDlg&)> Change;
    int Integer, Fraction, SignalBits;  // -1: the bits' sum as the dialog holds them
  };
  const Case cases[] = {
      {"untouched", nullptr, 25, 10, 16},
      {"floating point chosen", [](ui::TCCodeOptionsDlg& d) { d.FloatNumbox->setChecked(true); }, -1, -1, 33},
      {"fraction bits changed", [](ui::TCCodeOptionsDlg& d) { d.Fracbits->Step(-1); }, -1, 9, -1},
      {"integer bits changed", [](ui::TCCodeOptionsDlg& d) { d.IntBits->SetPosition(20); }, 20, 10, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TCCodeParameterstruct& p = config.Params;
    p.IntegerPart = 25, p.FractionPart = 10, p.SignalBitSize = 16;
    ui::TCCodeOptionsDlg d(nullptr, config);
    EXPECT_TRUE(d.FixedNumBox->isChecked());
    if (c.Change) c.Change(d);
    ASSERT_TRUE(d.OkBtnClick());
    if (c.Integer >= 0) {
      EXPECT_EQ(p.IntegerPart, c.Integer);
    }
    if (c.Fraction >= 0) {
      EXPECT_EQ(p.FractionPart, c.Fraction);
    }
    if (c.SignalBits >= 0) {
      EXPECT_EQ(p.SignalBitSize, c.SignalBits);
    } else {
      EXPECT_EQ(p.SignalBitSize, p.IntegerPart + p.FractionPart);
      EXPECT_LE(p.SignalBitSize, 32);
    }
  }
}

// More than 16 fraction bits leave no integer bit count that keeps the format within 32 bits,
// and a wider format is floating point: the fraction bits stop at 16, and whatever the user
// sets is stored as the fixed-point format the dialog shows.
TEST_F(TOptions, FixedPointChosenStaysFixedPoint) {
  struct Case { int Asked, Fraction, Integer; };
  for (const Case& c : {Case{8, 8, 24}, Case{16, 16, 16}, Case{17, 16, 16}, Case{20, 16, 16}, Case{31, 16, 16}}) {
    SCOPED_TRACE(c.Asked);
    config.Params.IntegerPart = 8, config.Params.FractionPart = 8, config.Params.SignalBitSize = 16;
    {
      ui::TCCodeOptionsDlg d(nullptr, config);
      d.FixedNumBox->setChecked(true);
      d.Fracbits->SetPosition(c.Asked);
      d.IntBits->SetPosition(32);
      ASSERT_TRUE(d.OkBtnClick());
    }
    EXPECT_EQ(config.Params.FractionPart, c.Fraction);
    EXPECT_EQ(config.Params.IntegerPart, c.Integer);
    EXPECT_EQ(config.Params.SignalBitSize, c.Fraction + c.Integer);
    ui::TCCodeOptionsDlg reopened(nullptr, config);
    EXPECT_TRUE(reopened.FixedNumBox->isChecked());
  }
}

// The integer-bits field keeps the focus while the fraction arrow narrows its bounds, so it still
// shows its old count when OK is clicked: OK takes the count held within the bounds, and the
// fixed-point format chosen stays fixed point (no more than 32 bits).
TEST_F(TOptions, FocusedIntegerBitsFieldIsHeldInItsBoundsAtOk) {
  struct Case { int Integer, Fraction; const char* Typed; };
  for (const Case& c : {Case{30, 2, nullptr}, Case{20, 2, "30"}}) {
    SCOPED_TRACE(c.Integer);
    TCCodeParameterstruct& p = config.Params;
    p.IntegerPart = c.Integer, p.FractionPart = c.Fraction, p.SignalBitSize = c.Integer + c.Fraction;
    ui::TCCodeOptionsDlg d(nullptr, config);
    TScriptedUiServices boxes;
    velix::ui::SetAppUiServices(&boxes);
    d.show();
    d.activateWindow();
    d.PageControl1->setCurrentIndex(2);
    d.IntBitsEdit->setFocus();
    if (c.Typed) {
      d.IntBitsEdit->setText(c.Typed);
      ASSERT_TRUE(d.IntBitsEdit->ValidateOnExit());
    }
    d.Fracbits->Step(1);
    EXPECT_EQ(d.IntBits->Max(), 29);
    d.OkBtn->click();
    QApplication::processEvents();
    velix::ui::SetAppUiServices(nullptr);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(p.FractionPart, 3);
    EXPECT_EQ(p.IntegerPart, 29);
    EXPECT_EQ(p.SignalBitSize, 32);
  }
}

// The bit counts are the program's integer edits: a letter is refused with a beep, a right
// click shows the bounds, which the integer bits take from the fraction bits.
TEST_F(TOptions, BitFieldsAreIntegerEditsWithTheirBounds) {
  ui::TCCodeOptionsDlg d(nullptr, config);
  d.show();
  d.Fracbits->SetPosition(8);
  TScriptedUiServices boxes;
  velix::ui::SetAppUiServices(&boxes);
  d.IntBitsEdit->setFocus();
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(d.IntBitsEdit, &letter);
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(2, 2), d.IntBitsEdit->mapToGlobal(QPointF(2, 2)),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(d.IntBitsEdit, &right);
  velix::ui::SetAppUiServices(nullptr);
  EXPECT_EQ(boxes.Beeps(), 1);
  EXPECT_EQ(d.IntBitsEdit->text().toStdString(), "10");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  const std::string& range = boxes.Boxes()[0].Text;
  EXPECT_NE(range.find("8\n\r"), std::string::npos) << range;
  EXPECT_TRUE(range.ends_with("24")) << range;
}

TEST_F(TOptions, RefusedNames) {
  struct Case { const char *c, *h, *par; const char* message; const char* focus; };
  const Case cases[] = {
      {"/w/x.c", " /w/x.c ", "/w/x.par", "Die angegebenen zu erzeugenden Dateien dürfen nicht identisch sein!",
       "ConstFileEdit"},
      {"/w/*.c", "/w/x.h", "/w/x.par", "Falscher Dateiname!", "CFileEdit"},
      {"/w/x.c", "/w/x.h", "/w/*.par", "Falscher Dateiname!", "ParamFileEdit"},
  };
  for (const Case& c : cases) {
    const TCCodeParameterstruct before = config.Params;
    ui::TCCodeOptionsDlg d(nullptr, config);
    d.show();
    d.CFileEdit->setText(c.c), d.ConstFileEdit->setText(c.h), d.ParamFileEdit->setText(c.par);
    TScriptedUiServices boxes;
    velix::ui::SetAppUiServices(&boxes);
    EXPECT_FALSE(d.OkBtnClick());
    velix::ui::SetAppUiServices(nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, c.message);
    EXPECT_EQ(d.PageControl1->currentIndex(), 1);
    EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName().toStdString() : std::string(), c.focus);
    EXPECT_EQ(config.Params, before);
  }
}

// Each search button opens the program's own dialog (German, both letter cases of its
// pattern) starting at the edit's text; cancelled, the edit keeps its text.
TEST_F(TOptions, SearchButtonsOpenTheProgramsOwnDialogs) {
  config.Params.ReferenceFileName = "/w/wo_was.ref";
  ui::TCCodeOptionsDlg d(nullptr, config);
  struct Case { const char* button; QLineEdit* edit; const char* kind; const char* filter; };
  const Case cases[] = {
      {"RefSearchBtn", d.RefFileEdit, "open", "Verweisdatei (*.REF)|*.REF"},
      {"CSearchBtn", d.CFileEdit, "save", "C-Quelltextdatei (*.c)|*.c"},
      {"ConstSearchBtn", d.ConstFileEdit, "save", "Headerdateien (*.h)|*.h"},
      {"SearchParam", d.ParamFileEdit, "save", "Parameteridentifierdatei (*.par)|*.par"},
  };
  for (const Case& c : cases) {
    const std::string before = c.edit->text().toStdString();
    const TSearchSeen seen = ClickSearch(d.findChild<QPushButton*>(c.button));
    EXPECT_EQ(seen.Kind, c.kind) << c.button;
    EXPECT_EQ(seen.Filter, c.filter) << c.button;
    EXPECT_EQ(seen.FileName, before) << c.button;
    EXPECT_EQ(c.edit->text().toStdString(), before) << c.button;
  }
}

TEST_F(TOptions, PagesForTheEye) {
  ui::TCCodeOptionsDlg d(nullptr, config);
  for (int page = 0; page < 3; ++page) {
    d.PageControl1->setCurrentIndex(page);
    Shot(d, "options_page" + std::to_string(page));
  }
}

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

// Esc and the window's close box while the generation runs take the path of "Abbrechen": the run
// ends with code 23 at its next check and the window stays open with the result, which only "OK"
// closes. Once the run is over, they close the window as "OK" does.
TEST(CodeGeneratorWindow, EscAndCloseBoxDuringTheRunCancelIt) {
  velix::test::TestApp();
  for (const bool closeBox : {false, true}) {
    TChain chain(1.0L);
    const std::vector<int32_t> order = chain.Order();
    const TEmitterTable table = TestEmitters();
    TCodeGenerator g(chain.Form, chain.Config, order, table, FixedStamp());
    ui::TCodeGeneratorWindow w(g);
    bool sent = false;
    w.show();
    // The first time the run serves the window's events, the user presses Esc or closes it.
    QTimer::singleShot(0, &w, [&] {
      sent = true;
      if (closeBox) {
        w.close();
      } else {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &esc);
      }
    });
    for (int i = 0; i < 20 && !w.Activated(); ++i) QApplication::processEvents();
    ASSERT_TRUE(w.Activated());
    ASSERT_TRUE(sent);
    EXPECT_EQ(g.ErrorCode, 23) << closeBox;
    EXPECT_TRUE(w.isVisible()) << closeBox;
    EXPECT_EQ(w.findChild<QLabel*>("Action")->text().toStdString(), "Abbruch wurde betätigt!") << closeBox;
    // After the run Esc closes the window.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &esc);
    EXPECT_FALSE(w.isVisible()) << closeBox;
  }
}

}  // namespace
}  // namespace velix::codegen::test
