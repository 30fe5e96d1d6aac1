#include "platform/BmpFile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

#include "platform/rtl/TextFile.h"

namespace velix {

namespace {

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint64_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
// The headers, the colour masks and the largest colour table lie within the first bytes.
constexpr std::uint64_t kHeadBytes = kFileHeaderSize + 124 + 12 + 4 * 256;

using TBytes = std::span<const std::uint8_t>;

std::uint16_t U16(TBytes b, std::uint64_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(TBytes b, std::uint64_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::int32_t I32(TBytes b, std::uint64_t at) { return static_cast<std::int32_t>(U32(b, at)); }

bool Refuse(TBitmap& out, std::string* error, const char* reason) {
  out = TBitmap();
  if (error != nullptr) *error = reason;
  return false;
}

// One colour channel of a 32-bit pixel: a contiguous run of bits scaled to 0..255.
struct TChannelMask {
  std::uint32_t Mask = 0;
  int Shift = 0;
  int Bits = 0;
  bool Set(std::uint32_t mask) {
    if (mask == 0) return false;
    Mask = mask;
    Shift = std::countr_zero(mask);
    const std::uint32_t run = mask >> Shift;
    if ((run & (run + 1)) != 0) return false;  // not one contiguous run
    Bits = std::popcount(run);
    return true;
  }
  int Value(std::uint32_t pixel) const {
    const std::uint32_t v = (pixel & Mask) >> Shift;
    if (Bits >= 8) return static_cast<int>(v >> (Bits - 8));
    return static_cast<int>(v * 255u / ((1u << Bits) - 1u));
  }
};

struct TLayout {
  int Width = 0;
  int Height = 0;
  bool TopDown = false;
  int BitCount = 0;
  std::uint64_t Stride = 0;
  std::uint64_t DataOffset = 0;
  std::vector<TColor> Palette;
  TChannelMask Red, Green, Blue;
};

// Checks the headers and fills the layout; returns the reason of a refusal or nullptr.
const char* ReadLayout(TBytes b, TLayout& l) {
  const std::uint64_t size = b.size();
  if (size < kFileHeaderSize + 4) return "Dateikopf unvollständig";
  if (b[0] != 'B' || b[1] != 'M') return "keine BMP-Datei";
  const std::uint64_t headerSize = U32(b, 14);
  if (headerSize < kInfoHeaderSize) return "Bildkopf-Format nicht unterstützt";
  if (kFileHeaderSize + headerSize > size) return "Bildkopf unvollständig";
  const std::int32_t width = I32(b, 18), height = I32(b, 22);
  const int bits = U16(b, 28);
  const std::uint32_t compression = U32(b, 30), colorsUsed = U32(b, 46);
  if (width <= 0) return "Bildbreite ungültig";
  if (height == 0 || height == INT32_MIN) return "Bildhöhe ungültig";
  if (U16(b, 26) != 1) return "Anzahl der Ebenen ungültig";
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    return "Farbtiefe nicht unterstützt";
  l.Width = width;
  l.TopDown = height < 0;
  l.Height = l.TopDown ? -height : height;
  l.BitCount = bits;

  std::uint64_t tableStart = kFileHeaderSize + headerSize;
  if (compression == kBiBitfields && bits == 32) {
    // The masks follow a plain info header; the larger headers hold them inside.
    const std::uint64_t masksAt = kFileHeaderSize + kInfoHeaderSize;
    if (headerSize == kInfoHeaderSize) tableStart += 12;
    if (masksAt + 12 > size || (headerSize > kInfoHeaderSize && headerSize < kInfoHeaderSize + 12))
      return "Farbmasken unvollständig";
    if (!l.Red.Set(U32(b, masksAt)) || !l.Green.Set(U32(b, masksAt + 4)) ||
        !l.Blue.Set(U32(b, masksAt + 8)))
      return "Farbmasken nicht unterstützt";
  } else if (compression == kBiRgb) {
    l.Red.Set(0x00FF0000);
    l.Green.Set(0x0000FF00);
    l.Blue.Set(0x000000FF);
  } else {
    return "Kompression nicht unterstützt";
  }

  l.DataOffset = U32(b, 10);
  if (l.DataOffset < tableStart || l.DataOffset > size) return "Bilddaten-Offset ungültig";
  if (bits <= 8) {
    const std::uint64_t maxColors = 1ull << bits;
    const std::uint64_t colors = colorsUsed == 0 ? maxColors : colorsUsed;
    if (colors > maxColors) return "Farbtabelle zu groß";
    if (tableStart + 4 * colors > l.DataOffset) return "Farbtabelle zu kurz";
    for (std::uint64_t i = 0; i < colors; ++i) {
      const std::uint64_t at = tableStart + 4 * i;
      l.Palette.push_back(RGB(b[at + 2], b[at + 1], b[at]));
    }
  }
  l.Stride = (static_cast<std::uint64_t>(l.Width) * bits + 31) / 32 * 4;
  // (as a quotient: the product of a damaged header's width and height may pass 64 bits)
  if (static_cast<std::uint64_t>(l.Height) > (size - l.DataOffset) / l.Stride)
    return "Bilddaten reichen über das Dateiende";
  return nullptr;
}

// The colour-table index of pixel x in a row of 1, 4 or 8 bits per pixel.
unsigned Index(TBytes row, int bits, int x) {
  const auto ux = static_cast<unsigned>(x);
  switch (bits) {
    case 1: return (row[ux >> 3] >> (7 - (ux & 7))) & 1u;
    case 4: return (row[ux >> 1] >> ((ux & 1) ? 0 : 4)) & 0xFu;
    default: return row[ux];
  }
}

}  // namespace

bool DecodeBmp(TBytes file, TBitmap& out, std::string* error) {
  TLayout l;
  if (const char* reason = ReadLayout(file, l)) return Refuse(out, error, reason);
  TBitmap picture(l.Width, l.Height);
  for (int r = 0; r < l.Height; ++r) {
    const TBytes row = file.subspan(l.DataOffset + static_cast<std::uint64_t>(r) * l.Stride, l.Stride);
    const int y = l.TopDown ? r : l.Height - 1 - r;
    for (int x = 0; x < l.Width; ++x) {
      if (l.BitCount <= 8) {
        const unsigned i = Index(row, l.BitCount, x);
        if (i >= l.Palette.size()) return Refuse(out, error, "Farbindex außerhalb der Farbtabelle");
        picture.SetPixel(x, y, l.Palette[i]);
      } else if (l.BitCount == 24) {
        const std::uint64_t at = 3ull * static_cast<std::uint64_t>(x);
        picture.SetPixel(x, y, RGB(row[at + 2], row[at + 1], row[at]));
      } else {
        const std::uint32_t px = U32(row, 4ull * static_cast<std::uint64_t>(x));
        picture.SetPixel(x, y, RGB(l.Red.Value(px), l.Green.Value(px), l.Blue.Value(px)));
      }
    }
  }
  out = std::move(picture);
  return true;
}

namespace {
// How many bytes the headers at the file's start say the picture takes (the offset of its pixel
// data and its rows), or 0 when they are no usable bitmap headers.
std::uint64_t NamedBytes(TBytes head) {
  if (head.size() < 30 || head[0] != 'B' || head[1] != 'M') return 0;
  const std::int32_t width = I32(head, 18), height = I32(head, 22);
  const int bits = U16(head, 28);
  if (width <= 0 || height == 0 || height == INT32_MIN || bits <= 0 || bits > 32) return 0;
  const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -static_cast<std::int64_t>(height) : height);
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bits) + 31) / 32 * 4;
  std::uint64_t pixels = 0;
  if (__builtin_mul_overflow(stride, rows, &pixels) || pixels > UINT64_MAX - U32(head, 10)) return UINT64_MAX;
  return U32(head, 10) + pixels;
}
}  // namespace

bool ReadBmp(const std::string& path, TBitmap& out, std::string* error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return Refuse(out, error, "Datei kann nicht geöffnet werden");
  const std::streamoff end = in.tellg();
  if (end < 0) return Refuse(out, error, "Datei kann nicht gelesen werden");
  const auto length = static_cast<std::uint64_t>(end);
  // Only what the headers name is read: a file that is no bitmap is refused from its first
  // bytes, and a large one takes no more memory than its picture needs.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(length, kHeadBytes)));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return Refuse(out, error, "Datei kann nicht gelesen werden");
  const std::uint64_t named = NamedBytes(bytes);
  if (named > bytes.size()) {
    const std::size_t have = bytes.size();
    try {
      bytes.resize(static_cast<std::size_t>(std::min(length, named)));
    } catch (const std::bad_alloc&) {
      return Refuse(out, error, "Datei zu groß");
    }
    if (!in.read(reinterpret_cast<char*>(bytes.data() + have), static_cast<std::streamsize>(bytes.size() - have)))
      return Refuse(out, error, "Datei kann nicht gelesen werden");
  }
  return DecodeBmp(bytes, out, error);
}

namespace {

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

bool WriteBmp(const std::string& path, const TBitmap& bitmap, std::string* error) {
  if (bitmap.Empty()) {
    if (error != nullptr) *error = "Bild ist leer";
    return false;
  }
  const auto w = static_cast<std::uint32_t>(bitmap.Width());
  const auto h = static_cast<std::uint32_t>(bitmap.Height());
  const std::uint32_t stride = (w * 3 + 3) / 4 * 4;
  const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;
  std::vector<std::uint8_t> b;
  b.reserve(offset + static_cast<std::size_t>(stride) * h);
  b.push_back('B');
  b.push_back('M');
  Put32(b, offset + stride * h);
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, kInfoHeaderSize);
  Put32(b, w);
  Put32(b, h);
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, kBiRgb);
  Put32(b, stride * h);
  Put32(b, 3780);  // 96 dpi
  Put32(b, 3780);
  Put32(b, 0);
  Put32(b, 0);
  for (int y = static_cast<int>(h) - 1; y >= 0; --y) {
    for (int x = 0; x < static_cast<int>(w); ++x) {
      const TColor c = bitmap.Pixel(x, y);
      b.push_back(static_cast<std::uint8_t>(GetBValue(c)));
      b.push_back(static_cast<std::uint8_t>(GetGValue(c)));
      b.push_back(static_cast<std::uint8_t>(GetRValue(c)));
    }
    b.resize(b.size() + (stride - w * 3), 0);
  }
  // Written beside the file and put in its place whole (through a symbolic link, the file it
  // leads to), as every save of the program: a failed write keeps the old picture.
  rtl::TTextWriter out{std::filesystem::path(path)};
  out.WriteBytes(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  if (!out.Commit()) {
    if (error != nullptr) *error = out.FailureReason();
    return false;
  }
  return true;
}

}  // namespace velix
