// Superblock files on arbitrary bytes. Opened for editing, a file that was taken is saved with
// its interface, and the saved file must open again and save to the same bytes. Then a
// superblock of a diagram names the file: its interface is read, its record round-trips, the
// expansion for a run and its removal happen as a run does them, and the diagram holding it is
// run with each method, painted, documented and generated as C code.
#include "shell/BlockFactory.h"
#include "shell/SuperblockExpansion.h"
#include "shell/SystemFile.h"
#include "studies/Superblock.h"
#include "tests/fuzz/SystemUse.h"

namespace {

using namespace velix;

// Editing the file itself: open, save, open the saved file, save it again.
void EditRoundTrip(const std::string& path) {
  fuzz::TQuietForm quiet;
  TMainForm& form = quiet.Form;
  if (!form.OpenSystemFile(path, false, true)) return;
  const std::string first = (fuzz::FuzzFolder() / "FIRST.SBL").string();
  if (!fuzz::SaveOnTheDay(form, first)) return;
  fuzz::TQuietForm again;
  FUZZ_CHECK(again.Form.OpenSystemFile(first, false, true));
  FUZZ_CHECK(fuzz::Records(again.Form) == fuzz::Records(form));
  const std::string second = (fuzz::FuzzFolder() / "SECOND.SBL").string();
  FUZZ_CHECK(fuzz::SaveOnTheDay(again.Form, second));
  FUZZ_CHECK(fuzz::FileBytes(second) == fuzz::FileBytes(first));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput("INPUT.SBL", data, size);
  EditRoundTrip(path);

  fuzz::TQuietForm quiet;
  TMainForm& form = quiet.Form;
  form.FileVersion = shell::VersionToBuildNumber(shell::kProgramFileVersion);  // records as written now
  auto* s = dynamic_cast<studies::TSuperblock*>(form.CreateBlock(383, false, true, false, -1, false));
  if (s == nullptr) return 0;
  s->FileName = path;
  if (!s->ReloadSuperblockHeader(false)) return 0;
  s->FileName = "input.sbl";  // found again through the search folder, case ignored

  // The superblock's record read back resolves its file name through the search folders; what
  // that block writes, a block reading it writes again.
  {
    fuzz::TQuietForm again, third;
    again.Form.FileVersion = third.Form.FileVersion = form.FileVersion;
    model::TBlock* read = fuzz::ReadBlockRecord(again.Form, fuzz::RecordOf(*s));
    FUZZ_CHECK(read != nullptr);
    const std::string record = fuzz::RecordOf(*read);
    model::TBlock* back = fuzz::ReadBlockRecord(third.Form, record);
    FUZZ_CHECK(back != nullptr);
    FUZZ_CHECK(fuzz::RecordOf(*back) == record);
  }

  if (shell::ExpandSuperblocks(form)) {
    for (int32_t i = 0; i < form.BlockList.Count(); ++i) form.BlockList.Get(i)->CanSimulate();
  }
  shell::RemoveExpandedBlocks(form);
  FUZZ_CHECK(form.BlockList.Count() == 1);
  fuzz::UseSystem(form);
  FUZZ_CHECK(form.BlockList.Count() == 1);
  return 0;
}
