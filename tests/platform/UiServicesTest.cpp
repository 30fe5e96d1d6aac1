#include "platform/UiServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace velix {
namespace {

TEST(UiServicesTest, DefaultButtonFollowsTheFlags) {
  struct Case {
    unsigned flags;
    int expected;
  };
  const Case cases[] = {
      {MB_OK | MB_ICONSTOP, IDOK},                       // flags 16
      {MB_YESNO | MB_ICONQUESTION, IDYES},               // flags 36
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONWARNING, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_YESNO | MB_DEFBUTTON3, IDYES},                 // no third button: the first one
      {MB_OK | MB_DEFBUTTON2, IDOK},
      {0x7 | MB_ICONINFORMATION, IDOK},                  // unknown button set: a plain OK box
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultMessageBoxButton(c.flags), c.expected) << std::hex << c.flags;
}

TEST(UiServicesTest, ScriptedFakeRecordsBoxesAndAnswersFromItsQueue) {
  TScriptedUiServices ui;
  ui.QueueAnswer(IDNO);
  EXPECT_EQ(ui.MessageBox("Simulation abbrechen?", "RT-VELIX", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(ui.MessageBox("Fehler im Block", "Fehler", MB_YESNO | MB_DEFBUTTON2), IDNO);  // queue empty
  ui.ProgressStart("Lesen", 3);
  ui.ProgressStep(1);
  ui.ProgressEnd();
  ui.Beep();

  EXPECT_EQ(ui.Beeps(), 1);
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[0].Text, "Simulation abbrechen?");
  EXPECT_EQ(ui.Boxes()[0].Caption, "RT-VELIX");
  EXPECT_EQ(ui.Boxes()[0].Flags, 36u);
  EXPECT_EQ(ui.Boxes()[1].Answer, IDNO);
  EXPECT_EQ(ui.ProgressLog(), (std::vector<std::string>{"start Lesen 3", "step 1", "end"}));
}

TEST(UiServicesTest, UnattendedPolicyLogsTheBoxAndTakesItsDefault) {
  std::ostringstream log;
  TUnattendedUiServices ui(log);
  EXPECT_EQ(ui.MessageBox("Datei nicht gefunden", "Fehler", MB_OK | MB_ICONSTOP), IDOK);
  EXPECT_EQ(ui.MessageBox("Überschreiben?", "RT-VELIX", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(log.str(), "Fehler: Datei nicht gefunden [-> OK]\nRT-VELIX: Überschreiben? [-> Nein]\n");
}

// Every box of the program and of its plug-ins goes through the message services, so that a run
// nobody watches never waits for a click. No source but their Qt implementation may open a
// QMessageBox of its own.
TEST(UiServicesTest, NoSourceOutsideTheMessageServicesOpensAQtBoxItself) {
  namespace fs = std::filesystem;
  const fs::path root = VELIX_SOURCE_DIR;
  const std::vector<std::string> allowed = {"platform/ui/QtUiServices.h", "platform/ui/QtUiServices.cpp"};
  std::vector<std::string> offenders;
  int scanned = 0;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& path = it->path();
    if (it->is_directory()) {
      // Tests may drive real boxes; build trees hold generated code; neither is the program.
      const std::string name = path.filename().string();
      if (name == ".git" || name == "tests" || fs::exists(path / "CMakeCache.txt")) it.disable_recursion_pending();
      continue;
    }
    const std::string ext = path.extension().string();
    if (ext != ".cpp" && ext != ".h" && ext != ".c" && ext != ".cc" && ext != ".hpp") continue;
    const std::string relative = fs::relative(path, root).generic_string();
    ++scanned;
    if (std::find(allowed.begin(), allowed.end(), relative) != allowed.end()) continue;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text.find("QMessageBox") != std::string::npos) offenders.push_back(relative);
  }
  EXPECT_GT(scanned, 500);  // the tree was found
  EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

}  // namespace
}  // namespace velix
