#pragma once
// The diagram as a picture: a black-and-white bitmap drawn by the overview's DrawSystem, a
// colour bitmap that copies what the canvas shows, and a metafile assembled from frames, wires
// and faces. Each sets its mode flag of the overview only while it draws. The faces themselves
// are painted by the caller's face painter (the screen's own painting, or a raster canvas in
// tests), so the pictures hold exactly what the canvas shows.
#include <functional>
#include <string>

#include "platform/Canvas.h"

namespace velix {
class TMainForm;
}
namespace velix::model {
class TBlock;
}

namespace velix::shell {

// A block's full face in a bitmap of the block's size pre-filled with clSilver.
using TFacePainter = std::function<TBitmap(model::TBlock&)>;

// The size of a black-and-white export: the BMP options' size, or for the clipboard the system
// extent with its margin.
TPoint MonochromeBitmapSize(TMainForm& form, bool toClipboard);
// Draws the black-and-white export onto a canvas of that size (the options keep their size).
void DrawMonochromeBitmap(TMainForm& form, TCanvas& canvas, bool toClipboard);
// Draws the colour export onto a white canvas: page breaks, frames and wires at scale 1, then
// every top-level face at its diagram place.
void DrawColourBitmap(TMainForm& form, TCanvas& canvas, const TFacePainter& face);
// The metafile of the system extent with margin, by the WMF options; false with the reason when
// the file cannot be written (an old file stays).
bool ExportMetafile(TMainForm& form, const std::string& fileName, const TFacePainter& face, std::string& error);

// Whether a picture of w x h pixels and its copy fit in the memory of the machine: beyond it
// the allocation would not fail but the system would start killing programs.
bool PictureSizeAllowed(int width, int height);
// The same for a memory of that many bytes.
bool PictureSizeAllowed(int width, int height, unsigned long long memoryBytes);
// The memory PictureSizeAllowed counts with: the machine's physical memory (settable for tests).
std::function<unsigned long long()>& PictureMemory();
// True when the export writes a BMP file: the name ends in ".bmp" in any case; every other name
// gets a metafile.
bool IsBitmapFileName(const std::string& fileName);
// Writes the bitmap as a 24-bit BMP under a temporary name and renames it over the file.
bool SaveBitmapFile(const std::string& fileName, const TBitmap& bitmap, std::string& error);

}  // namespace velix::shell
