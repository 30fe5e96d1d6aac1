// Writes the plug-in's help pages into the folder given as the argument (ANX.HLP beside
// ANX.so): one page per element keyword with a built class and the contents page.
#include "animation/ElementFactory.h"
#include "animation/designer/HelpPages.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  using namespace velix::anx;
  if (argc != 2) {
    std::cerr << "usage: MakeHelpPages <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
  };
  bool ok = write("index.html", HelpContentsPage());
  for (std::string_view keyword : ElementKeywords()) {
    const std::string page = ElementHelpPage(keyword);
    if (!page.empty()) ok = write(HelpPageFileName(keyword), page) && ok;
  }
  return ok ? 0 : 1;
}
