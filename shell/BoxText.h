#pragma once
// The text or caption of a box composed from a numbered message text. A number missing from the
// string table (a damaged installation: the lookup gives the empty text) turns the whole box into
// the missing-text box under the caller's flags, whatever the caller composed around the text, so
// a box never shows a text with its message left out and a question still gets its answer.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/rtl/Format.h"

namespace velix {

class TUiServices;

struct TBoxText {
  std::string Text;
  bool Missing = false;

  TBoxText(std::string text, bool missing = false) : Text(std::move(text)), Missing(missing) {}  // NOLINT: texts compose
  TBoxText(const char* text) : Text(text) {}                                                      // NOLINT: texts compose

  // The numbered text taken as a format (%s ...) for `args`.
  TBoxText Formatted(std::initializer_list<rtl::FormatArg> args) const {
    return {Missing ? std::string() : rtl::Format(Text, args), Missing};
  }
};

inline TBoxText operator+(TBoxText a, const TBoxText& b) {
  a.Text += b.Text;
  a.Missing = a.Missing || b.Missing;
  return a;
}
inline TBoxText operator+(TBoxText a, const std::string& b) { return std::move(a) + TBoxText(b); }
inline TBoxText operator+(TBoxText a, const char* b) { return std::move(a) + TBoxText(b); }
inline TBoxText operator+(const std::string& a, const TBoxText& b) { return TBoxText(a) + b; }
inline TBoxText operator+(const char* a, const TBoxText& b) { return TBoxText(a) + b; }

// Text number id of the program's string table for a box, marked missing when the table has none.
TBoxText NumberedText(int32_t id);

// Shows the box, or the missing-text box when a numbered part of it is missing.
int ShowBox(TUiServices& ui, const TBoxText& text, const TBoxText& caption, unsigned flags);

}  // namespace velix
