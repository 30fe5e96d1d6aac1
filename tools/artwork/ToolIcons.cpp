/*
 * Draws the parts of the 18 x 18 tool glyphs onto a Sketch and collects the finished motifs into
 * one map keyed by number. ToolMotifs builds a fresh map and passes it through the two adder
 * functions in turn. The helpers below take sizes and positions in glyph pixels.
 */
#include "tools/artwork/ToolIcons.h"

#include "tools/artwork/Catalogue.h"

#include <cmath>

namespace velix::artwork {

std::map<int, Motif> ToolMotifs() {
  std::map<int, Motif> m;
  icon::AddFileAndEditGlyphs(m);
  icon::AddAnalysisAndFuzzyGlyphs(m);
  return m;
}

namespace icon {

void Page(Sketch& s, double x, double y, double w, double h) { fig::File(s, x, y, w, h); }

void Folder(Sketch& s, bool open) {
  s.Polygon({{1, 4}, {6, 4}, {7, 6}, {15, 6}, {15, 15}, {1, 15}}, Ink::Black, Ink::Olive);
  // The open flap is a slanted front polygon from y 9 to 15. The closed flap is a plain rect
  // spanning x 1..16 and y 7..16.
  if (open)
    s.Polygon({{3, 9}, {17, 9}, {15, 15}, {1, 15}}, Ink::Black, Ink::Yellow);
  else
    s.Rect(1, 7, 15, 9, Ink::Black, Ink::Yellow);
}

void Disk(Sketch& s) {
  s.Polygon({{1, 1}, {15, 1}, {17, 3}, {17, 17}, {1, 17}}, Ink::Black, Ink::Navy);
  s.Rect(4, 1, 10, 7, Ink::Black, Ink::White);
  // This outline-free navy strip is painted inside the white rect drawn just before it, so it must
  // come after that rect.
  s.Rect(10, 2, 2, 5, Ink::None, Ink::Navy);
  s.Rect(4, 11, 10, 6, Ink::Black, Ink::Silver);
}

void Printer(Sketch& s) {
  s.Rect(4, 1, 10, 7, Ink::Black, Ink::White);
  s.Rect(1, 7, 16, 7, Ink::Black, Ink::Silver);
  s.Rect(4, 12, 10, 5, Ink::Black, Ink::White);
  s.Line(6, 14, 11, 14, Ink::Grey);
  s.Rect(13, 9, 2, 1, Ink::None, Ink::Lime);
}

void Block(Sketch& s, double x, double y, double w, double h) {
  s.Rect(x, y, w, h, Ink::Black, Ink::Silver);
  // The band line sits 2 pixels below the top. The two pins stick 2 pixels out of each side at mid
  // height: for y 4, h 8 they lie on row 9.
  s.Line(x, y + 2, x + w - 1, y + 2);
  s.Line(x - 2, y + h / 2 + 1, x - 1, y + h / 2 + 1);
  s.Line(x + w, y + h / 2 + 1, x + w + 1, y + h / 2 + 1);
}

void Pencil(Sketch& s) {
  s.Polygon({{16, 8}, {17, 9}, {10, 16}, {8, 17}, {9, 15}}, Ink::Black, Ink::Yellow);
  s.Line(8, 17, 9, 16);
}

void Plus(Sketch& s, double x, double y) {
  // The two bars are 7 x 3 and 3 x 7, both centred on (x, y). For the default (13, 13) they span
  // 10..16.
  s.Rect(x - 3, y - 1, 7, 3, Ink::None, Ink::Green);
  s.Rect(x - 1, y - 3, 3, 7, Ink::None, Ink::Green);
}

void Cross(Sketch& s, double x, double y) {
  // Each diagonal is drawn twice, one pixel apart, to make it two pixels thick.
  s.Line(x - 3, y - 3, x + 3, y + 3, Ink::Red);
  s.Line(x - 3, y - 2, x + 2, y + 3, Ink::Red);
  s.Line(x + 3, y - 3, x - 3, y + 3, Ink::Red);
  s.Line(x + 3, y - 2, x - 2, y + 3, Ink::Red);
}

void PlotBox(Sketch& s, double x, double y, double w, double h) {
  s.Rect(x, y, w, h, Ink::Black, Ink::White);
  s.Line(x + 2, y + 2, x + 2, y + h - 3, Ink::Grey);
  s.Line(x + 2, y + h - 3, x + w - 3, y + h - 3, Ink::Grey);
}

void Magnifier(Sketch& s, double x, double y) {
  s.Ellipse(x, y, 4, 4, Ink::Black, Ink::Aqua);
  s.Line(x + 3, y + 3, x + 6, y + 6);
  s.Line(x + 4, y + 3, x + 7, y + 6);
}

void Windows(Sketch& s, bool tiled) {
  if (tiled) {
    fig::Window(s, 1, 2, 8, 14);
    fig::Window(s, 9, 2, 8, 14);
  } else {
    fig::Window(s, 1, 1, 11, 9);
    fig::Window(s, 4, 4, 11, 9);
    fig::Window(s, 7, 7, 10, 10);
  }
}

void ListLines(Sketch& s, double x, double y, double w, int rows) {
  // Rows are 3 pixels apart; rows of zero or less draw nothing.
  for (int i = 0; i < rows; ++i) s.Line(x, y + 3 * i, x + w, y + 3 * i, Ink::Navy);
}

void Triangle(Sketch& s, double x, double y, double w, double h, Ink ink) {
  s.Poly({{x, y + h}, {x + w / 2, y}, {x + w, y + h}}, ink);
}

void Refresh(Sketch& s, double cx, double cy, double r) {
  // Two 150-degree arcs leave two 30-degree gaps. The arrow starts lie on the circle, because
  // 0.94² + 0.34² ≈ 1.
  s.Arc(cx, cy, r, 100, 150, Ink::Green);
  s.Arc(cx, cy, r, 280, 150, Ink::Green);
  s.Arrow(cx - r * 0.94, cy + r * 0.34, cx - r, cy + r * 0.9, Ink::Green, 2.5);
  s.Arrow(cx + r * 0.94, cy - r * 0.34, cx + r, cy - r * 0.9, Ink::Green, 2.5);
}

void Turn(Sketch& s, bool clockwise) {
  // The clockwise form mirrors the other: it starts at 160 with a sweep of -250 instead of
  // starting at 20 with +250.
  s.Arc(9, 9, 6, clockwise ? 160 : 20, clockwise ? -250 : 250, Ink::Blue);
  if (clockwise)
    s.Arrow(6, 14.5, 3.5, 12, Ink::Blue, 3);
  else
    s.Arrow(12, 14.5, 14.5, 12, Ink::Blue, 3);
}

void Mesh(Sketch& s) { fig::Surface(s, 1); }

void Letter(Sketch& s, const char* text, Ink ink) {
  // The box is 3 wider than the text. Text width 7 gives a box from x 1 to 11, with the text
  // placed at x 6.
  const double w = Sketch::TextWidth(text) + 3;
  s.Rect(1, 1, w, 8, Ink::Black, Ink::White);
  s.Text(1 + w / 2, 5, text, ink);
}

}  // namespace icon
}  // namespace velix::artwork
