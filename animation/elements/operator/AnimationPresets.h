#pragma once
// The predefined animations of the designer's "Animation" palette: bitmap sequences whose
// frames are numbered bitmaps of the bitmap library, saved as ordinary "BMPSEQ" elements.
#include "animation/elements/operator/BitmapSequenceGraph.h"

#include <span>
#include <vector>

namespace velix::anx {

struct TAnimationPreset {
  int Tag;                  // the palette tag
  const char* ClassName;    // the palette creates it by this name
  std::vector<int> Frames;  // library numbers
  int W, H, Delay;
};

std::span<const TAnimationPreset> AnimationPresets();

// A bitmap sequence with a preset's frames, size (y = h + 10) and delay.
class TPresetAnimation : public TBMPSequenceGraph {
 public:
  TPresetAnimation(TPicture& window, TVariableValues& vars, const TAnimationPreset& preset);
  // Its grid defaults are the preset's frames, size and delay, so the designer adds it as such.
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
};

// Registers every preset by its class name.
void RegisterAnimationPresets();

}  // namespace velix::anx
