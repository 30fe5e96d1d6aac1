/*
 * Maps each saved keyword of the push-button, switch, dial, valve and bitmap operator elements to
 * a factory that builds that element type. It then adds the animation presets under their class
 * names.
 */
#include "animation/elements/operator/ButtonElements.h"

#include "animation/ElementFactory.h"
#include "animation/elements/operator/AnimationPresets.h"
#include "animation/elements/operator/BitmapButtonGraph.h"
#include "animation/elements/operator/ButtonGraph.h"
#include "animation/elements/operator/DialogButtonGraph.h"
#include "animation/elements/operator/DynBitmapGraphs.h"
#include "animation/elements/operator/StateBitmapGraphs.h"
#include "animation/elements/operator/SwitchGraph.h"

namespace velix::anx {

void RegisterButtonElements() {
  RegisterElementClass("BUTTON", &MakeElement<TButtonGraph>);
  RegisterElementClass("SWITCH", &MakeElement<TSwitchGraph>);
  RegisterElementClass("DLGBUTTON", &MakeElement<TDlgButtonGraph>);
  RegisterElementClass("DYNBMP", &MakeElement<TDynBMPGraph>);
  RegisterElementClass("ROTKNOB", &MakeElement<TRotKnobGraph>);
  RegisterElementClass("BMPBUTTON", &MakeElement<TBMPButtonGraph>);
  RegisterElementClass("STATEBMP", &MakeElement<TStateBMPGraph>);
  RegisterElementClass("3/2-VALVE", &MakeElement<T32ValveGraph>);
  RegisterElementClass("5/2-VALVE", &MakeElement<T52ValveGraph>);
  // A saved preset also uses the keyword BMPSEQ, so this entry reads back both plain sequences and
  // presets.
  RegisterElementClass("BMPSEQ", &MakeElement<TBMPSequenceGraph>);
  // Presets go through a separate registry keyed by class name rather than by saved keyword.
  RegisterAnimationPresets();
}

}  // namespace velix::anx
