#include "codegen/emitters/Ode.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "blocks/sources_dynamic/DglSys.h"
#include "codegen/emitters/EmitterSupport.h"
#include "foundation/CNames.h"
#include "model/DynamicIntegration.h"
#include "shell/MainForm.h"

namespace velix::codegen::emitters {

namespace {

// Every "<letter><number>" (case ignored) replaced by `with`, without rescanning the inserted
// text. Callers go from the highest number down, so "x12" is taken before "x1" could match its
// front.
std::string ReplaceNumbered(std::string text, char letter, int number, const std::string& with) {
  const std::string key = std::string(1, letter) + std::to_string(number);
  std::string out;
  for (size_t k = 0; k < text.size();) {
    const bool hit = k + key.size() <= text.size() && std::tolower(static_cast<unsigned char>(text[k])) == letter &&
                     text.compare(k + 1, key.size() - 1, key, 1) == 0;
    if (hit) {
      out += with;
      k += key.size();
    } else {
      out += text[k++];
    }
  }
  return out;
}

// A formula as a C expression: states by `states` (the C array text), inputs by p->U[j-1].
std::string Expression(const TCodeGenerator& g, const std::string& formula, int n, int k, const std::string& states) {
  std::string e = FormulaToCExpression(formula, FormulaLiteralSuffix(g));
  for (int s = n; s >= 1; --s) e = ReplaceNumbered(e, 'x', s, states + "[" + std::to_string(s - 1) + "]");
  for (int j = k; j >= 1; --j) e = ReplaceNumbered(e, 'u', j, "p->U[" + std::to_string(j - 1) + "]");
  return e;
}

int32_t EmitOde(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& d = static_cast<blocks::TDglSys&>(b);
  if (!g.Format.Floating) return 13;
  const int n = d.Order, k = b.NumInputs;
  const std::string c = TCodeGenerator::CName(b), idx = std::to_string(i), v = TCodeGenerator::StructName(b, i);
  const std::string fct = c + "_fct" + idx, freeFct = c + "_free" + idx, der = c + "_der" + idx;
  // Runge-Kutta (and the matrix exponential, which steps ODE systems with it) evaluates the
  // derivatives at the stages through a derivative function of the block.
  const bool stages = g.Form.IntegrationMethod != model::imEuler;
  TFileStringList& body = g.CBody();
  switch (pass) {
    case 0:
    case 1:
      g.InsertBlock("/*definitions for floatingpoint*/");
      if (pass == 1) g.AddInclude("Include", "\"dynamic.h\"");  // the system's structure
      break;
    case 2: body.AddLine("MEM_ATTRIBUTE_VAR DGLSYSStruct " + v + ";"); break;
    case 4: {
      static const char* const kMethod[] = {"/*DGL-Integrationmethod (Euler)*/", "/*DGL-Integrationmethod (Runge-Kutta)*/",
                                            "/*DGL-Integrationmethod*/"};
      g.InsertBlock(kMethod[std::min<int>(g.Form.IntegrationMethod, 2)]);
      if (stages) {
        body.AddLine("static void " + der + "(DGLSYSStruct *p, const SVartyp *x, SVartyp *k)");
        body.AddLine("{"), body.Indent();
        for (int s = 1; s <= n; ++s)
          body.AddLine("k[" + std::to_string(s - 1) + "]=" + Expression(g, d.Equations[s], n, k, "x") + ";");
        body.Unindent(), body.AddLine("}"), body.AddLine("");
      }
      const std::string head = "MEM_ATTRIBUTE SVartyp " + fct + "(";
      const std::string pad = BlanksAsWideAs(head);
      body.AddLine(head + "DGLSYSStruct *p" + (k > 0 ? "," : ")"));
      for (int j = 1; j <= k; ++j) body.AddLine(pad + "SVartyp *u" + std::to_string(j) + (j < k ? "," : ")"));
      body.AddLine("{"), body.Indent();
      body.AddLine("int i;");
      for (int j = 0; j < k; ++j) body.AddLine("p->U[" + std::to_string(j) + "]=*u" + std::to_string(j + 1) + ";");
      if (stages) body.AddLine("p->Der=" + der + ";");
      for (int s = 1; s <= n; ++s)
        body.AddLine("p->XD[" + std::to_string(s - 1) + "]=" + Expression(g, d.Equations[s], n, k, "p->X") + ";");
      body.AddLine("DGLIntMethod(p);");
      body.AddLine("p->Y=" + Expression(g, d.OutputFormula, n, k, "p->XD") + ";");
      body.AddLine("for(i=0; i<" + std::to_string(n) + "; p->X[i]=p->XD[i], i++);");
      body.AddLine("return p->Y;");
      body.Unindent(), body.AddLine("}"), body.AddLine("");
      body.AddLine("MEM_ATTRIBUTE void " + freeFct + "(DGLSYSStruct *p)");
      body.AddLine("{"), body.Indent();
      body.AddLine("free(p->X);"), body.AddLine("free(p->XD);"), body.AddLine("free(p->U);");
      body.Unindent(), body.AddLine("}");
      break;
    }
    case 5: {
      body.AddLine(v + ".n=" + std::to_string(n) + ";");
      body.AddLine(v + ".X=(SVartyp *)malloc(sizeof(SVartyp)*" + v + ".n);");
      body.AddLine(v + ".XD=(SVartyp *)malloc(sizeof(SVartyp)*" + v + ".n);");
      body.AddLine(v + ".U=(SVartyp *)malloc(sizeof(SVartyp)*" + std::to_string(k) + ");");
      for (int s = 0; s < n; ++s) {
        // "%.10g" without the C library's printf, which follows the locale Qt takes from the
        // environment and would write "0,1" (a comma expression that compiles to 0) under German.
        const long double x0 = model::At(d.X0, s + 1);
        if (!std::isfinite(x0)) {
          // No C literal: the range error, as for every other parameter that is not finite.
          long long unused = 0;
          std::string text;
          g.ToFixedPoint("X[" + std::to_string(s) + "]", x0, 0, true, unused, text);
          return g.ErrorCode;
        }
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, x0, std::chars_format::general, 10).ptr;
        body.AddLine(v + ".X[" + std::to_string(s) + "]=" + std::string(text, end) + ";");
      }
      break;
    }
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, true, false);
      const std::string head = s.FirstOut() + "= " + fct + "(";
      const std::string pad = BlanksAsWideAs(head);
      if (s.In.empty()) {
        body.AddLine(head + "&" + v + ");");  // no inputs: "(&V);"
        break;
      }
      body.AddLine(head + "&" + v + ",");
      for (size_t j = 0; j < s.In.size(); ++j) body.AddLine(pad + s.In[j] + (j + 1 < s.In.size() ? "," : ");"));
      break;
    }
    case 8: body.AddLine(freeFct + "(&" + v + ");"); break;
    default: break;
  }
  return g.ErrorCode;
}

}  // namespace

void RegisterOde(TEmitterTable& t) { t.Register(blocks::TDglSys::kTypeId, EmitOde); }

}  // namespace velix::codegen::emitters
