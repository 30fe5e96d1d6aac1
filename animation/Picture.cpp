/*
 * Holds a picture's elements and drives its run. StartRun resets the elements, zeroes the three
 * counters, notes whether any element is dynamic and runs a first step at t = 0. Each StepRun
 * advances the counters, scales and clamps the inputs into the variables, steps the elements and
 * collects their outputs. It then decides on a repaint, applies the window's visibility controls
 * and copies the output variables out. EndRun ends each element's simulation.
 */
#include "animation/Picture.h"

#include "animation/DesignerLink.h"
#include "animation/WindowEffects.h"

#include <algorithm>

namespace velix::anx {

// Ports default to I1..I50 and O1..O50; inputs pass unscaled (factor 1, offset 0) and clamped only
// to ±1e30.
TPictureSettings::TPictureSettings() {
  for (int k = 0; k < kMaxPorts; ++k) {
    InNames[static_cast<std::size_t>(k)] = "I" + std::to_string(k + 1);
    OutNames[static_cast<std::size_t>(k)] = "O" + std::to_string(k + 1);
  }
  InFactor.fill(1);
  InOffset.fill(0);
  InMin.fill(-1e30L);
  InMax.fill(1e30L);
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

TGraph& TPicture::Add(std::unique_ptr<TGraph> element) {
  Elements.push_back(std::move(element));
  return *Elements.back();
}

// Linear search by address; -1 when the element is not in the picture.
int TPicture::IndexOf(const TGraph& element) const {
  for (std::size_t i = 0; i < Elements.size(); ++i)
    if (Elements[i].get() == &element) return static_cast<int>(i);
  return -1;
}

std::string PictureHelpFileName(const TPicture& picture) {
  // While designing, a text the designer gives wins; otherwise the stored setting is used.
  if (picture.DesignMode && picture.Designer != nullptr)
    if (std::optional<std::string> typed = picture.Designer->HelpFileText()) return *typed;
  return picture.Settings.HelpFile;
}

std::string PictureDesignTitle(const TPicture& picture) {
  if (picture.DesignMode && picture.Designer != nullptr)
    if (std::optional<std::string> typed = picture.Designer->TitleText()) return *typed;
  return picture.Settings.Caption;
}

// Any of the 326 picture variables (inputs, counters, time, outputs, constants) can steer the
// window; a number outside the table gives 0.
long double TPicture::ControlValue(int32_t variable) const {
  return variable >= 1 && variable <= kVariableCount ? Values[variable] : 0.0L;
}

bool TPicture::ClaimRunFiles() {
  bool all = true;
  // The element's call comes before `&& all`, so every element is still asked after a refusal and
  // can report its own files; `all && ...` would stop at the first refusal.
  for (auto& e : Elements) all = e->ClaimRunFiles() && all;
  return all;
}

void TPicture::StartRun(long double stepWidth, const long double* in, long double* out) {
  Running = true;
  // -1 makes the first step's counter 0, so that step's repaint is due unless the refresh control
  // holds it back.
  RepaintCounter = -1;
  StepWidth = stepWidth;
  for (auto& e : Elements) e->Reset();
  // Variables 51..53 are the three counters StepRun advances.
  for (int k = 51; k <= 53; ++k) Values[k] = 0;
  // Decided after Reset and before InitSimulation; when false, StepRun never repaints.
  HasDynamic = std::any_of(Elements.begin(), Elements.end(),
                           [](const auto& e) { return e->IsDynamic(); });
  for (auto& e : Elements) e->InitSimulation();
  StepRun(0, in, out);
}

void TPicture::StepRun(long double time, const long double* in, long double* out) {
  TPictureSettings& s = Settings;
  const bool repaintAllowed = HasDynamic && !s.StaticContent;
  // Counted in 64 bits: with the refresh control holding repaints back the counter climbs to
  // RepaintEvery + 1 before it restarts, which for the largest RepaintEvery lies beyond 32 bits.
  const int64_t counter = int64_t{RepaintCounter} + 1;
  // Each counter adds its increment expression, evaluated against the current variables, and
  // restarts at 0 once it passes its cycle. With increment 1 and cycle 10 it runs 1..10, then 0.
  for (int k = 0; k < 3; ++k) {
    long double& counter = Values[51 + k];
    counter += EvaluateExpression(s.CounterIncrement[static_cast<std::size_t>(k)], Values);
    if (counter > s.CounterCycle[static_cast<std::size_t>(k)]) counter = 0;
  }
  Values[kTimeVariable] = time;
  // Clamped so that a stored count outside 0..50 cannot index past the arrays or `in`.
  const int inputs = std::clamp(s.InCount, 0, kMaxPorts);
  for (int j = 0; j < inputs; ++j)
    Values[j + 1] = s.InFactor[static_cast<std::size_t>(j)] * in[j] + s.InOffset[static_cast<std::size_t>(j)];
  // All inputs are scaled first, then clamped: input 3 with factor 2, offset 1 and maximum 5
  // becomes 7, then 5.
  for (int j = 0; j < inputs; ++j)
    Values[j + 1] = std::max(s.InMin[static_cast<std::size_t>(j)],
                             std::min(s.InMax[static_cast<std::size_t>(j)], Values[j + 1]));
  for (auto& e : Elements) e->Step(time);
  // Cleared while the elements write their outputs; the step's one repaint is decided below.
  RepaintOnOutput = false;
  UpdateOutputs();
  RepaintOnOutput = true;
  // Due when the counter starts over or reaches RepaintEvery. With RepaintEvery 3, the first step
  // repaints and then every third one.
  bool due = counter == 0 || counter >= s.RepaintEvery;
  if (s.RefreshCtrl) due = due && ControlValue(s.RefreshCtrlVar) > 0;
  if (due && repaintAllowed) Repaint();
  // Held below RepaintEvery + 1 here, so it fits the 32-bit field again.
  RepaintCounter = due || counter > s.RepaintEvery ? 0 : static_cast<int32_t>(counter);
  if (Effects != nullptr) {
    // Checked here because ControlValue would give 0 for a number out of range, and that would
    // hide the window.
    if (s.VisCtrl && s.VisCtrlVar >= 1 && s.VisCtrlVar <= kVariableCount) {
      if (ControlValue(s.VisCtrlVar) > 0) {
        if (!Effects->IsVisible()) Effects->ShowWindow();
      } else if (Effects->IsVisible()) {
        Effects->HideWindow();
      }
    }
    // While the control is above 0, every step restores, shows and raises the window.
    if (s.ActCtrl && ControlValue(s.ActCtrlVar) > 0) {
      if (Effects->IsMinimized()) Effects->RestoreWindow();
      Effects->ShowWindow();
      Effects->BringToFront();
    }
    if (s.OnTop && Effects->IsVisible()) Effects->BringToTopWithoutActivating();
  }
  const int outputs = std::clamp(s.OutCount, 0, kMaxPorts);
  // Outputs are copied from consecutive variables starting at kFirstOutput.
  for (int j = 0; j < outputs; ++j) out[j] = Values[kFirstOutput + j];
}

void TPicture::EndRun() {
  Running = false;
  for (auto& e : Elements) e->EndSimulation();
  if (Settings.PostSimVisible && Effects != nullptr) Effects->ShowWindow();
}

void TPicture::UpdateOutputs() {
  for (auto& e : Elements) e->WriteOutput(0);
}

TWindowSize ToggledWindowSize(TWindowSize size, int32_t code, bool enlarged) {
  constexpr int64_t kLargest = 16777215;
  // Code 1030 changes the height by 30 and code 2030 the width by 30; an enlarged window takes the
  // opposite sign. Height 200 with code 1030 and enlarged gives 170.
  const int64_t amount = code <= 2000 ? int64_t{code} - 1000 : int64_t{code} - 2000;
  const int64_t change = enlarged ? -amount : amount;
  auto held = [&](int32_t edge) { return static_cast<int32_t>(std::clamp<int64_t>(edge + change, 0, kLargest)); };
  if (code <= 2000) size.Height = held(size.Height);
  else size.Width = held(size.Width);
  return size;
}

void TPicture::Repaint() {
  if (Effects != nullptr) Effects->Repaint();
}

}  // namespace velix::anx
