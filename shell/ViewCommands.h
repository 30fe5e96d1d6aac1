#pragma once
// The help and web pages the program carries in its "help" folder.
#include <functional>
#include <string>

namespace velix {
class TMainForm;
}

namespace velix::shell {

// Pages of the help folder: the contents ("&Index"), the product's home page, its news and the
// bug-report form.
inline constexpr const char* kHelpIndexPage = "index";
inline constexpr const char* kHomePage = "homepage";
inline constexpr const char* kNewsPage = "neuigkeiten";
inline constexpr const char* kBugReportPage = "bugreport";

// "<ProgramDir>help/<page>.html".
std::string HelpPagePath(const TMainForm& form, const std::string& page);

// Opens the page through `open` (the desktop's viewer); message 1573 ("Fehler", error icon)
// when the page is missing or the viewer cannot be started. True when it was opened.
bool LoadWebPage(TMainForm& form, const std::string& page, const std::function<bool(const std::string& path)>& open);

}  // namespace velix::shell
