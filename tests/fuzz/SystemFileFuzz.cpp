// The system-file reader on arbitrary bytes: a file is taken or refused with a message, never
// read out of bounds; a file that was taken is written again and read back.
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  const std::string path = fuzz::WriteInput("input.bsy", data, size);
  fuzz::TQuietForm quiet;
  if (quiet.Form.OpenSystemFile(path, false, true)) {
    const std::string again = (fuzz::FuzzFolder() / "again.bsy").string();
    if (quiet.Form.SaveAs(again)) quiet.Form.OpenSystemFile(again, false, true);
  }
  return 0;
}
