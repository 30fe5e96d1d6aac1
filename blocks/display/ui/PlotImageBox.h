#pragma once
// A paint box whose picture is drawn into an off-screen image by a painter on the canvas
// layer; paint events only show the image. The plot windows of the display blocks are built
// from it.
#include <QImage>
#include <QWidget>
#include <functional>

#include "platform/Canvas.h"

namespace velix::display::ui {

class TPlotImageBox : public QWidget {
 public:
  using TDraw = std::function<void(TCanvas&, const TRect&)>;
  TPlotImageBox(QWidget* parent, TDraw draw, TColor background = clWhite);

  // The picture is drawn again at the next paint.
  void MarkDirty();
  // Draws the picture now and shows it.
  void Rebuild();
  const QImage& Image() const { return image_; }
  // The picture as the clipboard takes it; whiten: silver and button-face pixels turn white.
  QImage ClipboardImage(bool whiten) const;
  void ToClipboard();
  std::function<void(QMouseEvent*)> OnMouseMove;
  std::function<void()> OnDoubleClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  TDraw draw_;
  TColor background_;
  QImage image_;
  bool dirty_ = true;
};

// Whitens the silver and button-face pixels of a picture (the clipboard copy with Shift held).
QImage WhitenedCopy(const QImage& image);

// Prints pictures on the default printer, one job each, or into PDF files when no printer
// exists (named by fileNames, else "plot<n>.pdf"). False when a job fails.
bool PrintPages(const std::vector<TPlotImageBox::TDraw>& pages, const std::vector<QString>& fileNames);

}  // namespace velix::display::ui
