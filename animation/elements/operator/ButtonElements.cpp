#include "animation/elements/operator/ButtonElements.h"

#include "animation/ElementFactory.h"
#include "animation/elements/operator/ButtonGraph.h"
#include "animation/elements/operator/SwitchGraph.h"

namespace velix::anx {

void RegisterButtonElements() {
  RegisterElementClass("BUTTON", &MakeElement<TButtonGraph>);
  RegisterElementClass("SWITCH", &MakeElement<TSwitchGraph>);
}

}  // namespace velix::anx
