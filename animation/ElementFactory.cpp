/*
 * Maps element keywords and animation class names to creator functions. Keywords come from one
 * fixed table, and a class can only be registered under a table entry. Creation first runs the
 * element registrations once, then looks the keyword up, falling back to a placeholder for a known
 * keyword without a class. Animation class names live in a separate map that accepts any name.
 */
#include "animation/ElementFactory.h"

#include "animation/Picture.h"

#include <functional>
#include <map>
#include <string>

namespace velix::anx {

namespace {

constexpr std::array<std::string_view, kElementKeywordCount> kKeywords{
    "SEPARATOR", "LINE", "LINE2", "DYNLINE", "HEATING", "CIRCLE", "VMEASURE", "HMEASURE",
    "SPRING", "RECT", "BELT2", "ARC",
    "VALVE", "VALVE3", "PUMP", "MOTOR", "BELT", "HYDCYL", "TANK", "HPIPE", "VPIPE", "ANADISP",
    "PARALL", "ROLL", "HROLLBELT", "VROLLBELT",
    "YTPLOT", "TABLE", "MSGLIST", "XYPLOT", "TIME", "DATE", "RRECT", "SHADRECT", "ELLIPSE",
    "TRIANG", "POLYLINE", "BITMAP", "WMF",
    "LABEL", "MESSAGE", "NUMBER", "LCD", "7SEG", "LCDTEXT", "AVI", "SWITCH", "INFOTEXT",
    "DYNBMP", "ROTKNOB", "BMPBUTTON", "STATEBMP", "3/2-VALVE", "5/2-VALVE", "BMPSEQ",
    "BUTTON", "DLGBUTTON", "YTANALYZE", "KEY", "KEYSTATE", "EDIT", "SPINEDIT", "CHECKBOX",
    "COMBOBOX", "LISTBOX", "RADIOGROUP", "TRACKBAR", "VTRACKBAR", "UPDOWN",
    "PROGRESSBAR", "HBAR", "VBAR", "THMETER", "VSCALE", "HSCALE", "VBARGRAPH", "HBARGRAPH",
    "LED", "PHOTOSENSOR", "RECTLED", "SOUND", "FILLCOLOR", "BMPSEQGENERATOR",
};

// Function-local maps are built on first use, so a registration works whenever it runs.
std::map<std::string_view, TElementCreator>& Creators() {
  static std::map<std::string_view, TElementCreator> creators;
  return creators;
}

std::map<std::string, TElementCreator, std::less<>>& AnimationCreators() {
  static std::map<std::string, TElementCreator, std::less<>> creators;
  return creators;
}

void EnsureRegistered() {
  // The static's initializer runs exactly once, even when the first calls are concurrent.
  static const bool done = [] {
    RegisterAnimationElements();
    return true;
  }();
  (void)done;
}

}  // namespace

const std::array<std::string_view, kElementKeywordCount>& ElementKeywords() { return kKeywords; }

bool IsElementKeyword(std::string_view keyword) {
  for (std::string_view k : kKeywords)
    if (k == keyword) return true;
  return false;
}

bool RegisterElementClass(std::string_view keyword, TElementCreator creator) {
  for (std::string_view k : kKeywords) {
    if (k == keyword) {
      // The map key is the table's own view, not the caller's, so it stays valid after the
      // caller's string goes away.
      Creators()[k] = creator;
      return true;
    }
  }
  return false;
}

std::unique_ptr<TGraph> CreateElement(TPicture& window, std::string_view keyword) {
  EnsureRegistered();
  if (!IsElementKeyword(keyword)) return nullptr;
  const auto it = Creators().find(keyword);
  if (it != Creators().end()) return it->second(window, window.Values);
  // Example: an unregistered "LINE" gives a placeholder that keeps "LINE", while "line" was
  // already refused above.
  return std::make_unique<TPlaceholderGraph>(window, window.Values, std::string(keyword));
}

void RegisterAnimationClass(std::string_view className, TElementCreator creator) {
  AnimationCreators()[std::string(className)] = creator;
}

std::unique_ptr<TGraph> CreateAnimation(TPicture& window, std::string_view className) {
  EnsureRegistered();
  const auto it = AnimationCreators().find(className);
  // There is no keyword check here: any registered class name works.
  return it == AnimationCreators().end() ? nullptr : it->second(window, window.Values);
}

}  // namespace velix::anx
