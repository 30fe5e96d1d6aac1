#include "shell/RunEnvironment.h"

#include "platform/rtl/RealText.h"
#include "shell/SuperblockExpansion.h"

namespace velix::shell {

bool TRunEnvironment::ExpandSuperblocks(TMainForm& form) { return shell::ExpandSuperblocks(form); }

void TRunEnvironment::RemoveExpandedBlocks(TMainForm& form) { shell::RemoveExpandedBlocks(form); }

// The general real text stands in until the settings' number form is available here.
std::string TRunEnvironment::FloatToStrCfg(long double x) { return rtl::GeneralText(x, 15); }

}  // namespace velix::shell
