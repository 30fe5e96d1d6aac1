// The animation plug-in in the simulator's plug-in host: its exports, pictures stored in the
// system file and read back byte for byte with the host resuming after each record, and the
// refusal when its window manager library is missing.
#undef VELIX_USERDLL_PLUGINS
#define VELIX_USERDLL_PLUGINS VELIX_BINARY_DIR  // the animation plug-in sits beside the program
#include "animation/PictureText.h"
#include "platform/rtl/Cp1252.h"
#include "tests/userdll/UserDllFixture.h"

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <set>

namespace velix::coupling::test {
namespace {

const std::string kAnx = std::string(VELIX_BINARY_DIR) + "/ANX.so";
// The plug-in takes file names in Windows-1252, as a system file holds them.
const std::string kGolden = rtl::Utf8ToCp1252((std::string(VELIX_TEST_DATA) + "/animation/golden.anx"));

// The plug-in reads its settings and search paths at start: from a private folder here, never
// from the user's own.
struct TPrivateSettings {
  fs::path Root = fs::temp_directory_path() / ("velix_anx_config_" + std::to_string(getpid()));
  TPrivateSettings() {
    fs::create_directories(Root);
    ::setenv("XDG_CONFIG_HOME", Root.c_str(), 1);
  }
  ~TPrivateSettings() {
    std::error_code ec;
    fs::remove_all(Root, ec);
  }
} gPrivateSettings;

template <class F>
F Export(const char* name) {
  void* handle = ::dlopen(kAnx.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) handle = ::dlopen(kAnx.c_str(), RTLD_NOW);
  void* symbol = handle != nullptr ? ::dlsym(handle, name) : nullptr;
  return reinterpret_cast<F>(symbol);
}

using TLoadAnx = void (*)(TPlugInParams*, const char*);

class AnxHostTest : public UserDllTest {
 protected:
  TUser1* AddAnx(const std::string& name) {
    TUser1* u = Add(name, "ANX.DLL");
    EXPECT_TRUE(u->Bound()) << (b.Ui.Boxes().empty() ? "" : b.Ui.Boxes().back().Text);
    return u;
  }
};

TEST(AnxExports, ExactlyThePlugInsExportsAreVisible) {
  std::set<std::string> names;
  FILE* nm = ::popen(("nm -D --defined-only '" + kAnx + "'").c_str(), "r");
  ASSERT_NE(nm, nullptr);
  std::array<char, 512> line{};
  while (std::fgets(line.data(), line.size(), nm) != nullptr) {
    std::string s(line.data());
    s = s.substr(s.rfind(' ') + 1);
    s.pop_back();
    names.insert(s);
  }
  ::pclose(nm);
  const std::set<std::string> expected{
      "IsUserDLL32", "GetDLLName", "GetParameterStruct", "GetDialogEnableStruct",
      "GetNumberOfInputsOutputs2", "InitUserDLL", "InitUserDLL2", "DisposeUserDLL",
      "CallParameterDialogDLL", "CanSimulateDLL", "InitSimulationDLL2", "SimulateDLL",
      "EndSimulationDLL2", "ShowWindowDLL", "HideWindowDLL", "WriteParToDocFileDLL",
      "WriteToFile", "ReadFromFile", "NumberOfLinesInSystemFile", "LoadANXFile",
      "SetANXWindowPos", "SetANXManWindowPos", "SetHostFilesDLL"};
  EXPECT_EQ(names, expected);
}

TEST_F(AnxHostTest, TwoPicturesSaveReopenAndSaveTheSameBytes) {
  b.Form.SearchPaths = {VELIX_BINARY_DIR};
  TUser1* first = AddAnx("Bild A");
  TUser1* second = AddAnx("Bild Ö");
  ASSERT_TRUE(first->Bound() && second->Bound());
  const auto load = Export<TLoadAnx>("LoadANXFile");
  const auto ports = Export<TGetNumberOfInputsOutputs2>("GetNumberOfInputsOutputs2");
  ASSERT_TRUE(load && ports);
  for (TUser1* u : {first, second}) {
    // As after the parameter dialog: a new picture, then the ports it declares.
    load(&u->Params, kGolden.c_str());
    ports(&u->Port, u->Params.ParameterFile, u->Params.UserData, u->Params.Reserved);
    u->TakePortCounts();
  }
  EXPECT_EQ(first->NumInputs, 3);
  EXPECT_EQ(first->NumOutputs, 2);
  TRunBench::Wire(first, second, 1);
  auto* c = new model::TConnection(&b.Form, first, 1, RGB(0, 0, 255));
  c->DestBlock = second;
  c->DestInput = 1;
  b.Form.ConnList.Add(c);
  ASSERT_TRUE(b.Form.SaveAs((dir / "one.bsy").string()));
  const std::string saved = ReadAll(dir / "one.bsy");
  EXPECT_NE(saved.find(rtl::Utf8ToCp1252("Kühlkreislauf Ä\r\n4\r\nSEPARATOR\t")), std::string::npos);
  ASSERT_TRUE(b.Form.OpenSystemFile((dir / "one.bsy").string(), false, true))
      << (b.Ui.Boxes().empty() ? "" : b.Ui.Boxes().back().Text);
  ASSERT_EQ(b.Form.BlockList.Count(), 2);
  EXPECT_EQ(b.Form.ConnList.Count(), 1);  // the lines after both records were read correctly
  auto* reread = dynamic_cast<TUser1*>(b.Form.BlockList.Get(0));
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(reread->NumInputs, 3);
  EXPECT_FALSE(b.Form.PluginDataSkipped);
  ASSERT_TRUE(b.Form.SaveAs((dir / "two.bsy").string()));
  EXPECT_EQ(ReadAll(dir / "two.bsy"), saved);
}

TEST_F(AnxHostTest, RunThroughTheExports) {
  TPlugInParams p{};
  const auto init = Export<TInitUserDLL>("InitUserDLL");
  const auto load = Export<TLoadAnx>("LoadANXFile");
  const auto start = Export<TInitSimulationDLL2>("InitSimulationDLL2");
  const auto step = Export<TSimulateDLL>("SimulateDLL");
  const auto end = Export<TEndSimulationDLL2>("EndSimulationDLL2");
  const auto doc = Export<TWriteParToDocFileDLL>("WriteParToDocFileDLL");
  const auto dispose = Export<TDisposeUserDLL>("DisposeUserDLL");
  const auto ports = Export<TGetNumberOfInputsOutputs2>("GetNumberOfInputsOutputs2");
  ASSERT_TRUE(init && load && start && step && end && doc && dispose && ports);
  init(&p);
  ASSERT_NE(p.UserData, nullptr);
  load(&p, kGolden.c_str());
  TPlugInPortRecord port{};
  ports(&port, p.ParameterFile, p.UserData, p.Reserved);
  EXPECT_EQ(port.InputCount, 3);
  EXPECT_STREQ(port.OutputName[1], "Ventil");
  long double in[VELIX_MAX_PINS] = {1, 2, 3};
  long double out[VELIX_MAX_PINS] = {7, 7, 7};
  start(0.1L, &p, in, out);
  EXPECT_EQ(out[0], 0);  // o1 of the first step
  EXPECT_EQ(out[2], 7);  // only the used outputs are written
  step(0.1L, &p, in, out);
  end(&p);
  char text[VELIX_DOC_TEXT_SIZE] = "x";
  EXPECT_EQ(doc(&p, -1, text), 0);
  EXPECT_EQ(doc(&p, 4, text), 0);
  EXPECT_EQ(doc(&p, 3, text), 1);
  EXPECT_STREQ(text, "");
  load(&p, "/no/such/picture.anx");  // refused; the picture stays
  ports(&port, p.ParameterFile, p.UserData, p.Reserved);
  EXPECT_EQ(port.InputCount, 3);
  dispose(&p);
  EXPECT_EQ(p.UserData, nullptr);
}

// Runs in a fresh process, where ANXMAN.so has not been loaded from elsewhere.
TEST_F(AnxHostTest, WithoutTheWindowManagerTheLibraryIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path lonely = dir / "lonely";
  fs::create_directories(lonely);
  fs::copy_file(kAnx, lonely / "ANX.so");
  b.Form.ProgramDir = lonely.string() + "/";
  b.Form.SearchPaths = {lonely.string()};
  EXPECT_EXIT(
      {
        TUser1* u = Add("Bild", "ANX.DLL");
        const bool refused = !u->Bound() && !b.Ui.Boxes().empty() &&
                             b.Ui.Boxes().back().Text.find("kann nicht geladen werden") !=
                                 std::string::npos;
        // The child leaves by exit, past TearDown: its own folder goes here.
        b.Form.ClearModel();
        fs::remove_all(dir);
        std::exit(refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velix::coupling::test
