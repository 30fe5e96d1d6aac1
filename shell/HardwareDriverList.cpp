/*
 * Lists the names of the hardware drivers the loader finds under ProgramDir's "drv" folder. It
 * reopens every driver library there and asks for names by index until the loader answers false.
 */
#include "shell/HardwareDriverList.h"

#include <array>

#include "shell/MainForm.h"

namespace velix::shell {

namespace {
// A loader that never says "no more" must not hang the program.
constexpr int32_t kMaxDrivers = 1000;
constexpr int32_t kNameSize = 255;
}  // namespace

THardwareDriverList SearchHardwareDrivers(TMainForm& form) {
  THardwareDriverList list;
  const THWLoaderFunctions& f = form.HWLoaderFunctions;
  if (f.LD_CloseDriver != nullptr) f.LD_CloseDriver();
  list.Folder = form.ProgramDir + "drv";
  const std::string pattern = list.Folder + "/*.so";
  if (f.LD_OpenDriver != nullptr) f.LD_OpenDriver(pattern.c_str());
  // Without a name query the list holds only the folder.
  if (f.LD_GetHWName == nullptr) return list;
  for (int32_t i = 0; i < kMaxDrivers; ++i) {
    std::array<char, kNameSize + 1> buffer{};
    // The loader is given one byte less than the buffer, and the last byte is forced to '\0' even
    // if it fills all of them.
    if (!f.LD_GetHWName(i, buffer.data(), kNameSize)) break;
    buffer.back() = '\0';
    list.Names.emplace_back(buffer.data());
  }
  return list;
}

}  // namespace velix::shell
