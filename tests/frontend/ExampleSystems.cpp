/*
 * Builds the example diagrams in code and saves them with the program's own writer. Each builder
 * sets the form's run timing, adds blocks through the form's CreateBlock, sets their parameters
 * and wires them. WriteExample runs one builder on a fresh form with defaults and saves it. Plot
 * reads the form's EndTime, so every builder sets its timing before it adds a plot. ExampleSystems
 * lists four systems with their file names, and the loop and range systems are handed out on their
 * own.
 */
#include "tests/frontend/ExampleSystems.h"

#include "blocks/display/Bargraph.h"
#include "blocks/display/BodePlot.h"
#include "blocks/display/FFTBlock.h"
#include "blocks/display/FileOutput.h"
#include "blocks/display/MultiPlot.h"
#include "blocks/display/Recorder.h"
#include "blocks/display/Scope.h"
#include "blocks/display/XYPlot.h"
#include "blocks/display/TimePlot.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/Junction.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "model/Connection.h"

namespace velix::frontend::test {

namespace {

template <class T>
T* Add(TMainForm& f, int32_t typeId, const std::string& name, int x, int y) {
  // Created exactly as the user's menu creates a block; the cast throws at once when the type id
  // yields a block of another class, so a builder never sets fields on the wrong block.
  model::TBlock* b = f.CreateBlock(typeId, false, true, true, -1, false);
  auto* t = dynamic_cast<T*>(b);
  if (!t) throw std::runtime_error("block type " + std::to_string(typeId) + " is not built");
  t->BlockName = name;
  t->xPos = x;
  t->yPos = y;
  return t;
}

// Takes the output number before the destination block, so the arguments are in a different order
// from the Wire in DiagramBuild.h, and it calls ConnectionChanged there.
void Wire(TMainForm& f, model::TBlock* src, int out, model::TBlock* dst, int in) {
  auto* c = new model::TConnection(&f, src, out, RGB(0, 0, 255));
  c->DestBlock = dst;
  c->DestInput = in;
  // The connection and the destination's input slot both record the source, so both must be set
  // for the block to see its input.
  dst->Inputs[in] = {src, out};
  f.ConnList.Add(c);
  dst->ConnectionChanged();
}

display::TZeitverlauf* Plot(TMainForm& f, int x, int y, long double yMin, long double yMax) {
  auto* p = Add<display::TZeitverlauf>(f, 364, "Zeitverlauf", x, y);
  p->Plot.TMin = 0;
  // Spans the whole run, e.g. 5 s for PT2System; that is why EndTime must already be set.
  p->Plot.TMax = static_cast<float>(f.EndTime);
  p->Plot.AutoTMax = p->Plot.TMax;
  p->Plot.Grid = 1;
  // All four channels share one y range.
  for (int k = 0; k < 4; ++k) p->Plot.YMin[k] = yMin, p->Plot.YMax[k] = yMax;
  // Stored shown, not minimised: the plot is what one opens an example for.
  p->Window.Minimized = false;
  p->WindowMinimized = 0;
  p->Window.Left = 80, p->Window.Top = 80, p->Window.Width = 560, p->Window.Height = 400;
  return p;
}

display::TFileOutput* FileOut(TMainForm& f, const std::string& file, int x, int y) {
  auto* o = Add<display::TFileOutput>(f, 373, "Datei", x, y);
  o->FileName = file;
  return o;
}

blocks::TGenerator* Step(TMainForm& f, const std::string& name, long double at, long double height, int x, int y) {
  auto* g = Add<blocks::TGenerator>(f, 301, name, x, y);
  // A pulse whose delay `at` places the jump and whose amplitude `height` sets its size.
  g->SignalType = blocks::TGenerator::kPulse;
  g->Amplitude = height;
  g->TDelay = at;
  return g;
}

// Paced to real time, so that the plot fills while one watches: five seconds.
void PT2System(TMainForm& f) {
  f.EndTime = 5;
  // 5 / 0.01 gives 500 steps, so the signal file holds a header and more than 500 lines, as the
  // run test expects.
  f.StepSize = 0.01L;
  f.RealTime = true;
  auto* w = Step(f, "Sprung", 0.5L, 1, 50, 100);
  auto* pt2 = Add<blocks::TPT2>(f, 315, "PT2", 200, 100);
  // Damping 0.3 overshoots a unit step to about 1 + e^(-pi*0.3/sqrt(1-0.09)), roughly 1.37, which
  // lies inside the plot's -0.2 .. 1.8.
  pt2->K = 1, pt2->Zeta = 0.3L, pt2->Omega = 4;
  auto* plot = Plot(f, 350, 60, -0.2L, 1.8L);
  auto* out = FileOut(f, "PT2.SIM", 350, 220);
  Wire(f, w, 1, pt2, 1);
  Wire(f, w, 1, plot, 1);
  Wire(f, pt2, 1, plot, 2);
  Wire(f, pt2, 1, out, 1);
}

void PIDSystem(TMainForm& f) {
  f.EndTime = 30;
  f.StepSize = 0.01L;
  auto* w = Step(f, "Sollwert", 1, 1, 30, 60);
  auto* d = Step(f, "Störung", 15, 0.5L, 330, 200);
  auto* e = Add<blocks::TJunction>(f, 343, "Regelabweichung", 130, 60);
  // With input 2 negated the junction gives set point minus plant output, the control error.
  e->Negate[2] = 1;
  auto* pid = Add<blocks::TPID>(f, 321, "PID", 230, 60);
  pid->KR = 2, pid->TN = 1.5L, pid->TV = 0.2L, pid->TVz = 0.05L;
  auto* u = Add<blocks::TJunction>(f, 343, "Stellgröße", 330, 60);
  auto* plant = Add<blocks::TPT2>(f, 315, "Strecke", 430, 60);
  plant->K = 1, plant->Zeta = 0.7L, plant->Omega = 1;
  auto* plot = Plot(f, 560, 30, -0.5L, 2.5L);
  auto* out = FileOut(f, "PID.SIM", 560, 200);
  Wire(f, w, 1, e, 1);
  // Feeds the plant's output back to the error junction and closes the loop.
  Wire(f, plant, 1, e, 2);
  Wire(f, e, 1, pid, 1);
  Wire(f, pid, 1, u, 1);
  // The disturbance of 0.5 from 15 s is added to the controller's output before the plant.
  Wire(f, d, 1, u, 2);
  Wire(f, u, 1, plant, 1);
  Wire(f, w, 1, plot, 1);
  Wire(f, plant, 1, plot, 2);
  Wire(f, pid, 1, plot, 3);
  Wire(f, plant, 1, out, 1);
}

void TFSystem(TMainForm& f) {
  f.EndTime = 20;
  f.StepSize = 0.01L;
  auto* g = Add<blocks::TGenerator>(f, 301, "Sinus", 50, 100);
  g->SignalType = blocks::TGenerator::kSine;
  g->Amplitude = 1;
  g->Omega = 1;
  auto* tf = Add<blocks::TTransFct>(f, 328, "G(s)", 200, 100);
  // 1 / (1 + 0.4 s + s^2), driven at its resonance (natural frequency 1, damping 0.2): the
  // output swings with 1 / (2 * 0.2) = 2.5 times the input's amplitude.
  tf->NumDegree = 0, tf->Order = 2;
  // Clears every coefficient first, so values left over from the block's defaults cannot add terms
  // beyond order 2.
  tf->B = {}, tf->A = {};
  tf->B[0] = 1;
  tf->A[0] = 1, tf->A[1] = 0.4L, tf->A[2] = 1;
  auto* plot = Plot(f, 350, 60, -3, 3);
  auto* out = FileOut(f, "TF.SIM", 350, 220);
  Wire(f, g, 1, tf, 1);
  Wire(f, g, 1, plot, 1);
  Wire(f, tf, 1, plot, 2);
  Wire(f, tf, 1, out, 1);
}

void LoopSystem(TMainForm& f) {
  auto* src = Step(f, "Sprung", 1, 1, 50, 100);
  auto* sum = Add<blocks::TJunction>(f, 343, "Summe", 150, 100);
  auto* a = Add<blocks::TP>(f, 313, "P1", 250, 100);
  auto* out = FileOut(f, "LOOP.SIM", 350, 100);
  Wire(f, src, 1, sum, 1);
  Wire(f, sum, 1, a, 1);
  // P1's output goes straight back into the sum that feeds it, with no delay in between, which
  // makes the loop algebraic.
  Wire(f, a, 1, sum, 2);
  Wire(f, a, 1, out, 1);
}

void RangeSystem(TMainForm& f) {
  auto* src = Step(f, "Riesensprung", 0, 1e21L, 50, 100);
  // Makes the 1e21 step present at time zero, so the first step already carries it.
  src->JumpAtZero = true;
  auto* out = FileOut(f, "RANGE.SIM", 200, 100);
  Wire(f, src, 1, out, 1);
}

// A sine through a PT2 into every plot window: frequency response, spectrum, trajectory,
// curves per run, bar graph, recorder and oscilloscope, their windows open.
void PlotsSystem(TMainForm& f) {
  f.EndTime = 20;
  f.StepSize = 0.01L;
  f.RealTime = true;
  auto* g = Add<blocks::TGenerator>(f, 301, "Sinus", 30, 120);
  g->SignalType = blocks::TGenerator::kSine;
  g->Omega = 2;
  auto* pt2 = Add<blocks::TPT2>(f, 315, "PT2", 170, 120);
  pt2->K = 1, pt2->Zeta = 0.3L, pt2->Omega = 4;
  auto* out = FileOut(f, "PLOTS.SIM", 170, 260);
  // Opens each window at a fixed place and keeps the block's own FixedSize flag.
  auto place = [](display::TOutputBlock* b, int left, int top, int width, int height) {
    b->Window = {b->BlockName, left, top, width, height, false, b->Window.FixedSize};
    b->WindowMinimized = 0;
  };
  auto* bode = Add<display::TBodePlot>(f, 424, "Frequenzgang", 330, 20);
  place(bode, 0, 0, 448, 359);
  auto* fft = Add<display::TFFT>(f, 375, "Spektrum", 330, 90);
  // The spectrum is taken over 10 s of the 20 s run.
  fft->Period = 10;
  place(fft, 450, 0, 350, 280);
  auto* xy = Add<display::TXYPlot>(f, 370, "Trajektorie", 330, 160);
  xy->ManualScale = 0;
  place(xy, 800, 0, 350, 280);
  auto* multi = Add<display::TMultiPlot>(f, 411, "Mehrfach", 330, 230);
  multi->ColorDown = 1;
  place(multi, 0, 380, 448, 300);
  auto* bar = Add<display::TBargraph>(f, 369, "Balken", 330, 300);
  bar->YMin = -2, bar->YMax = 2, bar->Mark1 = 0.5L, bar->Mark2 = 1, bar->Mark1On = 1, bar->Mark2On = 1;
  bar->MinMarkerOn = 1, bar->MaxMarkerOn = 1;
  place(bar, 1160, 0, 100, 200);
  auto* rec = Add<display::TRecorder>(f, 365, "Schreiber", 480, 20);
  place(rec, 450, 300, 580, 300);
  auto* scope = Add<display::TScope>(f, 366, "Oszi", 480, 120);
  scope->TimePerDiv = 0.5L;
  scope->Colored = 1;
  place(scope, 1040, 300, 347, 291);
  Wire(f, g, 1, pt2, 1);
  Wire(f, pt2, 1, out, 1);
  Wire(f, g, 1, bode, 1);
  Wire(f, pt2, 1, bode, 2);
  Wire(f, pt2, 1, fft, 1);
  Wire(f, g, 1, xy, 1);
  Wire(f, pt2, 1, xy, 2);
  Wire(f, pt2, 1, multi, 1);
  Wire(f, pt2, 1, bar, 1);
  Wire(f, g, 1, rec, 1);
  Wire(f, pt2, 1, rec, 2);
  Wire(f, g, 1, scope, 1);
  Wire(f, pt2, 1, scope, 2);
}

}  // namespace

std::vector<TExampleSystem> ExampleSystems() {
  // The order matters: the resonance test takes element [2] as the transfer-function example.
  return {{"PT2.BSY", "PT2.SIM", PT2System}, {"PID.BSY", "PID.SIM", PIDSystem}, {"TF.BSY", "TF.SIM", TFSystem},
          {"PLOTS.BSY", "PLOTS.SIM", PlotsSystem}};
}

TExampleSystem AlgebraicLoopSystem() { return {"LOOP.BSY", "LOOP.SIM", LoopSystem}; }
TExampleSystem OutOfRangeSystem() { return {"RANGE.BSY", "RANGE.SIM", RangeSystem}; }

bool WriteExample(const TExampleSystem& example, const std::string& path) {
  TMainForm form;
  form.SetDefaults();
  // Fixed day and no access check, so the files stay byte for byte the same and open anywhere.
  form.CurrentDayNumber = [] { return 46000; };
  form.FileAccessMode = 100;
  form.ProjectInfo.SetLine(1, "Beispiel " + example.FileName);
  example.Build(form);
  // The builder runs after the defaults and the fixed settings are in place, so its values are the
  // ones that get saved.
  return form.SaveAs(path);
}

}  // namespace velix::frontend::test
