/*
 * Registers every process element class with the element factory by calling each group's
 * registration in turn. Each registration ties the group's keywords to its classes.
 */
#include "animation/elements/process/ProcessElements.h"

#include "animation/elements/process/Arc.h"
#include "animation/elements/process/Belts.h"
#include "animation/elements/process/Cylinder.h"
#include "animation/elements/process/Drives.h"
#include "animation/elements/process/Heating.h"
#include "animation/elements/process/Lines.h"
#include "animation/elements/process/Measure.h"
#include "animation/elements/process/Meter.h"
#include "animation/elements/process/Pipes.h"
#include "animation/elements/process/Shapes.h"
#include "animation/elements/process/Tank.h"
#include "animation/elements/process/Valves.h"

namespace velix::anx {

void RegisterProcessElements() {
  RegisterLineElements();
  RegisterShapeElements();
  RegisterHeatingElement();
  RegisterMeasureElements();
  RegisterArcElement();
  RegisterMeterElement();
  RegisterValveElements();
  RegisterDriveElements();
  RegisterBeltElements();
  RegisterCylinderElement();
  RegisterPipeElements();
  RegisterTankElement();
}

}  // namespace velix::anx
