#include "codegen/emitters/Functions.h"

#include "blocks/sources_dynamic/Junction.h"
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
  const auto sign = [&](size_t k) { return std::string(j.Negate[k + 1] ? "-" : "+"); };
  TFileStringList& body = g.CBody();
  const std::string head = s.FirstOut() + "=";
  const std::string blank(head.size(), ' ');
  if (j.Operation == blocks::TJunction::kSum) {
    body.AddLine(head + sign(0) + in[0]);
    for (size_t k = 1; k < n; ++k) body.AddLine(blank + sign(k) + in[k]);
    body.AppendToLastLine(";");
    return 0;
  }
  const bool quotient = j.Operation != blocks::TJunction::kProduct;
  const auto chain = [&](const std::string& first) {
    if (n == 1) {
      body.AddLine(head + sign(0) + in[0] + ";");
      return;
    }
    body.AddLine(head + first + "(" + sign(0) + in[0] + ",FracPart,");
    for (size_t k = 1; k + 1 < n; ++k) body.AddLine(blank + "MUL(" + sign(k) + in[k] + ",FracPart,");
    body.AddLine(blank + sign(n - 1) + in[n - 1]);
    body.AppendToLastLine(std::string(n - 1, ')') + ";");
  };
  if (!quotient || n == 1) return chain("MUL"), 0;
  if (n == 2) {
    body.AddLine("if (" + in[1] + "!=0)");
  } else {
    body.AddLine("if ((" + in[1] + "!=0)&&");
    for (size_t k = 2; k + 1 < n; ++k) body.AddLine("    (" + in[k] + "!=0)&&");
    body.AddLine("    (" + in[n - 1] + "!=0))");
  }
  body.Indent();
  chain("DIV");
  body.Unindent();
  body.AddLine("else");
  body.Indent();
  body.AddLine(s.FirstOut() + "=(" + in[0] + ">=0)? SignalMax : SignalMin;");
  body.Unindent();
  return 0;
}

}  // namespace

void RegisterFunctions(TEmitterTable& t) { t.Register(blocks::TJunction::kTypeId, EmitJunction); }

}  // namespace velix::codegen::emitters
