#include "animation/elements/operator/ButtonElements.h"

#include "animation/ElementFactory.h"
#include "animation/elements/operator/ButtonGraph.h"
#include "animation/elements/operator/DynBitmapGraphs.h"
#include "animation/elements/operator/SwitchGraph.h"

namespace velix::anx {

void RegisterButtonElements() {
  RegisterElementClass("BUTTON", &MakeElement<TButtonGraph>);
  RegisterElementClass("SWITCH", &MakeElement<TSwitchGraph>);
  RegisterElementClass("DYNBMP", &MakeElement<TDynBMPGraph>);
  RegisterElementClass("ROTKNOB", &MakeElement<TRotKnobGraph>);
}

}  // namespace velix::anx
