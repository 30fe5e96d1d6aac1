/*
 * Writes the C code of the signal source blocks pass by pass: each emitter gets a pass number and
 * adds only what that pass needs. Pass 1 adds includes, pass 2 a state structure variable, pass 4
 * the C library block, pass 5 the structure's field assignments, and passes 6 and 7 the output
 * assignment. EmitSource carries this shared pattern, so most emitters only supply the structure
 * type, library block, call name and a callback for their pass 5 lines. The formula generator and
 * the VCO run their own switch, and the sine-based forms add the fixed-point sine table in passes
 * 0 and 2. RegisterInputs ties each block type id to its emitter.
 */
#include "codegen/emitters/Inputs.h"

#include <numbers>

#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/DrivingCurve.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/Vco.h"
#include "codegen/NumberFormat.h"
#include "codegen/emitters/EmitterSupport.h"
#include "foundation/CNames.h"
#include "shell/MainForm.h"

namespace velix::codegen::emitters {

namespace {

using model::TBlock;

// Pass 1 include, pass 2 structure, pass 4 library block, passes 6 and 7 "out=<call>(&V);";
// `params` writes the pass 5 lines.
template <class Params>
int32_t EmitSource(TCodeGenerator& g, TBlock& b, int32_t i, int pass, const std::string& structure,
                   const std::string& library, const std::string& call, Params params) {
  const std::string v = TCodeGenerator::StructName(b, i);
  switch (pass) {
    case 1: g.AddInclude("Include", "\"inputs.h\""); break;
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR " + structure + " " + v + ";"); break;
    case 4: g.InsertBlock(library); break;
    case 5: params(); break;
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, false, false);
      // The call returns the new value and only the first output is assigned, e.g. for the
      // constant "<out>=Constant_fct(&<struct>);".
      g.CBody().AddLine(s.FirstOut() + "=" + call + "(&" + v + ");");
      break;
    }
    default: break;
  }
  // Returns the generator's shared error code, so a failure recorded on g by any earlier call is
  // passed on by every later pass.
  return g.ErrorCode;
}

int32_t EmitConst(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& c = static_cast<blocks::TConst&>(b);
  // In this file only the constant registers a name, and only in pass 0, before any code is
  // written.
  if (pass == 0) g.RegisterName(b, i, "Constant");
  return EmitSource(g, b, i, pass, "CONSTANTStruct", "/*Constant*/", "Constant_fct",
                    [&] { RealLine(g, b, i, "c", c.C); });
}

int32_t EmitSimTime(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& s = static_cast<blocks::TSimTime&>(b);
  return EmitSource(g, b, i, pass, "SIMTIMEStruct", "/*Simulationtime*/", "SimulationTime", [&] {
    PlainLine(g, b, i, "Counter", 0);
    PlainLine(g, b, i, "mode", s.Mode);
    // The run length comes from the main form's end time, not from the block.
    RealLine(g, b, i, "SimT", g.Form.EndTime, "Simulationsdauer");
  });
}

// The formula form: a function of the time t written from the block's formula; t is the step
// counter over INVDELTAT. Fixed point: error 13.
int32_t EmitFormulaGenerator(TCodeGenerator& g, blocks::TGenerator& gen, int32_t i, int pass) {
  // In fixed point, error 13 is returned once, from pass 1, and every other pass returns 0 without
  // writing anything, so the block adds no code at all.
  if (!g.Format.Floating) return pass == 1 ? 13 : 0;
  // The function name carries the block index, so each formula block gets its own function body,
  // while the other sources call one shared library function.
  const std::string v = TCodeGenerator::StructName(gen, i), fct = TCodeGenerator::CName(gen) + std::to_string(i) + "_fct";
  TFileStringList& body = g.CBody();
  switch (pass) {
    case 0: g.InsertBlock("/*definitions for floatingpoint*/"); break;
    case 1:
      g.AddInclude("Include", "\"inputs.h\"");
      g.AddInclude("Include", "<math.h>");
      break;
    case 2: body.AddLine("MEM_ATTRIBUTE_VAR GENERATORFCTStruct " + v + ";"); break;
    case 4:
      // The generated function advances Counter before anything else, so t runs 0, 1/INVDELTAT,
      // 2/INVDELTAT and on. With ZeroStart set, the first call returns 0 and clears the flag, so
      // the formula is first evaluated at t=1/INVDELTAT. Without it, the first output is the
      // formula at t=0.
      for (const std::string& line :
           {"MEM_ATTRIBUTE SVartyp " + fct + "(GENERATORFCTStruct *p)", "{ " + g.Format.SignalType + " t;",
            std::string("  t=(SVartyp)(p->Counter++)/INVDELTAT;"), std::string("  if (!p->ZeroStart)"),
            "    return " + FormulaToCExpression(gen.Formula, FormulaLiteralSuffix(g)) + ";", std::string("  else"), std::string("  {"),
            std::string("    p->ZeroStart=0;"), std::string("    return 0;"), std::string("  }"), std::string("}"),
            std::string()})
        body.AddLine(line);
      break;
    case 5:
      body.AddLine(v + ".ZeroStart=" + std::to_string(gen.JumpAtZero ? 1 : 0) + ";");
      RealLine(g, gen, i, "Counter", 0);
      break;
    case 6:
    case 7: {
      const TBlockSignals s(g, gen, i, false, false);
      // Passes 6 and 7 write the same call, so each of them advances Counter by one step.
      body.AddLine(s.FirstOut() + "=" + fct + "(&" + v + ");");
      break;
    }
    default: break;
  }
  return g.ErrorCode;
}

// The sine table of fixed point (its size in pass 0, the table in pass 2, before the structure
// line that needs it).
void SineTable(TCodeGenerator& g, int pass) {
  // Only fixed point needs the table; in floating point both passes write nothing here.
  if (g.Format.Floating) return;
  if (pass == 0) g.DefineSineVectorSize();
  if (pass == 2) g.WriteSineVector();
}

// Sine, pulse, noise and formula. Fixed point: amplitude plus offset outside the signal range
// ends the run with error 12 after the block's parameter lines.
int32_t EmitGenerator(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& gen = static_cast<blocks::TGenerator&>(b);
  const bool sine = gen.SignalType == blocks::TGenerator::kSine, fixed = !g.Format.Floating;
  // The formula form has its own pass switch and returns before the sine table or the range check
  // is reached.
  if (gen.SignalType == blocks::TGenerator::kFormula) return EmitFormulaGenerator(g, gen, i, pass);
  // Called ahead of EmitSource so that in pass 2 the table lines come before the
  // SINUSGENERATORStruct declaration.
  if (sine) SineTable(g, pass);
  const std::string v = TCodeGenerator::StructName(b, i);
  // Set only inside common, which runs only in pass 5, so error 12 can come only from that pass.
  int32_t outOfRange = 0;
  const auto common = [&] {
    g.CBody().AddLine(v + ".ZeroStart=" + std::to_string(gen.JumpAtZero ? 1 : 0) + ";");
    RealLine(g, b, i, "Amplitude", gen.Amplitude);
    RealLine(g, b, i, "Offset", gen.Offset);
    RealLine(g, b, i, "DelayTime", gen.TDelay);
    // The peak Amplitude+Offset is checked at the settings' fraction bits: amplitude 3 with offset
    // 2 tests 5 against SignalMin..SignalMax. The four lines above are written either way.
    if (fixed && !FixedPointValue(gen.Amplitude + gen.Offset, g.Settings.FractionPart, g.Format.SignalMin,
                                  g.Format.SignalMax, 0)
                     .InRange)
      outOfRange = 12;
  };
  // A nonzero code from EmitSource wins; otherwise the range result is returned, so a clean
  // g.ErrorCode with an out-of-range peak still yields 12.
  const auto result = [&](int32_t error) { return error != 0 ? error : outOfRange; };
  if (sine)
    return result(EmitSource(g, b, i, pass, "SINUSGENERATORStruct",
                             fixed ? "/*Sinus generator*/" : "/*Sinus generator (floatingpoint)*/", "SinusGenerator",
                      [&] {
                        common();
                        RealLine(g, b, i, "AngularFrequency", gen.Omega, "Omega");
                        RealLine(g, b, i, "Counter", 0);
                        // The block's phase is in degrees and is written in radians: 90 gives
                        // pi/2, about 1.5708.
                        RealLine(g, b, i, "Phase", gen.Phase * std::numbers::pi_v<long double> / 180, "Phi*pi/180");
                      }));
  if (gen.SignalType == blocks::TGenerator::kNoise)
    return result(EmitSource(g, b, i, pass, "NOISEGENERATORStruct",
                             fixed ? "/*Noise generator*/" : "/*Noise generator (floatingpoint)*/", "NoiseGenerator", [&] {
                               common();
                               RealLine(g, b, i, "Counter", 0);
                             }));
  // Any signal type other than sine, noise or formula falls through to the pulse form, whose
  // library block name is the same for both number formats.
  return result(EmitSource(g, b, i, pass, "PULSEGENERATORStruct", "/*Pulse generator*/", "PulseGenerator", [&] {
    common();
    RealLine(g, b, i, "Counter", 0);
    RealLine(g, b, i, "TWidth", gen.TWidth);
    RealLine(g, b, i, "TPeriod", gen.TPeriod);
    RealLine(g, b, i, "TRise", gen.TRise);
    RealLine(g, b, i, "TFall", gen.TFall);
  }));
}

int32_t EmitDrivingCurve(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& d = static_cast<blocks::TDrivingCurve&>(b);
  return EmitSource(g, b, i, pass, "DRIVINGCURVEStruct", "/*Driving curve*/", "DrivingCurve", [&] {
    RealLine(g, b, i, "A", d.Amplitude);
    RealLine(g, b, i, "TH", d.TRunUp);
    RealLine(g, b, i, "TV", d.TSmooth);
    RealLine(g, b, i, "Counter", 0);
  });
}

int32_t EmitVco(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& o = static_cast<blocks::TVCO&>(b);
  const bool fixed = !g.Format.Floating;
  const std::string v = TCodeGenerator::StructName(b, i);
  // Runs for every pass before the switch, so the table's size and lines come out in passes 0 and
  // 2 even though the switch has no case for pass 0.
  SineTable(g, pass);
  switch (pass) {
    case 1:
      g.AddInclude("Include", "<math.h>");
      g.AddInclude("Include", "\"inputs.h\"");
      return g.ErrorCode;
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR VCOStruct " + v + ";"); return g.ErrorCode;
    case 4: g.InsertBlock(fixed ? "/*VCO*/" : "/*VCO (floatingpoint)*/"); return g.ErrorCode;
    case 5:
      RealLine(g, b, i, "W", o.BaseOmega);
      RealLine(g, b, i, "AM", o.Amplitude);
      RealLine(g, b, i, "OFFSET", o.Offset);
      // LINEAR is the inverse of the block's Exponential flag: 0 writes 1, and any nonzero value
      // writes 0.
      PlainLine(g, b, i, "LINEAR", o.Exponential == 0 ? 1 : 0);
      return g.ErrorCode;
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, false, false);
      // Pass 6 calls VCO_init and pass 7 calls VCO_fct with the first input; an unwired input
      // reads One in fixed point or 1 in floating point.
      g.CBody().AddLine(s.FirstOut() + (pass == 6 ? "= VCO_init(&" : "= VCO_fct(&") + v + "," + s.InputOr(0, fixed ? "One" : "1") + ");");
      return g.ErrorCode;
    }
    // Passes with nothing to write, pass 0 included, return 0 rather than g.ErrorCode.
    default: return 0;
  }
}

}  // namespace

void RegisterInputs(TEmitterTable& t) {
  t.Register(blocks::TConst::kTypeId, EmitConst);
  t.Register(blocks::TSimTime::kTypeId, EmitSimTime);
  t.Register(blocks::TGenerator::kTypeId, EmitGenerator);
  t.Register(blocks::TVCO::kTypeId, EmitVco);
  t.Register(blocks::TDrivingCurve::kTypeId, EmitDrivingCurve);
  // The file input and the controllable driving curve are registered through this same call, so
  // one RegisterInputs covers every source.
  RegisterDataSources(t);
}

}  // namespace velix::codegen::emitters
