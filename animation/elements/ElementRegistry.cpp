// One line per element family: each family registers its keywords in a function of its own.
#include "animation/ElementFactory.h"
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

void RegisterAnimationElements() {
  RegisterElementClass("SEPARATOR", &MakeElement<TSeparator>);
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
