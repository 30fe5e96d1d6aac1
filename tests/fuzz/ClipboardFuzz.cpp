// Copy files on arbitrary bytes. The first two bytes choose the paste point (snapped to the grid
// as a click is); the rest is the copy file. A file that was pasted into a form is copied
// again, and that copy must paste into another form and copy to the same bytes. The pasted
// blocks are then used as a user uses a diagram: run, painted, documented, generated.
#include "shell/EditCommands.h"
#include "tests/fuzz/SystemUse.h"

namespace {

using namespace velix;

bool PasteAndCopy(TMainForm& form, const std::string& from, const std::string& to, int x, int y) {
  if (!shell::PasteBlocksAt(form, from, x, y)) return false;
  FUZZ_CHECK(shell::CopySelection(form, to));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int x = data[0] * 7, y = data[1] * 7;
  const std::string path = fuzz::WriteInput("input.cpy", data + 2, size - 2);
  fuzz::TQuietForm quiet;
  TMainForm& form = quiet.Form;
  const std::string first = (fuzz::FuzzFolder() / "first.cpy").string();
  if (!PasteAndCopy(form, path, first, x, y)) return 0;
  {
    fuzz::TQuietForm again;
    const std::string second = (fuzz::FuzzFolder() / "second.cpy").string();
    FUZZ_CHECK(PasteAndCopy(again.Form, first, second, x, y));
    FUZZ_CHECK(fuzz::FileBytes(second) == fuzz::FileBytes(first));
  }
  fuzz::UseSystem(form);
  return 0;
}
