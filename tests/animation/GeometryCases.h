#pragma once
// Cases of drawing calls computed in python: "CASE<TAB><element line>", then the calls a
// recording canvas shows when the element paints.
#include "animation/ElementFactory.h"
#include "animation/Graph.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace velix::anx {

struct TGeometryCase {
  std::string Line;
  std::vector<std::string> Calls;
};

inline std::vector<TGeometryCase> LoadGeometryCases(const std::string& file) {
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/animation/" + file);
  std::vector<TGeometryCase> cases;
  std::string text;
  while (std::getline(in, text)) {
    if (text.rfind("CASE\t", 0) == 0) {
      cases.push_back({text.substr(5), {}});
    } else if (!text.empty() && text[0] != '#' && !cases.empty()) {
      cases.back().Calls.push_back(text);
    }
  }
  return cases;
}

// The fields of a line between its TAB characters.
inline std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

// The element of the keyword at the line's start, read from the rest of the line.
inline std::unique_ptr<TGraph> ReadElementLine(TPicture& p, const std::string& full) {
  const std::size_t tab = full.find('\t');
  auto element = CreateElement(p, full.substr(0, tab));
  if (!element) return nullptr;
  std::string rest = full.substr(tab + 1);
  element->ReadLine(rest);
  return element;
}

}  // namespace velix::anx
