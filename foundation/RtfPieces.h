#pragma once
// The pieces of RTF with which the documentation is written: fonts, paragraphs, indents, boxes,
// tables and text. Each function returns the exact text one primitive appends; RtfWriter.h writes
// them to the open document and flushes it after each one. Texts are UTF-8 in memory; the escaped
// forms refer to their Windows-1252 bytes, which is what an RTF reader expects, and a letter the
// code page lacks goes in as its Unicode number.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velix {

// The one-font table; the name goes in escaped as RtfEscape does, without ";".
std::string RtfFontTable(std::string_view fontName);
std::string RtfFontSize(int32_t points);
std::string RtfBold(bool on);
std::string RtfItalic(bool on);
std::string RtfLineBreak();
std::string RtfPar();
std::string RtfPard();
std::string RtfCenter();
std::string RtfSpaceBefore(float lines);
std::string RtfTabStop(float cm);
std::string RtfFirstIndent(float cm);
std::string RtfLeftIndent(float cm);
std::string RtfBox();
// Characters of 128 and above as "\'XX", those Windows-1252 lacks as "\uN?"; backslashes and
// braces pass unchanged, so block texts may carry control words such as "\~".
std::string RtfText(std::string_view text);
std::string RtfTableHead(const std::vector<float>& widthsCm, float gapCm);
// One cell per TAB-separated piece, the pieces unescaped.
std::string RtfTableCells(std::string_view text);
std::string RtfCell();
std::string RtfRow();
std::string RtfTableEnd();

// A text that must appear literally: "\", "{" and "}" escaped, control characters other than the
// tab and characters of 128 and above as "\'XX", those Windows-1252 lacks as "\uN?" (no letter
// is lost).
std::string RtfEscape(std::string_view text);

}  // namespace velix
