#include "codegen/emitters/Dynamics.h"

#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/static_logic/VarDelay.h"
#include "codegen/emitters/EmitterSupport.h"
#include "codegen/emitters/Ode.h"
#include "codegen/emitters/StateSpace.h"
#include "model/DynamicIntegration.h"
#include "shell/MainForm.h"

namespace velix::codegen::emitters {

namespace {

using model::TBlock;

bool RungeKutta(const TCodeGenerator& g) { return g.Form.IntegrationMethod == model::imRungeKutta; }

// What the members share: structure type, library block, call names, whether the integration
// method is inserted and how the inputs are passed. The parameter lines are each member's own.
struct TMember {
  std::string Tag, Struct, Library, Init, Step;
  bool IntegrationMethod = false, InputsByAddress = true;
  bool FixedPoint = false;  // the library block computes in fixed point too
};

// The pass protocol of a member whose calls read "out=<init|step>(&V,inputs);".
template <class Params>
int32_t Emit(TCodeGenerator& g, TBlock& b, int32_t i, int pass, const TMember& m, Params params) {
  const std::string v = TCodeGenerator::StructName(b, i);
  if (!g.Format.Floating && !m.FixedPoint) return FloatingPointOnly(g, b);
  switch (pass) {
    case 0:
      if (!m.Tag.empty()) g.RegisterName(b, i, m.Tag);
      break;
    case 1: g.AddInclude("Include", "\"dynamic.h\""); break;
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR " + m.Struct + " " + v + ";"); break;
    case 3:
      if (m.IntegrationMethod) g.InsertIntegrationMethod();
      break;
    case 4: g.InsertBlock(m.Library); break;
    case 5: params(); break;
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, m.InputsByAddress, false);
      std::vector<std::string> args{"&" + v};
      args.insert(args.end(), s.In.begin(), s.In.end());
      g.CBody().AddLine(CallText(s.FirstOut() + "=" + (pass == 6 ? m.Init : m.Step) + "(", args));
      break;
    }
    default: break;
  }
  return g.ErrorCode;
}

int32_t EmitP(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& p = static_cast<blocks::TP&>(b);
  const std::string v = TCodeGenerator::StructName(b, i);
  if (pass == 6 || pass == 7) {
    const TBlockSignals s(g, b, i, false, false);
    g.CBody().AddLine(s.FirstOut() + "= P_fct(&" + v + "," + s.InputOr(0, "0") + ");");
    return 0;
  }
  const TMember m{"P", "PStruct", "/*P-Element*/", "", "", false, false, true};
  return Emit(g, b, i, pass, m, [&] { RealLine(g, b, i, "K", p.KR); });
}

int32_t EmitPT1(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& p = static_cast<blocks::TPT1&>(b);
  const TMember m{"PT1", "PT1Struct", "/*PT1-element*/", "PT1_init", "PT1_fct", true, true, true};
  return Emit(g, b, i, pass, m, [&] {
    RealLine(g, b, i, "K", p.K);
    RealLine(g, b, i, "T", p.T);
    RealLine(g, b, i, "y0", p.Y0, "y(t=0)");
  });
}

int32_t EmitPT2(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& p = static_cast<blocks::TPT2&>(b);
  const TMember m{"PT2", "PT2Struct", "/*PT2-element*/", "PT2_init", "PT2_fct", true, true, true};
  return Emit(g, b, i, pass, m, [&] {
    RealLine(g, b, i, "K", p.K);
    RealLine(g, b, i, "Omega", p.Omega);
    RealLine(g, b, i, "Zeta", p.Zeta);
    RealLine(g, b, i, "yp0", p.Yp0);
    RealLine(g, b, i, "y0", p.Y0, "y(t=0)");
  });
}

int32_t EmitPT1T2(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& p = static_cast<blocks::TPT1T2&>(b);
  const TMember m{"PT1T2", "PT1T2Struct", "/*PT1-T2-element*/", "PT1T2_init", "PT1T2_fct", true,
                  true, true};
  return Emit(g, b, i, pass, m, [&] {
    RealLine(g, b, i, "K", p.K);
    RealLine(g, b, i, "T1", p.T1);
    RealLine(g, b, i, "T2", p.T2);
    RealLine(g, b, i, "y0", p.Y0, "y(t=0)");
    RealLine(g, b, i, "yp0", p.Yp0, "yp(t=0)");
  });
}

int32_t EmitPTn(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& p = static_cast<blocks::TPTN&>(b);
  const std::string v = TCodeGenerator::StructName(b, i);
  if (pass == 1) g.AddInclude("Include", "\"dynamic.h\""), g.AddInclude("Include", "<stdlib.h>");
  if (pass == 8) g.CBody().AddLine("PTn_free(&" + v + ");");
  if (pass == 1 || pass == 8) return g.ErrorCode;
  const TMember m{"PTn", "PTNStruct", "/*PTn-element*/", "PTn_init", "PTn_fct", true, true, true};
  return Emit(g, b, i, pass, m, [&] {
    RealLine(g, b, i, "K", p.K);
    RealLine(g, b, i, "T", p.T);
    PlainLine(g, b, i, "n", p.N);
    const bool full = g.Form.IntegrationMethod == model::imMatrixExp;
    for (const char* member : {".A", ".CT", ".B", ".X", ".X0"}) {
      const bool square = full && std::string(member) == ".A";
      g.CBody().AddLine(v + member + "=(SVartyp *)malloc(sizeof(SVartyp)*" + (square ? v + ".n*" : "") + v + ".n);");
    }
    for (int k = 1; k <= p.N && k <= model::kMaxOrder; ++k)
      RealLine(g, b, i, "X0[" + std::to_string(k - 1) + "]", model::At(p.X0, k));
  });
}

void IntegratorLines(TCodeGenerator& g, TBlock& b, int32_t i, const blocks::TInt& p) {
  RealLine(g, b, i, "Tn", p.TI);
  RealLine(g, b, i, "ymax", p.YMax);
  RealLine(g, b, i, "ymin", p.YMin);
  RealLine(g, b, i, "y0", p.Y0, "y(t=0)");
}

int32_t EmitInt(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  const std::string rk = RungeKutta(g) ? "RK" : "";
  const TMember m{rk + "I", rk + "IStruct",
                  RungeKutta(g) ? "/*Integrator (Runge-Kutta)*/" : "/*Integrator (Euler)*/", rk + "I_init",
                  rk + "I_fct", false, true, true};
  return Emit(g, b, i, pass, m, [&] { IntegratorLines(g, b, i, static_cast<blocks::TInt&>(b)); });
}

int32_t EmitResInt(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  const std::string rk = RungeKutta(g) ? "RK" : "";
  const TMember m{rk + "RESI", rk + "RESIStruct",
                  RungeKutta(g) ? "/*Resetable Integrator (Runge-Kutta)*/" : "/*Resetable Integrator (Euler)*/",
                  rk + "RESI_init", rk + "RESI_fct", false, true, true};
  return Emit(g, b, i, pass, m, [&] { IntegratorLines(g, b, i, static_cast<blocks::TInt&>(b)); });
}

// The differentiator calls its init among the parameter lines and has no first evaluation.
int32_t EmitD(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& p = static_cast<blocks::TD&>(b);
  const std::string v = TCodeGenerator::StructName(b, i);
  const auto call = [&](const std::string& fn) {
    const TBlockSignals s(g, b, i, true, false);
    g.CBody().AddLine(s.FirstOut() + "=" + fn + "(&" + v + "," + s.InputOr(0, "0") + ");");
  };
  if (pass == 0 || pass == 6) return 0;
  if (pass == 7) return call("D_fct"), g.ErrorCode;
  const TMember m{"", "DStruct", "/*Differentiator*/", "", "", false, true, true};
  return Emit(g, b, i, pass, m, [&] {
    RealLine(g, b, i, "TD", p.TV);
    RealLine(g, b, i, "y0", p.Y0, "y(t=0)");
    call("D_init");
  });
}

// The PID controller and the adaptive one (five inputs, the variation mode "adapt" between
// LimOn and AW, two library blocks).
int32_t EmitPID(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& p = static_cast<blocks::TPID&>(b);
  const bool adaptive = b.TypeId == blocks::TAdaPID::kTypeId;
  const bool floating = g.Format.Floating;
  if (adaptive && pass == 4) g.InsertBlock(floating ? "/*Adapt functions (floatingpoint)*/" : "/*Adapt functions*/");
  const TMember m = adaptive ? TMember{"ADAPIDT1", "ADAPIDT1Struct", "/*Adaptive PID-controller*/", "ADAPIDT1_init", "ADAPIDT1_fct",
                                       false, true, true}
                             : TMember{"PIDT1", "PIDT1Struct",
                                       floating ? "/*PID-controller (floatingpoint)*/" : "/*PID-controller*/", "PIDT1_init",
                                       "PIDT1_fct", false, true, true};
  return Emit(g, b, i, pass, m, [&] {
    const TBlockSignals s(g, b, i, false, false);
    // The output preset: the signal itself, no structure member.
    g.EmitParameter(2, nullptr, TCValue(p.Y0), "y(t=0)", s.FirstOut(), i);
    PlainLine(g, b, i, "POn", p.POn ? 1 : 0);
    PlainLine(g, b, i, "IOn", p.IOn ? 1 : 0);
    PlainLine(g, b, i, "DOn", p.DOn ? 1 : 0);
    PlainLine(g, b, i, "LimOn", p.Limit ? 1 : 0);
    if (adaptive) PlainLine(g, b, i, "adapt", static_cast<blocks::TAdaPID&>(b).Variation);
    // 1 halt, 2 reset; a stored mode beyond those is written one up, and the library leaves the
    // integral part alone for it as the block does.
    PlainLine(g, b, i, "AW", p.AWMode + 1);
    RealLine(g, b, i, "Kr", p.KR);
    RealLine(g, b, i, "Tn", p.TN);
    RealLine(g, b, i, "Tv", p.TV);
    RealLine(g, b, i, "INVTvz", 1 / p.TVz, "1/Tvz");
    RealLine(g, b, i, "ymax", p.YMax);
    RealLine(g, b, i, "ymin", p.YMin);
    RealLine(g, b, i, "y0", p.Y0, "y(t=0)");
  });
}

// The variable delay: signal and delay time plain (the block's delay makes them the previous
// step's values), the history freed at the end.
int32_t EmitVarDelay(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& d = static_cast<blocks::TVarDelay&>(b);
  const std::string v = TCodeGenerator::StructName(b, i);
  switch (pass) {
    case 1:
      if (g.Format.Floating) g.AddInclude("Include", "<math.h>");
      g.AddInclude("Include", "\"dynamic.h\"");
      return g.ErrorCode;
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, false, false);
      g.CBody().AddLine(s.FirstOut() + (pass == 6 ? "=VarDelay_init(" : "=VarDelay_fct(") + "&" + v + "," + s.InputOr(0, "0") +
                        ", " + s.InputOr(1, "0") + ");");
      return g.ErrorCode;
    }
    case 8: g.CBody().AddLine("VarDelay_free(&" + v + ");"); return g.ErrorCode;
    default: break;
  }
  const TMember m{"", "VARDELAYStruct", "/*Variable Delay*/", "", "", false, true, true};
  return Emit(g, b, i, pass, m, [&] {
    RealLine(g, b, i, "K", d.K);
    RealLine(g, b, i, "y0", d.y0, "y(t=0)");
  });
}

int32_t EmitDeadTime(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& p = static_cast<blocks::TDeadTime&>(b);
  const std::string v = TCodeGenerator::StructName(b, i);
  // A dead time the run refuses at the diagram's step (a ring beyond the runtime's bound, a
  // negative time) is refused here with the run's reason: the controller would clamp the ring
  // or feed the input through, another block than the diagram's.
  if (pass == 1) {
    if (const std::string why = p.Refusal(g.Form.StepSize); !why.empty()) {
      g.ErrorCode = 29, g.ErrorDetail = why;
      return g.ErrorCode;
    }
  }
  if (pass == 8) g.CBody().AddLine("DeadTime_free(&" + v + ");");
  if (pass == 8) return g.ErrorCode;
  // The tag names the parameter access functions a parameter block aimed at the block calls.
  const TMember m{"DeadTime", "DEADTIMEStruct", "/*Dead time*/", "DeadTime_init((DEADTIMEStruct *)",
                  "DeadTime_fct((DEADTIMEStruct *)", false, true, true};
  if (pass == 6 || pass == 7) {
    const TBlockSignals s(g, b, i, true, false);
    g.CBody().AddLine(s.FirstOut() + "=" + (pass == 6 ? m.Init : m.Step) + "&" + v + "," + s.InputOr(0, "0") + ");");
    return g.ErrorCode;
  }
  return Emit(g, b, i, pass, m, [&] {
    RealLine(g, b, i, "K", p.K);
    RealLine(g, b, i, "Tt", p.Tt);
    RealLine(g, b, i, "y0", p.Y0, "y(t=0)");
    // The order the diagram gave the block (from Tt as typed), which the ring's length follows
    // where Tt as the controller holds it lies on the other side of half a step.
    PlainLine(g, b, i, "HasDelay", b.HasDelay() ? 1 : 0);
  });
}

int32_t EmitUnitDelay(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& p = static_cast<blocks::TUnitDelay&>(b);
  const std::string v = TCodeGenerator::StructName(b, i), held = "UnitDelay_XVec_" + std::to_string(i);
  switch (pass) {
    case 2:
      g.CBody().AddLine("MEM_ATTRIBUTE_VAR UNITDELAYStruct " + v + ";");
      g.CBody().AddLine("static SVartyp " + held + "[" + std::to_string(b.NumOutputs) + "];");
      return g.ErrorCode;
    case 5: {
      RealLine(g, b, i, "SampleTime", p.T, "DeltaT");
      RealLine(g, b, i, "y0", p.Y0[1], "y(t=0)");
      PlainLine(g, b, i, "n", b.NumOutputs);
      // The flag goes the real-line way: 1/0 in floating point, -1/0 scaled in fixed point.
      const long double flag = p.SampleIsStep ? (g.Format.Floating ? 1.0L : -1.0L) : 0.0L;
      RealLine(g, b, i, "EqualsDT", flag);
      return g.ErrorCode;
    }
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, true, true);
      std::string line = std::string(pass == 6 ? "UnitDelay_init(" : "UnitDelay_fct(") + "&" + v + ", " + held;
      for (const std::string& e : s.In) line += ", " + e;
      for (const std::string& e : s.Out) line += ", " + e;
      g.CBody().AddLine(line + " );");
      return g.ErrorCode;
    }
    default: break;
  }
  const TMember m{"", "UNITDELAYStruct", "/*Unit delay*/", "", "", false, true, true};
  return Emit(g, b, i, pass, m, [] {});
}

}  // namespace

void RegisterDynamics(TEmitterTable& t) {
  t.Register(blocks::TP::kTypeId, EmitP);
  t.Register(blocks::TPT1::kTypeId, EmitPT1);
  t.Register(blocks::TPT2::kTypeId, EmitPT2);
  t.Register(blocks::TPT1T2::kTypeId, EmitPT1T2);
  t.Register(blocks::TPTN::kTypeId, EmitPTn);
  t.Register(blocks::TInt::kTypeId, EmitInt);
  t.Register(blocks::TResInt::kTypeId, EmitResInt);
  t.Register(blocks::TD::kTypeId, EmitD);
  t.Register(blocks::TPID::kTypeId, EmitPID);
  t.Register(blocks::TAdaPID::kTypeId, EmitPID);
  t.Register(blocks::TVarDelay::kTypeId, EmitVarDelay);
  t.Register(blocks::TDeadTime::kTypeId, EmitDeadTime);
  t.Register(blocks::TUnitDelay::kTypeId, EmitUnitDelay);
  RegisterStateSpace(t);
  RegisterOde(t);
}

}  // namespace velix::codegen::emitters
