#pragma once
// Rules the operator elements apply alike: the element rectangle and moving it, the output
// number that chooses the picture variable an element writes, the disabled look while a run
// goes on, captions that carry two texts, element colours (system colours included) and the
// lookup of a bitmap named by a "BMPFile or Id" property.
#include "animation/Graph.h"
#include "animation/elements/display/ShapeSupport.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velix::anx {

// ---- element rectangle
// (nint(x), nint(y - h)) to (nint(x + w), nint(y)), the sums formed before rounding; raises
// EElementError when a value cannot be evaluated or a corner does not fit 32 bits.
TRect OperatorRect(const TGraph& g, const std::string& x, const std::string& y,
                   const std::string& w, const std::string& h);
// The rectangle grown by `margin` on every side, or (-1, -1, 0, 0) when a value cannot be
// evaluated; kept as the element's last bounds.
TRect OperatorBounds(TGraph& g, const std::string& x, const std::string& y, const std::string& w,
                     const std::string& h, int margin = 0);
// Only elements placed by two plain integers can be dragged.
bool OperatorPositionIsConstant(const std::string& x, const std::string& y);
// Moves x and y by the offset of r's top-left corner from the last bounds.
void MoveOperator(TGraph& g, std::string& x, std::string& y, const TRect& r);

// ---- output number
// The variable (1-based) that output number n addresses: n >= 100 gives n + 26 (100 is c20,
// 101..300 are e1..e200); below 100, n + 56 when that is an output o1..o50, else o1. Numbers
// above 300 lie beyond the variables: 0, nothing is written.
int OutputVariable(int32_t n);
// Writes `value` to the variable of the Output text (nint of its value), then repaints the
// picture when its repaint-after-output flag is set. Nothing is written for an Output that
// cannot be evaluated or whose value lies above 300; every negative value, however large,
// addresses o1.
void WriteOperatorOutput(TGraph& g, const std::string& output, long double value);
// The same without the repaint; false when nothing was written.
bool StoreOperatorOutput(TGraph& g, const std::string& output, long double value);

// ---- disabled look
// While a run goes on, an element with SimEnabled 0 does not react and is drawn inverted.
bool IsDisabledInRun(const TGraph& g, int32_t simEnabled);
// The plug-in's 8 x 8 "DISABLE_BITMAP": a checker of grey and white.
const std::shared_ptr<const TBitmap>& DisableBitmap();
// Pattern-XOR of r with the disable pattern; the brush is restored afterwards.
void DrawDisabledLook(TCanvas& canvas, const TRect& r);

// ---- two-text captions
// The part before the first "#" (the whole text without one).
std::string FirstCaption(const std::string& caption);
// The part after the first "#", at most 100 characters (the whole text without one).
std::string SecondCaption(const std::string& caption);

// ---- colours
// ElementColor (display/ShapeSupport.h) turns a colour property into a canvas colour.
inline constexpr const char* kButtonFaceText = "-2147483633";

// ---- bitmap lookup
// A bitmap slot of an element: the bitmap last loaded and the name it was loaded under.
struct TBitmapSlot {
  std::string LoadedBitmapName;
  TBitmap Bitmap;
  int Loads = 0;  // bitmaps read from a file or a library so far

  // Finds the bitmap named by `bmp` (file as named, the search folders, the plug-in folder,
  // then the two bitmap libraries by number). True when a bitmap is ready to draw; `name` then
  // holds the name it is known under (the file path or the bare number). During a run the
  // lookup is skipped while `bmp` equals LoadedBitmapName.
  bool Lookup(const TGraph& g, const std::string& bmp, std::string& name);
  // After the bitmap has been drawn.
  void Drawn(const std::string& name) { LoadedBitmapName = name; }
};

// The file an operator element reads for a name: as named or found in the search folders, else
// its bare name beside the plug-in; nullopt when no file answers (a library number, a missing
// file, a pattern).
std::optional<std::string> OperatorFileOf(const std::string& name);
// Notes the files the element may read during the run under these names with the run's readers
// (each found as a read finds it; a name no file answers notes nothing). False when the run
// refuses one; every name is noted, so each refusal is told.
bool NoteOperatorRunFiles(const TGraph& g, const std::vector<std::string>& names);

}  // namespace velix::anx
