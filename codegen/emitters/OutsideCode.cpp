#include "codegen/emitters/OutsideCode.h"

#include "codegen/CCodeIOBlock.h"
#include "codegen/emitters/EmitterSupport.h"

namespace velix::codegen::emitters {

namespace {

int32_t EmitCCodeIO(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& block = static_cast<TCCodeIOBlock&>(b);
  if (pass == 4) {
    g.InsertIOFileBlock("/*" + block.IOFunctionName + "*/");
    return 0;
  }
  if (pass != 6 && pass != 7) return 0;
  const auto& list = g.Config.IODescription;
  int32_t index = block.IOFunctionIndex;
  if (index < 0 || index >= static_cast<int32_t>(list.size()) || list[static_cast<size_t>(index)].SectionName != block.IOFunctionName)
    index = g.Config.FindIOFunction(block.IOFunctionName);
  if (index < 0) return 0;
  const TBlockSignals s(g, b, i, false, true);
  for (const std::string& line : IOFunctionCall(list[static_cast<size_t>(index)], s.In, s.Out)) g.CBody().AddLine(line);
  return 0;
}

}  // namespace

std::vector<std::string> IOFunctionCall(const TCCodeIOObject& fn, const std::vector<std::string>& inputs,
                                        const std::vector<std::string>& outputs) {
  const std::string open = fn.FunctionName + "(";
  const std::string indent(open.size(), ' ');
  std::vector<std::string> args;
  for (size_t k = 0; k < inputs.size(); ++k)
    args.push_back((k < fn.ArgumentKinds.size() ? std::string(1, fn.ArgumentKinds[k]) : std::string()) + inputs[k]);
  args.insert(args.end(), outputs.begin(), outputs.end());
  // A function without parameters is still called.
  if (args.empty()) return {open + ");"};
  std::vector<std::string> lines;
  for (size_t k = 0; k < args.size(); ++k)
    lines.push_back((k == 0 ? open : indent) + args[k] + (k + 1 < args.size() ? "," : ");"));
  return lines;
}

void RegisterOutsideCode(TEmitterTable& table) { table.Register(TCCodeIOBlock::kTypeId, EmitCCodeIO); }

}  // namespace velix::codegen::emitters
