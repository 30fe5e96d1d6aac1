#pragma once
// What the block families' emitters share: the parameter lines into a block's structure, the
// call lines and the input and output expressions of a block.
#include <string>
#include <vector>

#include "codegen/CodeGenerator.h"

namespace velix::codegen::emitters {

// The expressions of a block's inputs and outputs (kind 1), with or without "&".
struct TBlockSignals {
  std::vector<std::string> In, Out;
  TBlockSignals(TCodeGenerator& g, model::TBlock& b, int32_t index, bool inputsByAddress, bool outputsByAddress);
  std::string FirstOut() const { return Out.empty() ? std::string("zw_unused") : Out[0]; }
  std::string InputOr(size_t k, const std::string& otherwise) const { return k < In.size() ? In[k] : otherwise; }
};

// A real parameter line "V.member=value;" (kind 2) reported as `reported` in a range error.
void RealLine(TCodeGenerator& g, const model::TBlock& b, int32_t index, const std::string& member, long double value,
              const std::string& reported = {});
// A plain line "V.member=value;" (kind 6): integers and flags.
void PlainLine(TCodeGenerator& g, const model::TBlock& b, int32_t index, const std::string& member, int32_t value);

// A string line (kind 8): the text goes raw, the generator writes it as a C string.
void TextLine(TCodeGenerator& g, const model::TBlock& b, int32_t index, const std::string& member, const std::string& text);
// The string line pair for a member holding a file name the generated program opens: the name
// as the path's bytes on this disk.
void PathLine(TCodeGenerator& g, const model::TBlock& b, int32_t index, const std::string& member, const std::string& path);
// A character line (kind 9): the character in single quotes.
void CharLine(TCodeGenerator& g, const model::TBlock& b, int32_t index, const std::string& member, char c);

// Error 18 (no emitter for this number format) for a block whose library exists in floating
// point only: its C would compute with integers what the block computes with reals.
int32_t FloatingPointOnly(TCodeGenerator& g, const model::TBlock& b);

// The suffix numbers of formula expressions carry in the run's format: "L" for long double, so
// that they keep its precision; none otherwise.
std::string FormulaLiteralSuffix(const TCodeGenerator& g);

// Passes 1 (the header into "Include"), 2 (the structure variable), 4 (the library block) and 8
// (prefix + "_free(&V);") of the blocks that are one structure and calls of their library;
// false for the other passes, which the block's emitter writes.
struct TStructureBlock {
  const char* Header;
  const char* Structure;
  const char* Library;
  const char* Prefix;
};
bool StructurePass(TCodeGenerator& g, const model::TBlock& b, int32_t index, int pass, const TStructureBlock& k);

// The call of passes 6 and 7: `open` with the structure's address, then one line per signal
// indented under the opening parenthesis, "," after each but the last, which ends the call with
// `tail`.
void CallLines(TCodeGenerator& g, const std::string& open, const std::string& v, const std::vector<std::string>& args,
               const std::string& tail);

// head + args joined by ",", + tail as one C body line.
std::string CallText(const std::string& head, const std::vector<std::string>& args, const std::string& tail = ");");

}  // namespace velix::codegen::emitters
