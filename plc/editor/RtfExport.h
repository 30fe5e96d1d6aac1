#pragma once
// The program text as a Rich Text document in the highlighter's colours: comments green,
// labels magenta, strings purple, numbers blue, physical addresses red, keywords bold.
#include <string>
#include <string_view>

namespace velix::plc::editor {

// editorText: UTF-8 with LF line ends; the result is RTF with Windows-1252 escapes and CR LF.
std::string AwlToRtf(std::string_view editorText, const std::string& fontName, int pointSize);
// Writes the document; false when the file cannot be written.
bool ExportAwlRtf(const std::string& path, std::string_view editorText, const std::string& fontName, int pointSize);

}  // namespace velix::plc::editor
