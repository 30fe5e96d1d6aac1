/*
 * Writes the pieces the block emitters share through the generator: parameter lines that differ
 * only in the kind number handed to EmitParameter, the call lines of passes 6 and 7, and the fixed
 * passes of blocks that are one library structure. Each helper appends straight to the generator's
 * C body or include list, so lines land in the order an emitter calls the helpers.
 */
#include "codegen/emitters/EmitterSupport.h"

#include "model/Block.h"

namespace velix::codegen::emitters {

TBlockSignals::TBlockSignals(TCodeGenerator& g, model::TBlock& b, int32_t index, bool inputsByAddress,
                             bool outputsByAddress) {
  // Inputs are fetched before outputs, both as kind 1; the two flags decide whether each
  // expression carries an address.
  g.GetInputExpressions(b, index, In, 1, inputsByAddress);
  g.GetOutputExpressions(b, index, Out, 1, outputsByAddress);
}

void RealLine(TCodeGenerator& g, const model::TBlock& b, int32_t index, const std::string& member, long double value,
              const std::string& reported) {
  // An empty reported name falls back to the member, so a range error still names the structure
  // field.
  g.EmitParameter(2, &b, TCValue(value), reported.empty() ? member : reported, member, index);
}

void PlainLine(TCodeGenerator& g, const model::TBlock& b, int32_t index, const std::string& member, int32_t value) {
  g.EmitParameter(6, &b, TCValue(value), member, member, index);
}

void TextLine(TCodeGenerator& g, const model::TBlock& b, int32_t index, const std::string& member, const std::string& text) {
  g.EmitParameter(8, &b, TCValue(text), member, member, index);
}

void PathLine(TCodeGenerator& g, const model::TBlock& b, int32_t index, const std::string& member, const std::string& path) {
  g.EmitPathParameter(b, path, member, index);
}

void CharLine(TCodeGenerator& g, const model::TBlock& b, int32_t index, const std::string& member, char c) {
  g.EmitParameter(9, &b, TCValue(std::string(1, c)), member, member, index);
}

void CallLines(TCodeGenerator& g, const std::string& open, const std::string& v, const std::vector<std::string>& args,
               const std::string& tail) {
  TFileStringList& body = g.CBody();
  if (args.empty()) {
    // Without signals the call closes at once with the tail cut from its first ')': open "f(" and
    // tail ");" give "f(&V);".
    body.AddLine(open + "&" + v + tail.substr(tail.find(')')));
    return;
  }
  body.AddLine(open + "&" + v + ",");
  const std::string indent = BlanksAsWideAs(open);
  for (size_t k = 0; k < args.size(); ++k) body.AddLine(indent + args[k] + (k + 1 < args.size() ? "," : tail));
}

int32_t FloatingPointOnly(TCodeGenerator& g, const model::TBlock& b) {
  g.ErrorDetail = b.TypeName + ": Festkomma";
  return 18;
}

std::string FormulaLiteralSuffix(const TCodeGenerator& g) {
  // Only a floating format whose signal type is long double gets "L"; double, float and every
  // fixed-point format get none.
  return g.Format.Floating && g.Format.SignalType == "long double" ? "L" : "";
}

std::string CallText(const std::string& head, const std::vector<std::string>& args, const std::string& tail) {
  std::string text = head;
  for (size_t k = 0; k < args.size(); ++k) text += (k == 0 ? "" : ",") + args[k];
  return text + tail;
}

bool StructurePass(TCodeGenerator& g, const model::TBlock& b, int32_t index, int pass, const TStructureBlock& k) {
  const std::string v = TCodeGenerator::StructName(b, index);
  switch (pass) {
    case 1: g.AddInclude("Include", std::string("\"") + k.Header + "\""); return true;
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR " + std::string(k.Structure) + " " + v + ";"); return true;
    case 4: g.InsertBlock(k.Library); return true;
    case 8: g.CBody().AddLine(std::string(k.Prefix) + "_free(&" + v + ");"); return true;
    default: return false;
  }
}

}  // namespace velix::codegen::emitters
