#pragma once
// The help "ANX.HLP": HTML pages beside the plug-in, one per element keyword with its property
// rows (labels and the defaults a new element takes) and a contents page linking them.
#include <string>
#include <string_view>

namespace velix::anx {

// "RECT.html"; a "/" in a keyword ("3/2-VALVE") becomes "_".
std::string HelpPageFileName(std::string_view keyword);
// The page of one keyword; empty for a keyword without a built class.
std::string ElementHelpPage(std::string_view keyword);
// "index.html": every keyword with a page, by palette page.
std::string HelpContentsPage();

}  // namespace velix::anx
