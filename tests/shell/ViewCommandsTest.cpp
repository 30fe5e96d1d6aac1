// The help and web pages of the program's help folder (message 1573 when one cannot be opened).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/ViewCommands.h"

namespace velix::shell::test {
namespace {

// The page is looked for in the program folder's help folder. The viewer gets only a page that
// exists. A viewer that fails and a missing page each give one error box.
TEST(ViewCommands, WebPagesOpenFromTheHelpFolderOrGiveMessage1573) {
  // The folder is named with the process id, so parallel test runs do not share it.
  const auto dir = std::filesystem::temp_directory_path() / ("velix_help_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "help");
  std::ofstream(dir / "help" / "homepage.html") << "<html></html>";
  TMainForm form;
  TScriptedUiServices ui;
  form.Ui = &ui;
  form.MessageText = [](int id) { return "M" + std::to_string(id); };
  form.ProgramDir = dir.string() + "/";
  std::vector<std::string> opened;
  // Each viewer records the path it is given and reports success or failure as told.
  auto viewer = [&](bool works) {
    return [&opened, works](const std::string& path) {
      opened.push_back(path);
      return works;
    };
  };
  EXPECT_TRUE(LoadWebPage(form, kHomePage, viewer(true)));
  EXPECT_EQ(opened, (std::vector<std::string>{(dir / "help" / "homepage.html").string()}));
  EXPECT_TRUE(ui.Boxes().empty());

  EXPECT_FALSE(LoadWebPage(form, kHomePage, viewer(false))) << "the viewer cannot be started";
  EXPECT_FALSE(LoadWebPage(form, kBugReportPage, viewer(true))) << "the page is missing";
  EXPECT_EQ(opened.size(), 2u) << "a missing page is not handed to the viewer";
  ASSERT_EQ(ui.Boxes().size(), 2u);
  for (const auto& box : ui.Boxes()) {
    EXPECT_EQ(box.Text, "M1573");
    EXPECT_EQ(box.Caption, "M1002");
    // 0xF0 keeps only the icon bits of the flags.
    EXPECT_EQ(box.Flags & 0xF0, MB_ICONERROR);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velix::shell::test
