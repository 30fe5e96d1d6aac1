#include "shell/RunEnvironment.h"

#include "platform/rtl/RealText.h"

namespace velix::shell {

// The general real text stands in until the settings' number form is available here.
std::string TRunEnvironment::FloatToStrCfg(long double x) { return rtl::GeneralText(x, 15); }

}  // namespace velix::shell
