// The picture plots in a real run: a sine source and a first-order lag drive an animation block
// (the shell's run, the plug-in host and ANX.so, offscreen) whose picture holds a y(t) group
// and an XY plot with an update rate; the last frame's curves lie where the sources' closed
// forms put them in the plots' fixed axes.
#define VELIX_USERDLL_PLUGINS VELIX_BINARY_DIR  // the animation plug-in sits beside the program
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/Lag.h"
#include "model/Connection.h"
#include "tests/userdll/UserDllFixture.h"

#include <dlfcn.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cmath>
#include <cstdlib>

namespace velix::coupling::test {
namespace {

const std::string kAnx = std::string(VELIX_BINARY_DIR) + "/ANX.so";

struct TPrivateSettings {
  fs::path Root = fs::temp_directory_path() / ("velix_anx_plots_" + std::to_string(getpid()));
  TPrivateSettings() {
    fs::create_directories(Root);
    ::setenv("XDG_CONFIG_HOME", Root.c_str(), 1);
  }
  ~TPrivateSettings() {
    std::error_code ec;
    fs::remove_all(Root, ec);
  }
} gPrivateSettings;

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "test_anx_plugin_ui";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

// i1 the sine, i2 the lag. The y(t) group has fixed axes 0..10 and -1..1 at x 10, bottom 230,
// 300 x 210: plot area from x 55, 240 wide, from y 188 up 168. The XY plot (sine, lag) has
// fixed axes -1..1 and 0..1 at x 330: plot area from x 364.5, 184 wide.
const std::vector<std::string> kElements = {
    "YTPLOT\t255\t16777215\t2\t-1\t0\t0\tsinus\t10\t230\t300\t210\t1\t1\t1\t0\t0\t0\t0\t10\t-1\t1"
    "\t1\tt\ty\t1\t0\t0",
    "YTPLOT\t16711680\t16777215\t1\t-1\t0\t0\tpt1\t10\t230\t300\t210\t2\t1\t1\t0\t0\t0\t0\t10\t-1"
    "\t1\t1\tt\ty\t0\t0\t0",
    "XYPLOT\t32768\t16777215\t1\t-1\t0\t0\tbahn\t330\t230\t230\t210\t1\t2\t-1\t1\t0\t-1\t1\t0\t1"
    "\t1\tx\ty\t1\t0.1",
};

std::string PictureFileBytes() {
  anx::PictureFormatNumber() = anx::PlugInBuildNumber();
  anx::TPicture p;
  p.Settings.Caption = "Verläufe";
  p.Settings.Width = 600;
  p.Settings.Height = 320;
  p.Settings.InCount = 2;
  int skipped = 0;
  p.Elements = anx::MakeElements(p, kElements, false, skipped);
  if (p.Elements.size() != kElements.size()) throw std::runtime_error("an element keyword is not built");
  return anx::WritePictureFile(p);
}

template <class F>
F Export(const char* name) {
  void* handle = ::dlopen(kAnx.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) handle = ::dlopen(kAnx.c_str(), RTLD_NOW);
  return reinterpret_cast<F>(handle != nullptr ? ::dlsym(handle, name) : nullptr);
}

template <class T>
T* Create(TMainForm& f, int32_t typeId, const std::string& name) {
  auto* t = dynamic_cast<T*>(f.CreateBlock(typeId, false, true, true, -1, false));
  if (t == nullptr) throw std::runtime_error("block type " + std::to_string(typeId) + " is not built");
  t->BlockName = name;
  return t;
}

void Wire(TMainForm& f, model::TBlock* src, model::TBlock* dst, int in) {
  auto* c = new model::TConnection(&f, src, 1, RGB(0, 0, 255));
  c->DestBlock = dst;
  c->DestInput = in;
  dst->Inputs[in] = {src, 1};
  f.ConnList.Add(c);
  dst->ConnectionChanged();
}

// Whether a pixel of that colour lies within `d` pixels of (x, y).
bool HasColourNear(const QImage& im, long double x, long double y, uint32_t rgb, int d) {
  const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
  for (int dy = -d; dy <= d; ++dy)
    for (int dx = -d; dx <= d; ++dx)
      if ((im.pixel(cx + dx, cy + dy) & 0xFFFFFFu) == rgb) return true;
  return false;
}

class PlotRunTest : public UserDllTest {
 protected:
  void SetUp() override {
    EnsureApplication();
    UserDllTest::SetUp();
    b.Form.SearchPaths = {VELIX_BINARY_DIR};
  }
};

TEST_F(PlotRunTest, CurvesOfARealRunLieWhereTheSourcesPutThem) {
  TMainForm& f = b.Form;
  f.EndTime = 10;
  f.StepSize = 0.05L;
  f.RealTime = false;
  auto* sine = Create<blocks::TGenerator>(f, 301, "Sinus");
  sine->SignalType = blocks::TGenerator::kSine;
  auto* step = Create<blocks::TGenerator>(f, 301, "Sprung");
  step->SignalType = blocks::TGenerator::kPulse;
  auto* lag = Create<blocks::TPT1>(f, 314, "PT1");
  lag->T = 2;
  auto* anx = Create<TUser1>(f, 385, "Verläufe");
  anx->DllFileName = "ANX.DLL";
  anx->BindPlugInExports();
  ASSERT_TRUE(anx->Bound());
  const auto load = Export<void (*)(TPlugInParams*, const char*)>("LoadANXFile");
  const auto ports = Export<TGetNumberOfInputsOutputs2>("GetNumberOfInputsOutputs2");
  ASSERT_TRUE(load && ports);
  WriteAll(dir / "plots.anx", PictureFileBytes());
  load(&anx->Params, (dir / "plots.anx").c_str());
  ports(&anx->Port, anx->Params.ParameterFile, anx->Params.UserData, anx->Params.Reserved);
  anx->TakePortCounts();
  ASSERT_EQ(anx->NumInputs, 2);
  Wire(f, sine, anx, 1);
  Wire(f, step, lag, 1);
  Wire(f, lag, anx, 2);

  QImage last;
  b.Env.OnMessages = [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && std::string(w->metaObject()->className()).ends_with("TPictureWindow"))
        last = w->grab().toImage();
  };
  ASSERT_TRUE(b.Run.RunToEnd()) << (b.Ui.Boxes().empty() ? "" : b.Ui.Boxes().back().Text);
  ASSERT_GE(last.width(), 580);
  ASSERT_GE(last.height(), 240);
  for (long double t : {1.0L, 2.5L, 4.0L, 6.0L, 8.5L}) {
    SCOPED_TRACE("t = " + std::to_string(static_cast<double>(t)));
    const long double s = std::sin(t), l = 1 - std::exp(-t / 2);
    const long double x = 55 + t / 10 * 240;
    EXPECT_TRUE(HasColourNear(last, x, 188 - (s + 1) / 2 * 168, 0xFF0000u, 1));
    EXPECT_TRUE(HasColourNear(last, x, 188 - (l + 1) / 2 * 168, 0x0000FFu, 2));
    EXPECT_TRUE(HasColourNear(last, 364.5L + (s + 1) / 2 * 184, 188 - l * 168, 0x008000u, 2));
  }
  if (const char* shots = std::getenv("VELIX_SCREENSHOT_DIR"))
    last.save(QString::fromLocal8Bit(shots) + "/anx_plots_run.png");
}

}  // namespace
}  // namespace velix::coupling::test
