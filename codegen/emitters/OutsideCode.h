#pragma once
// The emitters of blocks whose C text comes from outside the generator: the CCODE block's
// function from the I/O description file, the plug-in block's text from its library and the
// hardware block's from its driver.
#include <string>
#include <vector>

#include "codegen/EmitterTable.h"

namespace velix::codegen {
struct TCCodeIOObject;
}

namespace velix::codegen::emitters {

void RegisterOutsideCode(TEmitterTable& table);

// The call lines of an I/O function: inputs by value (each behind its parameter's kind
// character), outputs by address, continuation lines indented under the opening parenthesis.
std::vector<std::string> IOFunctionCall(const TCCodeIOObject& fn, const std::vector<std::string>& inputs,
                                        const std::vector<std::string>& outputs);

}  // namespace velix::codegen::emitters
