#include "animation/elements/operator/OperatorElements.h"

#include "animation/ElementFactory.h"
#include "animation/elements/operator/KeyGraphs.h"
#include "animation/elements/operator/YTAnalyzeGraph.h"

namespace velix::anx {

void RegisterOperatorElements() {
  RegisterElementClass("YTANALYZE", &MakeElement<TYTAnalyzeGraph>);
  RegisterElementClass("KEY", &MakeElement<TKeyGraph>);
  RegisterElementClass("KEYSTATE", &MakeElement<TKeyStateGraph>);
}

}  // namespace velix::anx
