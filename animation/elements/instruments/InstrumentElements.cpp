/*
 * Registers fourteen instrument element classes with the element factory, one keyword each, so the
 * factory can build the right class for a keyword.
 */
#include "animation/elements/instruments/InstrumentElements.h"

#include "animation/ElementFactory.h"

namespace velix::anx {

void RegisterInstrumentElements() {
  RegisterElementClass("LED", &MakeElement<TLEDGraph>);
  RegisterElementClass("RECTLED", &MakeElement<TRectLEDGraph>);
  RegisterElementClass("PHOTOSENSOR", &MakeElement<TPhotoSensorGraph>);
  RegisterElementClass("PROGRESSBAR", &MakeElement<TProgressBarGraph>);
  // These keywords match the Keyword each constructor sets.
  RegisterElementClass("HBAR", &MakeElement<THBarGraph>);
  RegisterElementClass("VBAR", &MakeElement<TVBarGraph>);
  // Both bar graph keywords use subclasses that only fix the Vertical flag.
  RegisterElementClass("HBARGRAPH", &MakeElement<THExtBarGraphGraph>);
  RegisterElementClass("VBARGRAPH", &MakeElement<TVExtBarGraphGraph>);
  RegisterElementClass("VSCALE", &MakeElement<TVScaleGraph>);
  RegisterElementClass("HSCALE", &MakeElement<THScaleGraph>);
  RegisterElementClass("THMETER", &MakeElement<TThMeterGraph>);
  RegisterElementClass("ROLL", &MakeElement<TRollGraph>);
  RegisterElementClass("HROLLBELT", &MakeElement<THRollBeltGraph>);
  RegisterElementClass("VROLLBELT", &MakeElement<TVRollBeltGraph>);
}

}  // namespace velix::anx
