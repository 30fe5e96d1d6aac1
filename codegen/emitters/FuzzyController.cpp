/*
 * Emits a fuzzy controller as a TFCStruct filled from the block's variable table and rule base,
 * called through FC_fct at passes 6 and 7 and passed to FC_free at pass 8. TKnowledge gathers the
 * variables by pin order and the rule slots that have a conclusion, and both storage forms read
 * it. With ParameterAsConstant the sets, rule matrices, weights and variable lists become const C
 * arrays at pass 2, which pass 5 links into the structure; otherwise pass 5 writes malloc calls
 * and fills each element with parameter lines. The names the tables get at pass 2 must match those
 * ConstantLinks refers to.
 */
#include "codegen/emitters/FuzzyController.h"

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "codegen/emitters/EmitterSupport.h"

namespace velix::codegen::emitters {

namespace {

using fuzzy::TFC;
using fuzzy::TFuzzySet;
using fuzzy::TLingVar1;

// The points of a set: trapezoid (left foot, 0), (left top, h), (right top, h), (right foot, 0);
// triangle (left foot, 0), (peak, h), (right foot, 0); singleton (position, h).
std::vector<std::pair<long double, long double>> Points(const TFuzzySet& s) {
  // Any shape other than trapezoid or triangle falls through to a single point at LeftFoot with
  // the set's height.
  switch (static_cast<fuzzy::TTermShape>(s.Shape)) {
    case fuzzy::TTermShape::Trapezoid:
      return {{s.LeftFoot, 0}, {s.LeftShoulder, s.Height}, {s.RightShoulder, s.Height}, {s.RightFoot, 0}};
    case fuzzy::TTermShape::Triangle: return {{s.LeftFoot, 0}, {s.LeftShoulder, s.Height}, {s.RightFoot, 0}};
    case fuzzy::TTermShape::Singleton: break;
  }
  return {{s.LeftFoot, s.Height}};
}

// This text names the set when one of its points is reported in a range error.
std::string PointName(const TLingVar1& v, const TFuzzySet& s) { return "linguistische Variable:" + v.Name + "  Set:" + s.Name; }

// What both forms read from the block: the variables of the block's inputs and outputs in pin
// order, and the rule slots that have a conclusion, in slot order.
struct TKnowledge {
  const TFC& Fc;
  std::vector<int> In, Out, Rules;
  int nI = 0, nO = 0;

  explicit TKnowledge(const TFC& fc) : Fc(fc) {
    const auto& order = fc.VariableTable.VariableOrder;
    // VariableOrder is counted from 1: with 2 inputs and 1 output, In takes order[1] and order[2],
    // Out takes order[3].
    for (int k = 1; k <= fc.NumInputs; ++k) In.push_back(order[static_cast<size_t>(k)]);
    for (int k = 1; k <= fc.NumOutputs; ++k) Out.push_back(order[static_cast<size_t>(fc.NumInputs + k)]);
    // Rule slots run 1 to kMaxRules; slots without a conclusion are dropped, so the kept rules are
    // renumbered densely in the output.
    for (int r = 1; r <= fuzzy::kMaxRules; ++r)
      if (fuzzy::RuleHasConclusion(fc.RuleBase, fc.VariableTable, r)) Rules.push_back(r);
    // nI and nO, the counts written into the structure, come from the table's own counting
    // functions, while In and Out come from the pin order.
    nI = fuzzy::CountFuzzyInputVariables(fc.VariableTable);
    nO = fuzzy::CountFuzzyOutputVariables(fc.VariableTable);
  }
  const TLingVar1& Var(int v) const { return Fc.VariableTable[v]; }
  // The set numbers rule slot r names for the input (or output) variables, in table order.
  std::vector<int> Entries(int r, bool outputs) const {
    std::vector<int> e;
    for (int v = 1; v <= Fc.VariableTable.Count; ++v)
      if ((Var(v).Kind == fuzzy::kOutputVariable) == outputs) e.push_back(Fc.RuleBase.Entry(r, v));
    return e;
  }
  // Weights are stored as percent: 50 becomes 0.5.
  long double Weight(int r) const { return Fc.RuleBase.Weights[static_cast<size_t>(r)] / 100.0L; }
};

void WriteSettings(TCodeGenerator& g, const TFC& fc, int32_t i) {
  // The defuzzification step count is always 61, written with its own reported text.
  g.EmitParameter(2, &fc, TCValue(61.0L), "Integrationsschritte bei Defuzzifizierung:61", "steps", i);
  PlainLine(g, fc, i, "inf", fc.InferenceMode);
  PlainLine(g, fc, i, "defuzzy", fc.DefuzzMethod);
  PlainLine(g, fc, i, "OnNoHitChooseDefault", fc.NoRuleMode);
}

// Allocated form: the sets of one variable at V.<list>[s].
void AllocatedSets(TCodeGenerator& g, const TFC& fc, int32_t i, const std::string& list, size_t s, const TLingVar1& v) {
  const std::string at = TCodeGenerator::StructName(fc, i) + "." + list + "[" + std::to_string(s) + "]";
  // Terms are 1-based in the block and 0-based in C: term j goes to s[j-1].
  for (int j = 1; j <= v.TermCount; ++j) {
    const TFuzzySet& set = v.Terms[static_cast<size_t>(j)];
    const auto points = Points(set);
    const std::string st = at + ".s[" + std::to_string(j - 1) + "]";
    g.CBody().AddLine(st + ".n=" + std::to_string(points.size()) + ";");
    // n is written before the malloc that reads it back; a trapezoid gives n=4 and four x/y pairs.
    g.CBody().AddLine(st + ".p=(SVartypPoint*)malloc(sizeof(SVartypPoint)*" + st + ".n);");
    const std::string field = list + "[" + std::to_string(s) + "].s[" + std::to_string(j - 1) + "].p[";
    for (size_t q = 0; q < points.size(); ++q) {
      // Each coordinate is a kind-2 line of its own with a member path such as
      // "iL[0].s[1].p[2].x", reported under the variable and set name.
      g.EmitParameter(2, &fc, TCValue(points[q].first), PointName(v, set), field + std::to_string(q) + "].x", i);
      g.EmitParameter(2, &fc, TCValue(points[q].second), PointName(v, set), field + std::to_string(q) + "].y", i);
    }
  }
}

void AllocatedForm(TCodeGenerator& g, const TKnowledge& kb, int32_t i) {
  const TFC& fc = kb.Fc;
  const std::string v = TCodeGenerator::StructName(fc, i);
  TFileStringList& body = g.CBody();
  body.AddLine(v + ".nI=" + std::to_string(kb.nI) + ";");
  body.AddLine(v + ".iL=(TFCLingVarInStruct*)malloc(sizeof(TFCLingVarInStruct)*" + v + ".nI);");
  for (size_t s = 0; s < kb.In.size(); ++s) {
    const TLingVar1& var = kb.Var(kb.In[s]);
    const std::string at = v + ".iL[" + std::to_string(s) + "]";
    // The input's term count goes through PlainLine, the outputs' below as a plain body line; in
    // both cases the malloc on the next line reads that n.
    PlainLine(g, fc, i, "iL[" + std::to_string(s) + "].n", var.TermCount);
    body.AddLine(at + ".s=(TFCSetStruct*)malloc(sizeof(TFCSetStruct)*" + at + ".n);");
    AllocatedSets(g, fc, i, "iL", s, var);
  }
  body.AddLine(v + ".nO=" + std::to_string(kb.nO) + ";");
  body.AddLine(v + ".oL=(TFCLingVarOutStruct*)malloc(sizeof(TFCLingVarOutStruct)*" + v + ".nO);");
  for (size_t s = 0; s < kb.Out.size(); ++s) {
    const TLingVar1& var = kb.Var(kb.Out[s]);
    const std::string at = v + ".oL[" + std::to_string(s) + "]";
    body.AddLine(at + ".n=" + std::to_string(var.TermCount) + ";");
    body.AddLine(at + ".s=(TFCSetStruct*)malloc(sizeof(TFCSetStruct)*" + at + ".n);");
    g.EmitParameter(2, &fc, TCValue(var.DefaultValue), "linguistische Variable:" + var.Name + "  Defaultwert",
                    "oL[" + std::to_string(s) + "].defaultvalue", i);
    AllocatedSets(g, fc, i, "oL", s, var);
  }
  body.AddLine(v + ".nR=" + std::to_string(kb.Rules.size()) + ";");
  body.AddLine(v + ".pre=(char *)malloc(sizeof(char)*" + v + ".nR*" + v + ".nI);");
  body.AddLine(v + ".con=(char *)malloc(sizeof(char)*" + v + ".nR*" + v + ".nO);");
  body.AddLine(v + ".w=(SVartyp *)malloc(sizeof(SVartyp)*" + v + ".nR);");
  // Per rule the variables in table order, each counted among the inputs or the outputs.
  for (size_t r = 0; r < kb.Rules.size(); ++r) {
    size_t in = 0, out = 0;
    for (int var = 1; var <= fc.VariableTable.Count; ++var) {
      const bool output = kb.Var(var).Kind == fuzzy::kOutputVariable;
      const std::string at = output ? ".con[" + std::to_string(r) + "*" + v + ".nO+" + std::to_string(out++)
                                    : ".pre[" + std::to_string(r) + "*" + v + ".nI+" + std::to_string(in++);
      body.AddLine(v + at + "]=" + std::to_string(fc.RuleBase.Entry(kb.Rules[r], var)) + ";");
    }
  }
  // Weights are kind-2 parameter lines reported by the rule's slot number, not by its dense index.
  for (size_t r = 0; r < kb.Rules.size(); ++r)
    g.EmitParameter(2, &fc, TCValue(kb.Weight(kb.Rules[r])), "Regelgewichtung:" + std::to_string(kb.Rules[r]),
                    "w[" + std::to_string(r) + "]", i);
  // Both storage forms end with the same settings lines.
  WriteSettings(g, fc, i);
}

// Constant form: "{" items "}" lines with "," between them and "};" after the last.
void ItemLines(TFileStringList& body, const std::vector<std::string>& items) {
  body.Indent();
  for (size_t k = 0; k < items.size(); ++k) body.AddLine(items[k] + (k + 1 < items.size() ? "," : "};"));
  body.Unindent();
}

void ConstantPoints(TCodeGenerator& g, const TKnowledge& kb, int32_t i, const std::string& stem, char kind) {
  const TFC& fc = kb.Fc;
  // The kind 'I' or 'O' also becomes part of the array names, e.g. stem_I1_2 for input 1, set 2.
  const std::vector<int>& vars = kind == 'I' ? kb.In : kb.Out;
  TFileStringList& body = g.CBody();
  for (size_t k = 0; k < vars.size(); ++k) {
    const TLingVar1& var = kb.Var(vars[k]);
    for (int j = 1; j <= var.TermCount; ++j) {
      const TFuzzySet& set = var.Terms[static_cast<size_t>(j)];
      const auto points = Points(set);
      body.AddLine("");
      body.AddLine("const SVartypPoint " + stem + "_" + kind + std::to_string(k + 1) + "_" + std::to_string(j) + "[" +
                   std::to_string(points.size()) + "]={");
      body.Indent();
      for (size_t q = 0; q < points.size(); ++q) {
        body.AddLine("{");
        // The value stands for %s in each format: x is followed by "," and y closes the point with
        // "}"; after the last point the array closes with "};".
        g.EmitParameter(0, &fc, TCValue(points[q].first), PointName(var, set), "%s,", i);
        g.EmitParameter(0, &fc, TCValue(points[q].second), PointName(var, set), "%s}", i);
        body.AppendToLastLine(q + 1 < points.size() ? "," : "};");
      }
      body.Unindent();
    }
  }
}

void ConstantRules(TCodeGenerator& g, const TKnowledge& kb, int32_t i, const std::string& stem, bool outputs) {
  TFileStringList& body = g.CBody();
  const size_t width = outputs ? kb.Out.size() : kb.In.size();
  body.AddLine("");
  // The array holds one row per kept rule, as wide as the inputs (or outputs): 5 rules and 2
  // inputs give _pre[10].
  body.AddLine(std::string("const char ") + stem + (outputs ? "_con[" : "_pre[") + std::to_string(kb.Rules.size() * width) + "]={");
  body.Indent();
  for (size_t r = 0; r < kb.Rules.size(); ++r) {
    const std::vector<int> e = kb.Entries(kb.Rules[r], outputs);
    body.AddLine("");
    for (size_t p = 0; p < e.size(); ++p) {
      g.EmitParameter(4, &kb.Fc, TCValue(static_cast<int32_t>(e[p])), "", "%s", i);
      if (p + 1 < e.size()) body.AppendToLastLine(",");
    }
    body.AppendToLastLine(r + 1 < kb.Rules.size() ? "," : "};");
  }
  // With no rules the "};" goes onto the header line itself, giving "_pre[0]={};".
  if (kb.Rules.empty()) body.AppendToLastLine("};");
  body.Unindent();
}

void ConstantTables(TCodeGenerator& g, const TKnowledge& kb, int32_t i) {
  const TFC& fc = kb.Fc;
  const std::string bn = TCodeGenerator::CName(fc), bi = std::to_string(i);
  // Point, rule and weight arrays are named with the "_V" stem, set and variable lists without it;
  // ConstantLinks uses the same names.
  const std::string pointStem = bn + "_V" + bi, setStem = bn + "_" + bi;
  TFileStringList& body = g.CBody();
  // Order matters for C: the point arrays come before the set arrays that point to them, which
  // come before the variable lists.
  ConstantPoints(g, kb, i, pointStem, 'I');
  ConstantPoints(g, kb, i, pointStem, 'O');
  ConstantRules(g, kb, i, pointStem, false);
  ConstantRules(g, kb, i, pointStem, true);
  body.AddLine("");
  body.AddLine("const SVartyp " + pointStem + "_w[" + std::to_string(kb.Rules.size()) + "]={");
  body.Indent();
  for (size_t r = 0; r < kb.Rules.size(); ++r) {
    // A new line starts every ten weights: rules 0 to 9 on one line, 10 to 19 on the next.
    if (r % 10 == 0) body.AddLine("");
    g.EmitParameter(0, &fc, TCValue(kb.Weight(kb.Rules[r])), "Regelgewichtung:" + std::to_string(kb.Rules[r]), "%s", i);
    if (r + 1 < kb.Rules.size()) body.AppendToLastLine(",");
  }
  body.AppendToLastLine("};");
  body.Unindent();
  for (const char kind : {'I', 'O'}) {
    const std::vector<int>& vars = kind == 'I' ? kb.In : kb.Out;
    if (kind == 'O') body.AddLine("");
    for (size_t k = 0; k < vars.size(); ++k) {
      const TLingVar1& var = kb.Var(vars[k]);
      const std::string stem = setStem + "_" + kind + std::to_string(k + 1);
      body.AddLine("const TFCSetStruct " + stem + "_S[" + std::to_string(var.TermCount) + "]={");
      std::vector<std::string> items;
      for (int j = 1; j <= var.TermCount; ++j)
        items.push_back("{" + std::to_string(Points(var.Terms[static_cast<size_t>(j)]).size()) + ", (const SVartypPoint *)" +
                        pointStem + "_" + kind + std::to_string(k + 1) + "_" + std::to_string(j) + "}");
      ItemLines(body, items);
    }
  }
  body.AddLine("");
  body.AddLine("const TFCLingVarInStruct " + setStem + "_IL[" + std::to_string(kb.In.size()) + "]={");
  std::vector<std::string> items;
  for (size_t k = 0; k < kb.In.size(); ++k)
    items.push_back("{" + std::to_string(kb.Var(kb.In[k]).TermCount) + ", " + setStem + "_I" + std::to_string(k + 1) + "_S}");
  ItemLines(body, items);
  body.AddLine("");
  body.AddLine("const TFCLingVarOutStruct " + setStem + "_OL[" + std::to_string(kb.Out.size()) + "]={");
  body.Indent();
  for (size_t k = 0; k < kb.Out.size(); ++k) {
    const TLingVar1& var = kb.Var(kb.Out[k]);
    // Output entries add the default value, emitted as a parameter so it is reported with the
    // variable's name.
    body.AddLine("{" + std::to_string(var.TermCount) + ", " + setStem + "_O" + std::to_string(k + 1) + "_S, ");
    g.EmitParameter(0, &fc, TCValue(var.DefaultValue), "linguistische Variable:" + var.Name + "  Defaultwert", "%s}", i);
    body.AppendToLastLine(k + 1 < kb.Out.size() ? "," : "};");
  }
  body.Unindent();
  body.AddLine("");
  body.AddLine("");
}

void ConstantLinks(TCodeGenerator& g, const TKnowledge& kb, int32_t i) {
  // Only the links are assigned at pass 5; the data already lie in the tables pass 2 wrote.
  const TFC& fc = kb.Fc;
  const std::string v = TCodeGenerator::StructName(fc, i), bn = TCodeGenerator::CName(fc), bi = std::to_string(i);
  TFileStringList& body = g.CBody();
  body.AddLine(v + ".nI=" + std::to_string(kb.nI) + ";");
  body.AddLine(v + ".iL=" + bn + "_" + bi + "_IL;");
  body.AddLine(v + ".nO=" + std::to_string(kb.nO) + ";");
  body.AddLine(v + ".oL=" + bn + "_" + bi + "_OL;");
  body.AddLine(v + ".nR=" + std::to_string(kb.Rules.size()) + ";");
  body.AddLine(v + ".pre=(const char *)" + bn + "_V" + bi + "_pre;");
  body.AddLine(v + ".con=(const char *)" + bn + "_V" + bi + "_con;");
  body.AddLine(v + ".w=(const SVartyp *)" + bn + "_V" + bi + "_w;");
  WriteSettings(g, fc, i);
}

void CallBlock(TCodeGenerator& g, model::TBlock& b, int32_t i) {
  const TBlockSignals s(g, b, i, false, false);
  TFileStringList& body = g.CBody();
  // A brace block scopes the arrays e and a to this call, so several controllers in one function
  // can reuse the names.
  body.AddLine("{");
  body.Indent();
  body.AddLine("SVartyp e[" + std::to_string(s.In.size()) + "];");
  // a is sized by the block's output count, while only Out.size() values are copied back.
  body.AddLine("SVartyp a[" + std::to_string(b.NumOutputs) + "];");
  body.AddLine("");
  for (size_t k = 0; k < s.In.size(); ++k) body.AddLine("e[" + std::to_string(k) + "]=" + s.In[k] + ";");
  body.AddLine("FC_fct(&" + TCodeGenerator::StructName(b, i) + ",e,a);");
  for (size_t k = 0; k < s.Out.size(); ++k) body.AddLine(s.Out[k] + "=a[" + std::to_string(k) + "];");
  body.Unindent();
  body.AddLine("}");
}

int32_t EmitFuzzyController(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  const auto& fc = static_cast<const TFC&>(b);
  // The setting picks the form for the whole run: const tables at pass 2 with links at pass 5, or
  // allocation at pass 5.
  const bool constant = g.Settings.ParameterAsConstant;
  switch (pass) {
    case 1: g.AddInclude("Include", "\"Fuzzy.h\""); break;
    case 2:
      g.CBody().AddLine("MEM_ATTRIBUTE_VAR TFCStruct " + TCodeGenerator::StructName(b, i) + ";");
      // TKnowledge is built anew from the block at each pass that needs it.
      if (constant) ConstantTables(g, TKnowledge(fc), i);
      break;
    case 4: g.InsertBlock("/*fuzzy controller*/"); break;
    case 5:
      if (constant) ConstantLinks(g, TKnowledge(fc), i);
      else AllocatedForm(g, TKnowledge(fc), i);
      break;
    case 6:
    case 7: CallBlock(g, b, i); break;
    case 8: g.CBody().AddLine("FC_free(&" + TCodeGenerator::StructName(b, i) + ");"); break;
    default: break;
  }
  return g.ErrorCode;
}

}  // namespace

void RegisterFuzzyController(TEmitterTable& t) { t.Register(TFC::kTypeId, EmitFuzzyController); }

}  // namespace velix::codegen::emitters
