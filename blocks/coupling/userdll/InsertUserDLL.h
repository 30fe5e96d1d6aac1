#pragma once
// A plug-in block inserted from a menu entry or a tool button whose hint names its library
// ("short|long": the long part, else the whole hint).
#include <string>

namespace velix {
class TMainForm;
}

namespace velix::coupling {

class TUser1;

// Nothing while a run is in progress or the system is read-only (null then); otherwise the
// new placed block, bound to the library, with the pins of its port record.
TUser1* InsertUserDLL(TMainForm& form, const std::string& hint);

}  // namespace velix::coupling
