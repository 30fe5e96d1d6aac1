#pragma once
// The bitmap sequence: one of up to ten bitmaps in its rectangle, chosen either by the value of
// an input within a range (a value-to-picture display) or, while a run goes on, one after the
// other with a delay (an animation, optionally only while an enable signal is high).
#include "animation/elements/operator/OperatorFields.h"
#include "animation/elements/operator/OperatorRules.h"
#include "animation/elements/operator/RectElement.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velix::anx {

class TBMPSequenceGraph : public TRectElement<TGraph> {
 public:
  static constexpr int kMaxFrames = 10;

  TBMPSequenceGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void Paint(TCanvas& canvas) override;
  void Reset() override;
  // The bitmaps of the frames the sequence can show, noted with the run's readers.
  bool ClaimRunFiles() override;

  // The frame to show (1-based); in animation mode it may advance the current frame.
  int32_t SelectFrame();

  int32_t Input = 0;
  std::string Delay = "0";
  std::array<std::string, kMaxFrames> BMP;
  std::array<TBitmapSlot, kMaxFrames> Slots;
  int32_t Transparent = 1;
  int32_t BMPCount = 2;
  int32_t CurrentFrame = 1;
  uint32_t LastFrameTick = 0;  // milliseconds of the button clock, wrapping at 32 bits
  long double RangeMin = 0.0L;
  long double RangeMax = 1.0L;

 protected:
  std::vector<TGridRow> Rows() override;
  std::vector<TField> LineFields() override;

 private:
  // The value of signal s as an input reads it (1..56 directly, 100..150 as o1..o50); false
  // for other numbers.
  bool SignalOf(int32_t s, long double& value) const;
};

// The milliseconds of the button clock as a 32-bit tick count.
uint32_t TickCount();

}  // namespace velix::anx
