// Data files along the search folders, library bitmap numbers and the small helpers.
#include "animation/Graph.h"
#include "animation/Picture.h"
#include "animation/SearchPaths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace velix::anx {
namespace {

namespace fs = std::filesystem;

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
      {"x\\logo.bmp", true, pics + "logo.bmp"},
      {"C:\\anywhere\\notes.txt", true, data + "\\notes.txt"},  // found without regard to case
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

class TFakeLibraries : public TBitmapLibraries {
 public:
  bool HasBitmap(int library, int id) const override { return library == 1 && id == 123; }
};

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
