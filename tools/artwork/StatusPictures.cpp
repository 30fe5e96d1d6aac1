#include "tools/artwork/StatusPictures.h"

#include <cmath>

#include "tools/artwork/Sketch.h"

namespace velix::artwork {
namespace {

const char* const kStates[] = {"AUTOROUTER", "CHANGED", "SIMULATING", "BREAKPOINT", "OPTIMIZING"};

// Draws indicator `k` on a 16-unit grid; `on` gives its colours, off draws it in grey.
void Draw(Sketch& s, int k, bool on) {
  const Ink ink = on ? Ink::Black : Ink::Grey;
  switch (k) {
    case 0:  // a wire routed round a corner between two pins
      s.Rect(1, 2, 3, 3, ink, on ? Ink::Blue : Ink::Silver);
      s.Rect(12, 11, 3, 3, ink, on ? Ink::Blue : Ink::Silver);
      s.Poly({{4, 3.5}, {8, 3.5}, {8, 12.5}, {12, 12.5}}, on ? Ink::Blue : Ink::Grey);
      break;
    case 1:  // a pencil over a sheet
      s.Rect(2, 2, 9, 12, ink, Ink::White);
      s.Polygon({{6, 13}, {14, 5}, {15, 6}, {7, 14}}, ink, on ? Ink::Red : Ink::Silver);
      break;
    case 2:  // a run: the play triangle
      s.Polygon({{4, 2}, {13, 8}, {4, 14}}, ink, on ? Ink::Lime : Ink::Silver);
      break;
    case 3:  // a breakpoint: a stop disc
      s.Ellipse(8, 8, 6, 6, ink, on ? Ink::Red : Ink::Silver);
      s.Rect(6, 6, 4, 4, on ? Ink::White : Ink::Grey, on ? Ink::White : Ink::Grey);
      break;
    default:  // a study: a curve with its minimum marked
      s.Plot(QRectF(1, 2, 14, 12), 0, 1, [](double t) { return 4 * (t - 0.5) * (t - 0.5) + 0.1; },
             on ? Ink::Navy : Ink::Grey);
      s.Dot(8, 12, on ? Ink::Red : Ink::Grey);
      break;
  }
}

}  // namespace

std::vector<QString> StatusPictureNames() {
  std::vector<QString> names;
  for (const char* state : kStates)
    for (const char* suffix : {"_ON", "_OFF"}) names.push_back(QString("STATUS_") + state + suffix);
  return names;
}

QImage StatusPicture(const QString& name) {
  QImage img = Canvas(16, 16, Ink::Silver);
  for (int k = 0; k < 5; ++k)
    for (const bool on : {true, false})
      if (name == QString("STATUS_") + kStates[k] + (on ? "_ON" : "_OFF")) {
        Sketch s(img, QRectF(0, 0, 16, 16), 16);
        Draw(s, k, on);
      }
  return img;
}

}  // namespace velix::artwork
