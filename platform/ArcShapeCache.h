#pragma once
// Arcs, chords and pies kept by their geometry: a picture repainted with the same boxes and
// radials (only colours or values changed) takes each shape from here instead of finding its
// pixels again. The shape is a function of the key alone, so nothing is ever stale; the cache
// keeps the shapes asked for lately (two generations, each of bounded size) and is per thread.
#include <memory>

#include "platform/RasterGeometry.h"

namespace velix::raster {

// ArcShape(kind, ...) for the same arguments, computed at most once while it is asked for often.
std::shared_ptr<const ArcShapeRuns> CachedArcShape(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                                                   int y4, const TRect& window, const TRect& interiorWindow);

}  // namespace velix::raster
