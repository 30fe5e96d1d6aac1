/*
 * Holds a fixed table of palette presets and registers one factory function for each entry. Each
 * factory builds a TPresetAnimation from its table entry. That animation copies the entry's frame
 * numbers, size and delay into the text fields of an ordinary bitmap sequence. Registration
 * expands an index sequence of kPresetCount, so each index gets its own template instance.
 */
#include "animation/elements/operator/AnimationPresets.h"

#include "animation/ElementFactory.h"

#include <utility>

namespace velix::anx {

namespace {

// Inclusive at both ends: Run(100, 107) yields the eight numbers 100 to 107, and first greater
// than last yields an empty list.
std::vector<int> Run(int first, int last) {
  std::vector<int> frames;
  for (int k = first; k <= last; ++k) frames.push_back(k);
  return frames;
}

const std::vector<TAnimationPreset>& Presets() {
  // Built once on first use and kept until the program exits, so the references given to each
  // TPresetAnimation and the span from AnimationPresets stay valid.
  static const std::vector<TAnimationPreset> presets = {
      {100, "TAgitator1Animation", Run(100, 107), 27, 92, 10},
      {101, "TAgitator2Animation", Run(110, 117), 27, 27, 10},
      {102, "TAgitator3Animation", Run(120, 127), 54, 54, 10},
      {103, "TFlameLeftAnimation", Run(140, 144), 53, 22, 30},
      {104, "TFlameRightAnimation", Run(150, 154), 53, 22, 30},
      {105, "TFlameBottomAnimation", Run(160, 164), 22, 53, 30},
      {106, "TRotation1Animation", Run(170, 177), 20, 20, 10},
      {107, "TRotation2Animation", Run(180, 187), 20, 20, 10},
      {108, "TAttentionAnimation", {320, 321}, 24, 24, 250},
      {109, "TBubblesAnimation", Run(330, 333), 26, 61, 100},
      {110, "TSteam1Animation", Run(340, 344), 42, 68, 100},
      {111, "TSteam2Animation", Run(350, 354), 68, 42, 100},
      {112, "TWarnLampAnimation", Run(360, 363), 16, 16, 50},
      {113, "TMotor1Animation", Run(280, 282), 36, 45, 20},
      {114, "TMotor2Animation", Run(290, 292), 22, 29, 20},
      {115, "TSoundAnimation", Run(380, 384), 20, 19, 100},
      {116, "TDropAnimation", {390, 391, 392, 392}, 10, 62, 200},
      {117, "TWaterLeftAnimation", {400, 401}, 35, 23, 50},
      {118, "TWaterRightAnimation", {410, 411}, 35, 23, 50},
      {119, "TWaterTopAnimation", {420, 421}, 25, 35, 50},
      {120, "TClearBubblesAnimation", Run(440, 442), 20, 30, 200},
  };
  return presets;
}

// Index is a template argument, so each preset gets its own plain function whose address the
// factory can store without any captured state.
template <std::size_t Index>
std::unique_ptr<TGraph> MakePreset(TPicture& window, TVariableValues& vars) {
  return std::make_unique<TPresetAnimation>(window, vars, Presets()[Index]);
}

template <std::size_t... Index>
void RegisterAll(std::index_sequence<Index...>) {
  (RegisterAnimationClass(Presets()[Index].ClassName, &MakePreset<Index>), ...);
}

// Must equal the number of table entries, which is 21. A smaller value leaves the last presets
// unregistered, and a larger one indexes past the table.
constexpr std::size_t kPresetCount = 21;

}  // namespace

std::span<const TAnimationPreset> AnimationPresets() { return Presets(); }

TPresetAnimation::TPresetAnimation(TPicture& window, TVariableValues& vars,
                                   const TAnimationPreset& preset)
    : TBMPSequenceGraph(window, vars) {
  BMPCount = static_cast<int32_t>(preset.Frames.size());
  // Frames are written as decimal text. BMP holds ten names, so a preset may list at most ten
  // frames. The drop preset repeats 392, which gives BMPCount 4 with that bitmap shown for two
  // steps.
  for (std::size_t k = 0; k < preset.Frames.size(); ++k) BMP[k] = std::to_string(preset.Frames[k]);
  W = std::to_string(preset.W);
  H = std::to_string(preset.H);
  // The first agitator has h 92, so it gets y 102.
  Y = std::to_string(preset.H + 10);
  Delay = std::to_string(preset.Delay);
}

void TPresetAnimation::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                                        bool withDefaults) {
  TBMPSequenceGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  // The base call fills the generic defaults. Showing the properties then overwrites them with
  // this object's preset values.
  if (withDefaults) ShowProperties(elements, properties, elementRow);
}

void RegisterAnimationPresets() { RegisterAll(std::make_index_sequence<kPresetCount>{}); }

}  // namespace velix::anx
