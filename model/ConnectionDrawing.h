#pragma once
// The one pass that draws all wires of a diagram: on the canvas, in the overview, on the
// printer and into pictures.
#include "platform/Canvas.h"

namespace velix {
class TMainForm;
}

namespace velix::model {

void DrawConnections(TMainForm& form, TCanvas& canvas, int count, long double scale, bool grouped,
                     bool printing, bool bitmapExport, int xOffset, int yOffset);
// Routes first when RoutesDirty, then draws with grouping on.
void RouteAndDrawConnections(TMainForm& form, TCanvas& canvas, int count, long double scale,
                             bool printing, bool bitmapExport, int xOffset, int yOffset);

}  // namespace velix::model
