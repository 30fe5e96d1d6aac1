/*
 * Emits the function blocks. Junction and maximum/minimum are written out as expressions in passes
 * 6 and 7 and need nothing else; the switches and sample-and-holds follow the library pattern:
 * function.h at pass 1, a structure variable at pass 2, the library block at pass 4, parameter
 * lines at pass 5 and a library call at passes 6 and 7, the triggered hold splitting its start
 * values from its step. RegisterFunctions also registers the formula functions and statistics, so
 * one call fills the table for the whole family.
 */
#include "codegen/emitters/Functions.h"

#include "blocks/sources_dynamic/Junction.h"
#include "blocks/static_logic/Statistics.h"
#include "blocks/static_logic/Switches.h"
#include "codegen/emitters/EmitterSupport.h"

namespace velix::codegen::emitters {

namespace {

// Sum: out=+in1 / -in2 ...; product: out=MUL(+in1,FracPart, MUL(... inn)); quotient: the
// divisors guarded, in1 divided by the product of the others, else the signal limit with the
// sign of in1. Continuation lines line up under the text after "=".
int32_t EmitJunction(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  if (pass != 6 && pass != 7) return 0;
  auto& j = static_cast<blocks::TJunction&>(b);
  const TBlockSignals s(g, b, i, false, false);
  const std::vector<std::string>& in = s.In;
  if (in.empty()) return 0;
  const size_t n = in.size();
  // Read as the block's step reads its record: only a flag of 1 is a minus sign, and an operation
  // of no kind passes input 1 on (a hand-edited or damaged record must not run another way here).
  const auto sign = [&](size_t k) { return std::string(j.Negate[k + 1] == 1 ? "-" : "+"); };
  TFileStringList& body = g.CBody();
  const std::string head = s.FirstOut() + "=";
  const std::string blank = BlanksAsWideAs(head);
  if (j.Operation == blocks::TJunction::kSum) {
    body.AddLine(head + sign(0) + in[0]);
    for (size_t k = 1; k < n; ++k) body.AddLine(blank + sign(k) + in[k]);
    // The ";" goes on the last continuation line: inputs a, b with b negated give "y=+a" and "
    // -b;", indented as wide as "y=".
    body.AppendToLastLine(";");
    return 0;
  }
  if (j.Operation != blocks::TJunction::kProduct && j.Operation != blocks::TJunction::kQuotient) {
    body.AddLine(head + sign(0) + in[0] + ";");
    return 0;
  }
  const bool quotient = j.Operation == blocks::TJunction::kQuotient;
  const auto chain = [&](const std::string& first) {
    if (n == 1) {
      body.AddLine(head + sign(0) + in[0] + ";");
      return;
    }
    body.AddLine(head + first + "(" + sign(0) + in[0] + ",FracPart,");
    for (size_t k = 1; k + 1 < n; ++k) body.AddLine(blank + "MUL(" + sign(k) + in[k] + ",FracPart,");
    body.AddLine(blank + sign(n - 1) + in[n - 1]);
    // Three inputs a, b, c give "y=MUL(+a,FracPart,", "  MUL(+b,FracPart," and "  +c));": one ")"
    // per call, n-1 in all.
    body.AppendToLastLine(std::string(n - 1, ')') + ";");
  };
  // A one-input quotient is a plain copy with no guard, since chain then writes input 1 alone.
  if (!quotient || n == 1) return chain("MUL"), 0;
  if (n == 2) {
    // Only the divisors, inputs 2 to n, are tested; their sign flags do not enter the zero test.
    body.AddLine("if (" + in[1] + "!=0)");
  } else {
    body.AddLine("if ((" + in[1] + "!=0)&&");
    for (size_t k = 2; k + 1 < n; ++k) body.AddLine("    (" + in[k] + "!=0)&&");
    body.AddLine("    (" + in[n - 1] + "!=0))");
  }
  body.Indent();
  // Under the guard the chain starts with DIV, so input 1 is divided by the MUL product of the
  // rest.
  chain("DIV");
  body.Unindent();
  body.AddLine("else");
  body.Indent();
  // With a zero divisor the output saturates by the sign of input 1, SignalMax when input 1 is 0.
  body.AddLine(s.FirstOut() + "=(" + in[0] + ">=0)? SignalMax : SignalMin;");
  body.Unindent();
  return 0;
}

// Maximum (mode 0) or minimum of the inputs, written out: no state, no library block.
int32_t EmitMaxMin(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  if (pass != 6 && pass != 7) return 0;
  const TBlockSignals s(g, b, i, false, false);
  // Fewer than two inputs write nothing.
  if (s.In.size() < 2) return 0;
  const bool max = static_cast<blocks::TMaxMin&>(b).Mode == 0;
  const std::string op = max ? ">" : "<", op2 = max ? "<" : ">", out = s.FirstOut();
  g.CBody().AddLine(out + "=(" + s.In[0] + op + s.In[1] + ")?" + s.In[0] + ":" + s.In[1] + ";");
  // Inputs beyond two are folded in one by one: the maximum of a, b, c gives "y=(a>b)?a:b;" then
  // "if (y<c)y=c;".
  for (size_t k = 2; k < s.In.size(); ++k) g.CBody().AddLine("if (" + out + op2 + s.In[k] + ")" + out + "=" + s.In[k] + ";");
  return 0;
}

// The analog switch (two inputs) and change-over switch (three).
int32_t EmitSwitch(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  // Both switch types share this emitter; the type id picks the structure, library block and call.
  const bool changeOver = b.TypeId == blocks::TAnaSwitch2::kTypeId;
  const std::string v = TCodeGenerator::StructName(b, i);
  switch (pass) {
    case 1: g.AddInclude("Include", "\"function.h\""); break;
    case 2:
      g.CBody().AddLine(std::string("MEM_ATTRIBUTE_VAR ") + (changeOver ? "SWITCHING_FUNCTION2Struct " : "SWITCHING_FUNCTION1Struct ") +
                        v + ";");
      break;
    case 4: g.InsertBlock(changeOver ? "/*switching function 2*/" : "/*switching function 1*/"); break;
    // HIGH is written as 1 or 0 from the block's flag.
    case 5: PlainLine(g, b, i, "HIGH", static_cast<blocks::TAnaSwitch&>(b).SwitchOnHigh ? 1 : 0); break;
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, false, false);
      // The inputs follow the structure in pin order, e.g. "y=switching_function1(&V,a,b);".
      g.CBody().AddLine(CallText(s.FirstOut() + (changeOver ? "=switching_function2(&" : "=switching_function1(&") + v + ",", s.In));
      break;
    }
    default: break;
  }
  return g.ErrorCode;
}

int32_t EmitSampleHold(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  const std::string v = TCodeGenerator::StructName(b, i);
  switch (pass) {
    case 1: g.AddInclude("Include", "\"function.h\""); break;
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR SAMPLE_AND_HOLDStruct " + v + ";"); break;
    case 4: g.InsertBlock("/*sample and hold*/"); break;
    case 5:
      // ET starts at 0; T is taken from the block.
      RealLine(g, b, i, "ET", 0);
      RealLine(g, b, i, "T", static_cast<blocks::TSampleHold&>(b).T);
      break;
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, false, false);
      g.CBody().AddLine(s.FirstOut() + "=sample_and_hold(&" + v + "," + s.InputOr(0, "0") + ");");
      break;
    }
    default: break;
  }
  return g.ErrorCode;
}

// The triggered sample-and-hold: the initialising function stores the trigger and starts from
// 0, the step function calls the library.
int32_t EmitConditionalHold(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  const std::string v = TCodeGenerator::StructName(b, i);
  switch (pass) {
    case 1: g.AddInclude("Include", "\"function.h\""); break;
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR CONDITIONAL_HOLDStruct " + v + ";"); break;
    case 4: g.InsertBlock("/*conditional hold*/"); break;
    case 5: RealLine(g, b, i, "Y0", 0); break;
    case 6: {
      const TBlockSignals s(g, b, i, false, false);
      // The trigger is input 2; input 1 is left to the library call of pass 7.
      g.CBody().AddLine(v + ".C0=" + s.InputOr(1, "0") + ";");
      g.CBody().AddLine(v + ".Y0=0;");
      g.CBody().AddLine(s.FirstOut() + "=" + v + ".Y0;");
      break;
    }
    case 7: {
      const TBlockSignals s(g, b, i, false, false);
      // Only pass 7 calls the library; pass 6 writes the start values instead.
      g.CBody().AddLine(CallText(s.FirstOut() + "=conditional_hold(&" + v + ",", s.In));
      break;
    }
    default: break;
  }
  return g.ErrorCode;
}

// The multiple switch: the selector and the data inputs, one a line under the call's "(".
int32_t EmitMultiSwitch(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  const std::string v = TCodeGenerator::StructName(b, i);
  switch (pass) {
    case 1: g.AddInclude("Include", "\"function.h\""); break;
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR MULTISWITCH_FUNCTIONStruct " + v + ";"); break;
    case 4: g.InsertBlock("/*multi switch-function*/"); break;
    // n counts the data inputs: the block's inputs less the selector.
    case 5: PlainLine(g, b, i, "n", b.NumInputs - 1); break;
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, false, false);
      const std::string head = s.FirstOut() + "=multi_switch_fct(";
      g.CBody().AddLine(head + "&" + v + ",");
      const std::string pad = BlanksAsWideAs(head);
      for (size_t k = 0; k < s.In.size(); ++k) g.CBody().AddLine(pad + s.In[k] + (k + 1 < s.In.size() ? "," : ");"));
      break;
    }
    default: break;
  }
  return g.ErrorCode;
}

}  // namespace

void RegisterFunctions(TEmitterTable& t) {
  t.Register(blocks::TJunction::kTypeId, EmitJunction);
  t.Register(blocks::TMaxMin::kTypeId, EmitMaxMin);
  t.Register(blocks::TAnaSwitch::kTypeId, EmitSwitch);
  t.Register(blocks::TAnaSwitch2::kTypeId, EmitSwitch);
  t.Register(blocks::TSampleHold::kTypeId, EmitSampleHold);
  t.Register(blocks::TTrigSampleHold::kTypeId, EmitConditionalHold);
  t.Register(blocks::TMultiSwitch::kTypeId, EmitMultiSwitch);
  // The formula functions and statistics register here, so callers need only RegisterFunctions.
  RegisterFormulaFunctions(t);
  RegisterStatistics(t);
}

}  // namespace velix::codegen::emitters
