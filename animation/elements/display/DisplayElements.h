#pragma once
// The display element classes, for their registration by keyword.
#include "animation/elements/display/ClockGraph.h"
#include "animation/elements/display/DigitDisplayGraph.h"
#include "animation/elements/display/FillColorGraph.h"
#include "animation/elements/display/FilmGeneratorGraph.h"
#include "animation/elements/display/InfoTextGraph.h"
#include "animation/elements/display/LabelGraph.h"
#include "animation/elements/display/MessageGraph.h"
#include "animation/elements/display/NumberGraph.h"
#include "animation/elements/display/SoundGraph.h"
#include "animation/elements/display/ParallGraph.h"
#include "animation/elements/display/RectGraph.h"
#include "animation/elements/display/TriangleGraph.h"
