#include "plc/compiler/SourceText.h"

#include "plc/compiler/Formatter.h"
#include "platform/rtl/Cp1252.h"

namespace velix::plc {

std::string ToCompilerText(std::string_view editorText) {
  const std::string bytes = rtl::Utf8ToCp1252(editorText);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16 + 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  return out;
}

std::string ToEditorText(std::string_view compilerText) {
  std::string out;
  out.reserve(compilerText.size());
  for (size_t i = 0; i < compilerText.size(); ++i) {
    if (compilerText[i] == '\r' && i + 1 < compilerText.size() && compilerText[i + 1] == '\n') continue;
    out += compilerText[i];
  }
  return rtl::Cp1252ToUtf8(out);
}

std::optional<std::string> FormatEditorText(std::string_view editorText) {
  std::string formatted;
  if (!FormatSource(ToCompilerText(editorText), formatted)) return std::nullopt;
  return ToEditorText(formatted);
}

}  // namespace velix::plc
