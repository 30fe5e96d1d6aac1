#pragma once
// Qt keys as the Windows key codes the elements and the picture's key settings use.
#include <cstdint>

namespace velix::anx {

// The Windows key code of a Qt key (Qt::Key), 0 for keys without one.
int32_t WindowsKeyCode(int qtKey);

}  // namespace velix::anx
