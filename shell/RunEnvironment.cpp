#include "shell/RunEnvironment.h"

#include "shell/SuperblockExpansion.h"

namespace velix::shell {

bool TRunEnvironment::ExpandSuperblocks(TMainForm& form) { return shell::ExpandSuperblocks(form); }

void TRunEnvironment::RemoveExpandedBlocks(TMainForm& form) { shell::RemoveExpandedBlocks(form); }

}  // namespace velix::shell
