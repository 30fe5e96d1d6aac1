#include "plc/compiler/SourceText.h"

#include "plc/compiler/Formatter.h"
#include "platform/rtl/Cp1252.h"

namespace velix::plc {

namespace {

// Every line ended by CR LF, the last one too; a lone CR or LF counts as a line end.
std::string WithCrLf(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16 + 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  return out;
}

std::string WithLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

std::string ToCompilerText(std::string_view editorText) { return WithCrLf(rtl::Utf8ToCp1252(editorText)); }

std::string ToEditorText(std::string_view compilerText) { return rtl::Cp1252ToUtf8(WithLf(compilerText)); }

// The formatter runs on the UTF-8 bytes themselves: outside comments the language knows only
// ASCII (any other byte is a syntax error there), comments are copied byte for byte and are
// never measured, so the layout equals that of the Windows-1252 text, and a comment character
// that Windows-1252 lacks is kept instead of becoming "?".
std::optional<std::string> FormatEditorText(std::string_view editorText) {
  std::string formatted;
  if (!FormatSource(WithCrLf(editorText), formatted)) return std::nullopt;
  return WithLf(formatted);
}

}  // namespace velix::plc
