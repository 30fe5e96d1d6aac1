/*
 * Builds the HTML help pages from the palette table and the element factory. ElementHelpPage
 * creates a throwaway element in a scratch picture, lets it fill a property grid with its labels
 * and defaults, and renders those rows as a table. HelpContentsPage walks the palette pages and
 * links each keyword whose page comes out non-empty, naming the link target with HelpPageFileName.
 * All table and grid text passes through Escaped before it enters the HTML.
 */
#include "animation/designer/HelpPages.h"

#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/designer/PaletteTable.h"

namespace velix::anx {

namespace {

// Replaces only <, >, & and the double quote with entities, so "a<b" becomes "a&lt;b"; every other
// byte, including UTF-8 sequences, is copied as it is.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Head(std::string_view title) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + Escaped(title) +
         "</title></head><body>\n<h1>" + Escaped(title) + "</h1>\n";
}

// The first non-animation entry with this keyword gives the hint; with none the result is empty
// and the title reads "KEYWORD - ".
std::string HintOf(std::string_view keyword) {
  for (const TPaletteEntry& e : PaletteEntries())
    if (e.Tag < kFirstAnimationTag && e.Element == keyword) return std::string(e.Hint);
  return {};
}

}  // namespace

std::string HelpPageFileName(std::string_view keyword) {
  std::string name(keyword);
  for (char& c : name)
    if (c == '/') c = '_';
  return name + ".html";
}

std::string ElementHelpPage(std::string_view keyword) {
  TPicture picture;
  auto element = CreateElement(picture, keyword);
  if (!element || IsPlaceholderElement(*element)) return {};
  // Two element rows are needed because the element is told to use element row 1; passing true
  // makes it write its defaults into column 1.
  TStringGrid elements, properties;
  elements.RowCount = 2;
  element->InitPropertyGrid(elements, properties, 1, true);
  std::string page = Head(std::string(keyword) + " - " + HintOf(keyword));
  page += "<table border=\"1\" cellpadding=\"3\">\n<tr><th>Zeile</th><th>Eigenschaft</th><th>Vorgabe</th></tr>\n";
  // Row 0 holds the grid's header and is skipped, so the printed number is the grid row itself.
  for (int r = 1; r < properties.RowCount; ++r)
    page += "<tr><td>" + std::to_string(r) + "</td><td>" + Escaped(properties.Cell(0, r)) + "</td><td>" +
            Escaped(properties.Cell(1, r)) + "</td></tr>\n";
  page += "</table>\n<p><a href=\"index.html\">Inhalt</a></p>\n</body></html>\n";
  return page;
}

std::string HelpContentsPage() {
  std::string page = Head("ANX - Grafik- und Bedienelemente");
  for (int p = 0; p < kPalettePageCount; ++p) {
    std::string items;
    for (const TPaletteEntry& e : PaletteEntries()) {
      // Besides animation entries, this also drops keywords whose class is not built, because
      // their page is empty.
      if (e.Page != p || e.Tag >= kFirstAnimationTag || ElementHelpPage(e.Element).empty()) continue;
      items += "<li><a href=\"" + HelpPageFileName(e.Element) + "\">" + Escaped(e.Element) + "</a> " +
               Escaped(e.Hint) + "</li>\n";
    }
    // A palette page with no linked keyword gets no heading at all.
    if (items.empty()) continue;
    page += "<h2>" + std::string(PalettePageNames()[static_cast<std::size_t>(p)]) + "</h2>\n<ul>\n" + items + "</ul>\n";
  }
  return page + "</body></html>\n";
}

}  // namespace velix::anx
