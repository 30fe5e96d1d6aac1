#include "platform/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace velix {
namespace {

// a * b / c rounded half away from zero, as the classic MulDiv: -1 when c is 0 or the result
// does not fit an int. The smallest int counts as not fitting too, so that a font height (the
// negated result) is always an int: a font of billions of points is one pixel high.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long p = static_cast<long long>(a) * b;
  const long long q = (std::llabs(p) * 2 + std::llabs(c)) / (2 * std::llabs(static_cast<long long>(c)));
  const long long result = ((p < 0) != (c < 0)) ? -q : q;
  if (result <= std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max()) return -1;
  return static_cast<int>(result);
}

// Prefix handling of DrawText: "&&" gives "&", a single "&" is dropped.
std::string StripPrefixes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\r' || text[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

// Greedy word wrap; a word wider than the width stands alone on its line.
std::vector<std::string> WrapLine(TCanvas& c, const std::string& line, int width) {
  std::vector<std::string> out;
  std::string current;
  std::size_t i = 0;
  while (i < line.size()) {
    std::size_t end = line.find(' ', i);
    if (end == std::string::npos) end = line.size();
    std::string word = line.substr(i, end - i);
    std::string candidate = current.empty() ? word : current + " " + word;
    if (!current.empty() && c.TextWidth(candidate) > width) {
      out.push_back(current);
      current = word;
    } else {
      current = candidate;
    }
    i = end + 1;
  }
  out.push_back(current);
  return out;
}

}  // namespace

TRect IntersectRect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  if (r.IsEmpty()) return {};
  return r;
}

int TFont::Height() const { return -MulDiv(Size, PixelsPerInch, 72); }

void TFont::SetHeight(int height) { Size = -MulDiv(height, 72, PixelsPerInch); }

TBitmap::TBitmap(int width, int height, TColor fill) { SetSize(width, height, fill); }

void TBitmap::SetSize(int width, int height, TColor fill) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

TColor TBitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void TBitmap::SetPixel(int x, int y, TColor c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
}

std::span<TColor> TBitmap::Row(int y) {
  if (y < 0 || y >= height_ || width_ <= 0) return {};
  return {pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_), static_cast<std::size_t>(width_)};
}

void TCanvas::MoveTo(int x, int y) { PenPos = {x, y}; }

void TCanvas::GetPixels(const TRect& r, std::span<TColor> out) {
  std::size_t i = 0;
  for (int64_t y = r.Top; y < r.Bottom; ++y)
    for (int64_t x = r.Left; x < r.Right && i < out.size(); ++x) out[i++] = GetPixel(static_cast<int>(x), static_cast<int>(y));
}

void TCanvas::PolyPolyline(std::span<const TPoint> points, std::span<const int> counts) {
  size_t at = 0;
  for (const int n : counts) {
    if (n < 0 || at + static_cast<size_t>(n) > points.size()) return;
    Polyline(points.subspan(at, static_cast<size_t>(n)));
    at += static_cast<size_t>(n);
  }
}

int TCanvas::AverageCharWidth() {
  const int64_t width = TextWidth("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  return static_cast<int>((width + 26) / 52);
}

namespace {

// A piece of a line between tabs, with where it begins relative to the line's start.
struct TLinePiece {
  std::string_view Text;
  int64_t Offset;
  int64_t Width;
};

// Splits a line at its tabs when they are expanded (each moves on to the next multiple of eight
// average character widths, so the stops follow the font's size); returns the line's width.
int64_t LayOutLine(TCanvas& canvas, std::string_view line, bool expandTabs, std::vector<TLinePiece>& pieces) {
  pieces.clear();
  if (!expandTabs || line.find('\t') == std::string_view::npos) {
    const int64_t w = canvas.TextWidth(line);
    pieces.push_back({line, 0, w});
    return w;
  }
  const int64_t stop = std::max<int64_t>(1, int64_t{8} * canvas.AverageCharWidth());
  int64_t x = 0;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    const std::string_view piece =
        line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    const int64_t w = piece.empty() ? 0 : canvas.TextWidth(piece);
    if (!piece.empty()) pieces.push_back({piece, x, w});
    x += w;
    if (tab == std::string_view::npos) return x;
    x = (x / stop + 1) * stop;
    start = tab + 1;
  }
}

}  // namespace

int TCanvas::DrawText(std::string_view text, TRect& r, unsigned flags) {
  std::string plain = (flags & DT_NOPREFIX) ? std::string(text) : StripPrefixes(text);
  std::vector<std::string> lines;
  if (flags & DT_SINGLELINE) {
    lines.push_back(plain);
  } else {
    for (const std::string& line : SplitLines(plain)) {
      if (flags & DT_WORDBREAK) {
        for (std::string& part : WrapLine(*this, line, r.Width())) lines.push_back(std::move(part));
      } else {
        lines.push_back(line);
      }
    }
  }
  // Positions and heights are formed in 64 bits and held within int where they reach the
  // canvas: a large font measures up to the largest int, and many lines of it lie beyond.
  const int64_t lineHeight = TextHeight("Wg");
  const int total = HeldInt(lineHeight * static_cast<int64_t>(lines.size()));
  const bool expandTabs = (flags & DT_EXPANDTABS) != 0;
  std::vector<TLinePiece> pieces;
  if (flags & DT_CALCRECT) {
    int widest = 0;
    for (const std::string& line : lines)
      widest = std::max(widest, HeldInt(LayOutLine(*this, line, expandTabs, pieces)));
    if (!(flags & DT_WORDBREAK) || (flags & DT_SINGLELINE)) r.Right = HeldInt(int64_t{r.Left} + widest);
    r.Bottom = HeldInt(int64_t{r.Top} + total);
    return total;
  }
  int64_t y = r.Top;
  if (flags & DT_SINGLELINE) {
    if (flags & DT_BOTTOM) {
      y = r.Bottom - lineHeight;
    } else if (flags & DT_VCENTER) {
      y = (int64_t{r.Top} + r.Bottom - lineHeight) / 2;  // both may lie near the canvas limit
    }
  }
  for (const std::string& line : lines) {
    const int64_t w = LayOutLine(*this, line, expandTabs, pieces);
    int64_t x = r.Left;
    if (flags & DT_CENTER) {
      x = (int64_t{r.Left} + r.Right - w) / 2;
    } else if (flags & DT_RIGHT) {
      x = r.Right - w;
    }
    for (const TLinePiece& piece : pieces) {
      const int64_t px = x + piece.Offset;
      TRect cell{HeldInt(px), HeldInt(y), HeldInt(px + piece.Width), HeldInt(y + lineHeight)};
      if (!(flags & DT_NOCLIP)) cell = IntersectRect(cell, r);
      if (!piece.Text.empty() && !cell.IsEmpty()) TextRect(cell, HeldInt(px), HeldInt(y), piece.Text);
    }
    y += lineHeight;
  }
  return total;
}

int HeldInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool BitmapPlace(int x, int y, const TBitmap& bitmap, TRect& place) {
  const int64_t right = int64_t{x} + bitmap.Width(), bottom = int64_t{y} + bitmap.Height();
  if (right > std::numeric_limits<int>::max() || bottom > std::numeric_limits<int>::max()) return false;
  place = {x, y, static_cast<int>(right), static_cast<int>(bottom)};
  return true;
}

int StretchSource(int p, int from, int64_t length, int size) {
  // (p - from) < length < 2^32 and size < 2^31: the product stays below 2^63.
  return static_cast<int>((int64_t{p} - from) * size / length);
}

int Utf8Length(std::string_view text) {
  int n = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    bool ok = i + len <= text.size();
    for (std::size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(text[i + k]) >> 6) == 0x2;
    i += ok ? len : 1;
    ++n;
  }
  return n;
}

}  // namespace velix
