// A relative data-file name of a picture means the file in the current folder first, then in
// the search folders, for every element that looks a file up (the order the program uses).
#include "animation/Graph.h"
#include "animation/SearchPaths.h"
#include "animation/elements/display/InfoTextGraph.h"
#include "animation/elements/display/InfoTextServices.h"
#include "animation/elements/display/MediaFiles.h"
#include "animation/elements/operator/OperatorRules.h"
#include "platform/BmpFile.h"
#include "tests/animation/ButtonFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace velix::anx::testing_buttons {
namespace {

namespace fs = std::filesystem;

// Keeps the memo lines and error texts for the info-text case to check and ignores every other
// call. The plug-in folder is a path outside the test folder, so no lookup can be satisfied there.
class TInfoScreen : public TInfoTextServices {
 public:
  void ShowHint(TPicture&, const TGraph&, int, int, const std::string&) override {}
  void HideHint(TPicture&, const TGraph&) override {}
  void Beep() override {}
  void ShowMemo(TPicture&, const std::vector<std::string>& lines) override { Memo = lines; }
  void OpenWithViewer(TPicture&, const std::string&) override {}
  void ShowError(const std::string& text) override { Errors.push_back(text); }
  std::string PlugInFolder() const override { return "/nowhere/"; }
  std::vector<std::string> Memo, Errors;
};

class TLibraries : public TBitmapLibraries {
 public:
  // Only id 123 is a library bitmap, which matches the file "123" that SetUp writes, so that case
  // checks that a real file wins over a library id.
  bool HasBitmap(int, int id) const override { return id == 123; }
};

// The picture's files lie in the current folder; the search folders and the plug-in folder
// hold nothing.
class CurrentFolderFiles : public ButtonFixture {
 protected:
  // The folder name includes the process id, so test runs at the same time get separate folders.
  // It becomes the current folder before the files are written, so every file name is relative.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("velix_anx_cwd_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "empty");
    previous_ = fs::current_path();
    fs::current_path(root_);
    std::ofstream("ANX_BUTTONS.TXT") << "Start\r\n";
    std::ofstream("info.txt") << "Erste Zeile\r\n";
    std::ofstream("clip.avi") << "x";
    std::ofstream("123") << "x";
    ASSERT_TRUE(WriteBmp("face.bmp", TBitmap(3, 3, clLime)));
    saved_ = SearchPaths();
    // The only search folder is empty, so each lookup can succeed only through the current folder.
    SearchPaths() = {(root_ / "empty").string()};
    SetInfoTextServices(&info_);
  }
  // Steps run in the reverse order of SetUp. The previous folder is made current again before
  // root_ is removed, because root_ is still the current folder until then.
  void TearDown() override {
    SetInfoTextServices(nullptr);
    SearchPaths() = saved_;
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

  fs::path root_, previous_;
  std::vector<std::string> saved_;
  TInfoScreen info_;
};

TEST_F(CurrentFolderFiles, EveryLookupFindsTheFileBesideTheSystem) {
  const struct {
    const char* Caller;
    std::function<bool()> Finds;
  } cases[] = {
      {"search order",
       [] {
         std::string name = "ANX_BUTTONS.TXT";
         // A file found in the current folder keeps its bare relative name, with no search folder
         // put in front of it.
         return FindFileInSearchPaths(name) && name == "ANX_BUTTONS.TXT";
       }},
      {"dialog button",
       [this] {
         TPicture p;
         auto& d = static_cast<TDlgButtonGraph&>(p.Add(CreateElement(p, "DLGBUTTON")));
         d.DisplayedFile = "ANX_BUTTONS.TXT";
         Screens.Shown.clear();
         p.MousePress(50, 40, false, false);
         // The first four characters of the shown entry are dropped. equivalent() then checks that
         // the rest names the same file as the one in the current folder.
         return Screens.Shown.size() == 1 && fs::equivalent(Screens.Shown[0].substr(4), "ANX_BUTTONS.TXT");
       }},
      {"operator bitmap",
       [] {
         TPicture p;
         TSeparator g(p, p.Values);
         TBitmapSlot slot;
         std::string name;
         // A width of 3 shows that the 3 x 3 face.bmp was the file loaded.
         return slot.Lookup(g, "face.bmp", name) && slot.Bitmap.Width() == 3;
       }},
      {"library bitmap number (a file of that name is a file)",
       [] {
         TPicture p;
         TLibraries libraries;
         p.Libraries = &libraries;
         TGraph g(p, p.Values);
         std::string name = "123";
         return !g.IsLibraryBitmapId(name);
       }},
      {"image, sound and video files",
       [] {
         std::string name = "clip.avi";
         return ResolveDataFile(name) && fs::exists(name);
       }},
      {"info text",
       [this] {
         TPicture p;
         TInfoTextGraph g(p, p.Values);
         g.Text = "";
         g.TextFile = "info.txt";
         g.OutputMode = 1;
         // With Text empty and OutputMode 1, the press shows the file's lines as a memo. The
         // expected line has no trailing "\r\n".
         g.MouseDown(40, 30, false, false);
         return info_.Errors.empty() && info_.Memo == std::vector<std::string>{"Erste Zeile"};
       }},
  };
  // Caller names the case that failed.
  for (const auto& c : cases) EXPECT_TRUE(c.Finds()) << c.Caller;
}

}  // namespace
}  // namespace velix::anx::testing_buttons
