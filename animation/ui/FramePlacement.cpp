#include "animation/ui/FramePlacement.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace velix::anx {

namespace {

// Framed and shown by the window manager: a place asked for before the window is on the screen
// may still be overridden by where the window manager maps it.
bool Framed(const QWidget& w) {
  return w.isVisible() && w.windowHandle() != nullptr && w.windowHandle()->isExposed() &&
         w.frameGeometry().size() != w.size();
}

// Watches the window's events until its frame is known, then places it once more and goes.
class TFramedPlacer : public QObject {
 public:
  TFramedPlacer(QWidget& window, std::function<void()> place)
      : QObject(&window), Window(window), Place(std::move(place)) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent*) override {
    if (Done || !Framed(Window)) return false;
    Done = true;
    Window.removeEventFilter(this);
    Place();
    deleteLater();
    return false;
  }

 private:
  QWidget& Window;
  std::function<void()> Place;
  bool Done = false;
};

}  // namespace

void PlaceByOuterSize(QWidget& window, std::function<void()> place) {
  place();
  if (!Framed(window)) new TFramedPlacer(window, std::move(place));
}

}  // namespace velix::anx
