#include "codegen/emitters/StateSpace.h"

#include <algorithm>

#include "blocks/sources_dynamic/LeadLag.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "codegen/emitters/EmitterSupport.h"
#include "model/DynamicBlock.h"
#include "model/DynamicIntegration.h"
#include "model/MatOp.h"
#include "shell/MainForm.h"

namespace velix::codegen::emitters {

namespace {

using model::At;

// Writes the block's transfer function as a state-space model into its structure (pass 5):
// normalised to N[n] = 1; under Euler and Runge-Kutta the compact layout (last companion row,
// output side), under the matrix exponential the full model balanced with powers of two. The
// scale of each state goes to `scale` (1 without balancing).
void WriteStateSpace(TCodeGenerator& g, model::TDynamicBlock& b, int32_t i, bool allocate,
                     std::array<long double, 9>& scale) {
  b.CalculateParameters();
  const int n = b.Order, m = b.NumDegree;
  std::array<long double, 9> z{}, nn{};
  for (int k = 0; k <= 8; ++k) z[k] = b.B[k], nn[k] = b.A[k];
  if (nn[n] != 1) {
    const long double lead = nn[n];
    for (int k = 0; k <= m; ++k) z[k] = z[k] / lead;
    for (int k = 0; k <= n; ++k) nn[k] = nn[k] / lead;
  }
  for (int k = m + 1; k <= 8; ++k) z[k] = 0;
  for (int k = n + 1; k <= 8; ++k) nn[k] = 0;
  scale.fill(1);
  const std::string v = TCodeGenerator::StructName(b, i), ns = std::to_string(n), zn = "Z[" + ns + "]";
  g.CBody().AddLine(v + ".n=" + ns + ";");
  const bool full = g.Form.IntegrationMethod == model::imMatrixExp;
  // A model of order 0 is its gain d alone: no array is read, none is allocated (the library
  // frees the null pointers).
  if (allocate && n > 0) {
    g.CBody().AddLine(v + ".A=(SVartyp *)malloc(sizeof(SVartyp)*" + (full ? v + ".n*" : "") + v + ".n);");
    for (const char* member : {".CT", ".B", ".X"})
      g.CBody().AddLine(v + member + "=(SVartyp *)malloc(sizeof(SVartyp)*" + v + ".n);");
  }
  if (!full) {
    for (int k = 0; k < n; ++k) {
      const std::string ks = std::to_string(k);
      RealLine(g, b, i, "CT[" + ks + "]", z[k] - z[n] * nn[k], "CT[" + ks + "]=Z[" + ks + "]-" + zn + "*N[" + ks + "]");
    }
    for (int k = 0; k < n; ++k)
      RealLine(g, b, i, "A[" + std::to_string(k) + "]", -nn[k], "A[," + std::to_string(k) + "]=N[" + std::to_string(k) + "]");
    RealLine(g, b, i, "d", z[n], "d=" + zn);
    return;
  }
  model::TMatrix a{};
  model::TVector bv{}, cv{}, s{};
  for (int r = 1; r < n; ++r) At(a, r, r + 1) = 1;
  for (int c = 1; c <= n; ++c) At(a, n, c) = -nn[c - 1];
  At(bv, n) = 1;
  for (int k = 1; k <= n; ++k) At(cv, k) = z[k - 1] - z[n] * nn[k - 1];
  model::BalanceStateSpace(a, bv, cv, s, 3, n);
  for (int k = 0; k < n; ++k) scale[k] = At(s, k + 1);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      RealLine(g, b, i, "A[" + std::to_string(r) + "*" + v + ".n+" + std::to_string(c) + "]", At(a, r + 1, c + 1),
               "A[" + std::to_string(r) + "][" + std::to_string(c) + "]");
  for (int k = 0; k < n; ++k) RealLine(g, b, i, "B[" + std::to_string(k) + "]", At(bv, k + 1), "b[" + std::to_string(k) + "]");
  for (int k = 0; k < n; ++k) RealLine(g, b, i, "CT[" + std::to_string(k) + "]", At(cv, k + 1), "CT[" + std::to_string(k) + "]");
  RealLine(g, b, i, "d", z[n], "d=" + zn);
}

struct TModelBlock {
  std::string Struct, Library, Init, Step, Free;
  std::string Pass3;  // a library block in place of the integration method
};

template <class Params>
int32_t Emit(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass, const TModelBlock& m, Params params) {
  const std::string v = TCodeGenerator::StructName(b, i);
  switch (pass) {
    case 1:
      g.AddInclude("Include", "\"dynamic.h\"");
      if (!m.Free.empty()) g.AddInclude("Include", "<stdlib.h>");
      break;
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR " + m.Struct + " " + v + ";"); break;
    case 3:
      if (m.Pass3.empty()) g.InsertIntegrationMethod();
      else g.InsertBlock(m.Pass3);
      break;
    case 4: g.InsertBlock(m.Library); break;
    case 5:
      params();
      // The address of the input (pass 6) follows the block's delay, not its feed-through: a
      // model with d = 0 may still run without delay.
      PlainLine(g, b, i, "HasDelay", b.HasDelay() ? 1 : 0);
      break;
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, true, false);
      g.CBody().AddLine(s.FirstOut() + "=" + (pass == 6 ? m.Init : m.Step) + "(&" + v + "," + s.InputOr(0, "0") + ");");
      break;
    }
    case 8:
      if (!m.Free.empty()) g.CBody().AddLine(m.Free + "(&" + v + ");");
      break;
    default: break;
  }
  return g.ErrorCode;
}

// The block's initial states x0[1..n] over the scales of the written model.
void InitialStateLines(TCodeGenerator& g, model::TDynamicBlock& b, int32_t i, const std::array<long double, 9>& scale) {
  for (int k = 0; k < b.Order; ++k)
    RealLine(g, b, i, "X[" + std::to_string(k) + "]", At(b.X0, k + 1) / scale[k], "X[" + std::to_string(k + 1) + "]");
}

// All-pass 1 and 2, DT1: the model from the states the simulator starts the block with: the
// all-pass blocks from their initial states x1(t=0), x2(t=0), which their dialogs edit; DT1 from
// zero states, whatever initial states its record carries.
TEmitter ModelBlock(const TModelBlock& m, bool fromInitialStates) {
  return [m, fromInitialStates](TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
    auto& d = static_cast<model::TDynamicBlock&>(b);
    return Emit(g, b, i, pass, m, [&] {
      std::array<long double, 9> scale{};
      WriteStateSpace(g, d, i, false, scale);
      if (fromInitialStates) InitialStateLines(g, d, i, scale);
      else
        for (int k = 0; k < d.Order; ++k) RealLine(g, b, i, "X[" + std::to_string(k) + "]", 0);
      RealLine(g, b, i, "y0", 0, "y(t=0)");
    });
  };
}

int32_t EmitLeadLag(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& l = static_cast<blocks::TLeadLag&>(b);
  const TModelBlock m{"LEADLAGStruct", "/*Lead/lag-element*/", "LeadLag_init", "LeadLag_fct", "", ""};
  return Emit(g, b, i, pass, m, [&] {
    std::array<long double, 9> scale{};
    WriteStateSpace(g, l, i, false, scale);
    RealLine(g, b, i, "X[0]", l.X10 / l.K * l.T2, "x1(t=0)/K*T_2");
    RealLine(g, b, i, "x1", l.X10, "x1(t=0)");
  });
}

int32_t EmitTransFct(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& t = static_cast<blocks::TTransFct&>(b);
  const TModelBlock m{"TRANSFERFCTStruct", "/*Transfer function*/", "Transferfct_init", "Transferfct_fct",
                      "Transferfct_free", ""};
  return Emit(g, b, i, pass, m, [&] {
    std::array<long double, 9> scale{};
    WriteStateSpace(g, t, i, true, scale);
    InitialStateLines(g, t, i, scale);
    RealLine(g, b, i, "y0", 0, "y(t=0)");
  });
}

// The z-transfer function: the polynomials in z written like a continuous model; pass 3 brings
// the discrete step of the layout.
int32_t EmitZTransFct(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& t = static_cast<blocks::TZTransFct&>(b);
  static const char* const kStep[] = {"/*z-Transfer calculation (RNF, Euler)*/",
                                      "/*z-Transfer calculation (RNF, Runge-Kutta)*/",
                                      "/*z-Transfer calculation (balanced)*/"};
  const TModelBlock m{"ZTRANSFCTStruct", "/*z-Transfer function*/", "zTransferfct_init", "zTransferfct_fct",
                      "zTransferfct_free", kStep[std::min<int>(g.Form.IntegrationMethod, 2)]};
  return Emit(g, b, i, pass, m, [&] {
    std::array<long double, 9> scale{};
    WriteStateSpace(g, t, i, true, scale);
    InitialStateLines(g, t, i, scale);
    RealLine(g, b, i, "y0", 0, "y(t=0)");
    RealLine(g, b, i, "SampleTime", t.T, "DeltaT");
  });
}

}  // namespace

void RegisterStateSpace(TEmitterTable& t) {
  t.Register(blocks::TAllpass1::kTypeId,
             ModelBlock({"ALLPASS1Struct", "/*All-pass type 1*/", "Allpass1_init", "Allpass1_fct", "", ""}, true));
  t.Register(blocks::TAllpass2::kTypeId,
             ModelBlock({"ALLPASS2Struct", "/*All-pass type 2*/", "Allpass2_init", "Allpass2_fct", "", ""}, true));
  t.Register(blocks::TDT1::kTypeId, ModelBlock({"DT1Struct", "/*DT1-element*/", "DT1_init", "DT1_fct", "", ""}, false));
  t.Register(blocks::TLeadLag::kTypeId, EmitLeadLag);
  t.Register(blocks::TTransFct::kTypeId, EmitTransFct);
  t.Register(blocks::TZTransFct::kTypeId, EmitZTransFct);
}

}  // namespace velix::codegen::emitters
