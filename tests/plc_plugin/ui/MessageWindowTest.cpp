// The shared message window and its mailslot: the open count, bare lines without a position,
// lines with one in the block's form, and emptying when the mailslot is created again.
#include <gtest/gtest.h>

#include <QListWidget>

#include "plc/engine/MessageLog.h"
#include "plc/plugin/ui/MessageWindow.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::plc::plugin {
namespace {

QStringList Lines(TMSGDlg& dlg) {
  QStringList lines;
  for (int i = 0; i < dlg.List().count(); ++i) lines << dlg.List().item(i)->text();
  return lines;
}

TEST(MessageWindow, MailslotLivesFromTheFirstStartToTheLastEnd) {
  velix::test::TestApp();
  TMSGDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Meldungen der Relvo-Blöcke"));
  EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
  TLogMsgClass log;
  log.BlockName = "PLC1";
  log.FileName = "/anlage/programme/pump.awl";
  log.AddMessage(nullptr, "vor dem Start", nullptr);
  EXPECT_FALSE(log.SendLogToMailslot(&dlg));  // no block simulates: nothing is sent

  dlg.OpenMailslot();
  dlg.OpenMailslot();
  log.AddMessage(nullptr, "ohne Position", nullptr);
  ASSERT_TRUE(log.SendLogToMailslot(&dlg));
  log.AddMessage(nullptr, "Division durch Null", MakeSourceRef(0, 12, 10));
  ASSERT_TRUE(log.SendLogToMailslot(&dlg));
  EXPECT_FALSE(dlg.isVisible());
  dlg.PollMailslot();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(Lines(dlg), (QStringList{"ohne Position", "Block: PLC1 Datei: pump.awl Zeile 12 : Division durch Null"}));

  dlg.CloseMailslot();  // the first block ends; the second still simulates
  EXPECT_TRUE(log.SendLogToMailslot(&dlg));
  dlg.CloseMailslot();
  EXPECT_FALSE(dlg.IsOpen());
  EXPECT_EQ(Lines(dlg).size(), 2);  // sent after the last poll: gone with the mailslot
  EXPECT_FALSE(log.SendLogToMailslot(&dlg));
  dlg.PollMailslot();
  EXPECT_EQ(Lines(dlg).size(), 2);
  dlg.OpenMailslot();
  EXPECT_TRUE(Lines(dlg).isEmpty());
}

}  // namespace
}  // namespace velix::plc::plugin
