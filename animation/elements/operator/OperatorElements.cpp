/*
 * Ties each operator element's type name to a factory function that makes its graph class through
 * MakeElement, so the element factory can build these elements by name.
 */
#include "animation/elements/operator/OperatorElements.h"

#include "animation/ElementFactory.h"
#include "animation/elements/operator/ChoiceGraphs.h"
#include "animation/elements/operator/EditGraphs.h"
#include "animation/elements/operator/KeyGraphs.h"
#include "animation/elements/operator/ListGraphs.h"
#include "animation/elements/operator/SliderGraphs.h"
#include "animation/elements/operator/YTAnalyzeGraph.h"

namespace velix::anx {

void RegisterOperatorElements() {
  // The link to the y(t) plots, which the analysis button and its dialog use, is installed first,
  // ahead of every registration below.
  InstallAnalysisPlotLink();
  RegisterElementClass("YTANALYZE", &MakeElement<TYTAnalyzeGraph>);
  RegisterElementClass("KEY", &MakeElement<TKeyGraph>);
  RegisterElementClass("KEYSTATE", &MakeElement<TKeyStateGraph>);
  RegisterElementClass("EDIT", &MakeElement<TEditGraph>);
  RegisterElementClass("SPINEDIT", &MakeElement<TSpinEditGraph>);
  RegisterElementClass("CHECKBOX", &MakeElement<TCheckboxGraph>);
  RegisterElementClass("COMBOBOX", &MakeElement<TComboboxGraph>);
  RegisterElementClass("LISTBOX", &MakeElement<TListboxGraph>);
  RegisterElementClass("RADIOGROUP", &MakeElement<TRadioGroupGraph>);
  RegisterElementClass("TRACKBAR", &MakeElement<TTrackbarGraph>);
  RegisterElementClass("VTRACKBAR", &MakeElement<TVTrackbarGraph>);
  RegisterElementClass("UPDOWN", &MakeElement<TUpDownGraph>);
}

}  // namespace velix::anx
