// The instruction-list compiler on arbitrary editor text: a compiled program or numbered
// messages, never a fault of its own.
#include "plc/compiler/Compile.h"
#include "plc/engine/RelvoClass.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  plc::TRelvo_Class plc(20, 20, 20);
  const plc::CompileResult result = plc::CompileEditorText(plc, fuzz::AsText(data, size));
  (void)result;
  return 0;
}
