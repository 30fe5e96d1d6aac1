// The code generator's files on arbitrary bytes; the first byte chooses: even the settings
// file (*.CCG, keyed or positional; a file taken is written again and read back), odd the I/O
// description file (its functions then looked up and marked as the blocks use them).
#include "codegen/CCodeConfig.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  if (size == 0) return 0;
  const bool settings = data[0] % 2 == 0;
  ++data, --size;
  codegen::TCCodeConfigObject config;
  const std::string folder = fuzz::FuzzFolder().string();
  if (settings) {
    const std::string file = fuzz::WriteInput("input.CCG", data, size);
    if (config.LoadFromFile(file, folder).empty()) {
      const std::string again = (fuzz::FuzzFolder() / "again.CCG").string();
      config.WriteSettings(again);
      codegen::TCCodeConfigObject back;
      back.LoadFromFile(again, folder);
    }
    return 0;
  }
  if (!config.LoadIODescription(fuzz::WriteInput("input_io.c", data, size))) return 0;
  for (codegen::TCCodeIOObject& io : config.IODescription) {
    (void)config.FindIOFunction(io.SectionName);
    io.AddUse();
  }
  config.MarkAvailableIOFunctions();
  return 0;
}
