#pragma once
// A directed wire from an output of a source block to an input of a destination block. The
// value path is the destination's input slot; the connection adds colour, route, record and
// hit tests. Coordinates are diagram coordinates.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/ObjectList.h"
#include "platform/Canvas.h"

namespace velix::rtl {
class TTextReader;
class TTextWriter;
}  // namespace velix::rtl

namespace velix {
class TMainForm;
}

namespace velix::model {

class TBlock;

constexpr int kMaxRoutePoints = 8;
// A connection's route points, [1..kMaxRoutePoints]; [0] unused.
using TRoutePoints = std::array<TPoint, kMaxRoutePoints + 1>;
constexpr int8_t kAutomaticRoute = -1;  // held as 255 in a byte
constexpr int kNoRoute = -100;          // route cache of a manual connection

struct TRouteSegment {
  int32_t xA = 0, xB = 0, y = 0;
  friend bool operator==(const TRouteSegment&, const TRouteSegment&) = default;
};

struct TPinPositions {
  int sx = 0, sy = 0;
  bool srot = false;
  int dx = 0, dy = 0;
  bool drot = false;
};

class TConnection : public TObject {
 public:
  TConnection(TMainForm* owner, TBlock* sourceBlock, int32_t sourceOutput, TColor colour);

  TBlock* SourceBlock = nullptr;
  int32_t SourceOutput = 0;
  TBlock* DestBlock = nullptr;
  int32_t DestInput = 0;
  // [1] destination stub, [2] middle, [3] source stub; [0] unused.
  std::array<TRouteSegment, 4> RouteCache{};
  TColor Colour = RGB(0, 0, 255);
  int8_t RoutingMode = kAutomaticRoute;  // negative = automatic, 0..8 manual points in use
  TRoutePoints Points{};  // [1..8]; [0] unused
  bool Selected = false;
  bool Grouped = false;
  TPoint SourcePin, DestPin;

  bool IsAutomatic() const { return RoutingMode < 0; }
  int ManualPointCount() const { return RoutingMode < 0 ? 0 : RoutingMode; }
  TMainForm* Owner() const { return owner_; }

  int32_t GetIndex() const;
  TPinPositions GetPinPositions(bool sourceUsesDragRect, bool destUsesDragRect) const;
  void SetRouteSegment(int k, int32_t xA, int32_t xB, int32_t y);
  void AutoRoute();
  // Index 1..RoutingMode of the manual point near p (only while Selected), else -1.
  int RoutePointAt(TPoint p) const;

  void WriteToFile(rtl::TTextWriter& file) const;
  // Reads one record into this new connection and wires the destination's input slot. Block
  // indexes, pin numbers, the routing mode and the points are checked; a breach throws
  // ERecordError and changes no block.
  void ReadFromFile(rtl::TTextReader& file);

  // Drawing (ConnectionPaint.cpp).
  void DrawLines(TCanvas& canvas, bool printing, long double scale, bool bitmapExport,
                 int xOffset, int yOffset);
  void DrawArrowHead(TCanvas& canvas, long double scale, int xOffset, int yOffset);
  void DrawBranchKnots(TCanvas& canvas, bool printing, long double scale, int xOffset,
                       int yOffset, const std::vector<TConnection*>* sameSource = nullptr);
  void DrawRouteHandles(TCanvas& canvas);

 private:
  TMainForm* owner_;
};

// Pin of output k (source) or input i (destination) of a block, from its diagram rectangle or
// its drag rectangle.
TPoint SourcePinOf(const TBlock& block, int k, bool useDragRect);
TPoint DestPinOf(const TBlock& block, int i, bool useDragRect);
// The four corners of `conn`'s cached automatic route, points 1..4 of the manual route a switch
// to manual routing gives it.
TRoutePoints ManualRouteCorners(const TConnection& conn);

}  // namespace velix::model
