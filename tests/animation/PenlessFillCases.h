#pragma once
// Elements that fill rectangles without a pen, and the pixels at the edges of those fills. A
// pen-less rectangle leaves out its last column and row, so a liquid column stays clear of the
// glass's rim, a bar of its frame's light edges, a zone of its neighbour and a pipe's or vessel's
// content of the wall it does not have. Shared by the raster canvas test and the Qt canvas test.
#include "animation/Graph.h"
#include "animation/Picture.h"
#include "animation/elements/instruments/BarGraphs.h"
#include "animation/elements/instruments/ExtBarGraphs.h"
#include "animation/elements/instruments/ThermometerGraph.h"
#include "animation/elements/process/Cylinder.h"
#include "animation/elements/process/Pipes.h"
#include "animation/elements/process/Tank.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velix::anx::test {

inline constexpr TColor kPenlessSilver = 12632256, kPenlessGrey = 8421504, kPenlessBlue = 16711680;
inline constexpr int kPenlessWidth = 200, kPenlessHeight = 200;

struct TPenlessPixel {
  int X, Y;
  TColor Colour;
  const char* What;
};

struct TPenlessCase {
  const char* Name;
  std::function<std::unique_ptr<TGraph>(TPicture&)> Make;
  std::vector<TPenlessPixel> Pixels;
};

// A thermometer w 20, h 100 at (40, 150) half full: the liquid fills rows 95 ... 138, the tube's
// outline stands in columns 45 and 54, its inside in 46 ... 53.
inline std::unique_ptr<TGraph> PenlessThermometer(TPicture& p, int32_t shadow) {
  auto t = std::make_unique<TThMeterGraph>(p, p.Values);
  t->Input = "50.0";
  t->Shadow = shadow;
  return t;
}

inline std::vector<TPenlessCase> PenlessFillCases() {
  // Light rim on the right for shadow 1, on the left for shadow 2; the liquid between them.
  auto rimmed = [](TColor left, TColor right) {
    return std::vector<TPenlessPixel>{{46, 120, left, "left rim"},       {47, 120, kPenlessBlue, "liquid's left column"},
                                      {52, 120, kPenlessBlue, "liquid's right column"}, {53, 120, right, "right rim"},
                                      {54, 120, clBlack, "tube's right outline"}};
  };
  // Without a rim the column is two pixels wider and meets the black outline on both sides.
  const std::vector<TPenlessPixel> bare = {{45, 120, clBlack, "tube's left outline"},
                                           {46, 120, kPenlessBlue, "liquid's left column"},
                                           {53, 120, kPenlessBlue, "liquid's right column"},
                                           {54, 120, clBlack, "tube's right outline"}};
  return {
      {"THMETER shadow 0", [](TPicture& p) { return PenlessThermometer(p, 0); }, bare},
      {"THMETER shadow 1", [](TPicture& p) { return PenlessThermometer(p, 1); }, rimmed(kPenlessGrey, kPenlessSilver)},
      {"THMETER shadow 2", [](TPicture& p) { return PenlessThermometer(p, 2); }, rimmed(kPenlessSilver, kPenlessGrey)},
      {"THMETER shadow 3", [](TPicture& p) { return PenlessThermometer(p, 3); }, bare},
      // Frame (40, 50) to (56, 150): light edges in column 54 and row 148 around the inside.
      {"VBAR full",
       [](TPicture& p) {
         auto b = std::make_unique<TVBarGraph>(p, p.Values);
         b->x = "40", b->y = "150", b->w = "16", b->h = "100", b->Min = "0", b->Max = "100", b->Input = "100.0";
         return b;
       },
       {{53, 100, 8421376, "bar's right column"}, {54, 100, kPenlessSilver, "right light edge"},
        {48, 147, 8421376, "bar's bottom row"}, {48, 148, kPenlessSilver, "bottom light edge"},
        {48, 52, 8421376, "bar's top row at the limit"}, {48, 51, kPenlessGrey, "top dark edge"}}},
      // Frame (40, 134) to (140, 150): light edges in column 138 and row 148.
      {"HBAR full",
       [](TPicture& p) {
         auto b = std::make_unique<THBarGraph>(p, p.Values);
         b->x = "40", b->y = "150", b->w = "100", b->h = "16", b->Min = "0", b->Max = "100", b->Input = "100.0";
         return b;
       },
       {{137, 140, 8421376, "bar's right column at the limit"}, {138, 140, kPenlessSilver, "right light edge"},
        {90, 147, 8421376, "bar's bottom row"}, {90, 148, kPenlessSilver, "bottom light edge"}}},
      // v 0.6, thresholds 0.5 and 0.75: zone 1 from row 149 to P1 = 100, zone 2 from 101 to 90.
      {"VBARGRAPH two zones",
       [](TPicture& p) {
         auto b = std::make_unique<TVExtBarGraphGraph>(p, p.Values);
         b->x = "40", b->y = "150", b->w = "20", b->h = "100", b->Input = "0.6";
         return b;
       },
       {{50, 147, 65280, "zone 1's bottom row"}, {50, 148, kPenlessSilver, "bottom light edge"},
        {50, 100, 65280, "zone 1's top row"}, {50, 99, 65535, "zone 2's bottom row"},
        {50, 90, 65535, "zone 2's top row"}, {50, 89, clWhite, "above zone 2"},
        {57, 120, 65280, "zone's right column"}, {58, 120, kPenlessSilver, "right light edge"}}},
      // The same horizontally: zone 1 from column 42 to P1 = 91, zone 2 from 90 to 102.
      {"HBARGRAPH two zones",
       [](TPicture& p) {
         auto b = std::make_unique<THExtBarGraphGraph>(p, p.Values);
         b->x = "40", b->y = "150", b->w = "100", b->h = "20", b->Input = "0.6";
         return b;
       },
       {{89, 140, 65280, "zone 1's right column"}, {90, 140, 65535, "zone 2's left column"},
        {100, 140, 65535, "zone 2's right column"}, {101, 140, clWhite, "right of zone 2"},
        {60, 147, 65280, "zone's bottom row"}, {60, 148, kPenlessSilver, "bottom light edge"}}},
      // Upright cylinder (100, 150), 30 x 80: outline in columns 100 and 130 and row 150.
      {"HYDCYL upright",
       [](TPicture& p) { return std::make_unique<THydCylGraph>(p, p.Values); },
       {{129, 100, kPenlessGrey, "body's right column"}, {130, 100, clBlack, "right outline"},
        {131, 100, clWhite, "outside the right outline"}, {131, 150, clWhite, "outside the bottom corner"}}},
      // Horizontal pipe (40, 100), 60 x 10: walls in rows 90 ... 100 from column 40 to 99.
      {"HPIPE plain colour",
       [](TPicture& p) {
         auto t = std::make_unique<THPipeGraph>(p, p.Values);
         t->x = "40", t->y = "100", t->w = "60", t->h = "10", t->FillPattern = 5, t->RGBFill = "255", t->Input = "1.0";
         return t;
       },
       {{99, 95, 255, "content's right column"}, {100, 95, clWhite, "beyond the walls' end"},
        {99, 100, clBlack, "bottom wall's last pixel"}, {100, 100, clWhite, "beyond the bottom wall"}}},
      // Vertical pipe (40, 150), 10 x 60: walls in columns 40 and 51 from row 149 up to 91.
      {"VPIPE plain colour",
       [](TPicture& p) {
         auto t = std::make_unique<TVPipeGraph>(p, p.Values);
         t->x = "40", t->y = "150", t->w = "10", t->h = "60", t->FillPattern = 5, t->RGBFill = "255", t->Input = "1.0";
         return t;
       },
       {{45, 149, 255, "content's bottom row"}, {45, 150, clWhite, "below the walls' end"},
        {50, 120, 255, "content's right column"}, {51, 120, clBlack, "right wall"}}},
      // Open vessel without outline (line type 0), (100, 150), 50 x 80, half full: its inside is
      // columns 101 ... 149 above row 150, where the walls would stand.
      {"TANK without outline",
       [](TPicture& p) {
         auto t = std::make_unique<TTankGraph>(p, p.Values);
         t->LType = 0, t->FillPattern = 5, t->RGBFill = "255", t->RGBBack = "12632256";
         return t;
       },
       {{149, 130, 255, "liquid's right column"}, {150, 130, clWhite, "right wall's column"},
        {120, 149, 255, "liquid's bottom row"}, {120, 150, clWhite, "bottom wall's row"},
        {149, 90, kPenlessSilver, "vessel's right column"}, {150, 90, clWhite, "right wall's column above"}}},
  };
}

}  // namespace velix::anx::test
