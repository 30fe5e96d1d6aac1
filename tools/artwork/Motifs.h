#pragma once
// Block pictures as small drawing programs on a 24-unit grid, shared by the palette pictures
// (24 x 24) and the block symbols (scaled into the face of the block). Common figures (axes,
// responses, characteristic curves, files, arrows, gates) live here so the pictures share one style.
#include "tools/artwork/Sketch.h"

#include <functional>
#include <map>
#include <string>

namespace velix::artwork {

using Motif = std::function<void(Sketch&)>;

struct MotifSet {
  std::map<int, Motif> blocks;            // by block type id (301..424, 451)
  std::map<std::string, Motif> variants;  // symbols chosen by a block's mode, by resource name
};

void AddDynamicMotifs(MotifSet& set);   // sources, dynamic and linear blocks
void AddStaticMotifs(MotifSet& set);    // characteristic curves, logic, arithmetic
void AddOutputMotifs(MotifSet& set);    // displays, operator elements, coupling, files
const MotifSet& AllMotifs();

namespace fig {

// Step-response axes: time to the right, value up. The plot box of the response is StepBox().
void StepAxes(Sketch& s);
QRectF StepBox();
// A response that starts when the input steps at a tenth of the time axis; f(0) = value at the step.
void StepPlot(Sketch& s, const std::function<double(double)>& f, double lo = 0, double hi = 1.1,
              Ink ink = Ink::Blue);
// Axes through the centre for characteristic curves y(x), x and y in [-1, 1].
void CrossAxes(Sketch& s);
void Curve(Sketch& s, const std::function<double(double)>& y, Ink ink = Ink::Blue);
void CurvePoly(Sketch& s, std::initializer_list<QPointF> xy, Ink ink = Ink::Blue);  // xy in [-1, 1]
QPointF CurvePoint(double x, double y);
// A sheet of paper with a folded corner at (x, y) of size w x h.
void File(Sketch& s, double x, double y, double w, double h, bool table = false);
// A small frame with a title bar, the common base of display windows.
void Window(Sketch& s, double x, double y, double w, double h, Ink client = Ink::White);
// The two-input gate outlines with inputs at the left edge and the output at x = 22.
void AndGate(Sketch& s, bool negated, int inputs = 2);
void OrGate(Sketch& s, bool negated, bool exclusive);
void FlipFlop(Sketch& s, const char* in1, const char* in2, const char* in3 = nullptr);
void Bubble(Sketch& s, double x, double y);
// A labelled transfer box: text in a centred frame, optional arrow in from the left or out.
void Label(Sketch& s, const char* text, int magnify = 1, double y = 12);
void InArrow(Sketch& s, double y = 12);   // arrow entering from the left edge
void OutArrow(Sketch& s, double y = 12);  // arrow leaving at the right edge
void Fuzzy(Sketch& s, double top, double bottom);  // three triangular membership functions
void Switch(Sketch& s, bool closed);
// A curved surface over a grid in perspective, for maps; k scales the 18-unit figure.
void Surface(Sketch& s, double k);

}  // namespace fig
}  // namespace velix::artwork
