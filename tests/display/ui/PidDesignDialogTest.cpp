// The controller design dialog on a real recording: a unit step drives a PT2 into the time
// plot; the dialog's three buttons give the plant values, the controller parameters and their
// transfer into a PID block. The question form and the negative end value are scripted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <array>
#include <cstdlib>
#include <QRegularExpression>

#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/PidDesignDialog.h"
#include "blocks/display/ui/TimePlotWindow.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/PID.h"
#include "platform/rtl/TextFile.h"
#include "tests/display/DisplayFixture.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::display::test {
namespace {

struct Recorded : TDisplayForm {
  TZeitverlauf* Plot;
  blocks::TPID* Pid;
  explicit Recorded(std::function<long double(long double)> input, long double gain = 1.5L) {
    velix::test::TestApp();
    auto* step = Add(Form, new blocks::test::TSignal(&Form, std::move(input)));
    auto* pt2 = Add(Form, new blocks::TPT2(&Form));
    pt2->K = gain, pt2->Zeta = 1, pt2->Omega = 1 / 0.8L;  // (0.8 s + 1)^2
    Plot = Add(Form, new TZeitverlauf(&Form));
    Pid = Add(Form, new blocks::TPID(&Form));
    Pid->BlockName = "Regler";
    Wire(Form, step, 1, pt2, 1);
    Wire(Form, pt2, 1, Plot, 1);
    blocks::test::SetRun(Form, 0.008L, 1500, 1);
    EXPECT_TRUE(RunSystem(Form));
  }
  std::vector<long double> List(const TSingleList& l) const {
    std::vector<long double> v;
    for (int k = 0; k < l.Count(); ++k) v.push_back(l.GetValue(k));
    return v;
  }
};

TEST(PidDesignDialog, ThreeButtonsOnARecordedPt2) {
  Recorded f([](long double) { return 1.0L; });
  f.Form.Modified = false;
  ui::TVePIDDesignDlg d(nullptr, *f.Plot);
  d.AskPlantType = [] {
    ADD_FAILURE() << "a settled PT2 needs no question";
    return TPlantType::Undecided;
  };
  ASSERT_TRUE(d.LBController->isEnabled());
  d.AnalyzeButton->click();
  const auto expected =
      AnalyzeStepResponse(f.List(f.Plot->Plot.TimeValues), f.List(f.Plot->Plot.SignalValues[1]), {});
  ASSERT_TRUE(expected.Done);
  EXPECT_TRUE(d.RBWithComp->isChecked());
  EXPECT_NEAR(static_cast<double>(d.KSEdit->Value()), static_cast<double>(expected.K), 1e-9);
  EXPECT_NEAR(static_cast<double>(d.TUEdit->Value()), static_cast<double>(expected.Tu), 1e-9);
  EXPECT_NEAR(static_cast<double>(d.TGEdit->Value()), static_cast<double>(expected.Tg), 1e-9);
  // The recorded PT2 gives the inflection tangent of its closed form.
  EXPECT_NEAR(static_cast<double>(expected.Tu / 0.8L), 0.282, 0.005);
  EXPECT_NEAR(static_cast<double>(expected.Tg / 0.8L), 2.718, 0.01);
  d.RBWithOvershoot->setChecked(true);
  d.RBDist->setChecked(true);
  d.EvaluateButton->click();
  const TTuning t = EvaluateParameters({true, true, true, TControllerKind::PID}, d.KSEdit->Value(),
                                       d.TUEdit->Value(), d.TGEdit->Value());
  EXPECT_NEAR(static_cast<double>(d.KREdit->Value()), static_cast<double>(t.KR), 1e-9);
  EXPECT_NEAR(static_cast<double>(d.TNEdit->Value()), static_cast<double>(t.TN), 1e-9);
  EXPECT_NEAR(static_cast<double>(d.TVEdit->Value()), static_cast<double>(t.TV), 1e-9);
  d.WriteButton->click();
  EXPECT_NEAR(static_cast<double>(f.Pid->KR), static_cast<double>(d.KREdit->Value()), 1e-9);
  EXPECT_NEAR(static_cast<double>(f.Pid->TN), static_cast<double>(d.TNEdit->Value()), 1e-9);
  EXPECT_NEAR(static_cast<double>(f.Pid->TV), static_cast<double>(d.TVEdit->Value()), 1e-9);
  EXPECT_TRUE(f.Pid->POn && f.Pid->IOn && f.Pid->DOn);
  EXPECT_TRUE(f.Form.Modified);
  d.grab().save(QString(VELIX_BINARY_DIR) + "/pid_design.png");
  d.Button1->click();
  EXPECT_NEAR(static_cast<double>(f.Form.PlantParameters[1]), static_cast<double>(expected.Tu), 1e-9);
}

TEST(PidDesignDialog, RisingCurveAsksAndNegativeEndIsRefused) {
  Recorded rising([](long double t) { return t > 11.9L ? 50.0L * (t - 11.9L) * (t - 11.9L) * 1e4L : 1.0L; });
  ui::TVePIDDesignDlg d(nullptr, *rising.Plot);
  int asked = 0;
  d.AskPlantType = [&] {
    ++asked;
    return TPlantType::Undecided;  // "Sonstiger Streckentyp": nothing changes
  };
  const long double before = d.TUEdit->Value();
  d.AnalyzeButton->click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(d.TUEdit->Value(), before);
  d.AskPlantType = [&] { return TPlantType::Integrating; };
  d.AnalyzeButton->click();
  EXPECT_TRUE(d.RBWithoutComp->isChecked());
  EXPECT_FALSE(d.TGEdit->isEnabled());

  Recorded negative([](long double) { return 1.0L; }, -1.5L);
  TScriptedUiServices ui;
  negative.Form.Ui = &ui;
  ui::TVePIDDesignDlg n(nullptr, *negative.Plot);
  n.AnalyzeButton->click();
  ASSERT_EQ(ui.Boxes().size(), 1u);
}

// The analysis of a falling end writes a negative slope and Tu; the computation clamps them and
// OK stores them.
TEST(PidDesignDialog, NegativePlantValuesAreComputedAndStored) {
  Recorded f([](long double) { return 1.0L; });
  TScriptedUiServices ui;
  f.Form.Ui = &ui;
  ui::TVePIDDesignDlg d(nullptr, *f.Plot);
  d.show();
  d.RBWithoutComp->setChecked(true);
  d.KSEdit->SetValue(-0.5L);
  d.TUEdit->SetValue(-0.2L);
  d.RBP->setChecked(true);
  d.EvaluateButton->click();
  const TTuning t = EvaluateParameters({false, d.RBWithOvershoot->isChecked(), d.RBDist->isChecked(), TControllerKind::P},
                                       -0.5L, -0.2L, d.TGEdit->Value());
  EXPECT_NEAR(static_cast<double>(d.KREdit->Value() / t.KR), 1.0, 1e-9);
  EXPECT_GT(d.KREdit->Value(), 1e9L) << "K and Tu clamped to 1e-10";
  d.Button1->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(f.Form.PlantParameters[0], -0.5L);
  EXPECT_EQ(f.Form.PlantParameters[1], -0.2L);
  EXPECT_TRUE(ui.Boxes().empty());
}

// The design dialog as the plot window's command opens it, closed with an untouched OK: the
// stored plant values come back as they were, also those beyond the fields' bounds and digits
// beyond what the fields show; the controller block is written only by "Parameter übernehmen".
TEST(PidDesignDialog, UntouchedOkKeepsTheStoredPlantValuesAndTheController) {
  Recorded f([](long double) { return 1.0L; });
  const std::array<long double, 3> cases[] = {
      {0, 0, 0},
      {1.23456789012345678L, 0.98765432109876543L, 7.00000000000000001L},
      {-0.5L, -1, 1e40L},
      {1e-30L, 255, 2},
  };
  auto record = [](model::TBlock& b) {
    rtl::TTextWriter w;
    b.WriteToFile(w);
    return w.Bytes();
  };
  const std::string controller = record(*f.Pid), plot = record(*f.Plot);
  for (const auto& stored : cases) {
    SCOPED_TRACE(static_cast<double>(stored[2]));
    f.Form.PlantParameters = stored;
    bool pressed = false;
    QTimer::singleShot(0, [&] {
      auto* d = dynamic_cast<ui::TVePIDDesignDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      d->Button1->click();
      pressed = true;
    });
    ui::OpenPidDesign(nullptr, *f.Plot);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(f.Form.PlantParameters, stored);
    EXPECT_EQ(record(*f.Pid), controller);
    EXPECT_EQ(record(*f.Plot), plot);
  }
}

// The dialog opens at the centre of the screen, not over the plot window that opens it.
TEST(PidDesignDialog, OpensAtTheCentreOfTheScreen) {
  Recorded f([](long double) { return 1.0L; });
  QWidget owner;
  owner.setGeometry(20, 30, 300, 200);
  owner.show();
  QApplication::processEvents();
  ui::TVePIDDesignDlg d(&owner, *f.Plot);
  d.show();
  QApplication::processEvents();
  QScreen* screen = d.screen();
  ASSERT_NE(screen, nullptr);
  const QPoint centre = screen->availableGeometry().center(), at = d.frameGeometry().center();
  EXPECT_LE(std::abs(at.x() - centre.x()), 1) << at.x() << " " << centre.x();
  EXPECT_LE(std::abs(at.y() - centre.y()), 1) << at.y() << " " << centre.y();
  EXPECT_TRUE(screen->availableGeometry().contains(d.frameGeometry()));
}

// The plot window's "&PID-Entwurf..." opens the dialog owned by the window the block dialogs are
// owned by (the main window), not by the plot window.
TEST(PidDesignDialog, TheMenuOpensItOwnedByTheBlockDialogsOwner) {
  Recorded f([](long double) { return 1.0L; });
  QWidget mainWindow;
  ui::InstallDisplayViews(f.Env, &mainWindow);
  ui::TZeitverlaufWindow window(*f.Plot);
  QAction* item = nullptr;
  for (QAction* menu : window.menuBar()->actions())
    if (menu->menu() != nullptr)
      for (QAction* a : menu->menu()->actions())
        if (a->text() == QStringLiteral("&PID-Entwurf...")) item = a;
  ASSERT_NE(item, nullptr);
  QWidget* owner = &window;
  QString title;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    owner = d->parentWidget(), title = d->windowTitle();
    d->reject();
  });
  item->trigger();
  EXPECT_EQ(title, QStringLiteral("PID-Entwurf"));
  EXPECT_EQ(owner, &mainWindow);
}

// A label with an access key shows it underlined only with a control to select; without one the
// "&" would stand in the text.
TEST(PidDesignDialog, EveryAccessKeyLabelSelectsItsControl) {
  Recorded f([](long double) { return 1.0L; });
  ui::TVePIDDesignDlg d(nullptr, *f.Plot);
  const QRegularExpression accessKey(QStringLiteral("(^|[^&])&[^&]"));
  int labelled = 0;
  for (QLabel* label : d.findChildren<QLabel*>()) {
    if (!label->text().contains(accessKey)) continue;
    ++labelled;
    EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
  }
  EXPECT_GE(labelled, 7);  // the curve and controller lists, the plant and controller fields
  const auto buddyOf = [&](const char* text) -> QWidget* {
    for (QLabel* label : d.findChildren<QLabel*>())
      if (label->text() == QString::fromUtf8(text)) return label->buddy();
    return nullptr;
  };
  EXPECT_EQ(buddyOf("Streckenparameter für &Kurve Nr."), d.LBCurve);
  EXPECT_EQ(buddyOf("in Re&glerblock"), d.LBController);
}

}  // namespace
}  // namespace velix::display::test
