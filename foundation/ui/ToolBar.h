#pragma once
// The flat tool bar every tool bar of the program derives from, and the status bar whose panel
// texts repaint only their own panel. Buttons are added by tool id alone: picture, disabled
// picture and hint come from the tool resource library KXTOOL6, loaded once for all bars.
#include <QImage>
#include <QPixmap>
#include <QStatusBar>
#include <QStringList>
#include <QToolBar>
#include <functional>
#include <vector>

class QToolButton;

namespace velix::ui {

inline constexpr int kFirstToolId = 1001;
inline constexpr int kLastToolId = 1141;

// The shared glyphs, disabled glyphs and hints: entry k - 1001 for tool id k. Silver
// (192, 192, 192) is the transparent colour of both picture lists.
struct TToolResources {
  std::vector<QImage> ToolImages;
  std::vector<QImage> ToolImagesDisabled;
  QStringList ToolHints;

  // Fills the lists from "KXTOOL6.DLL" (KXTOOL6.rcc in `folder`, the program folder when empty).
  // A missing glyph is reported by a box per id and leaves an empty picture in its place.
  void Load(const QString& folder = QString());
  bool Loaded() const { return !ToolHints.isEmpty(); }
};

// The lists of the program. ToolResources() as they stand (the program start, or a test, loads
// them); EnsureToolResources() loads them from the program folder first when still empty.
TToolResources& ToolResources();
TToolResources& EnsureToolResources();

// The disabled copy of a glyph: a pixel whose R + G + B is at least 390 becomes silver, any
// darker one grey (128, 128, 128).
QImage DisabledGlyph(const QImage& glyph);

// The picture with silver (192, 192, 192) made transparent.
QPixmap SilverTransparent(const QImage& img);

// A button's icon: the glyph and its disabled copy with silver made transparent.
QIcon ToolIcon(int toolId);
// A button's hint; empty for an id outside the lists.
QString ToolHint(int toolId);

class TKXHToolBar : public QToolBar {
 public:
  explicit TKXHToolBar(QWidget* ownerForm);

  QToolButton* AddButton(int toolId);
  QToolButton* AddDropDownButton(int toolId);
  // Both 4 pixels wide with Tag 0: a divider shows a vertical line, a separator blank space.
  void AddDivider();
  void AddSeparator();
  void EnableByTag(int tag, bool enabled);
  void SetDownByTag(int tag, bool down);
  // The last button in bar order whose Tag equals tag; nullptr when none.
  QToolButton* FindByTag(int tag) const;
  // Tag of a button of this bar (its tool id; 0 for dividers and separators).
  static int Tag(const QToolButton* button);

 protected:
  // Every button's click comes here; the sender's Tag is the tool id.
  virtual void ButtonClick(QToolButton* sender) = 0;

 private:
  QToolButton* NewButton(int tag, QToolButton* button = nullptr);
  std::vector<QToolButton*> buttons_;
};

// A status bar of fixed-width panels (the last takes the rest).
class TKXStatusBar : public QStatusBar {
 public:
  explicit TKXStatusBar(QWidget* parent = nullptr);

  // Panels of these widths, each framed.
  void SetPanels(const std::vector<int>& widths);
  // Whether the panel is drawn with its sunken frame (all are after SetPanels).
  void SetPanelBevel(int index, bool bevel);
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  QString PanelText(int index) const;
  // Sets the text and repaints that panel only, at once.
  void SetPanelText(int index, const QString& text);
  void RepaintPanel(int index);
  // The area RepaintPanel renews: left = 3 + widths of the panels before, top = 3, bottom =
  // height - 2, right = width - 4 for the last panel, else left + panel width - 4.
  QRect PanelRect(int index) const;
  // Owner drawing: draws a panel's content and answers true, or false to have its text drawn.
  // The panel's frame (when it has one) is drawn before.
  std::function<bool(QPainter&, int index, const QRect& r)> OnDrawPanel;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Panel {
    int Width = 50;
    QString Text;
    bool Bevel = true;
  };
  std::vector<Panel> panels_;
};

}  // namespace velix::ui
