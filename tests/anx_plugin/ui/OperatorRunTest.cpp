// The operator elements in a real run: an animation block (the shell's run, the plug-in host
// and ANX.so, offscreen) whose picture holds every operator control writes its outputs into
// signal file outputs (*.SIM). Between two steps the test acts on the controls with offscreen
// events; each file shows the new value from the next step on, never before. Controls with
// SimEnabled 0 are disabled during the run and enabled after it. The picture is also the
// example examples/ANX_OPERATOR.BSY (written by the program's own writer); with
// VELIX_SCREENSHOT_DIR set the window is saved mid-run as anx_operator_run.png.
#undef VELIX_USERDLL_PLUGINS
#define VELIX_USERDLL_PLUGINS VELIX_BINARY_DIR  // the animation plug-in sits beside the program
#include "blocks/sources_dynamic/Generator.h"
#include "platform/rtl/Cp1252.h"
#include "tests/anx_plugin/ui/AnxRunSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QWidget>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace velix::coupling::test {
namespace {

const fs::path kExample = fs::path(VELIX_SOURCE_DIR) / "examples" / "ANX_OPERATOR.BSY";

TPrivateAnxSettings gOperatorSettings;



// Outputs o1..o13; o14..o15 the disabled pair. i1 is a sine for the plot.
const std::vector<std::string> kElements = {
    "EDIT\t0\t16777215\t1\t-1\t0\t0\tsofort\t0.0\t10\t60\t70\t21\t1\tMS Sans Serif\t8\t0\t0\t0\t1",
    "EDIT\t0\t16777215\t2\t-1\t0\t0\tEnter\t0.0\t90\t60\t70\t21\t2\tMS Sans Serif\t8\t0\t10\t1\t1",
    "SPINEDIT\t0\t16777215\t3\t-1\t0\t0\tSpin\t0.25\t170\t64\t80\t25\t3\t0.05\t%7.3f\t0\t1E30\t1"
    "\tMS Sans Serif\t10\t1",
    "CHECKBOX\t0\t15790320\t4\t-1\t0\t0\t\tPumpe ein\t260\t60\t100\t21\t5.0\t4\t0\tMS Sans Serif\t8\t1",
    "COMBOBOX\t0\t15790320\t5\t-1\t0\t0\t\t370\t60\t80\t21\tAus#Ein\t0#1\t5\t0\tMS Sans Serif\t8\t1",
    "LISTBOX\t0\t16777215\t6\t-1\t0\t0\t\t10\t160\t80\t80\tklein#mittel#groß\t1#2#3\t6\t0"
    "\tMS Sans Serif\t8\t1",
    "RADIOGROUP\t0\t15790320\t7\t-1\t0\t0\t\t100\t160\t150\t80\tA#B#C#D\t10#20#30#40\t7\t0\tStufe"
    "\t2\tMS Sans Serif\t8\t1",
    "TRACKBAR\t0\t16777215\t1\t-1\t0\t0\t\t260\t120\t190\t40\t0\t1\t8\t0\t2\t1",
    "VTRACKBAR\t0\t16777215\t1\t-1\t0\t0\t\t260\t240\t40\t110\t0\t1\t9\t100\t0\t1",
    "UPDOWN\t0\t16777215\t1\t-1\t0\t0\t\t310\t200\t20\t40\t-1\t2\t10\t0\t0.25\t0\t1",
    "KEY\t0\t16777215\t1\t-1\t0\t0\tTaste A\t340\t190\t20\t20\t5.0\t11\t0\t65\t0",
    "KEY\t0\t16777215\t1\t-1\t0\t0\tTaste B\t370\t190\t20\t20\t1\t12\t0\t66\t1",
    "KEYSTATE\t0\t16777215\t1\t-1\t0\t0\tTaste C\t400\t190\t20\t20\t2\t13\t0\t67\t0",
    "EDIT\t0\t16777215\t14\t-1\t0\t0\tgesperrt\t1.0\t340\t230\t60\t21\t14\tMS Sans Serif\t8\t0\t0\t0\t0",
    "CHECKBOX\t0\t15790320\t15\t-1\t0\t0\t\tgesperrt\t340\t260\t100\t21\t1\t15\t0\tMS Sans Serif\t8\t0",
    "YTPLOT\t255\t16777215\t1\t-1\t0\t0\tsinus\t10\t400\t300\t130\t1\t1\t1\t0\t0\t0\t0\t10\t-1\t1"
    "\t1\tt\ty\t1\t0\t0",
    "YTANALYZE\t0\t-2147483633\t1\t-1\t0\t0\t\tAuswertung\t320\t330\t110\t28\t0\t*.BMP\t0\t8\t1\t1\t1",
    "YTANALYZE\t0\t-2147483633\t1\t-1\t0\t0\t\tgesperrt\t320\t370\t110\t28\t0\t*.BMP\t0\t8\t1\t1\t0",
};
constexpr int kOutputs = 15;

std::string PictureFileBytes() {
  anx::PictureFormatNumber() = anx::PlugInBuildNumber();
  anx::TPicture p;
  anx::TPictureSettings& s = p.Settings;
  s.Caption = "Bedienen";
  s.Width = 470;
  s.Height = 420;
  s.BackColor = 15790320;
  s.InCount = 1;
  s.OutCount = kOutputs;
  int skipped = 0;
  p.Elements = anx::MakeElements(p, kElements, false, skipped);
  if (p.Elements.size() != kElements.size()) throw std::runtime_error("an element keyword is not built");
  return anx::WritePictureFile(p);
}



void Wire(TMainForm& f, model::TBlock* src, int out, model::TBlock* dst, int in) {
  auto* c = new model::TConnection(&f, src, out, RGB(0, 0, 255));
  c->DestBlock = dst;
  c->DestInput = in;
  dst->Inputs[in] = {src, out};
  f.ConnList.Add(c);
  dst->ConnectionChanged();
}

// The sine and the animation block with its picture; null when the plug-in cannot be bound.
TUser1* BuildSystem(TMainForm& f, const fs::path& scratch) {
  auto* sine = AddBlock<blocks::TGenerator>(f, 301, "Sinus", 50, 60);
  sine->SignalType = blocks::TGenerator::kSine;
  auto* anx = AddBlock<TUser1>(f, 385, "Bedienbild", 200, 60);
  anx->DllFileName = "ANX.DLL";
  anx->BindPlugInExports();
  if (!anx->Bound()) return nullptr;
  anx->DllFileName = "ANX.DLL";  // binding stores the path found; users' files name the library
  const auto load = AnxExport<void (*)(TPlugInParams*, const char*)>("LoadANXFile");
  const auto ports = AnxExport<TGetNumberOfInputsOutputs2>("GetNumberOfInputsOutputs2");
  if (!load || !ports) return nullptr;
  WriteAll(scratch / "operator.anx", PictureFileBytes());
  load(&anx->Params, rtl::Utf8ToCp1252((scratch / "operator.anx").string()).c_str());  // Windows-1252, as the interface speaks
  ports(&anx->Port, anx->Params.ParameterFile, anx->Params.UserData, anx->Params.Reserved);
  anx->TakePortCounts();
  if (anx->NumInputs != 1 || anx->NumOutputs != kOutputs) return nullptr;
  Wire(f, sine, 1, anx, 1);
  return anx;
}

bool WriteOperatorExample(const std::string& path, const fs::path& scratch) {
  TMainForm f;
  StartExampleForm(f, "ANX_OPERATOR.BSY", 100, 0.05L);
  if (BuildSystem(f, scratch) == nullptr) return false;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (std::string(w->metaObject()->className()).ends_with("TPictureWindow")) w->move(420, 60);
  const bool saved = f.SaveAs(path);
  f.ClearModel();
  return saved;
}


// The child widgets of the picture window in element order, by class.
template <class W>
std::vector<W*> Widgets(QWidget* window) {
  std::vector<W*> out;
  for (W* w : window->findChildren<W*>(Qt::FindDirectChildrenOnly)) out.push_back(w);
  return out;
}

void Key(QWidget* w, QEvent::Type type, int key, bool repeat = false) {
  QKeyEvent e(type, key, Qt::NoModifier, QString(), repeat);
  QApplication::sendEvent(w, &e);
}


class OperatorRunTest : public AnxExampleTest {};

TEST_F(OperatorRunTest, TheCommittedExampleIsTheWritersOutput) {
  ExpectCommittedExample(WriteOperatorExample, kExample);
}

TEST_F(OperatorRunTest, TheExampleOpensAndSavesByteForByte) {
  TMainForm& f = b.Form;
  ASSERT_TRUE(f.OpenSystemFile(kExample.string(), false, true));
  // Binding keeps the library's path as found, which depends on where the program is built;
  // the picture's record after it is what must come back unchanged.
  auto* anx = dynamic_cast<TUser1*>(f.BlockList.Get(1));
  ASSERT_NE(anx, nullptr);
  EXPECT_EQ(fs::path(anx->DllFileName).filename(), "ANX.so");
  anx->DllFileName = "ANX.DLL";
  ASSERT_TRUE(f.SaveAs((dir / "again.BSY").string()));
  EXPECT_EQ(ReadAll(dir / "again.BSY"), ReadAll(kExample));
}

TEST_F(OperatorRunTest, ValuesSetBetweenStepsReachTheFilesFromTheNextStepOn) {
  TMainForm& f = b.Form;
  f.EndTime = 2;
  f.StepSize = 0.05L;
  f.RealTime = false;
  TUser1* anx = BuildSystem(f, dir);
  ASSERT_NE(anx, nullptr);
  for (int k = 1; k <= kOutputs; ++k) {
    auto* out = AddBlock<display::TFileOutput>(f, display::TFileOutput::kTypeId, "Datei " + std::to_string(k), 400, 40 * k);
    out->FileName = (dir / ("o" + std::to_string(k) + ".sim")).string();
    Wire(f, anx, k, out, 1);
  }
  // The actions, each at the first message round after the step at its time.
  struct TAction {
    double At;
    std::function<void(QWidget*)> Do;
    double Done = -1;  // the step time after which it ran
  };
  std::vector<TAction> actions = {
      {0.5, [](QWidget* w) {
         auto edits = Widgets<QLineEdit>(w);
         edits[0]->setText("1,5");  // UpdateMode 0: taken at once
         edits[1]->setText("12");   // UpdateMode 1: only on Enter, then limited to 10
       }},
      {0.75, [](QWidget* w) { Key(Widgets<QLineEdit>(w)[1], QEvent::KeyPress, Qt::Key_Return); }},
      {1.0, [](QWidget* w) {
         auto* spin = w->findChildren<QAbstractSpinBox*>(Qt::FindDirectChildrenOnly).front();
         spin->stepBy(1);
         Widgets<QCheckBox>(w)[0]->click();
         Widgets<QComboBox>(w)[0]->activated(1);
         Widgets<QListWidget>(w)[0]->setCurrentRow(2);
         auto groups = w->findChildren<QRadioButton*>();
         groups[2]->click();
         auto sliders = Widgets<QSlider>(w);
         sliders[0]->setValue(25);
         sliders[1]->setValue(25);
       }},
      {1.25, [](QWidget* w) {
         for (QToolButton* b : w->findChildren<QToolButton*>())
           if (b->arrowType() == Qt::UpArrow) b->click();
         Key(w, QEvent::KeyPress, Qt::Key_A);
         Key(w, QEvent::KeyPress, Qt::Key_B);
         Key(w, QEvent::KeyPress, Qt::Key_C);
       }},
      {1.5, [](QWidget* w) {
         // held: the repeat's release and press; then B and C are let go
         Key(w, QEvent::KeyRelease, Qt::Key_A, true);
         Key(w, QEvent::KeyPress, Qt::Key_A, true);
         Key(w, QEvent::KeyRelease, Qt::Key_B);
         Key(w, QEvent::KeyRelease, Qt::Key_C);
       }},
      {1.75, [](QWidget* w) { Key(w, QEvent::KeyRelease, Qt::Key_A); }},
  };
  bool disabledSeen = false;
  b.Env.OnMessages = [&] {
    QWidget* w = PictureWindow();
    if (w == nullptr || !f.Running) return;
    auto edits = Widgets<QLineEdit>(w);
    if (edits.size() == 3 && !edits[2]->isEnabled() && Widgets<QCheckBox>(w)[1]->isEnabled() == false)
      disabledSeen = true;
    for (TAction& a : actions) {
      if (a.Done >= 0 || f.CurrentTime + 1e-9 < a.At) continue;
      a.Do(w);
      a.Done = static_cast<double>(f.CurrentTime);
    }
    if (const char* shots = std::getenv("VELIX_SCREENSHOT_DIR"); shots && actions[3].Done >= 0 &&
                                                                    actions[4].Done < 0)
      w->grab().save(QString::fromLocal8Bit(shots) + "/anx_operator_run.png");
  };
  ASSERT_TRUE(b.Run.RunToEnd()) << (b.Ui.Boxes().empty() ? "" : b.Ui.Boxes().back().Text);
  EXPECT_TRUE(disabledSeen);
  QWidget* w = PictureWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Widgets<QLineEdit>(w)[2]->isEnabled());  // enabled again after the run
  for (const TAction& a : actions) ASSERT_GE(a.Done, 0);
  for (QToolButton* b : w->findChildren<QToolButton*>())
    if (b->arrowType() != Qt::NoArrow) {
      EXPECT_TRUE(b->isVisible());  // the up-down's arrows
    }

  // output, the action that changes it, value before, value after
  const struct {
    int Output;
    int Action;
    double Before, After;
  } expected[] = {
      {1, 0, 0, 1.5},  {2, 1, 0, 10},   {3, 2, 0.25, 0.3}, {4, 2, 0, 5},   {5, 2, 0, 1},
      {6, 2, 1, 3},    {7, 2, 10, 30},  {8, 2, 0, 0.25},   {9, 2, 0, 0.75}, {10, 3, 0, 0.25},
      {11, 3, 0, 5},   {12, 3, 0, 1},   {13, 3, 0, 2},     {11, 5, 5, 0},  {13, 4, 2, 0},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE("o" + std::to_string(e.Output));
    const auto rows = ReadSim(dir / ("o" + std::to_string(e.Output) + ".sim"));
    ASSERT_GT(rows.size(), 30U);
    const double at = actions[static_cast<std::size_t>(e.Action)].Done;
    for (const auto& [t, v] : rows) {
      if (t <= at + 1e-9 && t > at - 0.2) {
        EXPECT_NEAR(v, e.Before, 1e-6) << "t = " << t;
      }
      if (t > at + 1e-9 && t < at + 0.12) {
        EXPECT_NEAR(v, e.After, 1e-6) << "t = " << t;
      }
    }
  }
  // the toggled key stays on after its release; the held key stayed on through the repeat
  const auto toggled = ReadSim(dir / "o12.sim");
  EXPECT_NEAR(toggled.back().second, 1, 1e-9);
  const auto held = ReadSim(dir / "o11.sim");
  for (const auto& [t, v] : held)
    if (t > actions[3].Done + 1e-9 && t <= actions[5].Done + 1e-9) {
      EXPECT_NEAR(v, 5, 1e-9) << t;
    }
}

}  // namespace
}  // namespace velix::coupling::test
