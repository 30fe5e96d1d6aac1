// One line per element family: each family registers its keywords in a function of its own.
#include "animation/ElementFactory.h"
#include "animation/elements/process/ProcessElements.h"

namespace velix::anx {

void RegisterAnimationElements() {
  RegisterElementClass("SEPARATOR", &MakeElement<TSeparator>);
  RegisterProcessElements();
}

}  // namespace velix::anx
