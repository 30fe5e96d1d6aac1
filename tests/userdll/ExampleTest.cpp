// The plug-in example: generator -> sample plug-in (first-order lag with limiter) -> time plot
// and signal file. The committed file is what the program's writer makes of it; the program
// runs it unattended with the gcc-built sample library, and refuses it with exit status 1
// when the library is missing, is no library, or was built for another interface.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "blocks/display/FileOutput.h"
#include "blocks/display/TimePlot.h"
#include "blocks/sources_dynamic/Generator.h"
#include "model/Connection.h"
#include "model/ExportPar.h"
#include "tests/platform/CommaLocale.h"
#include "tests/support/SocketFolder.h"
#include "tests/userdll/UserDllFixture.h"

namespace velix::coupling::test {
namespace {

template <class T>
T* Add(TMainForm& f, int32_t typeId, const std::string& name, int x, int y) {
  auto* t = dynamic_cast<T*>(f.CreateBlock(typeId, false, true, true, -1, false));
  if (t == nullptr) throw std::runtime_error("block type " + std::to_string(typeId) + " is not built");
  t->BlockName = name;
  t->xPos = x;
  t->yPos = y;
  return t;
}

void Wire(TMainForm& f, model::TBlock* src, int out, model::TBlock* dst, int in) {
  auto* c = new model::TConnection(&f, src, out, RGB(0, 0, 255));
  c->DestBlock = dst;
  c->DestInput = in;
  dst->Inputs[in] = {src, out};
  f.ConnList.Add(c);
  dst->ConnectionChanged();
}

// Sine of amplitude 2 through the lag (K 1.5, T 0.5) limited to [-1.2, 1.2], 10 s in 0.01 s.
bool WritePlugInExample(const std::string& path) {
  TMainForm f;
  f.SetDefaults();
  f.CurrentDayNumber = [] { return 46000; };
  f.FileAccessMode = 100;
  f.ProgramDir = std::string(VELIX_BINARY_DIR) + "/";
  f.SearchPaths = {f.ProgramDir};
  f.ProjectInfo.SetLine(1, "Beispiel PLUGIN.BSY");
  f.EndTime = 10;
  f.StepSize = 0.01L;
  auto* g = Add<blocks::TGenerator>(f, 301, "Sinus", 50, 100);
  g->SignalType = blocks::TGenerator::kSine;
  g->Amplitude = 2;
  g->Omega = 2;
  auto* lag = Add<TUser1>(f, 385, "PT1 begrenzt", 200, 100);
  lag->DllFileName = "PT1LIM.DLL";
  lag->BindPlugInExports();
  if (!lag->Bound()) return false;
  // Stored as users write it, found in the program folder wherever the program is.
  lag->DllFileName = "PT1LIM.DLL";
  lag->TakePortCounts();
  lag->Params.FloatValue[0] = 1.5L;
  lag->Params.FloatValue[1] = 0.5L;
  lag->Params.FloatValue[2] = -1.2L;
  lag->Params.FloatValue[3] = 1.2L;
  auto* plot = Add<display::TZeitverlauf>(f, 364, "Zeitverlauf", 350, 60);
  plot->Plot.TMin = 0;
  plot->Plot.TMax = 10;
  plot->Plot.AutoTMax = plot->Plot.TMax;
  plot->Plot.Grid = 1;
  for (int k = 0; k < 4; ++k) plot->Plot.YMin[k] = -2.5, plot->Plot.YMax[k] = 2.5;
  // Stored shown: the plot is what one opens the example for.
  plot->Window.Minimized = false;
  plot->WindowMinimized = 0;
  plot->Window.Left = 80, plot->Window.Top = 80, plot->Window.Width = 560, plot->Window.Height = 400;
  auto* out = Add<display::TFileOutput>(f, 373, "Ausgang", 350, 220);
  out->FileName = "PLUGIN.SIM";
  auto* in = Add<display::TFileOutput>(f, 373, "Eingang", 200, 220);
  in->FileName = "PLUGIN_U.SIM";
  Wire(f, g, 1, lag, 1);
  Wire(f, g, 1, plot, 1);
  Wire(f, lag, 1, plot, 2);
  Wire(f, lag, 1, out, 1);
  Wire(f, g, 1, in, 1);
  return f.SaveAs(path);
}

const fs::path kExample = fs::path(VELIX_SOURCE_DIR) / "examples" / "PLUGIN.BSY";

TEST_F(UserDllTest, TheCommittedExampleIsTheWritersOutput) {
  if (std::getenv("VELIX_WRITE_EXAMPLES") != nullptr) {
    ASSERT_TRUE(WritePlugInExample(kExample.string()));
  }
  ASSERT_TRUE(WritePlugInExample((dir / "PLUGIN.BSY").string()));
  EXPECT_EQ(ReadAll(dir / "PLUGIN.BSY"), ReadAll(kExample));
}

// The sample keeps its initial value in the system file and writes its limits into the
// documentation with the C library, inside a host that runs in the desktop's locale: a decimal
// comma there must neither reach the file or the documentation nor lose the value read back.
TEST_F(UserDllTest, SampleDataLinesAndDocumentationKeepTheDecimalPoint) {
  auto bind = [](TMainForm& f) {
    f.SetDefaults();
    f.ProgramDir = std::string(VELIX_BINARY_DIR) + "/";
    f.SearchPaths = {f.ProgramDir};
    auto* lag = dynamic_cast<TUser1*>(f.CreateBlock(385, false, true, true, -1, false));
    lag->DllFileName = "PT1LIM.DLL";
    lag->BindPlugInExports();
    return lag;
  };
  TMainForm source;
  TUser1* lag = bind(source);
  ASSERT_TRUE(lag != nullptr && lag->Bound());
  lag->TakePortCounts();
  lag->Params.FloatValue[2] = -1.25L;
  lag->Params.FloatValue[3] = 1.5L;
  rtl::TTextWriter record;
  lag->WriteToFile(record);
  std::string text = record.Bytes();
  const size_t y0 = text.find("y0 0\r\n");
  ASSERT_NE(y0, std::string::npos) << text;
  text.replace(y0, 7, "y0 0.375\r\n");
  int skipped = 0;
  for (bool comma : {false, true}) {
    std::optional<velix::test::TCommaLocale> locale;
    if (comma && !locale.emplace().Active()) {
      std::printf("skipped row 'decimal comma locale': no locale with a decimal comma is installed\n");
      ++skipped;
      continue;
    }
    SCOPED_TRACE(comma ? "comma locale" : "C locale");
    TMainForm f;
    f.SetDefaults();
    f.ProgramDir = std::string(VELIX_BINARY_DIR) + "/";
    f.SearchPaths = {f.ProgramDir};
    auto* copy = new TUser1(&f);
    f.BlockList.Add(copy);
    rtl::TTextReader r;
    r.SetBytes(text + "[Connection Count]\r\n0\r\n");
    r.ReadLn();
    r.ReadLn();
    copy->ReadFromFile(r);
    ASSERT_FALSE(r.Failed());
    ASSERT_TRUE(copy->Bound());
    copy->PlaceOnDiagram(false);
    rtl::TTextWriter again, doc;
    copy->WriteToFile(again);
    copy->WriteParToDocFile(doc);
    EXPECT_NE(again.Bytes().find("\r\ny0 0.375\r\n"), std::string::npos) << again.Bytes();
    EXPECT_NE(doc.Bytes().find("Anfangswert 0.375"), std::string::npos) << doc.Bytes();
    EXPECT_NE(doc.Bytes().find("Grenzen -1.25 bis 1.5"), std::string::npos) << doc.Bytes();
  }
  std::printf("%d of 2 locale rows skipped\n", skipped);
}

class ProgramRunTest : public UserDllTest {
 protected:
  void SetUp() override {
    UserDllTest::SetUp();
    fs::create_directories(dir / "config" / "Tessor Engineering");
    fs::create_directories(dir / "work");
    fs::create_directories(dir / "libs");
    std::ofstream(dir / "config" / "Tessor Engineering" / "Registry.ini")
        << "[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\Start Directory]\n"
        << "Mode=1\nDefStartDir=" << (dir / "work").string() << "\n"
        << "[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\Search Paths]\n"
        << "Path 1=" << (dir / "libs").string() << "\n";
  }
  int Run(const fs::path& system, std::string& err) {
    const std::string command = "cd '" + dir.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" +
                                (dir / "config").string() + "' VELIX_CONTROL_SOCKET='" +
                                (sockets / "control.sock") + (std::string("' timeout 60 '") + VELIX_BINARY_DIR + "/RTVelix' '") +
                                system.string() + "' /S /C 2>err.txt >/dev/null";
    const int status = std::system(command.c_str());
    err = ReadAll(dir / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  velix::test::TSocketFolder sockets;
};

// The block counts its export parameters from 1, a plug-in from 0: the sample's K and T are the
// block's parameters 1 and 2, read and set each under its own name.
TEST_F(UserDllTest, ExportParametersReachThePlugInFromItsFirstIndex) {
  TMainForm f;
  f.SetDefaults();
  f.ProgramDir = std::string(VELIX_BINARY_DIR) + "/";
  f.SearchPaths = {f.ProgramDir};
  auto* lag = dynamic_cast<TUser1*>(f.CreateBlock(385, false, true, true, -1, false));
  ASSERT_NE(lag, nullptr);
  lag->DllFileName = "PT1LIM.DLL";
  lag->BindPlugInExports();
  ASSERT_TRUE(lag->Bound());
  lag->TakePortCounts();
  lag->Params.FloatValue[0] = 1.5L;  // K
  lag->Params.FloatValue[1] = 0.5L;  // T
  ASSERT_EQ(lag->GetExportParCount(), 2);
  const struct {
    int Index;
    const char* Name;
    long double Value, Set;
  } rows[] = {{1, "K", 1.5L, 3.0L}, {2, "T", 0.5L, 0.25L}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Name);
    const auto par = lag->GetExportPar(r.Index);
    ASSERT_NE(par, nullptr);
    EXPECT_EQ(par->ParamName, r.Name);
    EXPECT_EQ(par->FloatValue, r.Value);
    model::TExportPar changed = *par;
    changed.FloatValue = r.Set;
    lag->SetExportPar(r.Index, changed);
    EXPECT_EQ(lag->GetExportPar(r.Index)->FloatValue, r.Set);
  }
  EXPECT_EQ(lag->Params.FloatValue[0], 3.0L);
  EXPECT_EQ(lag->Params.FloatValue[1], 0.25L);
}

TEST_F(ProgramRunTest, TheExampleRunsWithTheSampleLibrary) {
  std::string err;
  ASSERT_EQ(Run(kExample, err), 0) << err;
  // 1001 lines of "time   value" after the head lines.
  EXPECT_GT(fs::file_size(dir / "work" / "PLUGIN.SIM"), 1000u * 40u);
  EXPECT_TRUE(fs::exists(dir / "work" / "PLUGIN_U.SIM"));
}

struct TRefusal {
  const char* Name;
  std::string Library;                 // the name the system file gives
  std::function<void(const fs::path&)> Prepare;  // gets the search folder
  std::vector<std::string> Messages;   // in this order on stderr
};

TEST_F(ProgramRunTest, BrokenLibrariesRefuseTheRunWithNothingWritten) {
  const std::string example = ReadAll(kExample);
  const TRefusal cases[] = {
      {"renamed away", "WEG.DLL", [](const fs::path&) {},
       {"Block PT1 begrenzt (USER1): die Bibliothek \"WEG.DLL\" kann nicht geladen werden.",
        "PT1 begrenzt (USER1) lehnt den Simulationsstart ab."}},
      {"text file", "PT1LIM.DLL",
       [](const fs::path& libs) { WriteAll(libs / "PT1LIM.so", "kein Programm\r\n"); },
       {"PT1LIM.so\" kann nicht geladen werden."}},
      {"other interface", "PT1LIM.DLL",
       [](const fs::path& libs) {
         fs::copy_file(std::string(VELIX_USERDLL_PLUGINS) + "/OTHERABI.so", libs / "PT1LIM.so",
                       fs::copy_options::overwrite_existing);
       },
       {"Die Bibliothek ist keine gültige Benutzer-DLL."}},
  };
  for (const TRefusal& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(dir / "libs");
    fs::create_directories(dir / "libs");
    fs::remove_all(dir / "work");
    fs::create_directories(dir / "work");
    c.Prepare(dir / "libs");
    std::string bytes = example;
    bytes.replace(bytes.find("PT1LIM.DLL"), 10, c.Library);
    WriteAll(dir / "SYS.BSY", bytes);
    std::string err;
    EXPECT_EQ(Run(dir / "SYS.BSY", err), 1) << err;
    size_t at = 0;
    for (const std::string& m : c.Messages) {
      at = err.find(m, at);
      EXPECT_NE(at, std::string::npos) << m << "\n" << err;
      if (at == std::string::npos) break;
    }
    EXPECT_TRUE(fs::is_empty(dir / "work"));
    EXPECT_EQ(ReadAll(dir / "SYS.BSY"), bytes);
  }
}

}  // namespace
}  // namespace velix::coupling::test
