#pragma once
// Windows device-independent bitmap files (*.BMP): block pictures and tool pictures come as
// such files beside the system files. The reader takes the uncompressed forms of the
// BITMAPINFOHEADER family (and its V4/V5 extensions): 1, 4 and 8 bits per pixel through a
// colour table, 24 bits as BGR, 32 bits as BGRx or with simple bit-field masks; rows
// bottom-up or top-down. Every size and offset in the file is checked against the file's
// length before use: a damaged file is refused with a reason, never read beyond its end.
#include <cstdint>
#include <span>
#include <string>

#include "platform/Canvas.h"

namespace velix {

// Reads the picture into `out`. On failure `out` is left empty and `error` (when given)
// receives the reason.
bool ReadBmp(const std::string& path, TBitmap& out, std::string* error = nullptr);
// The same for a file already in memory.
bool DecodeBmp(std::span<const std::uint8_t> file, TBitmap& out, std::string* error = nullptr);

// Writes the bitmap as an uncompressed 24-bit bottom-up file. False when the file cannot be
// written or the bitmap is empty.
bool WriteBmp(const std::string& path, const TBitmap& bitmap, std::string* error = nullptr);

}  // namespace velix
