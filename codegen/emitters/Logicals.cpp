#include "codegen/emitters/Logicals.h"

#include "blocks/static_logic/Comparators.h"
#include "blocks/static_logic/LogicGates.h"
#include "codegen/emitters/EmitterSupport.h"

namespace velix::codegen::emitters {

namespace {

using model::TBlock;

// Include, state structure, library block, the mode field; passes 6 and 7 the same call with
// the inputs after the structure ("(&" + name + ",").
TEmitter Gate(const std::string& structure, const std::string& library, const std::string& call, bool withCount) {
  return [=](TCodeGenerator& g, TBlock& b, int32_t i, int pass) -> int32_t {
    const std::string v = TCodeGenerator::StructName(b, i);
    switch (pass) {
      case 1: g.AddInclude("Include", "\"digitals.h\""); break;
      case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR " + structure + " " + v + ";"); break;
      case 4: g.InsertBlock(library); break;
      case 5: {
        const int mode = b.TypeId == blocks::TComparator::kTypeId ? static_cast<blocks::TComparator&>(b).Mode
                                                                   : static_cast<blocks::TGateBase&>(b).Mode;
        PlainLine(g, b, i, "mode", mode);
        if (withCount) PlainLine(g, b, i, "n", b.NumInputs - 1);
        break;
      }
      case 6:
      case 7: {
        const TBlockSignals s(g, b, i, false, false);
        const std::string head = s.FirstOut() + call;
        if (!withCount) {
          g.CBody().AddLine(CallText(head + "&" + v + (s.In.empty() ? "" : ","), s.In));
          break;
        }
        // One input a line, lined up under the text after the call's "(".
        g.CBody().AddLine(head + "&" + v + ",");
        const std::string pad(head.size(), ' ');
        for (size_t k = 0; k < s.In.size(); ++k) g.CBody().AddLine(pad + s.In[k] + (k + 1 < s.In.size() ? "," : ");"));
        break;
      }
      default: break;
    }
    return g.ErrorCode;
  };
}

}  // namespace

void RegisterLogicals(TEmitterTable& t) {
  t.Register(blocks::TLogic1::kTypeId, Gate("LOGIC1Struct", "/*Logic 1*/", "=Logic1_fct(", false));
  t.Register(blocks::TLogic2::kTypeId, Gate("LOGIC2Struct", "/*Logic 2*/", "=Logic2_fct(", false));
  t.Register(blocks::TLogic::kTypeId, Gate("LOGICNStruct", "/*Logic N*/", "=LogicN_fct(", true));
  t.Register(blocks::TComparator::kTypeId, Gate("COMPARATORStruct", "/*Comparator*/", "=Comparator_fct(", false));
}

}  // namespace velix::codegen::emitters
