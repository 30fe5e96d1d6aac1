// Data files along the search folders, library bitmap numbers and the small helpers.
#include "animation/Graph.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/SearchPaths.h"
#include "animation/elements/display/InfoTextGraph.h"
#include "animation/elements/display/InfoTextServices.h"
#include "animation/elements/display/SoundGraph.h"
#include "animation/elements/display/SoundService.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace velix::anx {
namespace {

namespace fs = std::filesystem;

// A temporary tree named with the process id, so concurrent test processes do not share it;
// remove_all first clears what an aborted run left, and the destructor removes it again.
struct TFolder {
  fs::path Root = fs::temp_directory_path() / ("velix_anx_paths_" + std::to_string(getpid()));
  TFolder() {
    fs::remove_all(Root);
    fs::create_directories(Root / "Pics");
    fs::create_directories(Root / "Data");
    std::ofstream(Root / "Pics" / "logo.bmp") << "x";
    std::ofstream(Root / "Data" / "Notes.TXT") << "x";
    std::ofstream(Root / "here.txt") << "x";
  }
  ~TFolder() { fs::remove_all(Root); }
};

// Only the bare name after the last "\" is looked for, in each folder in list order. A hit
// rewrites name as the folder, a single "/" and the name as given, whatever its case; a miss, the
// wildcard included, returns false and leaves name untouched.
TEST(SearchPaths, FindFileInSearchPaths) {
  TFolder f;
  const std::string pics = (f.Root / "Pics").string() + "\\";  // a trailing "\" doubles up
  const std::string data = (f.Root / "Data").string();
  const std::vector<std::string> folders{data, pics};
  struct {
    std::string name;
    bool found;
    std::string result;
  } cases[] = {
      {"x\\logo.bmp", true, (f.Root / "Pics").string() + "/logo.bmp"},
      {"C:\\anywhere\\notes.txt", true, data + "/notes.txt"},  // found without regard to case
      {(f.Root / "here.txt").string(), true, (f.Root / "here.txt").string()},
      {"*.*", false, "*.*"},
      {"missing.wav", false, "missing.wav"},
  };
  for (const auto& c : cases) {
    std::string name = c.name;
    EXPECT_EQ(FindFileInSearchPaths(name, folders), c.found) << c.name;
    EXPECT_EQ(name, c.result) << c.name;
  }
}

// A file found through a search folder is handed on under a name that names it on this disk,
// whichever separator the folder was stored with and whatever the letters' case: the name kept
// (the text the picture stores) joins with "/", and the file to open is the one that exists.
// The info text's viewer and memo and the sound element take that file.
TEST(SearchPaths, AFileFoundInASearchFolderIsHandedOnUnderANameThatExists) {
  TFolder f;
  std::ofstream(f.Root / "Data" / "Notiz Ä.txt", std::ios::binary) << "Erste Zeile\r\nK\xFChlung\r\n";
  std::ofstream(f.Root / "Data" / "Hupe.wav", std::ios::binary) << "RIFF";
  const std::string data = (f.Root / "Data").string();
  // Three spellings of the folder (plain, trailing "/", trailing "\") times three stored names:
  // name always gets the folder without its trailing separator and the stored spelling, while file
  // gets the spelling on disk.
  for (const std::string& folder : {data, data + "/", data + "\\"}) {
    for (const std::string& stored : {std::string("C:\\Texte\\Notiz Ä.txt"), std::string("notiz ä.TXT"),
                                      std::string("Notiz Ä.txt")}) {
      SCOPED_TRACE(folder + " | " + stored);
      std::string name = stored, file;
      ASSERT_TRUE(FindFileInSearchPaths(name, {folder}, &file));
      EXPECT_EQ(name, data + "/" + BareFileName(stored));
      EXPECT_EQ(file, (f.Root / "Data" / "Notiz Ä.txt").string());
      EXPECT_TRUE(fs::exists(file));
    }
  }
  // The elements, with the plug-in's search folders as the settings give them.
  SearchPaths() = {data + "\\"};
  // Records the memo's line count and last line, and whether the file handed to the viewer exists
  // on disk.
  struct TScreen : TInfoTextServices {
    std::vector<std::string> Calls;
    void ShowHint(TPicture&, const TGraph&, int, int, const std::string&) override {}
    void HideHint(TPicture&, const TGraph&) override {}
    void Beep() override { Calls.push_back("beep"); }
    void ShowMemo(TPicture&, const std::vector<std::string>& lines) override {
      Calls.push_back("memo " + std::to_string(lines.size()) + " " + lines.back());
    }
    void OpenWithViewer(TPicture&, const std::string& file) override {
      Calls.push_back(std::string("open ") + (fs::exists(file) ? "existing " : "missing ") + file);
    }
    void ShowError(const std::string& text) override { Calls.push_back("error " + text); }
    std::string PlugInFolder() const override { return "/nonexistent/anx/"; }
  } screen;
  SetInfoTextServices(&screen);
  TPicture p;
  TInfoTextGraph info(p, p.Values);
  info.TextFile = "C:\\Texte\\notiz ä.TXT";  // the disk spells it otherwise
  info.Text = "";
  // Mode 1 shows the file as a memo and mode 2 hands it to the viewer; Text is empty, and TextFile
  // names the file in a case the disk does not use.
  for (const int mode : {1, 2}) {
    info.OutputMode = mode;
    info.MouseDown(40, 30, false, false);
  }
  SetInfoTextServices(nullptr);
  const std::string found = (f.Root / "Data" / "Notiz Ä.txt").string();
  // "Kühlung" shows the file's Windows-1252 byte 0xFC read back as "ü", and the two CRLF line ends
  // give two lines.
  EXPECT_EQ(screen.Calls, (std::vector<std::string>{"memo 2 Kühlung", "open existing " + found}));

  struct TSound : TSoundService {
    std::vector<std::string> Calls;
    void PlayUnlessPlaying(const std::string& file) override {
      Calls.push_back(std::string("play ") + (fs::exists(file) ? "existing " : "missing ") + file);
    }
    void Stop() override { Calls.push_back("stop"); }
    void Beep() override { Calls.push_back("beep"); }
    std::string PlugInFolder() const override { return "/nonexistent/anx/"; }
  } sound;
  SetSoundService(&sound);
  TSoundGraph horn(p, p.Values);
  // ReadLine parses by the picture format number, a global; 439 gives the layout whose last field
  // is the file, and the old number is put back afterwards.
  const int format = PictureFormatNumber();
  PictureFormatNumber() = 439;
  std::string fields = "0\t0\t1\t-1\t0\t0\tHupe\t12\tI1\tC:\\Klang\\hupe.WAV";
  horn.ReadLine(fields);
  PictureFormatNumber() = format;
  EXPECT_EQ(horn.File, data + "/hupe.WAV");  // the name kept, joined as this system writes names
  // With CIn, CInMin and CInMax all "1" and i1 = 1 the paint asks to play, and the service gets
  // the existing "Hupe.wav" although the name kept is "hupe.WAV".
  horn.CIn = horn.CInMin = horn.CInMax = "1";
  p.Values[1] = 1;
  TRecordingCanvas canvas;
  horn.Paint(canvas);
  SetSoundService(nullptr);
  SearchPaths().clear();
  EXPECT_EQ(sound.Calls, (std::vector<std::string>{"play existing " + (f.Root / "Data" / "Hupe.wav").string()}));
}

// Path 2 is empty and dropped, Path 3 is missing and Path 4 is never read. Each load replaces the
// global list, and a key that is missing yields an empty list and is created in the store.
TEST(SearchPaths, LoadFromTheSettingsStore) {
  TFolder f;
  TSettingsStore store(f.Root.string());
  const std::string section = "Software\\Tessor Engineering\\ANX\\Search Paths";
  store.WriteString(section, "Path 1", "C:\\Pics");
  store.WriteString(section, "Path 2", "");
  store.WriteString(section, "Path 4", "D:\\late");  // three values: Path 4 is not asked for
  LoadSearchPaths(store, kWindowKey, kWindowSubkey);
  EXPECT_EQ(SearchPaths(), (std::vector<std::string>{"C:\\Pics"}));
  LoadSearchPaths(store, kLoadKey, kLoadSubkey);  // missing: an empty list, key created
  EXPECT_TRUE(SearchPaths().empty());
  EXPECT_TRUE(store.KeyExists("Software\\Tessor Engineering\\Kontrix 98\\VELIX"));
}

// Library 1 holds bitmap 123 and nothing else.
class TFakeLibraries : public TBitmapLibraries {
 public:
  bool HasBitmap(int library, int id) const override { return library == 1 && id == 123; }
};

// A name counts as a library bitmap when its bare part is a number found in the libraries, and
// then the path is stripped to "123"; otherwise the name stays as given, a real file included.
TEST(SearchPaths, LibraryBitmapIds) {
  TFolder f;
  TPicture p;
  TFakeLibraries libs;
  p.Libraries = &libs;
  TGraph g(p, p.Values);
  struct {
    std::string name;
    bool id;
    std::string after;
  } cases[] = {
      {"123", true, "123"},
      {"C:\\folder\\123", true, "123"},
      {"124", false, "124"},
      {"logo", false, "logo"},
      {(f.Root / "Pics" / "logo.bmp").string(), false, (f.Root / "Pics" / "logo.bmp").string()},
  };
  for (const auto& c : cases) {
    std::string name = c.name;
    EXPECT_EQ(g.IsLibraryBitmapId(name), c.id) << c.name;
    EXPECT_EQ(name, c.after) << c.name;
  }
}

// ClampByte holds values to 0..255, and NormalizedRect swaps edges so that Left <= Right and Top
// <= Bottom: {10, 20, 0, 5} gives 0, 5, 10, 20. A version without a number gives build 0.
TEST(SearchPaths, SmallHelpers) {
  EXPECT_EQ(BuildNumberOf("6.0.0.439"), 439);
  EXPECT_EQ(BuildNumberOf("x"), 0);
  EXPECT_EQ(ClampByte(-4), 0);
  EXPECT_EQ(ClampByte(300), 255);
  EXPECT_EQ(ClampByte(17), 17);
  const TRect r = NormalizedRect({10, 20, 0, 5});
  EXPECT_EQ(r.Left, 0);
  EXPECT_EQ(r.Right, 10);
  EXPECT_EQ(r.Top, 5);
  EXPECT_EQ(r.Bottom, 20);
}

}  // namespace
}  // namespace velix::anx
