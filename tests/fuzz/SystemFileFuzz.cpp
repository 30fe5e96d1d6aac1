// The system-file reader on arbitrary bytes: a file is taken or refused with a message, never
// read out of bounds. A file that was taken is saved, and the saved file must open again and
// save to the same bytes with the same block records (a writer that writes what its reader
// refuses, or a value that moves on the way, stops the target). Then the system is used as a
// user uses it: run check and order, a few steps with each integration method, the diagram
// painted, documented and generated as C code, the blocks' parameter lists read back.
#include "tests/fuzz/SystemUse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  const std::string path = fuzz::WriteInput("input.bsy", data, size);
  fuzz::TQuietForm quiet;
  TMainForm& form = quiet.Form;
  if (!form.OpenSystemFile(path, false, true)) return 0;
  const std::string first = (fuzz::FuzzFolder() / "first.bsy").string();
  if (fuzz::SaveOnTheDay(form, first)) {
    fuzz::TQuietForm again;
    FUZZ_CHECK(again.Form.OpenSystemFile(first, false, true));
    FUZZ_CHECK(fuzz::Records(again.Form) == fuzz::Records(form));
    const std::string second = (fuzz::FuzzFolder() / "second.bsy").string();
    FUZZ_CHECK(fuzz::SaveOnTheDay(again.Form, second));
    FUZZ_CHECK(fuzz::FileBytes(second) == fuzz::FileBytes(first));
  }
  fuzz::UseSystem(form);
  return 0;
}
