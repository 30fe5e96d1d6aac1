#pragma once
// A paint box whose picture is drawn into an off-screen image by a painter on the canvas
// layer; paint events only show the image. The plot windows of the display blocks are built
// from it.
#include <QImage>
#include <QWidget>
#include <functional>

#include "platform/Canvas.h"

class QPrinter;

namespace velix::display::ui {

class TPlotImageBox : public QWidget {
 public:
  using TDraw = std::function<void(TCanvas&, const TRect&)>;
  TPlotImageBox(QWidget* parent, TDraw draw, TColor background = clWhite);

  // The picture is drawn again at the next paint.
  void MarkDirty();
  // Draws the picture now and shows it.
  void Rebuild();
  // Moves the pixels of area right by dx (those pushed past its right edge are lost), draws the
  // picture again inside strip only and shows the change. False, with nothing done, when the
  // whole picture is to be drawn at the next paint anyway.
  bool ScrollRight(const TRect& area, int dx, const TRect& strip);
  // Draws over the picture with `draw` (a step's newest piece) and shows it. False, with nothing
  // done, when the whole picture is to be drawn at the next paint anyway.
  bool DrawOver(const TDraw& draw);
  // Draws the picture again inside clip only, over what the image holds.
  void RedrawPart(const TRect& clip);
  bool Dirty() const { return dirty_ || image_.size() != size(); }
  const QImage& Image() const { return image_; }
  // The picture as the clipboard takes it; whiten: silver and button-face pixels turn white.
  QImage ClipboardImage(bool whiten) const;
  // The picture as shown (whitened with Shift held) onto the clipboard; a failure is reported.
  bool ToClipboard();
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

// Puts a plot window's picture on the clipboard. A picture the clipboard does not take (none
// drawn yet, or refused by the system) is reported through the message services. False then.
bool CopyPlotToClipboard(const QImage& image);

// Writes a picture file through `write` (".wmf" added to a name without extension); when that
// fails, a message names the file and the system's reason. False on failure.
bool WriteMetafile(std::string fileName, const std::function<bool(const std::string&, std::string*)>& write);

// Prints pictures on the default printer, one job each, or into PDF files in the start folder
// when no printer exists (named by fileNames, else "plot<n>.pdf"; an earlier file of that name
// is kept and the page gets the next free name). No printer dialog; one box afterwards names the
// PDF files written or the jobs that failed. False when a job fails.
bool PrintPages(const std::vector<TPlotImageBox::TDraw>& pages, const std::vector<QString>& fileNames);

}  // namespace velix::display::ui
