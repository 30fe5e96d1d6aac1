// Superblock files on arbitrary bytes: the interface read when a superblock names the file,
// then the expansion for a run and its removal, as a run does them.
#include "shell/BlockFactory.h"
#include "shell/SuperblockExpansion.h"
#include "studies/Superblock.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  const std::string path = fuzz::WriteInput("INPUT.SBL", data, size);
  fuzz::TQuietForm quiet;
  TMainForm& form = quiet.Form;
  auto* s = dynamic_cast<studies::TSuperblock*>(form.CreateBlock(383, false, true, false, -1, false));
  if (s == nullptr) return 0;
  s->FileName = path;
  s->ReloadSuperblockHeader(false);
  s->FileName = "input.sbl";  // found again through the search folder, case ignored
  if (shell::ExpandSuperblocks(form)) {
    for (int32_t i = 0; i < form.BlockList.Count(); ++i) form.BlockList.Get(i)->CanSimulate();
  }
  shell::RemoveExpandedBlocks(form);
  return 0;
}
