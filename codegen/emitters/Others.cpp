#include "codegen/emitters/Others.h"

#include "blocks/coupling/modellib/ModelLibrary.h"
#include "blocks/static_logic/ParameterBlocks.h"
#include "blocks/static_logic/Routing.h"
#include "codegen/emitters/EmitterSupport.h"
#include "platform/rtl/TextCase.h"
#include "shell/MainForm.h"

namespace velix::codegen::emitters {

namespace {

using model::TBlock;

// A label between two generated blocks is transparent: its consumers read its source directly.
// Otherwise (no consumer, a consumer or the source outside the generated set) it copies.
int32_t EmitLabel(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  if (pass != 6 && pass != 7) return 0;
  std::vector<TBlock*> sinks;
  g.CollectSignalSinks(&b, 1, sinks);
  const auto [source, output] = g.FindSignalSource(&b, 1);
  (void)output;
  if (!sinks.empty() && sinks[0] != &b && source != nullptr && source != &b) return 0;
  const TBlockSignals s(g, b, i, false, false);
  if (!s.Out.empty() && !s.In.empty()) g.CBody().AddLine(s.Out[0] + "=" + s.In[0] + ";");
  return g.ErrorCode;
}

// The project file without folder; `extension` replaces its extension.
std::string ProjectName(const std::string& path, const std::string& extension) {
  std::string name = path.substr(path.find_last_of("/\\") + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name + extension;
}

// The call of the project's function: the inputs by value, the outputs by address. Through
// double arrays unless the signals are double themselves.
void FuzzyTechCall(TCodeGenerator& g, TBlock& b, int32_t i, bool init, const std::string& fn) {
  const TBlockSignals s(g, b, i, false, false);
  TFileStringList& body = g.CBody();
  const std::string open = fn + "(", indent = BlanksAsWideAs(open);
  const int nIn = b.NumInputs, nOut = b.NumOutputs;
  std::vector<std::string> args;
  if (g.Settings.FloatType == 1) {
    for (int k = 0; k < nIn; ++k) args.push_back(s.InputOr(static_cast<size_t>(k), "0"));
    for (int k = 0; k < nOut; ++k)
      args.push_back("&" + (static_cast<size_t>(k) < s.Out.size() ? s.Out[static_cast<size_t>(k)] : "zw_unused"));
    if (init) body.AddLine("init" + fn + "();");
    body.AddLine(open + (args.empty() ? std::string(");") : args[0] + (args.size() > 1 ? "," : ");")));
    for (size_t k = 1; k < args.size(); ++k) body.AddLine(indent + args[k] + (k + 1 < args.size() ? "," : ");"));
    return;
  }
  body.AddLine("{");
  body.Indent();
  body.AddLine("double ifuzzyTECH[" + std::to_string(nIn) + "];");
  body.AddLine("double ofuzzyTECH[" + std::to_string(nOut) + "];");
  for (int k = 0; k < nIn; ++k)
    body.AddLine("ifuzzyTECH[" + std::to_string(k) + "]=" + s.InputOr(static_cast<size_t>(k), "0") + ";");
  if (init) body.AddLine("init" + fn + "();");
  for (int k = 0; k < nIn; ++k) args.push_back("ifuzzyTECH[" + std::to_string(k) + "]");
  for (int k = 0; k < nOut; ++k) args.push_back("&ofuzzyTECH[" + std::to_string(k) + "]");
  body.AddLine(open + (args.empty() ? std::string(");") : args[0] + (args.size() > 1 ? "," : ");")));
  for (size_t k = 1; k < args.size(); ++k) body.AddLine(indent + args[k] + (k + 1 < args.size() ? "," : ");"));
  for (int k = 0; k < nOut && static_cast<size_t>(k) < s.Out.size(); ++k)
    body.AddLine(s.Out[static_cast<size_t>(k)] + "=ofuzzyTECH[" + std::to_string(k) + "];");
  body.Unindent();
  body.AddLine("}");
}

int32_t EmitFuzzyTech(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& f = static_cast<coupling::TFuzzyTECH&>(b);
  const std::string project = f.ModelFile();
  switch (pass) {
    case 0:
      if (!g.Format.Floating) return 13;
      g.InsertBlock("/*definitions for floatingpoint*/");
      break;
    case 1: g.AddInclude("Include", "\"" + DiskBytesLine(ProjectName(project, ".h")) + "\""); break;
    case 6:
    case 7: FuzzyTechCall(g, b, i, pass == 6, rtl::AnsiLowerCase(ProjectName(project, ""))); break;
    default: break;
  }
  return g.ErrorCode;
}

struct TParameterKind {
  const char* Structure;
  const char* Library;
  const char* FunctionType;
  const char* Suffix;
};

// Pass 5: the target's access function by its registered tag, its structure and the number.
void TargetLines(TCodeGenerator& g, blocks::TParameterBlock& b, int32_t i, const TParameterKind& k) {
  const int32_t t = b.FindTargetBlock();
  const std::string type = k.FunctionType;
  // A target the controller holds no code of (a passive block) has no access function and no
  // structure to name: the block goes without target, as when none is found.
  if (t < 0 || g.RegisteredTag(t).empty()) {
    g.EmitParameter(10, &b, TCValue(type + "NULL"), "fctaddr", "fctaddr", i);
    g.EmitParameter(10, &b, TCValue(std::string("NULL")), "parStruct", "parStruct", i);
    g.EmitParameter(6, &b, TCValue(int32_t{0}), "parId", "parId", i);
    return;
  }
  const TBlock& target = *g.Form.BlockList.Get(t);
  // The tag is the one the target itself registered, found by its block index: blocks may share
  // a name, and the first entry of that name could be another block type's access function,
  // called on the target's structure.
  g.EmitParameter(10, &b, TCValue(type + g.RegisteredTag(t) + k.Suffix), "fctaddr", "fctaddr", i);
  g.EmitParameter(10, &b, TCValue("&" + TCodeGenerator::StructName(target, t)), "parStruct", "parStruct", i);
  g.EmitParameter(6, &b, TCValue(b.TargetParIndex), "parId", "parId", i);
}

template <class Call>
int32_t EmitParameterBlock(TCodeGenerator& g, TBlock& b, int32_t i, int pass, const TParameterKind& k, Call call) {
  const std::string v = TCodeGenerator::StructName(b, i);
  switch (pass) {
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR " + std::string(k.Structure) + " " + v + ";"); break;
    case 4: g.InsertBlock(k.Library); break;
    case 5: TargetLines(g, static_cast<blocks::TParameterBlock&>(b), i, k); break;
    case 6:
    case 7: g.CBody().AddLine(call(TBlockSignals(g, b, i, false, false), v)); break;
    default: break;
  }
  return g.ErrorCode;
}

const TParameterKind kParMod{"PARMODStruct", "/*Parameter Modifier*/", "(SetParFct_t)", "_SetParam"};
const TParameterKind kParVal{"PARVIEWStruct", "/*Parameter Viewer*/", "(GetParFct_t)", "_GetParam"};

int32_t EmitParMod(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  return EmitParameterBlock(g, b, i, pass, kParMod, [](const TBlockSignals& s, const std::string& v) {
    return "ParMod_fct(&" + v + "," + s.InputOr(0, "0") + "," + s.InputOr(1, "HIGHLEVEL") + ");";
  });
}

int32_t EmitParVal(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  return EmitParameterBlock(g, b, i, pass, kParVal, [](const TBlockSignals& s, const std::string& v) {
    return s.FirstOut() + "=ParView_fct(&" + v + ");";
  });
}

}  // namespace

void RegisterOthers(TEmitterTable& table) {
  table.Register(blocks::TVeLabel::kTypeId, EmitLabel);
  table.Register(coupling::TFuzzyTECH::kTypeId, EmitFuzzyTech);
  table.Register(blocks::TParMod::kTypeId, EmitParMod);
  table.Register(blocks::TParVal::kTypeId, EmitParVal);
}

}  // namespace velix::codegen::emitters
