/*
 * Holds helpers shared by the operator elements. They turn position texts into a rectangle and
 * cached bounds, map an output number to a picture variable and store a value there, draw the
 * inverted disabled look, split '#' captions, and find files and bitmaps through the search paths,
 * the plug-in folder and the bitmap libraries. OperatorBounds keeps its result in g.LastBounds,
 * and MoveOperator moves relative to that, so bounds must be taken before a move. TBitmapSlot
 * keeps the last bitmap, so a running picture does not search again while the name stays the same.
 */
#include "animation/elements/operator/OperatorRules.h"

#include "animation/Picture.h"
#include "animation/SearchPaths.h"
#include "animation/Variables.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/display/TextBox.h"
#include "animation/elements/operator/OperatorServices.h"
#include "blocks/coupling/userdll/PlugInFiles.h"
#include "platform/BmpFile.h"
#include "platform/PathResolver.h"

#include <algorithm>
#include <climits>

namespace velix::anx {

TRect OperatorRect(const TGraph& g, const std::string& x, const std::string& y,
                   const std::string& w, const std::string& h) {
  const long double vx = CheckedValue(g, x), vy = CheckedValue(g, y);
  const long double vw = CheckedValue(g, w), vh = CheckedValue(g, h);
  // y is the bottom edge; for example, x 10, y 50, w 20 and h 30 give (10, 20) to (30, 50).
  return {NInt(vx), NInt(vy - vh), NInt(vx + vw), NInt(vy)};
}

TRect OperatorBounds(TGraph& g, const std::string& x, const std::string& y, const std::string& w,
                     const std::string& h, int margin) {
  try {
    const TRect r = OperatorRect(g, x, y, w, h);
    // in long long: a damaged coordinate at the end of the range must not wrap
    const auto grow = [margin](int v, int sign) {
      const long long g2 = static_cast<long long>(v) + sign * margin;
      // Example: a Right of INT32_MAX with margin 2 sums to INT32_MAX + 2 in long long, which is
      // clamped back to INT32_MAX.
      return static_cast<int>(std::clamp<long long>(g2, INT32_MIN, INT32_MAX));
    };
    g.LastBounds = {grow(r.Left, -1), grow(r.Top, -1), grow(r.Right, 1), grow(r.Bottom, 1)};
  } catch (const std::exception&) {
    // The empty rectangle is stored in LastBounds too, so a later MoveOperator works from it.
    g.LastBounds = {-1, -1, 0, 0};
  }
  return g.LastBounds;
}

bool OperatorPositionIsConstant(const std::string& x, const std::string& y) {
  return IsPlainInteger(x) && IsPlainInteger(y);
}

void MoveOperator(TGraph& g, std::string& x, std::string& y, const TRect& r) {
  MoveByBounds(x, y, g.LastBounds, r);
}

int OutputVariable(int32_t n) {
  // Examples: 100 gives 126, 300 gives 326 and 301 gives 0. Below 100, n = 5 gives 61 when 61 lies
  // in the output range, and n = -100 gives -44, which is outside it, so kFirstOutput.
  if (n >= 100) return n <= 300 ? n + 26 : 0;
  const int v = n + 56;
  return v >= kFirstOutput && v < kFirstConstant ? v : kFirstOutput;
}

bool StoreOperatorOutput(TGraph& g, const std::string& output, long double value) {
  int variable = 0;
  long double n = 0;
  // An output number that cannot be evaluated names no variable.
  if (!TryEvaluateExpression(output, *g.Vars, n)) return false;
  // Values below the 32-bit range are sent to kFirstOutput before NInt can reject them.
  if (n < -2147483648.5L) {
    variable = kFirstOutput;  // a negative number, if one beyond the 32-bit range: o1
  } else {
    try {
      // NInt raises for a value it cannot round into 32 bits, and the catch turns that into
      // "nothing written".
      variable = OutputVariable(NInt(n));
    } catch (const std::exception&) {
      return false;  // above the 32-bit range (beyond 300) or no number: nothing is written
    }
  }
  // This range check guards the indexing of the variables below.
  if (variable < 1 || variable > kVariableCount) return false;
  (*g.Vars)[variable] = value;
  return true;
}

void WriteOperatorOutput(TGraph& g, const std::string& output, long double value) {
  StoreOperatorOutput(g, output, value);
  // The repaint depends only on the window flag, not on whether a value was stored.
  if (g.Window->RepaintOnOutput) g.Window->Repaint();
}

bool IsDisabledInRun(const TGraph& g, int32_t simEnabled) {
  return g.Window->Running && simEnabled == 0;
}

const std::shared_ptr<const TBitmap>& DisableBitmap() {
  // A function-local static, built once on first use and then shared by every caller.
  static const std::shared_ptr<const TBitmap> pattern = [] {
    auto b = std::make_shared<TBitmap>(8, 8, clWhite);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if ((x + y) % 2 != 0) b->SetPixel(x, y, clGray);
    return b;
  }();
  return pattern;
}

void DrawDisabledLook(TCanvas& canvas, const TRect& r) {
  // The brush is copied and restored afterwards, so the caller's brush is unchanged after the XOR.
  const TBrush saved = canvas.Brush;
  canvas.Brush.Bitmap = DisableBitmap();
  canvas.PatInvert(r);
  canvas.Brush = saved;
}

std::string FirstCaption(const std::string& caption) {
  // Without a '#', find returns npos and substr keeps the whole text.
  return caption.substr(0, caption.find('#'));
}

std::string SecondCaption(const std::string& caption) {
  const std::size_t hash = caption.find('#');
  if (hash == std::string::npos) return caption;
  std::string rest = caption.substr(hash + 1);
  // at most 100 characters (UTF-8 sequences kept whole)
  std::size_t pos = 0;
  // Each pass moves over one lead byte and then its 10xxxxxx continuation bytes, so a two-byte
  // character such as "ä" counts as one.
  for (int count = 0; pos < rest.size() && count < 100; ++count) {
    ++pos;
    while (pos < rest.size() && (static_cast<unsigned char>(rest[pos]) & 0xC0) == 0x80) ++pos;
  }
  rest.resize(pos);
  return rest;
}

namespace {

// Where an operator element looks for the file of a name.
std::string SearchedName(const std::string& name) {
  std::string searched = name;
  // A name found in the search paths is rewritten in place. Otherwise the bare file name goes
  // after the plug-in folder, or stands alone when no services are installed.
  if (!FindFileInSearchPaths(searched)) {
    const TOperatorServices* s = OperatorServices();
    searched = (s != nullptr ? s->PlugInFolder() : std::string()) + BareFileName(name);
  }
  return searched;
}

bool ReadBitmapFile(const std::string& name, TBitmap& out) {
  const auto path = TPathResolver().Resolve(name);
  return path && ReadBmp(*path, out);
}

}  // namespace

std::optional<std::string> OperatorFileOf(const std::string& name) {
  return TPathResolver().Resolve(SearchedName(name));
}

bool NoteOperatorRunFiles(const TGraph& g, const std::vector<std::string>& names) {
  bool all = true;
  for (const std::string& name : names) {
    const std::optional<std::string> path = OperatorFileOf(name);
    // The call comes before `&& all`, so every name is noted even after an earlier refusal.
    if (path.has_value()) all = coupling::NotePlugInRunReader(g.Window->Files, *path) && all;
  }
  return all;
}

bool TBitmapSlot::Lookup(const TGraph& g, const std::string& bmp, std::string& name) {
  // During a run with the same name, no search is made; the answer rests on whether a bitmap is
  // still held.
  if (g.Window->Running && bmp == LoadedBitmapName) {
    name = LoadedBitmapName;
    return !Bitmap.Empty();
  }
  name = SearchedName(bmp);
  TBitmap loaded;
  if (ReadBitmapFile(name, loaded)) {
    // Loads counts only successful reads, from a file here or from a library below.
    ++Loads;
    Bitmap = std::move(loaded);
    return true;
  }
  name = BareFileName(name);
  // A file that cannot be read falls back to its bare name, and if that is the loaded name, the
  // held bitmap is reused.
  if (name == LoadedBitmapName) return !Bitmap.Empty();
  int32_t id = 0;
  const TBitmapLibraries* libraries = g.Window->Libraries;
  // Only a name that parses as a 32-bit number goes to the libraries, which are tried as library 0
  // and then 1; the first hit wins.
  if (!TryParseInt32(name, id) || libraries == nullptr) return false;
  for (int library = 0; library < 2; ++library) {
    if (libraries->LoadBitmap(library, id, loaded)) {
      ++Loads;
      Bitmap = std::move(loaded);
      return true;
    }
  }
  return false;
}

}  // namespace velix::anx
