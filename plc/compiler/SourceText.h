#pragma once
// The boundary between editor text and the text the scanners read.
//
// Hand-off: in  - editor text: UTF-8, LF or CR LF line ends, last line with or without a break.
//           out - Windows-1252 bytes, every line ended by CR LF (the last one too), which is
//                 what the scanners' columns and the grammar's final line break assume; and back.
// A program typed in the editor therefore compiles with the same messages, lines and columns
// as the same program read from a Windows-1252 CR LF file.
#include <optional>
#include <string>
#include <string_view>

namespace velix::plc {

std::string ToCompilerText(std::string_view editorText);
std::string ToEditorText(std::string_view compilerText);

// Formats editor text; nothing when the text cannot be formatted (syntax error, or a comment
// left open at the end).
std::optional<std::string> FormatEditorText(std::string_view editorText);

}  // namespace velix::plc
