/*
 * Implements the dialog button. It is painted with the shared operator face and toggled by a press
 * like the push button. Outside design mode, a press shows DisplayedFile in a modal view instead
 * of writing an output. ShowDisplayedFile looks the file up in the search paths, falling back to
 * the plug-in folder. It chooses a text or bitmap view by extension, and shows a message box when
 * the file cannot be shown. ClaimRunFiles notes the face bitmap and, while SimEnabled is nonzero,
 * the displayed file.
 */
#include "animation/elements/operator/DialogButtonGraph.h"

#include "animation/Picture.h"
#include "animation/SearchPaths.h"
#include "animation/elements/operator/ButtonGraph.h"
#include "animation/elements/operator/ButtonServices.h"
#include "animation/elements/operator/OperatorServices.h"
#include "platform/PathResolver.h"
#include "platform/rtl/TextCase.h"

namespace velix::anx {

TDlgButtonGraph::TDlgButtonGraph(TPicture& window, TVariableValues& vars)
    : TRectElement(window, vars, "DLGBUTTON") {
  RGBFill = kButtonFaceText;
  // Pressed is false here, so this can only repaint.
  WriteOutput(0);
}

std::vector<TGridRow> TDlgButtonGraph::Rows() {
  using K = TFieldKind;
  return {{"x", "40", {K::IntOrExpr, &X}},
          {"y", "50", {K::IntOrExpr, &Y}},
          {"w", "80", {K::IntOrExpr, &W}},
          {"h", "25", {K::IntOrExpr, &H}},
          {"Caption", "Caption", {K::Text, &Caption}},
          {"FontSize", "8", {K::Integer, &FontSize}},
          {"BMPFile or Id", "*.BMP", {K::Text, &BMP}},
          {"BMPPosition (0/1)", "0", {K::Integer, &BMPPosition}},
          {"DisplayedFile", "*.*", {K::Text, &DisplayedFile}},
          {"SimEnabled (0/1)", "1", {K::Integer, &SimEnabled}}};
}

std::vector<TField> TDlgButtonGraph::LineFields() {
  using K = TFieldKind;
  return {{K::Text, &Caption},        {K::IntOrExpr, &X},         {K::IntOrExpr, &Y},
          {K::IntOrExpr, &W},         {K::IntOrExpr, &H},         {K::Flag, &Pressed},
          {K::Text, &BMP},            {K::Integer, &BMPPosition}, {K::Integer, &FontSize},
          {K::Text, &DisplayedFile},  {K::Integer, &SimEnabled, 389}};
}


// Unlike the push button, this always shows the part after "#": "A#B" shows "B".
std::string TDlgButtonGraph::DisplayedCaption() const {
  return Caption.find('#') == std::string::npos ? Caption : SecondCaption(Caption);
}

void TDlgButtonGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  // pressed, only the bevel turns over: the contents do not shift
  PaintOperatorFace(*this, canvas,
                    {&X, &Y, &W, &H, Pressed, DisplayedCaption(), &Caption, &BMP, BMPPosition,
                     FontSize, SimEnabled, false},
                    Slot);
}

// There is no ActionDone here. A press that sets Pressed shows the file at once through
// WriteOutput.
void TDlgButtonGraph::MouseDown(int x, int y, bool shift, bool ctrl) {
  TGraph::MouseDown(x, y, shift, ctrl);
  if (!Hits(x, y)) return;
  if (!IsDisabledInRun(*this, SimEnabled)) {
    Pressed = !Pressed;
    WriteOutput(0);
  } else if (OperatorServices() != nullptr) {
    OperatorServices()->Beep();
  }
}

void TDlgButtonGraph::MouseUp() {
  TGraph::MouseUp();
  // Outside design mode, WriteOutput has already cleared Pressed, so this usually returns here. In
  // design mode it releases the face.
  if (!Pressed) return;
  Pressed = false;
  WriteOutput(0);
}

// When the file is not found, DisplayedFile itself is rewritten to the plug-in folder plus the
// bare name. For example, "docs/help.txt" becomes folder + "help.txt", or just "help.txt" without
// operator services. The change persists in the member.
void TDlgButtonGraph::ShowDisplayedFile() {
  if (!FindFileInSearchPaths(DisplayedFile)) {
    const std::string folder = OperatorServices() != nullptr ? OperatorServices()->PlugInFolder() : "";
    DisplayedFile = folder + BareFileName(DisplayedFile);
  }
  const std::optional<std::string> path = TPathResolver().Resolve(DisplayedFile);
  const std::size_t dot = DisplayedFile.rfind('.');
  // The extension is compared upper-cased: "plan.bmp" gives the bitmap view and "notes.txt" the
  // text view. Any other extension, or none, goes to the message.
  const std::string ext = dot == std::string::npos ? "" : rtl::AnsiUpperCase(DisplayedFile.substr(dot));
  TButtonServices* s = ButtonServices();
  // Without button services nothing is shown, not even the message.
  if (s == nullptr) return;
  // A file that is there but cannot be read (no permission, not a bitmap) gets the same box
  // rather than an empty view.
  if (!path.has_value() || (ext != ".BMP" && ext != ".TXT") || !s->ShowFile(*Window, *path, ext == ".BMP"))
    s->ShowMessage("Datei " + DisplayedFile + " kann nicht angezeigt werden!");
}

void TDlgButtonGraph::WriteOutput(int32_t) {
  // The first repaint draws the pressed face before the modal view opens. Pressed is cleared
  // before the view, so the face is released afterwards.
  if (Pressed && !Window->DesignMode) {
    Window->Repaint();
    Pressed = false;
    ShowDisplayedFile();
  }
  if (Window->RepaintOnOutput) Window->Repaint();
}

// Only with SimEnabled 0, and Pressed is normally false then, so these calls only repaint.
void TDlgButtonGraph::InitSimulation() {
  if (SimEnabled == 0) WriteOutput(0);
}

void TDlgButtonGraph::EndSimulation() {
  if (SimEnabled == 0) WriteOutput(0);
}

bool TDlgButtonGraph::ClaimRunFiles() {
  // The face's bitmap, drawn whether or not the run lets the button be pressed, and the file a
  // press shows, found as the press finds it; a button the run disables shows none.
  if (SimEnabled == 0) return NoteOperatorRunFiles(*this, {BMP});
  return NoteOperatorRunFiles(*this, {BMP, DisplayedFile});
}

}  // namespace velix::anx
