#pragma once
// A compiled program as text, for comparing two compiles: one line per instruction with its
// operation, jump distance, instance index and operand (type and value), then the labels.
#include <string>

#include "plc/engine/RelvoClass.h"

namespace velix::plc {

inline std::string DumpProgram(TRelvo_Class& plc) {
  std::string s;
  const TSPS_ComputedAWL& p = plc.ProgramCode();
  for (int i = 0; i < p.Count(); ++i) {
    const TSPS_AWLCmd& c = p.GetCommand(i);
    s += std::string(c.Operation()->Name) + " " + std::to_string(c.JumpDistance());
    if (const auto* g = dynamic_cast<const TSPS_AWLCmd_G*>(&c)) s += " fb" + std::to_string(g->InstanceIndex());
    if (const TSPSVar* v = c.GetOperand()) s += " " + v->TypeAndValueText(10);
    s += "\n";
  }
  for (int i = 0; i < p.LabelTable().Count(); ++i) s += "label -> " + std::to_string(p.LabelTable().LineOfLabelIdx(i)) + "\n";
  return s;
}

}  // namespace velix::plc
