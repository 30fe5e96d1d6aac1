#include "platform/ui/TextMeasures.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <QTextLayout>
#include <QThread>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

namespace velix::ui {
namespace {

QFont MakeFont(const TFont& font) {
  QFont f(QString::fromStdString(font.Name));
  f.setPixelSize(std::max(1, std::abs(font.Height())));
  f.setBold(font.Style & fsBold);
  f.setItalic(font.Style & fsItalic);
  f.setUnderline(font.Style & fsUnderline);
  f.setStrikeOut(font.Style & fsStrikeOut);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

// What makes two canvas fonts the same Qt font, and the device resolution their metrics are for.
std::string FontKey(const TFont& font, const QPaintDevice* device) {
  std::string key = font.Name;
  key += '\0';
  key += std::to_string(std::abs(font.Height())) + ',' + std::to_string(font.Style) + ',' +
         std::to_string(device ? device->logicalDpiY() : 0);
  return key;
}

struct TCache {
  std::unordered_map<std::string, TQtFont> Fonts;
  std::unordered_map<std::string, int> Widths;
  std::unordered_map<std::string, QList<QGlyphRun>> Glyphs;
  std::unordered_map<std::string, std::shared_ptr<const TTextPixels>> Pixels;
};

// Widths or glyphs of more texts than this (a scale's numbers change with its range) start afresh.
constexpr std::size_t kMaxTexts = 20000;

std::string TextKey(const TQtFont& font, std::string_view text) {
  std::string key;
  key.reserve(font.Key.size() + 1 + text.size());
  key += font.Key;
  key += '\0';
  key += text;
  return key;
}

QList<QGlyphRun> ShapeGlyphs(const QFont& qfont, QPaintDevice* device, const QString& text) {
  QTextLayout layout(text, qfont, device);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) {
    layout.endLayout();
    return {};
  }
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  QList<QGlyphRun> runs = layout.glyphRuns();
  // The layout puts the baseline at the line's ascent.
  for (QGlyphRun& run : runs) {
    QList<QPointF> at = run.positions();
    for (QPointF& p : at) p.ry() -= line.ascent();
    run.setPositions(at);
    run.setBoundingRect(run.boundingRect().translated(0, -line.ascent()));
  }
  return runs;
}

TQtFont MakeQtFont(const TFont& font, const QPaintDevice* device, std::string key) {
  TQtFont f{MakeFont(font), std::move(key), (font.Style & (fsUnderline | fsStrikeOut)) != 0, {}};
  const QFontMetrics fm(f.Font, const_cast<QPaintDevice*>(device));
  f.Line = {fm.height(), fm.ascent()};
  return f;
}

std::unique_ptr<TCache>& CacheSlot() {
  static std::unique_ptr<TCache> cache;
  return cache;
}

void DropCache() { CacheSlot().reset(); }

// The cache of the running application's GUI thread; null on any other thread or without one.
TCache* Cache() {
  const QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) return nullptr;
  std::unique_ptr<TCache>& slot = CacheSlot();
  if (!slot) {
    slot = std::make_unique<TCache>();
    // Fonts must go before the font database the application takes down with it.
    qAddPostRoutine(DropCache);
  }
  return slot.get();
}

}  // namespace

TQtFont TTextMeasures::Font(const TFont& font, const QPaintDevice* device) {
  std::string key = FontKey(font, device);
  TCache* cache = Cache();
  if (!cache) return MakeQtFont(font, device, std::move(key));
  if (auto it = cache->Fonts.find(key); it != cache->Fonts.end()) return it->second;
  TQtFont made = MakeQtFont(font, device, key);
  return cache->Fonts.emplace(std::move(key), std::move(made)).first->second;
}

int TTextMeasures::Width(const TQtFont& font, const QPaintDevice* device, std::string_view text) {
  auto measure = [&] {
    const QFontMetrics fm(font.Font, const_cast<QPaintDevice*>(device));
    return fm.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  };
  TCache* cache = Cache();
  if (!cache) return measure();
  std::string key = TextKey(font, text);
  if (auto it = cache->Widths.find(key); it != cache->Widths.end()) return it->second;
  if (cache->Widths.size() >= kMaxTexts) cache->Widths.clear();
  const int w = measure();
  cache->Widths.emplace(std::move(key), w);
  return w;
}

QList<QGlyphRun> TTextMeasures::Glyphs(const TQtFont& font, QPaintDevice* device, std::string_view text) {
  // Qt places the lines of underlined and struck-out glyph runs otherwise than drawText does.
  if (font.Decorated) return {};
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
  }
  auto shape = [&] {
    return ShapeGlyphs(font.Font, device, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  };
  TCache* cache = Cache();
  if (!cache) return shape();
  std::string key = TextKey(font, text);
  if (auto it = cache->Glyphs.find(key); it != cache->Glyphs.end()) return it->second;
  if (cache->Glyphs.size() >= kMaxTexts) cache->Glyphs.clear();
  return cache->Glyphs.emplace(std::move(key), shape()).first->second;
}

namespace {

// Draws the glyphs in an image of their own and reads back the pixels they set; null when a
// pixel is neither set nor left (the glyphs would then not be one colour's pixels).
std::shared_ptr<const TTextPixels> RenderPixels(const QList<QGlyphRun>& glyphs) {
  // The layout's box, with room for ink beyond it (slanted letters, accents) on every side.
  QRectF bounds;
  for (const QGlyphRun& run : glyphs) bounds |= run.boundingRect();
  const int room = 4 + static_cast<int>(std::ceil(bounds.height()));
  const int ox = room - static_cast<int>(std::floor(bounds.left())), oy = room - static_cast<int>(std::floor(bounds.top()));
  const int w = static_cast<int>(std::ceil(bounds.right())) + ox + room, h = static_cast<int>(std::ceil(bounds.bottom())) + oy + room;
  auto pixels = std::make_shared<TTextPixels>();
  if (w <= 0 || h <= 0 || w > 8192 || h > 2048) return w <= 0 || h <= 0 ? pixels : nullptr;
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0, 0, 0));
    for (const QGlyphRun& run : glyphs) p.drawGlyphRun(QPointF(ox, oy), run);
  }
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w;) {
      const int alpha = qAlpha(row[x]);
      if (alpha == 0) {
        ++x;
        continue;
      }
      if (alpha != 255) return nullptr;
      const int left = x;
      while (x < w && qAlpha(row[x]) == 255) ++x;
      pixels->Runs.push_back({y - oy, left - ox, x - ox});
    }
  }
  return pixels;
}

}  // namespace

std::shared_ptr<const TTextPixels> TTextMeasures::Pixels(const TQtFont& font, QPaintDevice* device, std::string_view text) {
  TCache* cache = Cache();
  if (!cache) return nullptr;
  std::string key = TextKey(font, text);
  if (auto it = cache->Pixels.find(key); it != cache->Pixels.end()) return it->second;
  const QList<QGlyphRun> glyphs = Glyphs(font, device, text);
  std::shared_ptr<const TTextPixels> pixels = glyphs.isEmpty() ? nullptr : RenderPixels(glyphs);
  if (cache->Pixels.size() >= kMaxTexts) cache->Pixels.clear();
  cache->Pixels.emplace(std::move(key), pixels);
  return pixels;
}

void TTextMeasures::Forget() {
  if (TCache* cache = Cache()) *cache = TCache();
}

}  // namespace velix::ui
