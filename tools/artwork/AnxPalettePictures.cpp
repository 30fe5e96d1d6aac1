/*
 * Renders the 104 palette pictures on 24 x 24 canvases. AnxPalettePicture maps numbers 1..83
 * through kKeywords to a kind name, looks that name up in the map that Drawings() builds once, and
 * runs its lambda on a Sketch over a silver canvas. Numbers 101..121 go to Animation on a white
 * canvas instead. AnxPaletteNumbers lists only numbers that pass AnxPalettePicture's range check.
 * Valve and Frame are shapes shared by several lambdas, and every drawing works in the same
 * 24-unit space given to the Sketch.
 */
#include "tools/artwork/AnxPalettePictures.h"

#include "tools/artwork/Sketch.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace velix::artwork {

namespace {

using Draw = std::function<void(Sketch&)>;

// The element kind of each picture number (number = palette tag + 1).
const char* const kKeywords[83] = {
    "LINE", "RECT", "RRECT", "SHADRECT", "CIRCLE", "ELLIPSE", "TRIANG", "POLYLINE", "BITMAP", "WMF",
    "LABEL", "NUMBER", "AVI", "SWITCH", "BUTTON", "EDIT", "CHECKBOX", "TRACKBAR", "VTRACKBAR",
    "PROGRESSBAR", "HBAR", "VBAR", "LED", "RECTLED", "SOUND", "PARALL", "YTPLOT", "XYPLOT", "TIME",
    "DATE", "SPINEDIT", "DYNBMP", "UPDOWN", "LCD", "MESSAGE", "STATEBMP", "TABLE", "SEPARATOR",
    "BMPSEQ", "ANADISP", "HPIPE", "VPIPE", "TANK", "VALVE", "PUMP", "MOTOR", "HYDCYL", "THMETER",
    "VBARGRAPH", "HBARGRAPH", "KEY", "LINE2", "DYNLINE", "COMBOBOX", "LISTBOX", "RADIOGROUP",
    "INFOTEXT", "FILLCOLOR", "VALVE3", "BELT", "VMEASURE", "HMEASURE", "SPRING", "KEYSTATE",
    "LCDTEXT", "VSCALE", "HSCALE", "DLGBUTTON", "YTANALYZE", "MSGLIST", "BMPSEQGENERATOR",
    "HEATING", "7SEG", "BMPBUTTON", "ROLL", "HROLLBELT", "VROLLBELT", "ARC", "BELT2",
    "PHOTOSENSOR", "3/2-VALVE", "5/2-VALVE", "ROTKNOB"};

// Draws the valve around (cx, cy). The corners are listed so that two edges cross at the centre,
// which gives two triangles meeting tip to tip. A stem then rises 8 units to a crossbar 8 wide.
// With cx = 12 and cy = 15, as VALVE uses, the body spans x 4..20 and y 10..20, and the bar sits
// at y 7 from x 8 to 16.
void Valve(Sketch& s, double cx, double cy, Ink fill) {
  s.Polygon({{cx - 8, cy - 5}, {cx + 8, cy + 5}, {cx + 8, cy - 5}, {cx - 8, cy + 5}}, Ink::Black, fill);
  s.Line(cx, cy, cx, cy - 8);
  s.Line(cx - 4, cy - 8, cx + 4, cy - 8);
}

// Shared backdrop, an 18 x 14 box at (3, 5), white unless a fill is given. BITMAP, WMF, NUMBER,
// MESSAGE, MSGLIST and STATEBMP draw over it.
void Frame(Sketch& s, Ink fill = Ink::White) { s.Rect(3, 5, 18, 14, Ink::Black, fill); }

// The function-local static is built on the first call and shared by every later one, so the find
// and end calls in AnxPalettePicture both see the same map. Keys must match kKeywords letter for
// letter, including the slash in 3/2-VALVE. A misspelt key raises no error; that kind just falls
// back to its first three letters.
const std::map<std::string, Draw>& Drawings() {
  // Several entries derive sizes in their loops. HBARGRAPH makes bars 8, 14 and 20 wide at y 4, 10
  // and 16. VBARGRAPH sets each bar's top at 20 - x and its height to x, so bars 4, 10 and 16 tall
  // all end on y = 20. VSCALE and HSCALE put a tick every 4 units from 2 to 22, six ticks each.
  static const std::map<std::string, Draw> d{
      {"LINE", [](Sketch& s) { s.Line(3, 20, 21, 4, Ink::Navy); }},
      {"LINE2", [](Sketch& s) { s.Arrow(3, 20, 21, 4, Ink::Navy); s.Dot(3, 20, Ink::Red); }},
      {"DYNLINE", [](Sketch& s) { s.Rect(3, 10, 18, 4, Ink::Black, Ink::Lime); }},
      {"POLYLINE", [](Sketch& s) { s.Poly({{2, 20}, {7, 6}, {13, 16}, {17, 4}, {22, 12}}, Ink::Navy); }},
      {"RECT", [](Sketch& s) { s.Rect(3, 6, 18, 12, Ink::Black, Ink::Yellow); }},
      {"RRECT", [](Sketch& s) {
         // RRECT builds a path over the same 18 x 12 box at (3, 6) as RECT, with corner radii of 4
         // in both directions, and draws it with a black outline and aqua fill.
         QPainterPath p;
         p.addRoundedRect(QRectF(3, 6, 18, 12), 4, 4);
         s.Path(p, Ink::Black, Ink::Aqua);
       }},
      {"SHADRECT", [](Sketch& s) { s.Rect(5, 8, 17, 12, Ink::Grey, Ink::Grey); s.Rect(2, 5, 17, 12, Ink::Black, Ink::White); }},
      {"CIRCLE", [](Sketch& s) { s.Ellipse(12, 12, 9, 9, Ink::Black, Ink::Red); }},
      {"ELLIPSE", [](Sketch& s) { s.Ellipse(12, 12, 10, 6, Ink::Black, Ink::Lime); }},
      {"TRIANG", [](Sketch& s) { s.Polygon({{12, 3}, {21, 20}, {3, 20}}, Ink::Black, Ink::Yellow); }},
      {"PARALL", [](Sketch& s) { s.Polygon({{7, 6}, {22, 6}, {17, 18}, {2, 18}}, Ink::Black, Ink::Aqua); }},
      {"ARC", [](Sketch& s) { s.Arc(12, 14, 9, 0, 180, Ink::Navy); s.Line(3, 14, 21, 14, Ink::Navy); }},
      {"LABEL", [](Sketch& s) { s.Text(12, 12, "ABC", Ink::Navy); }},
      {"BITMAP", [](Sketch& s) { Frame(s, Ink::Aqua); s.Polygon({{4, 18}, {10, 10}, {15, 15}, {20, 9}, {20, 18}}, Ink::Green, Ink::Green); }},
      {"WMF", [](Sketch& s) { Frame(s); s.Ellipse(9, 11, 4, 4, Ink::Red, Ink::Red); s.Rect(12, 11, 7, 6, Ink::Blue, Ink::Blue); }},
      {"NUMBER", [](Sketch& s) { Frame(s); s.Text(12, 12, "123", Ink::Black); }},
      {"LCD", [](Sketch& s) { s.Rect(2, 6, 20, 12, Ink::Black, Ink::Olive); s.Text(12, 12, "88", Ink::Black); }},
      {"LCDTEXT", [](Sketch& s) { s.Rect(2, 6, 20, 12, Ink::Black, Ink::Olive); s.Text(12, 12, "AB", Ink::Black); }},
      {"7SEG", [](Sketch& s) { s.Rect(2, 5, 20, 14, Ink::Black, Ink::Black); s.Text(12, 12, "88", Ink::Red); }},
      {"TIME", [](Sketch& s) { s.Ellipse(12, 12, 9, 9, Ink::Black, Ink::White); s.Line(12, 12, 12, 5); s.Line(12, 12, 17, 12); }},
      {"DATE", [](Sketch& s) { s.Rect(4, 4, 16, 16, Ink::Black, Ink::White); s.Rect(4, 4, 16, 4, Ink::Black, Ink::Red); s.Text(12, 14, "31"); }},
      {"AVI", [](Sketch& s) { s.Rect(3, 5, 18, 14, Ink::Black, Ink::Black); s.Polygon({{9, 8}, {16, 12}, {9, 16}}, Ink::White, Ink::White); }},
      {"MESSAGE", [](Sketch& s) { Frame(s, Ink::Yellow); s.Text(12, 12, "!", Ink::Red); }},
      {"MSGLIST", [](Sketch& s) { Frame(s); for (double y : {8.0, 11.0, 14.0, 17.0}) s.Line(5, y, 19, y, Ink::Navy); }},
      {"STATEBMP", [](Sketch& s) { Frame(s, Ink::Lime); s.Text(12, 12, "0/1"); }},
      {"BMPSEQ", [](Sketch& s) { s.Rect(2, 8, 10, 10, Ink::Black, Ink::Aqua); s.Rect(7, 5, 10, 10, Ink::Black, Ink::Lime); s.Rect(12, 2, 10, 10, Ink::Black, Ink::Yellow); }},
      {"ANADISP", [](Sketch& s) { s.Arc(12, 18, 10, 0, 180); s.Line(12, 18, 17, 10, Ink::Red); }},
      {"HBAR", [](Sketch& s) { s.Rect(2, 8, 20, 8, Ink::Black, Ink::White); s.Rect(2, 8, 13, 8, Ink::Black, Ink::Blue); }},
      {"VBAR", [](Sketch& s) { s.Rect(8, 2, 8, 20, Ink::Black, Ink::White); s.Rect(8, 10, 8, 12, Ink::Black, Ink::Blue); }},
      {"PROGRESSBAR", [](Sketch& s) { s.Rect(2, 9, 20, 6, Ink::Grey, Ink::White); for (double x : {3.0, 7.0, 11.0}) s.Rect(x, 10, 3, 4, Ink::Navy, Ink::Navy); }},
      {"LED", [](Sketch& s) { s.Ellipse(12, 12, 7, 7, Ink::Black, Ink::Lime); }},
      {"RECTLED", [](Sketch& s) { s.Rect(5, 7, 14, 10, Ink::Black, Ink::Red); }},
      {"YTPLOT", [](Sketch& s) { s.Rect(2, 3, 20, 18, Ink::Black, Ink::Black); s.Plot(QRectF(3, 5, 18, 14), -1.1, 1.1, [](double t) { return std::sin(t * 6.3); }, Ink::Lime); }},
      {"XYPLOT", [](Sketch& s) { s.Rect(2, 3, 20, 18, Ink::Black, Ink::Black); s.Ellipse(12, 12, 7, 5, Ink::Yellow); }},
      {"TABLE", [](Sketch& s) { s.Rect(2, 4, 20, 16, Ink::Black, Ink::White); for (double y : {8.0, 12.0, 16.0}) s.Line(2, y, 22, y); s.Line(10, 4, 10, 20); }},
      {"HBARGRAPH", [](Sketch& s) { for (double y : {4.0, 10.0, 16.0}) s.Rect(3, y, y + 4, 4, Ink::Black, Ink::Teal); }},
      {"VBARGRAPH", [](Sketch& s) { for (double x : {4.0, 10.0, 16.0}) s.Rect(x, 20 - x, 4, x, Ink::Black, Ink::Teal); }},
      {"VSCALE", [](Sketch& s) { s.Line(8, 2, 8, 22); for (double y = 2; y <= 22; y += 4) s.Line(8, y, 14, y); }},
      {"HSCALE", [](Sketch& s) { s.Line(2, 16, 22, 16); for (double x = 2; x <= 22; x += 4) s.Line(x, 16, x, 10); }},
      {"SWITCH", [](Sketch& s) { s.Rect(4, 4, 16, 16, Ink::Black, Ink::Silver); s.Rect(9, 5, 6, 8, Ink::Black, Ink::White); }},
      {"BUTTON", [](Sketch& s) { s.Rect(3, 7, 18, 10, Ink::Black, Ink::Silver); s.Line(3, 17, 21, 17, Ink::Grey); s.Text(12, 12, "OK"); }},
      {"DYNBMP", [](Sketch& s) { s.Rect(3, 6, 18, 12, Ink::Black, Ink::Yellow); s.Ellipse(12, 12, 3, 3, Ink::Red, Ink::Red); }},
      {"BMPBUTTON", [](Sketch& s) { s.Rect(2, 6, 9, 12, Ink::Black, Ink::Lime); s.Rect(13, 6, 9, 12, Ink::Black, Ink::Red); }},
      {"EDIT", [](Sketch& s) { s.Rect(2, 7, 20, 10, Ink::Black, Ink::White); s.Line(6, 9, 6, 15); }},
      {"SPINEDIT", [](Sketch& s) { s.Rect(2, 7, 15, 10, Ink::Black, Ink::White); s.Rect(17, 7, 5, 10, Ink::Black, Ink::Silver); }},
      {"CHECKBOX", [](Sketch& s) { s.Rect(4, 7, 10, 10, Ink::Black, Ink::White); s.Poly({{6, 12}, {8, 15}, {12, 8}}); }},
      {"TRACKBAR", [](Sketch& s) { s.Line(2, 12, 22, 12); s.Rect(10, 7, 4, 10, Ink::Black, Ink::Silver); }},
      {"VTRACKBAR", [](Sketch& s) { s.Line(12, 2, 12, 22); s.Rect(7, 10, 10, 4, Ink::Black, Ink::Silver); }},
      {"UPDOWN", [](Sketch& s) { s.Polygon({{12, 3}, {18, 10}, {6, 10}}, Ink::Black, Ink::Black); s.Polygon({{12, 21}, {18, 14}, {6, 14}}, Ink::Black, Ink::Black); }},
      {"LISTBOX", [](Sketch& s) { s.Rect(3, 3, 18, 18, Ink::Black, Ink::White); s.Rect(4, 8, 16, 4, Ink::Navy, Ink::Navy); }},
      {"COMBOBOX", [](Sketch& s) { s.Rect(2, 8, 20, 8, Ink::Black, Ink::White); s.Polygon({{16, 11}, {20, 11}, {18, 14}}, Ink::Black, Ink::Black); }},
      {"ROTKNOB", [](Sketch& s) { s.Ellipse(12, 12, 9, 9, Ink::Black, Ink::Silver); s.Line(12, 12, 7, 6, Ink::Red); }},
      {"RADIOGROUP", [](Sketch& s) { for (double y : {6.0, 12.0, 18.0}) s.Ellipse(7, y, 2.5, 2.5, Ink::Black, Ink::White); s.Dot(7, 12); }},
      {"KEY", [](Sketch& s) { s.Rect(5, 5, 14, 14, Ink::Black, Ink::White); s.Text(12, 12, "K"); }},
      {"KEYSTATE", [](Sketch& s) { s.Rect(5, 5, 14, 14, Ink::Black, Ink::Lime); s.Text(12, 12, "K"); }},
      {"DLGBUTTON", [](Sketch& s) { s.Rect(3, 4, 18, 16, Ink::Black, Ink::White); s.Rect(3, 4, 18, 4, Ink::Navy, Ink::Navy); }},
      {"YTANALYZE", [](Sketch& s) { s.Rect(2, 3, 20, 18, Ink::Black, Ink::White); s.Plot(QRectF(3, 5, 18, 14), 0, 1.1, [](double t) { return 1 - std::exp(-4 * t); }, Ink::Blue); }},
      {"BELT", [](Sketch& s) { s.Ellipse(5, 12, 3, 3, Ink::Black, Ink::Grey); s.Ellipse(19, 12, 3, 3, Ink::Black, Ink::Grey); s.Line(5, 9, 19, 9); s.Line(5, 15, 19, 15); }},
      {"BELT2", [](Sketch& s) { s.Rect(2, 9, 20, 6, Ink::Black, Ink::Grey); }},
      {"HPIPE", [](Sketch& s) { s.Rect(1, 8, 22, 8, Ink::Black, Ink::Aqua); }},
      {"VPIPE", [](Sketch& s) { s.Rect(8, 1, 8, 22, Ink::Black, Ink::Aqua); }},
      {"TANK", [](Sketch& s) { s.Rect(5, 3, 14, 18, Ink::Black, Ink::White); s.Rect(5, 12, 14, 9, Ink::Black, Ink::Blue); }},
      {"VALVE", [](Sketch& s) { Valve(s, 12, 15, Ink::Lime); }},
      {"VALVE3", [](Sketch& s) { Valve(s, 12, 13, Ink::Lime); s.Line(12, 13, 12, 22); }},
      {"HYDCYL", [](Sketch& s) { s.Rect(2, 8, 13, 8, Ink::Black, Ink::Silver); s.Rect(15, 11, 7, 2, Ink::Black, Ink::Black); }},
      {"PUMP", [](Sketch& s) { s.Ellipse(12, 12, 9, 9, Ink::Black, Ink::White); s.Polygon({{7, 6}, {20, 12}, {7, 18}}, Ink::Black, Ink::Lime); }},
      {"MOTOR", [](Sketch& s) { s.Ellipse(12, 12, 9, 9, Ink::Black, Ink::White); s.Text(12, 12, "M"); }},
      {"THMETER", [](Sketch& s) { s.Rect(10, 2, 4, 15, Ink::Black, Ink::White); s.Rect(10, 9, 4, 8, Ink::Red, Ink::Red); s.Ellipse(12, 19, 3, 3, Ink::Red, Ink::Red); }},
      {"VMEASURE", [](Sketch& s) { s.Ellipse(12, 8, 6, 6, Ink::Black, Ink::White); s.Line(12, 14, 12, 22); }},
      {"HMEASURE", [](Sketch& s) { s.Ellipse(8, 12, 6, 6, Ink::Black, Ink::White); s.Line(14, 12, 22, 12); }},
      {"SPRING", [](Sketch& s) { s.Poly({{2, 12}, {5, 6}, {8, 18}, {11, 6}, {14, 18}, {17, 6}, {20, 12}, {22, 12}}); }},
      {"HEATING", [](Sketch& s) { s.Poly({{2, 16}, {5, 8}, {8, 16}, {11, 8}, {14, 16}, {17, 8}, {20, 16}}, Ink::Red); }},
      {"ROLL", [](Sketch& s) { s.Ellipse(12, 12, 7, 7, Ink::Black, Ink::Grey); s.Dot(12, 12); }},
      {"HROLLBELT", [](Sketch& s) { for (double x : {5.0, 12.0, 19.0}) s.Ellipse(x, 14, 3, 3, Ink::Black, Ink::Grey); s.Line(2, 10, 22, 10); }},
      {"VROLLBELT", [](Sketch& s) { for (double y : {5.0, 12.0, 19.0}) s.Ellipse(14, y, 3, 3, Ink::Black, Ink::Grey); s.Line(10, 2, 10, 22); }},
      {"PHOTOSENSOR", [](Sketch& s) { s.Rect(2, 8, 4, 8, Ink::Black, Ink::Grey); s.Rect(18, 8, 4, 8, Ink::Black, Ink::Grey); s.Line(6, 12, 18, 12, Ink::Red); }},
      {"3/2-VALVE", [](Sketch& s) { s.Rect(2, 7, 10, 10, Ink::Black, Ink::White); s.Rect(12, 7, 10, 10, Ink::Black, Ink::White); s.Arrow(4, 15, 10, 9, Ink::Blue, 2); }},
      {"5/2-VALVE", [](Sketch& s) { s.Rect(2, 7, 10, 10, Ink::Black, Ink::White); s.Rect(12, 7, 10, 10, Ink::Black, Ink::White); s.Arrow(4, 15, 10, 9, Ink::Blue, 2); s.Arrow(20, 15, 14, 9, Ink::Blue, 2); }},
      {"SOUND", [](Sketch& s) { s.Polygon({{3, 9}, {7, 9}, {12, 4}, {12, 20}, {7, 15}, {3, 15}}, Ink::Black, Ink::Grey); s.Arc(12, 12, 5, -45, 90); s.Arc(12, 12, 9, -45, 90); }},
      {"FILLCOLOR", [](Sketch& s) { s.Polygon({{5, 10}, {12, 3}, {19, 10}, {12, 17}}, Ink::Black, Ink::Silver); s.Ellipse(19, 18, 3, 3, Ink::Blue, Ink::Blue); }},
      {"INFOTEXT", [](Sketch& s) { s.Ellipse(12, 12, 9, 9, Ink::Navy, Ink::Navy); s.Text(12, 12, "I", Ink::White); }},
      {"SEPARATOR", [](Sketch& s) { s.Line(2, 12, 22, 12, Ink::Red); s.Line(2, 13, 22, 13, Ink::Red); }},
      {"BMPSEQGENERATOR", [](Sketch& s) { s.Rect(2, 8, 10, 10, Ink::Black, Ink::White); s.Rect(12, 4, 10, 10, Ink::Black, Ink::White); s.Ellipse(17, 9, 2, 2, Ink::Red, Ink::Red); }},
  };
  // Returned by reference to the static, so the map lives until the program ends.
  return d;
}

// The predefined animations, by number 101..121: a figure and its ground.
void Animation(Sketch& s, int n) {
  // Each case draws only the figure; the white ground comes from the canvas that AnxPalettePicture
  // makes. Numbers that share a case label differ only where n is tested inside it.
  switch (n) {
    // 101..103 draw a stem from y 2 to 16 over a grey diamond spanning y 12..20. Only 101 adds the
    // blue cap box at the top, so 102 and 103 draw the stem and diamond alone.
    case 101: case 102: case 103:
      s.Line(12, 2, 12, 16);
      s.Polygon({{4, 16}, {12, 12}, {20, 16}, {12, 20}}, Ink::Black, Ink::Grey);
      if (n == 101) s.Rect(8, 1, 8, 5, Ink::Black, Ink::Blue);
      break;
    // 104..106 share one red-edged yellow diamond reaching from y 3 to y 21.
    case 104: case 105: case 106:
      s.Polygon({{12, 3}, {18, 14}, {12, 21}, {6, 14}}, Ink::Red, Ink::Yellow);
      break;
    case 107: case 108:
      s.Arc(12, 12, 8, 30, 300, Ink::Blue);
      // 107 and 108 share the arc; the arrow is mirrored about x = 12, running from (19, 8) to
      // (20, 5) for 107 and from (5, 8) to (4, 5) for 108.
      s.Arrow(n == 107 ? 19 : 5, 8, n == 107 ? 20 : 4, 5, Ink::Blue, 3);
      break;
    case 109: s.Polygon({{12, 2}, {22, 21}, {2, 21}}, Ink::Black, Ink::Yellow); s.Text(12, 15, "!"); break;
    case 110: case 121:
      // 110 fills the three circles aqua, while 121 passes Ink::None as the fill, leaving the same
      // blue-edged circles at (7, 16), (14, 9) and (17, 18).
      for (auto c : {QPointF(7, 16), QPointF(14, 9), QPointF(17, 18)}) s.Ellipse(c.x(), c.y(), 3, 3, Ink::Blue, n == 110 ? Ink::Aqua : Ink::None);
      break;
    // 111 and 112 both draw three grey arcs of radius 4, centred at x 6, 12 and 18 on y 12.
    case 111: case 112: for (double k = 0; k < 3; ++k) s.Arc(6 + 6 * k, 12, 4, 0, 180, Ink::Grey); break;
    case 113: s.Ellipse(12, 12, 8, 8, Ink::Black, Ink::Red); s.Line(12, 20, 12, 23); break;
    // 114 draws the lettered circle with radius 9 and 115 with radius 6.
    case 114: case 115: s.Ellipse(12, 12, n == 114 ? 9 : 6, n == 114 ? 9 : 6, Ink::Black, Ink::White); s.Text(12, 12, "M"); break;
    case 116: s.Polygon({{3, 9}, {7, 9}, {12, 4}, {12, 20}, {7, 15}, {3, 15}}, Ink::Black, Ink::Grey); break;
    // The drops' centres follow y = 8 + x / 2, giving 11, 14 and 17 for x 6, 12 and 18.
    case 117: for (double x : {6.0, 12.0, 18.0}) s.Ellipse(x, 8 + x / 2, 2, 3, Ink::Blue, Ink::Blue); break;
    // Reached by 118, 119 and 120, the in-range numbers without a case. The arrow runs from (2,
    // 12) to (12, 12) for 118, from (22, 12) to (12, 12) for 119, and from (2, 2) to (12, 20) for
    // 120.
    default: s.Arrow(n == 119 ? 22 : 2, n == 120 ? 2 : 12, 12, n == 120 ? 20 : 12, Ink::Blue, 3); break;
  }
}

}  // namespace

// Lists 1..83 and then 101..121, 104 numbers in ascending order. 84..100 are left out because
// AnxPalettePicture rejects them.
std::vector<int> AnxPaletteNumbers() {
  std::vector<int> numbers;
  for (int n = 1; n <= 83; ++n) numbers.push_back(n);
  for (int n = 101; n <= 121; ++n) numbers.push_back(n);
  return numbers;
}

QImage AnxPalettePicture(int number) {
  // Numbers 84..100 fall in neither range and are rejected along with anything below 1 or above
  // 121. For example, 90 throws "no ANX palette picture 90".
  const bool animation = number >= 101 && number <= 121;
  if (!animation && (number < 1 || number > 83)) throw std::runtime_error("no ANX palette picture " + std::to_string(number));
  // The animations take their top left pixel as transparent: a white ground that the figure
  // leaves at that corner.
  QImage image = Canvas(24, 24, animation ? Ink::White : Ink::Silver);
  {
    // The Sketch spans the whole 24 x 24 canvas, and the inner block ends its lifetime before the
    // image is returned.
    Sketch s(image, QRectF(0, 0, 24, 24), 24);
    if (animation) {
      Animation(s, number);
    } else {
      // number - 1 turns the 1-based picture number back into the palette tag: 1 finds LINE and 83
      // finds ROTKNOB. The range check above keeps the index within the 83 entries.
      const auto it = Drawings().find(kKeywords[number - 1]);
      // A kind with no drawing shows the first three letters of its name, such as BMP for
      // BMPSEQGENERATOR if its entry were missing.
      if (it != Drawings().end()) it->second(s);
      else s.Text(12, 12, std::string(kKeywords[number - 1]).substr(0, 3));
    }
  }
  return image;
}

}  // namespace velix::artwork
