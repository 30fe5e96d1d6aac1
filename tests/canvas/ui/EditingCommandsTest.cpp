// The editing commands reached through the main window's command table.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include <QApplication>
#include <QTimer>

#include "../../platform/ui/QtTestApp.h"
#include "model/Block.h"
#include "model/PaintWindow.h"
#include "platform/UiServices.h"
#include "shell/EditCommands.h"
#include "shell/ui/DialogEntryPoints.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/SystemToolbar.h"

namespace velix::ui {
namespace {

namespace fs = std::filesystem;

// Captions as the tests pass them to HasHandler and RunCommand, so each must match the command
// table's caption exactly, including the ampersand that marks the accelerator.
const char* const kEditingCommands[] = {
    "K&opieren", "Einfü&gen", "&Text einfügen", "Block &bearbeiten", "Block &löschen",
    "Block &drehen", "Block-&Info", "Alle Blöcke &selektieren", "Block a&ktiv", "Block &passiv",
    "Alle Blöcke aktivie&ren", "&Eingangsverbindungen löschen", "&Ausgangsverbindungen löschen",
    "&Farbe Eingangsverbindungen...", "Fa&rbe Ausgangsverbindungen...",
    "E&ingangsverbindungen manuell", "Au&sgangsverbindungen manuell",
    "Ei&ngangsverbindungen automatisch", "Aus&gangsverbindungen automatisch", "Rahmen &einfügen",
    "Rahmen &bearbeiten", "Rahmen &löschen", "&Alle Rahmen löschen", "A&utorouter",
    "&An Raster ausrichten", "&Raster anzeigen", "&Bildausschnitt in Ursprung",
    "&System nach rechts verschieben", "S&ystem nach links verschieben",
    "Sys&tem nach unten verschieben", "Syst&em nach oben verschieben"};

class EditingCommands : public ::testing::Test {
 protected:
  // Each test gets its own main window and a temporary directory named after the process id, so
  // test processes running at the same time never share files; mode 0700 limits the directory to
  // its owner.
  void SetUp() override {
    velix::test::TestApp();
    dir = fs::temp_directory_path() / ("velix_editing_" + std::to_string(getpid()));
    fs::create_directories(dir);
    ::chmod(dir.c_str(), 0700);
    TMainWindow::TOptions options;
    options.ShowSplash = false;
    options.Ui = &ui;
    // Stored settings are not read, so every test starts from the window's defaults.
    options.ReadSettings = false;
    window = std::make_unique<TMainWindow>(options);
    // Set after the window exists, so commands that write temporary files write them here; the
    // copy test looks for VECOPY.TMP in this directory.
    form().General.TempPath = dir.string();
  }
  void TearDown() override {
    // The window goes first, so it is destroyed before its temporary directory is removed.
    window.reset();
    fs::remove_all(dir);
  }
  TMainForm& form() { return window->Form(); }
  model::TBlock* Pt1(int x, int y) {
    model::TBlock* b = form().CreateBlock(314, false, false, false, -1, false);
    b->xPos = x;
    b->yPos = y;
    return b;
  }
  // Control states are refreshed before each command, so enabling follows the selection the test
  // has just set; the result is RunCommand's, which tests assert where the command must actually
  // run.
  bool Run(const char* caption) {
    window->UpdateControls();
    return window->RunCommand(caption);
  }

  fs::path dir;
  TScriptedUiServices ui;
  std::unique_ptr<TMainWindow> window;
};

TEST_F(EditingCommands, EveryEditingCommandHasItsHandler) {
  for (const char* caption : kEditingCommands) EXPECT_TRUE(window->HasHandler(caption)) << caption;
  ASSERT_NE(form().PaintWindow, nullptr);
}

TEST_F(EditingCommands, EveryEditingCommandAndToolButtonRunsItsHandler) {
  // Dialogs the commands open are closed as soon as they show; their titles are kept.
  QStringList dialogs;
  QTimer closer;
  // A zero-interval timer fires whenever the event loop is idle, including inside a modal dialog's
  // own loop, so each dialog a command opens is recorded by title and closed instead of blocking
  // the test.
  QObject::connect(&closer, &QTimer::timeout, [&dialogs] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      dialogs << w->windowTitle();
      w->close();
    }
  });
  closer.start(0);
  for (const char* caption : kEditingCommands) {
    SCOPED_TRACE(caption);
    // Paste and text-insert modes left behind by an earlier command are cleared, so each command
    // starts from the plain canvas.
    form().PaintWindow->PasteMode = form().PaintWindow->TextInsertMode = false;
    // A command such as block deletion can remove blocks, so two are added again whenever fewer
    // than two remain.
    if (form().BlockList.Count() < 2) {
      Pt1(100, 100);
      Pt1(300, 100);
    }
    // Commands on one block want exactly one selected.
    const bool one = std::string(caption) == "Block-&Info" || std::string(caption) == "Block &bearbeiten";
    // Either every block is selected or, for the two single-block commands, only the first.
    for (int b = 0; b < form().BlockList.Count(); ++b) form().BlockList.Get(b)->Selected = !one || b == 0;
    EXPECT_TRUE(window->HasHandler(caption));
    // The result is not asserted here; this loop checks only for the not-implemented box and,
    // afterwards, for the dialog titles.
    Run(caption);
    for (const auto& box : ui.Boxes()) EXPECT_NE(box.Text, "Noch nicht implementiert (aber wir arbeiten daran!)");
  }
  closer.stop();
  EXPECT_TRUE(dialogs.contains("Block-Info"));
  EXPECT_TRUE(dialogs.contains("PT1-Glied")) << dialogs.join(", ").toStdString();
  EXPECT_TRUE(dialogs.contains("Gruppenrahmen"));
  // Toolbar buttons reach their commands through CommandOf, so each of these tool numbers must map
  // to a caption that has a handler.
  for (int tool : {1011, 1012, 1013, 1014, 1023, 1038, 1039, 1042, 1055, 1056})
    EXPECT_TRUE(window->HasHandler(TVeHToolbar::CommandOf(tool))) << tool;
}

TEST_F(EditingCommands, SuperblockSelectionEnablesDissolving) {
  model::TBlock* s = form().CreateBlock(383, false, false, false, -1, false);
  ASSERT_NE(s, nullptr);
  window->UpdateControls();
  // Nothing is selected yet, so the command starts disabled.
  EXPECT_FALSE(window->States().Enabled("Superblock au&flösen"));
  s->Selected = true;
  window->UpdateControls();
  EXPECT_TRUE(window->States().Enabled("Superblock au&flösen"));
  Pt1(300, 100)->Selected = true;  // only a single selected superblock is dissolved
  window->UpdateControls();
  EXPECT_FALSE(window->States().Enabled("Superblock au&flösen"));
}

TEST_F(EditingCommands, CopyPasteDeleteAndShiftThroughTheMenu) {
  Pt1(100, 100);
  Pt1(300, 100);
  ASSERT_TRUE(Run("Alle Blöcke &selektieren"));
  EXPECT_EQ(form().SelectedBlockCount(), 2);
  ASSERT_TRUE(Run("K&opieren"));
  EXPECT_TRUE(fs::exists(dir / "VECOPY.TMP"));
  ASSERT_TRUE(Run("Einfü&gen"));
  ASSERT_TRUE(form().PaintWindow->PasteMode);
  // The paste is placed by a left click at (500, 400); the copies keep their 200-pixel spacing, so
  // they land at x 500 and 700.
  form().PaintWindow->ViewMouseDown(model::mbLeft, 0, 500, 400);
  form().PaintWindow->ViewMouseUp(model::mbLeft, 0, 500, 400);
  ASSERT_EQ(form().BlockList.Count(), 4);
  EXPECT_EQ(form().BlockList.Get(2)->xPos, 500);
  EXPECT_EQ(form().BlockList.Get(3)->xPos, 700);
  ASSERT_TRUE(Run("Block &löschen"));  // the pasted copies are the selection
  ASSERT_EQ(form().BlockList.Count(), 2);
  // The two originals remain, still at x 100 and 300.
  EXPECT_EQ(form().BlockList.Get(1)->xPos, 300);
  ASSERT_TRUE(Run("&System nach rechts verschieben"));
  // One shift to the right moves the first block from 100 to 125, a step of 25.
  EXPECT_EQ(form().BlockList.Get(0)->xPos, 125);
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(EditingCommands, MissingDialogAnswersNotImplemented) {
  model::TBlock* b = Pt1(100, 100);
  // The identifier assignment stands for any entry whose dialog is not installed.
  auto& entry = velix::ui::DialogEntryPoints().AssignPID;
  // The entry is saved and put back before any assertion, so a failing ASSERT cannot leave it
  // cleared for later tests.
  const auto installed = entry;
  entry = nullptr;
  // Popup command 16 reaches the cleared entry and must answer with exactly one message box.
  b->PopupCommand(16);
  entry = installed;
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text, "Noch nicht implementiert (aber wir arbeiten daran!)");
}

}  // namespace
}  // namespace velix::ui
