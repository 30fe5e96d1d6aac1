/*
 * Gives the run environment's default superblock expansion and message-log hooks, each forwarding
 * the form unchanged to the shell's free function of the same name and passing its result back.
 */
#include "shell/RunEnvironment.h"

#include "shell/MessageLog.h"
#include "shell/SuperblockExpansion.h"

namespace velix::shell {

bool TRunEnvironment::ExpandSuperblocks(TMainForm& form) { return shell::ExpandSuperblocks(form); }

void TRunEnvironment::RemoveExpandedBlocks(TMainForm& form) { shell::RemoveExpandedBlocks(form); }

bool TRunEnvironment::OpenMessageLog(TMainForm& form) { return shell::OpenMessageLog(form); }

void TRunEnvironment::CloseMessageLog(TMainForm& form) { shell::CloseMessageLog(form); }

}  // namespace velix::shell
