// One line per element family: each family registers its keywords in a function of its own.
#include "animation/ElementFactory.h"
#include "animation/elements/display/DisplayElements.h"
#include "animation/elements/instruments/InstrumentElements.h"
#include "animation/elements/operator/OperatorElements.h"
#include "animation/elements/process/ProcessElements.h"

namespace velix::anx {

// Maps each keyword string to the factory function that creates its class. These strings must
// equal the palette table's Element strings, for example "7SEG" and "BMPSEQGENERATOR", because the
// palette and help code pass those strings to CreateElement.
void RegisterAnimationElements() {
  // MakeElement<T> is instantiated once per class, and only its address is stored under the
  // keyword.
  RegisterElementClass("SEPARATOR", &MakeElement<TSeparator>);
  // Each family function registers its own keywords, so their names do not appear in this list.
  RegisterProcessElements();
  RegisterOperatorElements();
  RegisterInstrumentElements();
  // The graph-page shapes follow, registered in a separate call each; the palette keywords LINE,
  // CIRCLE and ARC are not among them.
  RegisterElementClass("RECT", &MakeElement<TRectGraph>);
  RegisterElementClass("RRECT", &MakeElement<TRoundRectGraph>);
  RegisterElementClass("SHADRECT", &MakeElement<TShadowRectGraph>);
  RegisterElementClass("ELLIPSE", &MakeElement<TEllipseGraph>);
  RegisterElementClass("PARALL", &MakeElement<TParallGraph>);
  RegisterElementClass("TRIANG", &MakeElement<TTriangleGraph>);
  RegisterElementClass("POLYLINE", &MakeElement<TPolyLineGraph>);
  RegisterElementClass("FILLCOLOR", &MakeElement<TFillColorGraph>);
  RegisterElementClass("NUMBER", &MakeElement<TNumberGraph>);
  RegisterElementClass("LABEL", &MakeElement<TLabelGraph>);
  RegisterElementClass("MESSAGE", &MakeElement<TMessageGraph>);
  RegisterElementClass("TIME", &MakeElement<TTimeGraph>);
  RegisterElementClass("DATE", &MakeElement<TDateGraph>);
  RegisterElementClass("INFOTEXT", &MakeElement<TInfoTextGraph>);
  RegisterElementClass("LCD", &MakeElement<TLCDGraph>);
  // The keyword starts with a digit and differs from the class name TSeg7Graph; only the keyword
  // string is matched.
  RegisterElementClass("7SEG", &MakeElement<TSeg7Graph>);
  RegisterElementClass("SOUND", &MakeElement<TSoundGraph>);
  RegisterElementClass("BMPSEQGENERATOR", &MakeElement<TBMPSeqGeneratorGraph>);
  RegisterElementClass("BITMAP", &MakeElement<TBitmapGraph>);
  RegisterElementClass("WMF", &MakeElement<TWMFGraph>);
  RegisterElementClass("LCDTEXT", &MakeElement<TLCDTextGraph>);
  RegisterElementClass("TABLE", &MakeElement<TTableGraph>);
  RegisterElementClass("MSGLIST", &MakeElement<TMsgListGraph>);
  RegisterElementClass("AVI", &MakeElement<TAVIGraph>);
  RegisterElementClass("YTPLOT", &MakeElement<TYTPlotGraph>);
  RegisterElementClass("XYPLOT", &MakeElement<TXYPlotGraph>);
}

}  // namespace velix::anx
