#pragma once
// C text handed over by plug-in and hardware blocks: collected chunk by chunk from the block's
// supplier once per pass, sorted into the output sections by the directives it carries, its
// placeholders replaced by the block's C names and signal expressions, and its CASSIGN commands
// turned into parameter assignments.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "codegen/CodeGenerator.h"

namespace velix::codegen::emitters {

// One call of a supplier: (mode word, buffer, size told) -> non-zero when another chunk follows.
using TCodeSupplier = std::function<int32_t(int32_t mode, char* text, int32_t size)>;

// The mode word: pass in the low 16 bits, "parameters as constants" in bit 16.
int32_t CodeTextMode(int pass, bool parameterAsConstant);

// Calls the supplier until it returns 0 and gives the collected lines with "#BlckStr" and
// "#SpaceOfBlckStr" replaced. `cancelled` is asked between chunks.
std::vector<std::string> CollectCodeText(const TCodeSupplier& supplier, int pass, bool parameterAsConstant,
                                         const std::string& blockVariable,
                                         const std::function<bool()>& cancelled = {});

// Sorts collected lines into the generator's sections for the pass. Returns the error code.
int32_t PlaceCodeText(TCodeGenerator& g, model::TBlock& b, int32_t index, int pass, std::vector<std::string> lines);

// The parts of one CASSIGN line; false when it lacks items or names more than two names.
struct TCAssign {
  std::string Command, DisplayName, Value;
  std::vector<std::string> Names;
};
bool ParseCAssign(const std::string& line, TCAssign& out);
// Emits the assignment; 0, or 18 for a command outside the table.
int32_t ExecuteCAssign(TCodeGenerator& g, const model::TBlock& b, int32_t index, const TCAssign& a);

// The whole emitter of a block with a supplier (none: nothing contributed).
int32_t EmitSuppliedCode(TCodeGenerator& g, model::TBlock& b, int32_t index, int pass, const TCodeSupplier& supplier);

}  // namespace velix::codegen::emitters
