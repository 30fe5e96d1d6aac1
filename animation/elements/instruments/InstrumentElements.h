#pragma once
// The instrument elements of process pictures (lamps, light barriers, progress bar, bars, bar graphs, scales, thermometer, rolls), registered
// with the element factory by keyword.
#include "animation/elements/instruments/BarGraphs.h"
#include "animation/elements/instruments/ElementUnit.h"
#include "animation/elements/instruments/ExtBarGraphs.h"
#include "animation/elements/instruments/LedGraphs.h"
#include "animation/elements/instruments/ProgressBarGraph.h"
#include "animation/elements/instruments/RollGraphs.h"
#include "animation/elements/instruments/ScaleGraphs.h"
#include "animation/elements/instruments/ThermometerGraph.h"

namespace velix::anx {

void RegisterInstrumentElements();

}  // namespace velix::anx
