#pragma once
// What the animation examples' tests share: the Qt application, the plug-in's exports, blocks
// placed and wired in a main form, and a picture file made of element lines.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "blocks/sources_dynamic/Generator.h"
#include "model/Connection.h"
#include "platform/rtl/Cp1252.h"
#include "tests/userdll/UserDllFixture.h"

#include <dlfcn.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velix::coupling::test {

inline const std::string kAnx = std::string(VELIX_BINARY_DIR) + "/ANX.so";

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "test_anx_plugin_ui";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

// The plug-in reads its settings at start: from a private folder here, never the user's own.
struct TPrivateAnxSettings {
  fs::path Root = fs::temp_directory_path() / ("velix_anx_example_" + std::to_string(getpid()));
  TPrivateAnxSettings() {
    fs::create_directories(Root);
    ::setenv("XDG_CONFIG_HOME", Root.c_str(), 1);
    velix::test::ProcessFolders().push_back(Root);
  }
  ~TPrivateAnxSettings() {
    std::error_code ec;
    fs::remove_all(Root, ec);
  }
};

template <class F>
F AnxExport(const char* name) {
  void* handle = ::dlopen(kAnx.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) handle = ::dlopen(kAnx.c_str(), RTLD_NOW);
  return reinterpret_cast<F>(handle != nullptr ? ::dlsym(handle, name) : nullptr);
}

template <class T>
T* AddBlock(TMainForm& f, int32_t typeId, const std::string& name, int x, int y) {
  auto* t = dynamic_cast<T*>(f.CreateBlock(typeId, false, true, true, -1, false));
  if (t == nullptr) throw std::runtime_error("block type " + std::to_string(typeId) + " is not built");
  t->BlockName = name;
  t->xPos = x;
  t->yPos = y;
  return t;
}

inline void Wire(TMainForm& f, model::TBlock* src, model::TBlock* dst, int in) {
  auto* c = new model::TConnection(&f, src, 1, RGB(0, 0, 255));
  c->DestBlock = dst;
  c->DestInput = in;
  dst->Inputs[in] = {src, 1};
  f.ConnList.Add(c);
  dst->ConnectionChanged();
}

// The picture as a picture file of the plug-in's own format, written by the core: the settings
// as given, then one element per line (keyword, base fields, own fields).
inline std::string PictureFileOf(anx::TPictureSettings settings, const std::vector<std::string>& lines) {
  anx::PictureFormatNumber() = anx::PlugInBuildNumber();
  anx::TPicture p;
  p.Settings = std::move(settings);
  int skipped = 0;
  p.Elements = anx::MakeElements(p, lines, false, skipped);
  if (p.Elements.size() != lines.size()) throw std::runtime_error("an element keyword is not built");
  return anx::WritePictureFile(p);
}

// An animation block (ANX.DLL) named `name` at (x, y) showing `picture` (a picture file's bytes,
// loaded through the plug-in from `scratch`), its window placed at (left, top); null when the
// plug-in cannot be bound or the picture does not give `inputs` inputs.
inline TUser1* AddAnxBlock(TMainForm& f, const std::string& name, int x, int y,
                           const std::string& picture, const fs::path& scratch, int inputs,
                           int left, int top) {
  auto* anx = AddBlock<TUser1>(f, 385, name, x, y);
  anx->DllFileName = "ANX.DLL";
  anx->BindPlugInExports();
  if (!anx->Bound()) return nullptr;
  anx->DllFileName = "ANX.DLL";  // stored as users write it, found beside the program
  const auto load = AnxExport<void (*)(TPlugInParams*, const char*)>("LoadANXFile");
  const auto ports = AnxExport<TGetNumberOfInputsOutputs2>("GetNumberOfInputsOutputs2");
  if (!load || !ports) return nullptr;
  const fs::path file = scratch / (name + ".anx");
  WriteAll(file, picture);
  load(&anx->Params, rtl::Utf8ToCp1252(file.string()).c_str());  // the interface speaks Windows-1252
  ports(&anx->Port, anx->Params.ParameterFile, anx->Params.UserData, anx->Params.Reserved);
  anx->TakePortCounts();
  if (anx->NumInputs != inputs) return nullptr;
  // The window's place is stored with the block: beside the main window, title bar on screen.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (std::string(w->metaObject()->className()).ends_with("TPictureWindow")) w->move(left, top);
  }
  return anx;
}

// The visible picture window of the animation plug-in, or null.
inline QWidget* PictureWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && std::string(w->metaObject()->className()).ends_with("TPictureWindow")) return w;
  return nullptr;
}

// A main form as the example writers start it: defaults, a fixed day, the program folder as the
// only search folder, the example's name as project line, its run time and step, paced to real
// time.
inline void StartExampleForm(TMainForm& f, const std::string& fileName, long double endTime, long double step) {
  f.SetDefaults();
  f.CurrentDayNumber = [] { return 46000; };
  f.FileAccessMode = 100;
  f.ProgramDir = std::string(VELIX_BINARY_DIR) + "/";
  f.SearchPaths = {f.ProgramDir};
  f.ProjectInfo.SetLine(1, "Beispiel " + fileName);
  f.EndTime = endTime;
  f.StepSize = step;
  f.RealTime = true;
}

// An example of one animation block `blockName` showing `picture`, fed by a sine on input 1 and
// the ramp t on input 2: 10 s in steps of 0.05 s, paced to real time, saved as `path`.
inline bool WriteSineRampExample(const std::string& path, const fs::path& scratch, const std::string& fileName,
                                 const std::string& blockName, const std::string& picture) {
  TMainForm f;
  StartExampleForm(f, fileName, 10, 0.05L);
  auto* sine = AddBlock<blocks::TGenerator>(f, 301, "Sinus", 50, 60);
  sine->SignalType = blocks::TGenerator::kSine;
  auto* ramp = AddBlock<blocks::TGenerator>(f, 301, "Rampe", 50, 160);
  ramp->SignalType = blocks::TGenerator::kFormula;
  ramp->Formula = "t";
  auto* anx = AddAnxBlock(f, blockName, 250, 100, picture, scratch, 2, 420, 30);
  if (anx == nullptr) return false;
  Wire(f, sine, anx, 1);
  Wire(f, ramp, anx, 2);
  const bool saved = f.SaveAs(path);
  f.ClearModel();
  return saved;
}

// The examples' tests: the Qt application, a scratch folder and the program folder to search.
class AnxExampleTest : public UserDllTest {
 protected:
  void SetUp() override {
    EnsureApplication();
    UserDllTest::SetUp();
    b.Form.SearchPaths = {VELIX_BINARY_DIR};
  }

  // The committed example equals what its writer makes now; with VELIX_WRITE_EXAMPLES set the
  // writer first rewrites it.
  template <class Writer>
  void ExpectCommittedExample(Writer write, const fs::path& committed) {
    if (std::getenv("VELIX_WRITE_EXAMPLES") != nullptr) {
      ASSERT_TRUE(write(committed.string(), dir));
    }
    const fs::path fresh = dir / committed.filename();
    ASSERT_TRUE(write(fresh.string(), dir));
    EXPECT_EQ(ReadAll(fresh), ReadAll(committed));
  }

  // Opens `example` and runs it unpaced to its end (`endTime` when given), showing `onFrame` the
  // picture window's image and the simulated time after every message round.
  void RunExample(const fs::path& example, const std::function<void(const QImage&, long double)>& onFrame,
                  long double endTime = 0) {
    ASSERT_TRUE(b.Form.OpenSystemFile(example.string(), false, true)) << LastBox();
    b.Form.RealTime = false;
    if (endTime > 0) b.Form.EndTime = endTime;
    b.Env.OnMessages = [&] {
      if (QWidget* w = PictureWindow()) onFrame(w->grab().toImage(), b.Form.CurrentTime);
    };
    ASSERT_TRUE(b.Run.RunToEnd()) << LastBox();
  }

  std::string LastBox() const { return b.Ui.Boxes().empty() ? "" : b.Ui.Boxes().back().Text; }
};

}  // namespace velix::coupling::test
