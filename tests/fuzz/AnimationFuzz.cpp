// The animation plug-in's picture texts on arbitrary bytes, and what a user does with a picture
// read: painting on the canvases used without a window (recording over raster) and on the Qt
// canvas, in run and in design mode; a run of a few steps with input values, clicks and keys;
// the designer's property rows shown and taken back; the documentation texts.
//
// The first byte chooses: bit 0 clear the picture file, set the host record inside a system
// file; the other bits set the input values of the run and how far from the int edges each
// element is painted last (dragged there in the designer). Asserted: a picture taken is written
// so that its reader takes it again with the same elements and settings, and writing that
// again gives the same bytes; an element the designer took back writes a line its reader takes;
// the window manager's place a host record stores is applied to a window and taken back as
// edges that hold the window's place and size.
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PicturePaint.h"
#include "animation/PictureText.h"
#include "animation/StringGrid.h"
#include "animation/ui/ManagerPlacement.h"
#include "platform/RasterCanvas.h"
#include "platform/rtl/Cp1252.h"
#include "platform/RecordingCanvas.h"
#include "platform/ui/QtCanvas.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace velix;
using namespace velix::anx;

constexpr int kCanvasWidth = 96, kCanvasHeight = 72;

void EnsureApplication() {
  static QApplication* app = [] {
    if (QApplication::instance() != nullptr) return static_cast<QApplication*>(nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "AnimationFuzz";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
}

std::vector<std::string> ElementLines(const TPicture& p) {
  std::vector<std::string> lines;
  for (const auto& e : p.Elements) {
    std::string line;
    e->WriteLine(line);
    lines.push_back(line);
  }
  return lines;
}

void Paint(TPicture& p) {
  TBitmap pixels(kCanvasWidth, kCanvasHeight);
  TRasterCanvas raster(pixels);
  TRecordingCanvas recording(&raster, {0, 0, kCanvasWidth, kCanvasHeight});
  PaintPicture(p, recording, kCanvasWidth, kCanvasHeight);
  QImage image(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
  ui::TQtCanvas qt(image);
  PaintPicture(p, qt, kCanvasWidth, kCanvasHeight);
}

// The element alone on both canvases, as Paint paints each.
void PaintElement(TGraph& e) {
  TBitmap pixels(kCanvasWidth, kCanvasHeight);
  TRasterCanvas raster(pixels);
  TRecordingCanvas recording(&raster, {0, 0, kCanvasWidth, kCanvasHeight});
  QImage image(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
  ui::TQtCanvas qt(image);
  for (TCanvas* canvas : {static_cast<TCanvas*>(&recording), static_cast<TCanvas*>(&qt)}) {
    try {
      e.Paint(*canvas);
    } catch (const std::exception&) {
    }
  }
}

// The element dragged so that its bounds' left and top edge lie `from` pixels inside the int
// range's lower end, painted, then so that its right and bottom edge lie as far inside the upper
// end, painted again: the places where sums of a position and a size leave 32 bits. The designer
// moves by differences of bounds, so the element goes there in drags of at most 2^30 pixels.
void PaintAtTheIntEdges(TGraph& e, int from) {
  auto fits = [](int64_t v) { return v >= INT_MIN && v <= INT_MAX; };
  auto moveTo = [&](int64_t left, int64_t top) {
    constexpr int64_t kDrag = int64_t{1} << 30;
    for (int k = 0; k < 8; ++k) {
      const TRect b = e.GetBounds();
      const int64_t dx = std::clamp(left - b.Left, -kDrag, kDrag), dy = std::clamp(top - b.Top, -kDrag, kDrag);
      if (dx == 0 && dy == 0) return true;
      const int64_t l = b.Left + dx, t = b.Top + dy, r = b.Right + dx, btm = b.Bottom + dy;
      if (!fits(l) || !fits(t) || !fits(r) || !fits(btm)) return false;
      e.SetBounds({static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(btm)});
    }
    return false;
  };
  if (!e.PositionIsConstant()) return;
  try {
    if (moveTo(int64_t{INT_MIN} + from, int64_t{INT_MIN} + from)) PaintElement(e);
    const TRect b = e.GetBounds();
    if (moveTo(int64_t{INT_MAX} - from - (int64_t{b.Right} - b.Left), int64_t{INT_MAX} - from - (int64_t{b.Bottom} - b.Top)))
      PaintElement(e);
  } catch (const std::exception&) {
    // a drag the element refuses
  }
}

// The manager window's place from a host record applied to a window, and taken back: edges
// that hold the window's place and size, which its reader takes again.
void ManagerWindow(const TPicture& p) {
  QWidget window;
  window.setMinimumSize(74, 74);
  ApplyManagerPlacement(window, p.Settings.Manager);
  TManagerPlacement taken;
  TakeManagerEdges(window, taken);
  FUZZ_CHECK(taken.Left == window.x() && taken.Top == window.y());
  FUZZ_CHECK(int64_t{taken.Right} - taken.Left == window.width() && int64_t{taken.Bottom} - taken.Top == window.height());
}

// The designer's rows of each element shown and taken back (a refused cell is the designer's
// answer, not a fault); what it then holds is written in a line its reader takes again.
void DesignerRows(TPicture& p) {
  for (std::size_t k = 0; k < p.Elements.size(); ++k) {
    TGraph& e = *p.Elements[k];
    if (dynamic_cast<TPlaceholderGraph*>(&e) != nullptr) continue;
    TStringGrid elements, properties;
    elements.RowCount = static_cast<int>(p.Elements.size()) + 1;
    const int row = static_cast<int>(k) + 1;
    e.InitPropertyGrid(elements, properties, 0, false);
    e.ShowProperties(elements, properties, row);
    try {
      e.TakeProperties(elements, properties, row);
    } catch (const std::exception&) {
    }
    (void)e.DocText();
    std::string line;
    e.WriteLine(line);
    std::unique_ptr<TGraph> again = CreateElement(p, e.Keyword);
    FUZZ_CHECK(again != nullptr);
    // The line begins with the keyword and a tab, as the picture texts hold it.
    const std::size_t tab = line.find('\t');
    FUZZ_CHECK(tab != std::string::npos && line.substr(0, tab) == e.Keyword);
    std::string rest = line.substr(tab + 1);
    bool taken = true;
    try {
      again->ReadLine(rest);
    } catch (const std::exception&) {
      taken = false;
    }
    std::string written;
    if (taken) again->WriteLine(written);
    if (!taken || written != line) std::fprintf(stderr, "%s\t%s\n%s\n", e.Keyword.c_str(), line.c_str(), written.c_str());
    FUZZ_CHECK(taken);
    FUZZ_CHECK(written == line);
  }
}

void Run(TPicture& p, unsigned seed) {
  long double in[kMaxPorts], out[kMaxPorts] = {};
  for (int j = 0; j < kMaxPorts; ++j) in[j] = static_cast<long double>(static_cast<int>(seed) - 32) * (j + 1) / 4;
  p.StartRun(0.01L, in, out);
  for (int step = 1; step <= 3; ++step) {
    for (int j = 0; j < kMaxPorts; ++j) in[j] = -in[j] + step;
    p.StepRun(0.01L * step, in, out);
    if (step == 2) {
      // A click on the middle of every element and two keys. What an element raises while it
      // handles them ends that event only: the application's event guard reports it, as the
      // window's events run under it.
      auto guarded = [](auto action) {
        try {
          action();
        } catch (const std::exception&) {
        }
      };
      for (std::size_t k = 0; k < p.Elements.size(); ++k) {
        guarded([&] {
          const TRect b = p.Elements[k]->GetBounds();
          const int x = static_cast<int>((int64_t{b.Left} + b.Right) / 2);
          const int y = static_cast<int>((int64_t{b.Top} + b.Bottom) / 2);
          guarded([&] { p.MousePress(x, y, false, false); });
          guarded([&] { p.MouseMove(x + 1, y + 1); });
          guarded([&] { p.MouseRelease(); });
        });
      }
      for (int32_t key : {13, 32}) {
        guarded([&] { p.KeyDown(key); });
        guarded([&] { p.KeyUp(key); });
      }
    }
  }
  Paint(p);
  p.EndRun();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  EnsureApplication();
  static const bool inFolder = ::chdir(fuzz::FuzzFolder().c_str()) == 0;
  (void)inFolder;
  const bool hostRecord = data[0] % 2 != 0;
  const unsigned seed = data[0] >> 1;
  const std::string_view bytes = fuzz::AsText(data + 1, size - 1);

  TPicture picture;
  bool roundTrip = true;
  if (hostRecord) {
    const THostRecordRead read = ReadHostRecord(picture, bytes);
    FUZZ_CHECK(read.Consumed <= bytes.size());
  } else {
    roundTrip = ReadPictureFile(picture, bytes);
  }

  // The round trip: what was taken is written, read back with the same elements, and written
  // again byte for byte. A host record line holds at most kHostRecordLineLength characters and
  // longer ones are cut when written, as the record's format has it: an element whose line is
  // longer is not written whole, so such a record is only written and read.
  if (hostRecord) {
    for (const std::string& line : ElementLines(picture))
      if (rtl::Utf8ToCp1252(line).size() > kHostRecordLineLength) roundTrip = false;
  }
  if (roundTrip) {
    const std::string first = hostRecord ? WriteHostRecord(picture) : WritePictureFile(picture);
    TPicture again;
    if (hostRecord) {
      const THostRecordRead read = ReadHostRecord(again, first);
      FUZZ_CHECK(read.Consumed == first.size());
      FUZZ_CHECK(read.SkippedElements == 0);
    } else {
      FUZZ_CHECK(ReadPictureFile(again, first));
    }
    const std::vector<std::string> before = ElementLines(picture), after = ElementLines(again);
    for (std::size_t k = 0; k < std::min(before.size(), after.size()); ++k)
      if (before[k] != after[k]) std::fprintf(stderr, "%s\n%s\n", before[k].c_str(), after[k].c_str());
    FUZZ_CHECK(after == before);
    const std::string second = hostRecord ? WriteHostRecord(again) : WritePictureFile(again);
    FUZZ_CHECK(second == first);
  }

  Paint(picture);
  Run(picture, seed);
  picture.DesignMode = true;
  for (const auto& e : picture.Elements) e->Selected = true;
  Paint(picture);
  DesignerRows(picture);
  Paint(picture);
  if (hostRecord) ManagerWindow(picture);
  for (std::size_t k = 0; k < picture.Elements.size() && k < 64; ++k) PaintAtTheIntEdges(*picture.Elements[k], static_cast<int>(seed));
  return 0;
}
