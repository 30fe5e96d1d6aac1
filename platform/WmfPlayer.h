#pragma once
// Plays a Windows metafile (*.WMF, placeable or plain) onto a canvas, stretched into a target
// rectangle: the window origin and extent (from the placeable header's box or the file's own
// records) are mapped onto the target. Drawing records: lines, polylines, polygons,
// poly-polygons, rectangles, rounded rectangles, ellipses, arcs, chords, pies, pixels, text,
// stretched device-independent bitmaps; pens, brushes and fonts as objects; saving and
// restoring the state. Records of any other kind are skipped by their size. Every size, count
// and object index in the file is checked before use: a damaged file is refused with a reason,
// and nothing is read beyond its end.
#include "platform/Canvas.h"

#include <cstdint>
#include <span>
#include <string>

namespace velix {

// Checks the whole file first, then draws; false (nothing drawn) for a damaged file.
bool PlayWmf(std::span<const std::uint8_t> file, TCanvas& canvas, const TRect& target,
             std::string* error = nullptr);

// Reads the file (at most 64 MiB) and plays it.
bool PlayWmfFile(const std::string& path, TCanvas& canvas, const TRect& target,
                 std::string* error = nullptr);

}  // namespace velix
