#pragma once
// What the block dialogs need from the rest of the program, reached through one settable
// record so dialogs can be built and tested without the main window: help by context number or
// topic, the system file name and its
// project information, and the folder of the tool resource library.
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/ui/ProjectInfoDialog.h"

namespace velix::ui {

struct TBlockDialogServices {
  // Help by context number (the block type id) and by topic name. The defaults open
  // "help/<number or topic>.html" in the program folder when that page exists.
  std::function<void(int32_t context)> ShowHelpContext;
  std::function<void(const std::string& topic)> ShowHelpTopic;
  // The open system's file name and project information (empty when unset).
  std::function<std::string()> SystemFileName;
  std::function<TProjectInfo()> ProjectInfo;
  // Folder of the resource libraries KXTOOL6 and KXPICT (the program folder when empty).
  QString ToolLibraryFolder;
};

TBlockDialogServices& BlockDialogServices();

// The help calls with the defaults described above. A missing page is named by `title` (the
// block dialog's caption) where one is given, not by its number.
void ShowHelpContext(int32_t context, const std::string& title = {});
void ShowHelpTopic(const std::string& topic);

// Opens the help page `page` in the desktop's viewer; where there is no such page (false then,
// naming `topic`), or the viewer fails after it started, says so through the program's
// message services rather than doing nothing.
bool OpenHelpPageFile(const QString& page, const std::string& topic);

}  // namespace velix::ui
