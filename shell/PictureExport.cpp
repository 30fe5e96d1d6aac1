// The diagram as a picture.
#include "shell/PictureExport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "model/Block.h"
#include "model/ConnectionDrawing.h"
#include "model/Frame.h"
#include "platform/BmpFile.h"
#include "platform/FileKind.h"
#include "platform/WmfWriter.h"
#include "platform/rtl/TextCase.h"
#include "shell/MainForm.h"

namespace velix::shell {

namespace {

// Clears an export flag of the overview however the drawing ends.
struct TFlagScope {
  bool& flag;
  // The flag is set on construction and cleared in the destructor, so it also resets when the
  // drawing throws.
  explicit TFlagScope(bool& f) : flag(f) { flag = true; }
  ~TFlagScope() { flag = false; }
};

void DrawFrames(TMainForm& form, TCanvas& canvas) {
  // Each frame is painted at offset 0,0 and scale 1.
  for (int f = 0; f < form.FrameList.Count(); ++f) form.FrameList.Get(f)->PaintTo(canvas, 0, 0, 1);
}

}  // namespace

TPoint MonochromeBitmapSize(TMainForm& form, bool toClipboard) {
  if (!toClipboard) return {form.BMPExportOptions.Width, form.BMPExportOptions.Height};
  // For the clipboard, the extent is recalculated first so that Right and Bottom are current.
  form.Overview.CalcSystemExtent(true);
  return {form.Overview.Extent.Right, form.Overview.Extent.Bottom};
}

void DrawMonochromeBitmap(TMainForm& form, TCanvas& canvas, bool toClipboard) {
  model::TOverviewForm& ov = form.Overview;
  // Printing and SlowBitmapExport are cleared, and BitmapExport is set only for the duration of
  // this call.
  ov.Printing = false;
  ov.SlowBitmapExport = false;
  TFlagScope scope(ov.BitmapExport);
  // The computed size is written into BMPExportOptions for CalcPageCount and DrawSystem. The whole
  // options struct is then restored, so the configured size is unchanged after a normal return.
  const TBMPExportOptions kept = form.BMPExportOptions;
  const TPoint size = MonochromeBitmapSize(form, toClipboard);
  form.BMPExportOptions.Width = size.X, form.BMPExportOptions.Height = size.Y;
  ov.CalcPageCount();
  ov.OffsetX = ov.OffsetY = 0;
  ov.DrawSystem(canvas);
  form.BMPExportOptions = kept;
}

void DrawColourBitmap(TMainForm& form, TCanvas& canvas, const TFacePainter& face) {
  model::TOverviewForm& ov = form.Overview;
  TFlagScope scope(ov.SlowBitmapExport);
  ov.OffsetX = ov.OffsetY = 0;
  model::DrawCanvasPageBreaks(form, canvas);
  DrawFrames(form, canvas);
  // All connections in ConnList are routed and drawn before the faces, so the faces cover wire
  // ends.
  model::RouteAndDrawConnections(form, canvas, form.ConnList.Count(), 1, false, false, 0, 0);
  for (int b = 0; b < form.BlockList.Count(); ++b) {
    model::TBlock* block = form.BlockList.Get(b);
    // Blocks with ParentIndex >= 0 are skipped, so only top-level blocks are drawn, each one
    // through the caller's face painter.
    if (block->ParentIndex >= 0) continue;
    canvas.Draw(block->xPos, block->yPos, face(*block));
  }
}

bool ExportMetafile(TMainForm& form, const std::string& fileName, const TFacePainter& face, std::string& error) {
  model::TOverviewForm& ov = form.Overview;
  TFlagScope scope(ov.MetafileExport);
  ov.CalcSystemExtent(true);
  const TWMFExportOptions& o = form.WMFExportOptions;
  TWmfCanvas canvas(ov.Extent.Right, ov.Extent.Bottom);
  DrawFrames(form, canvas);
  const int32_t style = form.ConnectionStyle;
  // The connection style is switched to 4 for width 1 and to 5 otherwise, then restored right
  // after routing.
  form.ConnectionStyle = o.ConnectionWidth == 1 ? 4 : 5;
  model::RouteAndDrawConnections(form, canvas, form.ConnList.Count(), 1, false, false, 0, 0);
  form.ConnectionStyle = style;
  for (int b = 0; b < form.BlockList.Count(); ++b) {
    model::TBlock* block = form.BlockList.Get(b);
    if (block->ParentIndex >= 0) continue;
    // With coloured blocks, the face bitmap is drawn, plus an optional clear-brush frame for
    // blocks whose TypeId is nonzero. Otherwise each block paints itself, passing the
    // EnhancedFormat flag.
    if (o.ColouredBlocks) {
      canvas.Draw(block->xPos, block->yPos, face(*block));
      if (o.ExtraBlockFrame && block->TypeId != 0) {
        canvas.Brush.Style = bsClear;
        canvas.Rectangle(block->xPos, block->yPos, block->Right() + 1, block->Bottom() + 1);
      }
    } else {
      block->PaintTo(canvas, 1, 1, 1, 0, 0, o.EnhancedFormat);
    }
  }
  // A 3-pixel black border is drawn last around the whole extent, over anything at the edges.
  canvas.Pen = TPen{clBlack, 3, psSolid, pmCopy};
  canvas.Brush.Style = bsClear;
  canvas.Rectangle(0, 0, ov.Extent.Right, ov.Extent.Bottom);
  return canvas.SaveToFile(fileName, form.Ui, &error);
}

bool PictureSizeAllowed(int width, int height, unsigned long long memoryBytes) {
  if (width <= 0 || height <= 0) return false;
  // The picture and its copy for the file or the clipboard, 32 bits a pixel each.
  return static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 8 <= memoryBytes;
}

std::function<unsigned long long()>& PictureMemory() {
  // The function is a static returned by reference, so a caller can replace it. The value is
  // physical pages times page size, or 0 when either is unavailable, which refuses every size.
  static std::function<unsigned long long()> memory = [] {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0
               ? static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize)
               : 0ull;
  };
  return memory;
}

bool PictureSizeAllowed(int width, int height) { return PictureSizeAllowed(width, height, PictureMemory()()); }

bool IsBitmapFileName(const std::string& fileName) {
  // The extension runs from the last "." of the file part, also when that dot starts it (".bmp").
  const size_t dot = fileName.find_last_of("./\\");
  if (dot == std::string::npos || fileName[dot] != '.') return false;
  return rtl::AnsiLowerCase(fileName.substr(dot)) == ".bmp";
}

bool SaveBitmapFile(const std::string& fileName, const TBitmap& bitmap, std::string& error) {
  // A name that IsNonRegularFile reports is refused with kNotARegularFileText before anything is
  // written.
  if (IsNonRegularFile(fileName)) {
    error = fileName + " " + kNotARegularFileText;
    return false;
  }
  return WriteBmp(fileName, bitmap, &error);
}

}  // namespace velix::shell
