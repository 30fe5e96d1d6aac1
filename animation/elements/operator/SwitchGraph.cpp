/*
 * Implements the latching switch on the rectangle base. MouseDown checks the hit, whether the run
 * allows clicks and the password, then changes On. WriteOutput stores OnValue or 0 through the
 * output number and repaints. Switching on a grouped switch calls SwitchOthersOff, which turns off
 * every other switch with the same keyword and group, suppressing repaints until all have written.
 * Paint draws the face from the current fields, using DisplayedCaption.
 */
#include "animation/elements/operator/SwitchGraph.h"

#include "animation/Picture.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/operator/ButtonServices.h"
#include "animation/elements/operator/OperatorServices.h"

namespace velix::anx {

TSwitchGraph::TSwitchGraph(TPicture& window, TVariableValues& vars)
    : TRectElement(window, vars, "SWITCH") {
  RGBFill = kButtonFaceText;
  // With On false and Group -1, this stores 0 through the default output number as soon as the
  // switch is made.
  WriteOutput(0);
}

std::vector<TGridRow> TSwitchGraph::Rows() {
  using K = TFieldKind;
  return {{"x", "40", {K::IntOrExpr, &X}},
          {"y", "50", {K::IntOrExpr, &Y}},
          {"w", "80", {K::IntOrExpr, &W}},
          {"h", "25", {K::IntOrExpr, &H}},
          {"OnValue", "5.0", {K::RealOrExpr, &OnValue}},
          {"Caption", "Caption", {K::Text, &Caption}},
          {"FontSize", "8", {K::Integer, &FontSize}},
          {"BMPFile or Id", "*.BMP", {K::Text, &BMP}},
          {"BMPPosition (0/1)", "0", {K::Integer, &BMPPosition}},
          {"Group", "-1", {K::Integer, &Group}},
          {"Password", "", {K::Text, &Password}},
          {"SimEnabled (0/1)", "1", {K::Integer, &SimEnabled}}};
}

std::vector<TField> TSwitchGraph::LineFields() {
  using K = TFieldKind;
  return {{K::Text, &Caption},
          {K::IntOrExpr, &X},
          {K::IntOrExpr, &Y},
          {K::IntOrExpr, &W},
          {K::IntOrExpr, &H},
          {K::RealOrExpr, &OnValue},
          {K::IntOrExpr, &Output},
          {K::Flag, &On},
          {K::Text, &BMP, 219},
          {K::Integer, &BMPPosition, 219},
          {K::Integer, &FontSize, 219},
          {K::Integer, &Group, 272},
          {K::Text, &Password, 375},
          {K::Integer, &SimEnabled, 389}};
}



std::string TSwitchGraph::DisplayedCaption() const {
  // A caption without '#' is shown unchanged in both states.
  if (Caption.find('#') == std::string::npos) return Caption;
  return On ? SecondCaption(Caption) : FirstCaption(Caption);
}

void TSwitchGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  PaintOperatorFace(*this, canvas,
                    {&X, &Y, &W, &H, On, DisplayedCaption(), &Caption, &BMP, BMPPosition, FontSize,
                     SimEnabled},
                    Slot);
}

std::string TSwitchGraph::DocText() {
  // The password stays out of the documentation.
  return Keyword + " (OUTPUT = " + Output + ", VALUE = " + (On ? "1" : "0") + ")\n\r";
}

bool TSwitchGraph::PasswordGiven() {
  if (Password.empty() || Window->DesignMode) return true;
  const std::size_t hash = Password.find('#');
  // For example, "a#b" asks "a" to switch on and "b" to switch off. A plain "a" asks only for
  // switching on, because the off word is empty. The off word is cut at 1000 characters.
  const std::string onWord = hash == std::string::npos ? Password : Password.substr(0, hash);
  const std::string offWord = hash == std::string::npos ? std::string() : Password.substr(hash + 1, 1000);
  // The word checked is the one for the change about to happen: the off word while the switch is
  // on.
  const std::string& wanted = On ? offWord : onWord;
  if (wanted.empty()) return true;
  if (ButtonServices() == nullptr) return false;  // nobody can type it
  const std::optional<std::string> typed = ButtonServices()->AskPassword(*Window);
  return typed.has_value() && *typed == wanted;
}

void TSwitchGraph::SwitchOthersOff() {
  // Each other switch's WriteOutput would repaint, so repainting is turned off until the loop
  // ends, leaving one repaint in total.
  Window->RepaintOnOutput = false;
  for (auto& e : Window->Elements) {
    // Only elements with this switch's keyword and exactly its group are touched.
    if (e.get() == this || e->Keyword != Keyword) continue;
    auto* other = dynamic_cast<TSwitchGraph*>(e.get());
    if (other == nullptr || other->Group != Group) continue;
    // A grouped switch turned off writes nothing in WriteOutput, so these calls only refresh it.
    // Its variable keeps whatever the switch now on writes.
    other->On = false;
    other->WriteOutput(0);
  }
  Window->RepaintOnOutput = true;
  Window->Repaint();
}

void TSwitchGraph::MouseDown(int x, int y, bool shift, bool ctrl) {
  TGraph::MouseDown(x, y, shift, ctrl);
  if (!Hits(x, y)) return;
  if (IsDisabledInRun(*this, SimEnabled)) {
    if (OperatorServices() != nullptr) OperatorServices()->Beep();
    return;
  }
  if (!PasswordGiven()) return;
  // Off always turns on. On turns off only outside a group, so a grouped switch that is already on
  // stays on but still writes its OnValue again.
  if (!On) {
    On = true;
    if (Group >= 0) SwitchOthersOff();
  } else if (Group < 0) {
    On = false;
  }
  WriteOutput(0);
}

void TSwitchGraph::WriteOutput(int32_t) {
  try {
    // A switch that is off writes 0 only when it belongs to no group.
    if (On)
      StoreOperatorOutput(*this, Output, CheckedValue(*this, OnValue));
    else if (Group < 0)
      StoreOperatorOutput(*this, Output, 0.0L);
  } catch (const std::exception&) {
    // an OnValue that cannot be evaluated writes nothing
  }
  if (Window->RepaintOnOutput) Window->Repaint();
}

void TSwitchGraph::InitSimulation() {
  // A switch with SimEnabled 0 writes its state once at the run's start and once at its end.
  if (SimEnabled == 0) WriteOutput(0);
}

void TSwitchGraph::EndSimulation() {
  if (SimEnabled == 0) WriteOutput(0);
}

// A switch the run disables is still drawn, its bitmap with it.
bool TSwitchGraph::ClaimRunFiles() { return NoteOperatorRunFiles(*this, {BMP}); }

}  // namespace velix::anx
