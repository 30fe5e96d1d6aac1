/*
 * Builds the program's tool bars and status bar. Tool pictures, their greyed copies and hints are
 * loaded once per process into one shared TToolResources, indexed by tool id minus kFirstToolId.
 * AddButton turns an id into an icon and tooltip through ToolIcon and ToolHint. Each button is
 * kept in buttons_ with its id in the "Tag" property, so the tag lookups and the derived bar's
 * ButtonClick work on ids alone. The status bar keeps its panel widths, texts and frames itself
 * and paints them over QStatusBar's own painting, optionally through the OnDrawPanel callback.
 */
#include "foundation/ui/ToolBar.h"

#include <QIcon>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/ResourceLibrary.h"

namespace velix::ui {
namespace {

// Silver is both the transparency key of every glyph and the light tone of a disabled glyph, so
// the light parts of a disabled button vanish as well.
const QRgb kSilver = qRgb(192, 192, 192);

}  // namespace

QPixmap SilverTransparent(const QImage& img) {
  if (img.isNull()) return {};
  QImage a = img.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < a.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(a.scanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      // Only the colour bits are compared, so a silver pixel becomes fully transparent whatever
      // alpha it had.
      if ((line[x] & 0xFFFFFF) == (kSilver & 0xFFFFFF)) line[x] = qRgba(0, 0, 0, 0);
    }
  }
  return QPixmap::fromImage(a);
}

QImage DisabledGlyph(const QImage& glyph) {
  if (glyph.isNull()) return {};
  QImage out = glyph.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const int sum = qRed(line[x]) + qGreen(line[x]) + qBlue(line[x]);
      // For example white (sum 765) and (130, 130, 130) at exactly 390 turn silver, and so
      // transparent in the icon, while pure red (sum 255) turns grey; the result is opaque RGB32.
      line[x] = sum >= 390 ? kSilver : qRgb(128, 128, 128);
    }
  }
  return out;
}

void TToolResources::Load(const QString& folder) {
  ToolImages.clear();
  ToolImagesDisabled.clear();
  ToolHints.clear();
  TResourceLibrary lib;
  lib.Load(QStringLiteral("KXTOOL6.DLL"), folder);
  // One entry is pushed for each id from 1001 to 1141, 141 in all, even when the glyph is missing.
  // This keeps index = id - kFirstToolId valid in every list and makes Loaded() true after any
  // Load.
  for (int k = kFirstToolId; k <= kLastToolId; ++k) {
    QImage glyph = lib.Bitmap(k);
    if (glyph.isNull()) {
      AppUiServices().MessageBox("Fehler bei Laden von Bitmap-Ressource, Index = " + std::to_string(k), "", MB_OK);
    }
    ToolImages.push_back(glyph);
    ToolImagesDisabled.push_back(DisabledGlyph(glyph));
    ToolHints.push_back(lib.String(k).left(999));
  }
}

TToolResources& ToolResources() {
  static TToolResources resources;
  return resources;
}

TToolResources& EnsureToolResources() {
  TToolResources& r = ToolResources();
  // Load always fills ToolHints, so this loads at most once, even when every picture failed.
  if (!r.Loaded()) r.Load();
  return r;
}

QIcon ToolIcon(int toolId) {
  const TToolResources& r = EnsureToolResources();
  // Tool id 1005 gives index 4; an id outside the lists yields an empty icon.
  const int i = toolId - kFirstToolId;
  QIcon icon;
  if (i < 0 || i >= static_cast<int>(r.ToolImages.size())) return icon;
  icon.addPixmap(SilverTransparent(r.ToolImages[static_cast<std::size_t>(i)]), QIcon::Normal);
  icon.addPixmap(SilverTransparent(r.ToolImagesDisabled[static_cast<std::size_t>(i)]), QIcon::Disabled);
  return icon;
}

QString ToolHint(int toolId) {
  const QStringList& hints = EnsureToolResources().ToolHints;
  const int i = toolId - kFirstToolId;
  return i >= 0 && i < hints.size() ? hints[i] : QString();
}

// ---- TKXHToolBar ----------------------------------------------------------------------------

TKXHToolBar::TKXHToolBar(QWidget* ownerForm) : QToolBar(ownerForm) {
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(18, 18));
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  // The buttons stand side by side as the platform's tool bar sets them, so the window's first
  // size shows them all.
  if (layout() != nullptr) layout()->setSpacing(0);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));  // the button-face colour
  setPalette(pal);
}

int TKXHToolBar::Tag(const QToolButton* button) { return button ? button->property("Tag").toInt() : 0; }

// Every button, divider and separator passes through here, so buttons_ holds them in bar order for
// the tag lookups; a given button is adopted instead of a new plain one.
QToolButton* TKXHToolBar::NewButton(int tag, QToolButton* button) {
  QToolButton* b = button != nullptr ? button : new QToolButton(this);
  b->setProperty("Tag", tag);
  b->setAutoRaise(true);  // flat
  addWidget(b);
  buttons_.push_back(b);
  return b;
}

QToolButton* TKXHToolBar::AddButton(int toolId) {
  QToolButton* b = NewButton(toolId);
  b->setIcon(ToolIcon(toolId));
  if (const QString hint = ToolHint(toolId); !hint.isEmpty()) b->setToolTip(hint);
  // The lambda captures the button, so ButtonClick learns which id was clicked.
  connect(b, &QToolButton::clicked, this, [this, b] { ButtonClick(b); });
  return b;
}

QToolButton* TKXHToolBar::AddDropDownButton(int toolId) {
  QToolButton* b = AddButton(toolId);
  // Splits the button: its face still emits clicked and reaches ButtonClick, and its arrow opens
  // the menu set on it.
  b->setPopupMode(QToolButton::MenuButtonPopup);
  return b;
}

namespace {

// A divider: an etched vertical line (dark beside light) in the middle of its 4 pixels.
class TDividerButton : public QToolButton {
 public:
  using QToolButton::QToolButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int top = 2, bottom = height() - 3;
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(1, top, 1, bottom);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(2, top, 2, bottom);
  }
};

}  // namespace

void TKXHToolBar::AddDivider() {
  QToolButton* b = NewButton(0, new TDividerButton(this));
  // Disabled so it takes no click; its Tag 0 matches no tool id.
  b->setEnabled(false);
  b->setFixedWidth(4);
}

void TKXHToolBar::AddSeparator() {
  QToolButton* b = NewButton(0);
  b->setEnabled(false);
  b->setFixedWidth(4);
}

void TKXHToolBar::EnableByTag(int tag, bool enabled) {
  for (QToolButton* b : buttons_) {
    if (Tag(b) == tag) b->setEnabled(enabled);
  }
}

void TKXHToolBar::SetDownByTag(int tag, bool down) {
  for (QToolButton* b : buttons_) {
    if (Tag(b) != tag) continue;
    // setChecked only works on a checkable button, so the button becomes a toggle the first time
    // it is set down or up.
    b->setCheckable(true);
    b->setChecked(down);
  }
}

QToolButton* TKXHToolBar::FindByTag(int tag) const {
  // The search runs backward, so among several buttons sharing a tag the last one added is found.
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
    if (Tag(*it) == tag) return *it;
  }
  return nullptr;
}

// ---- TKXStatusBar ---------------------------------------------------------------------------

TKXStatusBar::TKXStatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(false); }

void TKXStatusBar::SetPanels(const std::vector<int>& widths) {
  panels_.clear();
  // Every panel starts framed and with empty text; earlier texts are dropped.
  for (int w : widths) panels_.push_back({w, {}});
  update();
}

void TKXStatusBar::SetPanelBevel(int index, bool bevel) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[static_cast<std::size_t>(index)].Bevel = bevel;
  update();
}

QString TKXStatusBar::PanelText(int index) const {
  return index >= 0 && index < PanelCount() ? panels_[static_cast<std::size_t>(index)].Text : QString();
}

void TKXStatusBar::SetPanelText(int index, const QString& text) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[static_cast<std::size_t>(index)].Text = text;
  RepaintPanel(index);
}

QRect TKXStatusBar::PanelRect(int index) const {
  int left = 3;
  for (int i = 0; i < index && i < PanelCount(); ++i) left += panels_[static_cast<std::size_t>(i)].Width;
  // With widths {100, 50, 200}, panel 1 spans x 103 to 148, and the last panel reaches width - 4
  // whatever its own width.
  const int right = index == PanelCount() - 1 ? width() - 4 : left + panels_[static_cast<std::size_t>(index)].Width - 4;
  return QRect(QPoint(left, 3), QPoint(right - 1, height() - 2 - 1));  // right and bottom exclusive
}

void TKXStatusBar::RepaintPanel(int index) {
  if (index < 0 || index >= PanelCount()) return;
  // repaint draws at once rather than on a later event loop pass, and only this panel's area.
  repaint(PanelRect(index));
}

void TKXStatusBar::paintEvent(QPaintEvent* event) {
  QStatusBar::paintEvent(event);
  QPainter p(this);
  // Clipping to the damaged region keeps a RepaintPanel call from redrawing the other panels.
  p.setClipRegion(event->region());
  for (int i = 0; i < PanelCount(); ++i) {
    const QRect r = PanelRect(i);
    if (panels_[static_cast<std::size_t>(i)].Bevel) {
      p.setPen(palette().color(QPalette::Dark));
      p.drawRect(r.adjusted(-1, -1, 0, 0));
    }
    if (OnDrawPanel) {
      // save and restore keep pen or clip changes made by the callback from reaching the following
      // panels.
      p.save();
      const bool drawn = OnDrawPanel(p, i, r);
      p.restore();
      if (drawn) continue;
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               panels_[static_cast<std::size_t>(i)].Text);
  }
}

}  // namespace velix::ui
