/*
 * Opens a page of the program's help folder through a viewer callback supplied by the caller, and
 * shows an error message when that fails.
 */
#include "shell/ViewCommands.h"

#include <filesystem>

#include "platform/UiServices.h"
#include "shell/MainForm.h"

namespace velix::shell {

std::string HelpPagePath(const TMainForm& form, const std::string& page) {
  return form.ProgramDir + "help/" + page + ".html";
}

bool LoadWebPage(TMainForm& form, const std::string& page, const std::function<bool(const std::string&)>& open) {
  const std::string path = HelpPagePath(form, page);
  std::error_code ec;
  // The error_code overload does not throw. A filesystem error or an empty callback also leads to
  // the message.
  if (std::filesystem::is_regular_file(path, ec) && open && open(path)) return true;
  form.MsgBox(1573, 1002, MB_ICONERROR);
  return false;
}

}  // namespace velix::shell
