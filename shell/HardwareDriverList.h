#pragma once
// The list of hardware drivers the driver loader finds in the "drv" folder beside the program.
#include <string>
#include <vector>

namespace velix {
class TMainForm;
}

namespace velix::shell {

struct THardwareDriverList {
  std::string Folder;  // shown above the list
  std::vector<std::string> Names;
};

// Closes the loader's drivers, opens every driver library of the folder again and lists their
// names. Without a loader the list is empty; the folder is named all the same.
THardwareDriverList SearchHardwareDrivers(TMainForm& form);

}  // namespace velix::shell
