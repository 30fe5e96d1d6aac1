#pragma once
// Whether a file name carries an extension: a dot in the file's own name, after the last folder
// separator ("/", and "\" and ":" of the stored Windows forms). A dot in a folder's name
// ("v1.2/ergebnis") is no extension, so a default extension is still appended to such a name.
#include <string_view>

namespace velix::rtl {

inline bool HasFileExtension(std::string_view name) {
  const std::size_t separator = name.find_last_of("/\\:");
  const std::string_view own = separator == std::string_view::npos ? name : name.substr(separator + 1);
  return own.find('.') != std::string_view::npos;
}

}  // namespace velix::rtl
