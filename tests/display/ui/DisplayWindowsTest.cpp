// The digital display's window after a run and the message window bound to the message list.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include <QCheckBox>
#include <QPrinterInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "blocks/display/MessageBlock.h"
#include "blocks/display/ui/DigitalDisplayWindow.h"
#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/MessageForm.h"
#include "platform/SystemErrorText.h"
#include "platform/ui/QtUiServices.h"
#include "shell/CalculateSimulation.h"
#include "tests/display/DisplayFixture.h"
#include "tests/display/ui/PrintFolder.h"
#include "tests/display/ui/SaveDialogAnswer.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::display::test {
namespace {

TEST(DigitalDisplayWindow, DigitsInTheChosenColourAndFixedSize) {
  velix::test::TestApp();
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* src = Add(f.Form, new TSignal(&f.Form, [](long double t) { return 100 * t; }));
  auto* d = Add(f.Form, new TDigitalDisplay(&f.Form));
  Wire(f.Form, src, 1, d, 1);
  d->ColorIndex = 3;
  d->UnitText = "bar";
  auto* w = dynamic_cast<ui::TDigitalDisplayWindow*>(d->View());
  ASSERT_NE(w, nullptr);
  blocks::test::SetRun(f.Form, 0.1L, 10, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  w->grab();  // a paint of the window draws the whole picture, the unit line included
  const QImage& img = w->WindowBitmap();
  img.save(QString(VELIX_BINARY_DIR) + "/digital_display.png");
  int aqua = 0, red = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y) | 0xFF000000u;
      aqua += c == qRgb(0, 255, 255) && ui::TDigitalDisplayWindow::DigitRect.contains(x, y);
      red += c == qRgb(255, 0, 0) && QRect(11, 14, 11, 25).contains(x, y);
    }
  EXPECT_GT(aqua, 20);
  EXPECT_GT(red, 5);  // the rising arrow
  int unitInk = 0;
  for (int y = 50; y < 70; ++y)
    for (int x = 10; x < 140; ++x) unitInk += qGray(img.pixel(x, y)) < 100;
  EXPECT_GT(unitInk, 10);  // "bar" in black on silver
  EXPECT_EQ(w->minimumWidth(), w->maximumWidth());
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
}

// A factor of 0 stops the run at its first step; the window's repaint still works and shows
// an empty digit field (no number exists) with the factor in the second line.
TEST(DigitalDisplayWindow, ZeroFactorStopsTheRunAndLeavesTheDigitFieldEmpty) {
  velix::test::TestApp();
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* src = Add(f.Form, new TSignal(&f.Form, [](long double) { return 7.0L; }));
  auto* d = Add(f.Form, new TDigitalDisplay(&f.Form));
  Wire(f.Form, src, 1, d, 1);
  d->ScaleFactor = 0;
  auto* w = dynamic_cast<ui::TDigitalDisplayWindow*>(d->View());
  ASSERT_NE(w, nullptr);
  blocks::test::SetRun(f.Form, 0.1L, 10, 0);
  EXPECT_THROW(RunSystem(f.Form), shell::ESimulationFault);
  w->grab();
  const QImage& img = w->WindowBitmap();
  img.save(QString(VELIX_BINARY_DIR) + "/digital_display_zero_factor.png");
  int notBlack = 0;
  const QRect field = ui::TDigitalDisplayWindow::DigitRect;
  for (int y = field.top(); y <= field.bottom(); ++y)
    for (int x = field.left(); x <= field.right(); ++x) notBlack += (img.pixel(x, y) | 0xFF000000u) != qRgb(0, 0, 0);
  EXPECT_EQ(notBlack, 0);
  int factorInk = 0;
  for (int y = 50; y < 70; ++y)
    for (int x = 10; x < 140; ++x) factorInk += qGray(img.pixel(x, y)) < 100;
  EXPECT_GT(factorInk, 10);  // "x 0"
}

// "Meldungen speichern..." and the log name's "..." ask through the program's save dialog with
// the message-file filter; the first writes the list, the second takes the name.
TEST(MessageForm, SaveAndLogNameThroughTheProgramsSaveDialog) {
  velix::test::TestApp();
  TDisplayForm f;
  TMessageList list;
  f.Env.Messages = &list;
  ui::TMessageForm form(MessagesOf(&f.Form));
  MessagesOf(&f.Form).Add({"Kessel", 1, "T = 0.5", "Alarm"}, false, "");
  const QString filter = QString::fromStdString(LoadResString(1502)) + " (*.msg) (*.msg *.MSG)";  // the label, both cases
  struct Case {
    const char* Button;
    const char* File;
  } cases[] = {{"Meldungen &speichern...", "liste.msg"}, {"...", "log.msg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Button);
    QPushButton* button = nullptr;
    for (QPushButton* b : form.findChildren<QPushButton*>())
      if (b->text() == c.Button) button = b;
    ASSERT_NE(button, nullptr);
    TSaveDialogAnswer answer;
    answer.Arm(QString::fromStdString(f.File(c.File)));
    button->click();
    EXPECT_FALSE(answer.Other) << "a dialog other than the program's save dialog";
    ASSERT_TRUE(answer.Own);
    EXPECT_EQ(answer.Filter, filter);
  }
  EXPECT_EQ(ReadBytes(f.File("liste.msg")), MessageLine({"Kessel", 1, "T = 0.5", "Alarm"}) + "\r\n");
  EXPECT_EQ(form.MsgFileNameEdit()->text().toStdString(), f.File("log.msg"));
  EXPECT_EQ(f.Form.MessageLogFileName, f.File("log.msg"));
}

TEST(MessageForm, ListFollowsEntriesAndLockDisablesFileOptions) {
  velix::test::TestApp();
  TDisplayForm f;
  TMessageList list;
  f.Env.Messages = &list;
  f.Form.MsgOnlineSave = false;
  f.Form.MessageLogFileName = "vorher.log";
  ui::TMessageForm form(MessagesOf(&f.Form));
  EXPECT_FALSE(form.CB(1)->isChecked());
  EXPECT_EQ(form.MsgFileNameEdit()->text(), "vorher.log");
  EXPECT_EQ(form.windowTitle(), "Meldungen / Alarme");
  auto* src = Add(f.Form, new TSignal(&f.Form, [](long double t) { return t > 0.25L ? 5.0L : 0.0L; }));
  auto* m = Add(f.Form, new TVeMessage(&f.Form));
  m->BlockName = "Alarm";
  Wire(f.Form, src, 1, m, 1);
  blocks::test::SetRun(f.Form, 0.1L, 5, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  // "Zeit" and "Block" keep their widths.
  EXPECT_EQ(form.ListView()->columnWidth(1), 100);
  EXPECT_EQ(form.ListView()->columnWidth(2), 150);
  EXPECT_GT(form.ListView()->width(), 250);
  EXPECT_EQ(form.ListView()->columnWidth(0), form.ListView()->width() - 250);
  ASSERT_EQ(form.ListView()->topLevelItemCount(), 1);
  EXPECT_EQ(form.ListView()->topLevelItem(0)->text(0), "ON");
  EXPECT_EQ(form.ListView()->topLevelItem(0)->text(1), "T = 0.3");
  EXPECT_EQ(form.ListView()->topLevelItem(0)->text(2), "Alarm");

  form.LockFileOptions();
  EXPECT_FALSE(form.CB(1)->isEnabled());
  EXPECT_FALSE(form.CB(5)->isEnabled());
  EXPECT_FALSE(form.MsgFileNameEdit()->isEnabled());
  EXPECT_TRUE(form.CB(2)->isEnabled());
  form.UnlockFileOptions();
  EXPECT_TRUE(form.FileButton()->isEnabled());

  // The window's switches and name are the main form's options (those the next run reads and
  // the system file stores); a name the form gets from a loaded system is shown.
  form.CB(4)->click();  // beep off
  EXPECT_FALSE(f.Form.MsgBeep);
  form.CB(1)->click();  // online saving on
  EXPECT_TRUE(f.Form.MsgOnlineSave);
  form.MsgFileNameEdit()->setText("ablauf.msg");
  EXPECT_EQ(f.Form.MessageLogFileName, "ablauf.msg");
  f.Form.MessageLogFileName = "geladen.log";
  form.ShowMessageFileName();
  EXPECT_EQ(form.MsgFileNameEdit()->text(), "geladen.log");
  EXPECT_EQ(f.Form.MessageLogFileName, "geladen.log");
  ASSERT_TRUE(form.SaveTo(QString::fromStdString(f.File("a.msg"))));
  EXPECT_EQ(ReadBytes(f.File("a.msg")), MessageLine(list.Entries[0]) + "\r\n");
  // A file that cannot be created is reported once, with why.
  TScriptedUiServices boxes;
  velix::ui::SetAppUiServices(&boxes);
  const std::string unwritable = f.File("fehlt/a.msg");
  EXPECT_FALSE(form.SaveTo(QString::fromStdString(unwritable)));
  velix::ui::SetAppUiServices(nullptr);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].Text,
            "Die Datei \"" + unwritable + "\" kann nicht geschrieben werden (" + SystemErrorText(ENOENT) + ").");
  EXPECT_EQ(boxes.Boxes()[0].Caption, "RT-VELIX");
  form.ClearMessages();
  EXPECT_EQ(form.ListView()->topLevelItemCount(), 0);

  // The printout of a run goes to the printer (here a PDF file).
  const QString pdf = QString::fromStdString(f.File("meldungen.pdf"));
  ASSERT_TRUE(ui::TMessageForm::PrintMessageLines({"ON   T = 0.3   Alarm", "OFF  T = 0.4   Alarm"}, pdf));
  EXPECT_EQ(ReadBytes(pdf.toStdString()).substr(0, 5), "%PDF-");

  // Without a printer the printout of a run goes into "Meldungen.pdf" in the start folder, which
  // a box names; an earlier one stays. A printout that cannot be written gives the failure to the
  // run, which ends on it.
  if (QPrinterInfo::defaultPrinter().isNull()) {
    {
      std::ofstream earlier(f.File("Meldungen.pdf"));
      earlier << "alt";
    }
    std::string failure = "unset";
    TScriptedUiServices printed;
    PrintIn(f.Dir, printed, [&] { failure = ui::TMessageForm::PrintRunMessages({"ON   T = 0.3   Alarm"}); });
    EXPECT_EQ(failure, "");
    ASSERT_EQ(printed.Boxes().size(), 1u);
    EXPECT_NE(printed.Boxes()[0].Text.find(f.File("Meldungen (2).pdf")), std::string::npos) << printed.Boxes()[0].Text;
    EXPECT_EQ(ReadBytes(f.File("Meldungen.pdf")), "alt");
    TScriptedUiServices gone;
    PrintInVanishedFolder(f.Dir, gone, [&] { failure = ui::TMessageForm::PrintRunMessages({"ON   T = 0.3   Alarm"}); });
    EXPECT_TRUE(gone.Boxes().empty());
    EXPECT_EQ(failure.rfind("Die Druckausgabe kann nicht in die Datei Meldungen.pdf geschrieben werden", 0), 0u) << failure;
  }
}

}  // namespace
}  // namespace velix::display::test
