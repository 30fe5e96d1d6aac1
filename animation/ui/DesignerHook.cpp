/*
 * One file-local designer hook, null until SetDesignerHook stores one.
 */
#include "animation/ui/DesignerHook.h"

namespace velix::anx {

namespace {
TDesignerHook gHook = nullptr;
}

void SetDesignerHook(TDesignerHook hook) { gHook = hook; }
TDesignerHook DesignerHook() { return gHook; }

}  // namespace velix::anx
