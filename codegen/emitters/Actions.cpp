/*
 * Registers the code emitters of six operator block types. Each emitter casts the block to its
 * concrete type and hands EmitAction the block's structure names and two lambdas: one writes the
 * parameter lines of pass 5, the other builds the call statement of passes 6 and 7. EmitAction
 * leaves the structure, include and library passes to StructurePass, then adds the block's name
 * after its values and builds the call name from the prefix. The call lines take their argument
 * expressions from TBlockSignals. An unconnected input becomes "0", "NULL" or a fixed variable's
 * address, depending on the block.
 */
#include "codegen/emitters/Actions.h"

#include "blocks/display/OperatorElements.h"
#include "blocks/display/RunControlBlocks.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "codegen/emitters/EmitterSupport.h"

namespace velix::codegen::emitters {

namespace {

using model::TBlock;

// Passes 1, 2, 4 and 8 of every operator block; `values` writes pass 5 before the name, `call`
// the call line of passes 6 and 7 from the function name. Every number format: the library
// computes in the format's MUL and DIV in fixed point.
template <class Values, class Call>
int32_t EmitAction(TCodeGenerator& g, TBlock& b, int32_t i, int pass, const TStructureBlock& k, Values values,
                   Call call) {
  // When StructurePass reports the pass as handled, nothing more is written for it in this call.
  if (StructurePass(g, b, i, pass, k)) return g.ErrorCode;
  if (pass == 5) {
    values();
    // The name is written after the block's own values, so it is always the last parameter line of
    // pass 5.
    g.EmitParameter(8, &b, TCValue(b.BlockName), "name", "name", i);
  }
  // Example: with prefix "Slider", pass 6 hands the lambda "Slider_init" and pass 7 "Slider_fct",
  // together with the structure name from StructName; the lambda returns the whole statement.
  if (pass == 6 || pass == 7)
    g.CBody().AddLine(call(std::string(k.Prefix) + (pass == 6 ? "_init" : "_fct"), TCodeGenerator::StructName(b, i)));
  return g.ErrorCode;
}

// out1 = fn(&V,&in1) with an input, fn(&V,NULL) without.
std::string OptionalInputCall(TCodeGenerator& g, TBlock& b, int32_t i, const std::string& fn, const std::string& v) {
  const TBlockSignals s(g, b, i, false, false);
  // One call form serves both wirings: the library receives the input's address, or NULL when no
  // signal feeds it.
  const std::string arg = s.In.empty() ? "NULL" : "&" + s.In[0];
  // Example: output "y", function "Slider_fct", structure "S" and input "u" give
  // "y=Slider_fct(&S,&u);".
  return s.FirstOut() + "=" + fn + "(&" + v + "," + arg + ");";
}

int32_t EmitButton(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  // The cast relies on RegisterActions binding EmitButton only to TVeButton's type id; each
  // emitter below depends on the same pairing.
  auto& button = static_cast<display::TVeButton&>(b);
  return EmitAction(
      g, b, i, pass, {"actions.h", "BUTTONStruct", "/*Button*/", "Button"},
      [&] { RealLine(g, b, i, "pressed", button.SwitchedOn ? 1 : 0); },
      [&](const std::string& fn, const std::string& v) {
        const TBlockSignals s(g, b, i, false, false);
        // Unlike slider, knob and spin edit, the button's input is passed by value, and "0" is
        // passed when nothing is connected.
        return s.FirstOut() + "=" + fn + "(&" + v + "," + s.InputOr(0, "0") + ");";
      });
}

int32_t EmitSlider(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& slider = static_cast<display::TSlider&>(b);
  return EmitAction(
      g, b, i, pass, {"actions.h", "SLIDERStruct", "/*Slider*/", "Slider"},
      [&] {
        RealLine(g, b, i, "gain", slider.Gain, "Verstärkung");
        RealLine(g, b, i, "position", slider.Position, "Position");
      },
      [&](const std::string& fn, const std::string& v) { return OptionalInputCall(g, b, i, fn, v); });
}

int32_t EmitRotKnob(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& knob = static_cast<display::TRotKnob&>(b);
  return EmitAction(
      g, b, i, pass, {"actions.h", "ROTATIONKNOBStruct", "/*Rotation Knob*/", "RotKnob"},
      [&] {
        RealLine(g, b, i, "min", knob.ScaleMin, "Minimum");
        RealLine(g, b, i, "max", knob.ScaleMax, "Maximum");
        RealLine(g, b, i, "position", knob.Angle, "Position");
      },
      // A knob whose input is ticked in its dialog multiplies by it, as slider and spin edit do.
      [&](const std::string& fn, const std::string& v) { return OptionalInputCall(g, b, i, fn, v); });
}

int32_t EmitSpinEdit(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& spin = static_cast<display::TSpinEdit&>(b);
  return EmitAction(
      g, b, i, pass, {"actions.h", "SPINEDITStruct", "/*SpinEdit*/", "SpinEdit"},
      [&] {
        RealLine(g, b, i, "min", spin.SpinMin, "Minimum");
        RealLine(g, b, i, "max", spin.SpinMax, "Maximum");
        RealLine(g, b, i, "inc", spin.SpinIncrement, "Inkrement");
        RealLine(g, b, i, "value", spin.Value, "aktueller Wert");  // what the control shows now
      },
      [&](const std::string& fn, const std::string& v) { return OptionalInputCall(g, b, i, fn, v); });
}

// Every output passed, NULL for one without a signal: the library reads seven places.
int32_t EmitJoystick(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& joy = static_cast<display::TJoystick&>(b);
  return EmitAction(
      g, b, i, pass, {"actions.h", "JOYSTICKStruct", "/*JoyStick*/", "Joystick"},
      [&] {
        PlainLine(g, b, i, "id", joy.JoystickId);
        PlainLine(g, b, i, "mode", joy.Normalized);
        // Each pair becomes one plain line in this order: minimum, maximum and centre for x, then
        // y, then z.
        const std::pair<const char*, int32_t> axes[] = {
            {"xMin", joy.MinX}, {"xMax", joy.MaxX}, {"xM", joy.CentreX}, {"yMin", joy.MinY}, {"yMax", joy.MaxY},
            {"yM", joy.CentreY}, {"zMin", joy.MinZ}, {"zMax", joy.MaxZ}, {"zM", joy.CentreZ}};
        for (const auto& [name, value] : axes) PlainLine(g, b, i, name, value);
      },
      [&](const std::string& fn, const std::string& v) {
        std::vector<std::string> all;
        // The loop below passes an output whose expression comes back empty as NULL.
        g.GetOutputExpressions(b, i, all, 1, false, true);
        std::string text = fn + "(&" + v;
        // Example: outputs "x" and "" give "Joystick_fct(&V, &x, NULL);".
        for (const std::string& o : all) text += ", " + (o.empty() ? std::string("NULL") : "&" + o);
        return text + ");";
      });
}

int32_t EmitInduPID(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& pid = static_cast<blocks::TInduPID&>(b);
  return EmitAction(
      g, b, i, pass, {"actions.h", "INDUPIDT1Struct", "/*Industry PID-controller*/", "InduPID"},
      [&] {
        PlainLine(g, b, i, "POn", pid.POn);
        PlainLine(g, b, i, "IOn", pid.IOn);
        PlainLine(g, b, i, "DOn", pid.DOn);
        PlainLine(g, b, i, "LimOn", pid.Limit);
        PlainLine(g, b, i, "internal_set_point", pid.WInternal);
        PlainLine(g, b, i, "show_y", !pid.ShowParameters);  // the faceplate shows the output y
        PlainLine(g, b, i, "manual_op", pid.Manual ? 1 : 0);
        // A stored mode of 0 is written as 1, mode 1 as 2, and so on.
        PlainLine(g, b, i, "AW", pid.AWMode + 1);  // as the PID controller's
        // A delay time of 0 has no reciprocal: 1E30 makes the library's filter factor 0, which
        // is what the simulated block does without a delay.
        const std::pair<const char*, long double> reals[] = {
            {"Kr", pid.KR}, {"Tn", pid.TN}, {"Tv", pid.TV}, {"INVTvz", pid.TVz != 0 ? 1 / pid.TVz : 1e30L},
            {"ymax", pid.YMax}, {"ymin", pid.YMin}, {"y0", pid.Y0}, {"maxSetPoint", pid.WMax},
            {"maxy", pid.YManMax}, {"actKr", pid.SliderKR}, {"actTn", pid.SliderTN}, {"actTv", pid.SliderTV},
            {"actw", pid.SliderW}};
        for (const auto& [name, value] : reals) RealLine(g, b, i, name, value);
      },
      [&](const std::string& fn, const std::string& v) {
        const TBlockSignals s(g, b, i, false, false);
        // Both inputs fall back to "0". When no second output is wired, the address of zw_unused
        // is passed instead. Example: inputs "w" and "x" with only output "y" give
        // "InduPID_fct(&V,w,x,&y,&zw_unused);".
        return fn + "(&" + v + "," + s.InputOr(0, "0") + "," + s.InputOr(1, "0") + ",&" + s.FirstOut() + ",&" +
               (s.Out.size() > 1 ? s.Out[1] : std::string("zw_unused")) + ");";
      });
}

}  // namespace

// Each type id is tied to the emitter whose static_cast expects that block type.
void RegisterActions(TEmitterTable& table) {
  table.Register(display::TVeButton::kTypeId, EmitButton);
  table.Register(display::TSlider::kTypeId, EmitSlider);
  table.Register(display::TRotKnob::kTypeId, EmitRotKnob);
  table.Register(display::TSpinEdit::kTypeId, EmitSpinEdit);
  table.Register(display::TJoystick::kTypeId, EmitJoystick);
  table.Register(blocks::TInduPID::kTypeId, EmitInduPID);
}

}  // namespace velix::codegen::emitters
