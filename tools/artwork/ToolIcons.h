#pragma once
// Figures of the 18 x 18 tool glyphs. Outlines are dark so that the disabled copy (every light
// pixel made transparent, every dark one grey) still shows the figure.
#include "tools/artwork/Motifs.h"

#include <map>

namespace velix::artwork::icon {

void Page(Sketch& s, double x = 3, double y = 1, double w = 11, double h = 15);
void Folder(Sketch& s, bool open);
void Disk(Sketch& s);
void Printer(Sketch& s);
void Block(Sketch& s, double x, double y, double w, double h);  // a small block face with pins
void Pencil(Sketch& s);              // bottom right corner
void Plus(Sketch& s, double x = 13, double y = 13);   // green plus centred at (x, y)
void Cross(Sketch& s, double x = 13, double y = 13);  // red cross centred at (x, y)
void PlotBox(Sketch& s, double x = 1, double y = 2, double w = 16, double h = 14);
void Magnifier(Sketch& s, double x, double y);  // lens centred at (x, y)
void Windows(Sketch& s, bool tiled);
void ListLines(Sketch& s, double x, double y, double w, int rows);
void Triangle(Sketch& s, double x, double y, double w, double h, Ink ink = Ink::Blue);
void Refresh(Sketch& s, double cx, double cy, double r);
void Turn(Sketch& s, bool clockwise);
void Mesh(Sketch& s);
void Letter(Sketch& s, const char* text, Ink ink = Ink::Black);  // text in a framed box at the top left

void AddFileAndEditGlyphs(std::map<int, Motif>& m);      // 1001 .. 1070
void AddAnalysisAndFuzzyGlyphs(std::map<int, Motif>& m); // 1071 .. 1141

}  // namespace velix::artwork::icon
