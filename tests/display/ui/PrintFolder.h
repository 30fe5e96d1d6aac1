#pragma once
// Printing without a printer writes PDF files into the start folder and says so in a box: runs a
// print command with the start folder set to a test folder and the boxes kept.
#include <filesystem>
#include <functional>

#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"

namespace velix::display::test {

inline void PrintIn(const std::filesystem::path& dir, TScriptedUiServices& boxes, const std::function<void()>& print) {
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  velix::ui::SetAppUiServices(&boxes);
  print();
  velix::ui::SetAppUiServices(nullptr);
  std::filesystem::current_path(cwd);
}

// The same in a start folder that has gone meanwhile: no job can write its file there.
inline void PrintInVanishedFolder(const std::filesystem::path& dir, TScriptedUiServices& boxes,
                                  const std::function<void()>& print) {
  const auto gone = dir / "weg";
  std::filesystem::create_directories(gone);
  PrintIn(gone, boxes, [&] {
    std::filesystem::remove_all(gone);
    print();
  });
}

}  // namespace velix::display::test
