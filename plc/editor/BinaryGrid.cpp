/*
 * Keeps the grid as text lines with a parallel per-character colour list. Add builds each line
 * from a formatted label and one blank-led cell per byte, GetByte parses a cell back from the
 * shown text, and SetByte, SetBit and Type overwrite digits in place. Every caret change runs
 * through SetCaret and CaretMoved. They clamp the caret to the digit columns, skip separator
 * blanks in the direction of Step, refresh the Navigation mask that Key consults, and report a
 * typed byte to OnByteChanged once the caret moves.
 */
#include "plc/editor/BinaryGrid.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace velix::plc::editor {

// Only the first % is replaced, with an optional '-' for left alignment and a width, ending in d
// or D; any other form returns the format unchanged. Example: "MB %2d" with 5 gives "MB  5", and
// "%-3d" with 7 gives "7  ".
std::string FormatLabel(const std::string& format, int value) {
  const size_t pct = format.find('%');
  if (pct == std::string::npos) return format;
  size_t i = pct + 1;
  const bool left = i < format.size() && format[i] == '-';
  if (left) ++i;
  int width = 0;
  while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) width = width * 10 + (format[i++] - '0');
  if (i >= format.size() || (format[i] != 'd' && format[i] != 'D')) return format;
  std::string number = std::to_string(value);
  if (static_cast<int>(number.size()) < width) {
    const std::string pad(static_cast<size_t>(width) - number.size(), ' ');
    number = left ? number + pad : pad + number;
  }
  return format.substr(0, pct) + number + format.substr(i + 1);
}

// Example: 12 cells and an area of 20 bytes start at 8, which does not divide 20, so 4 is
// returned; fewer than 2 cells give 1.
int BytesPerLineFor(int cells, int areaSize) {
  int n = 1;
  while (n * 2 <= cells) n *= 2;
  while (n > 1 && areaSize % n != 0) n /= 2;
  return n;
}

TBinaryEdit::TBinaryEdit(std::string labelFormat, int labelMode, int bytesPerLine)
    : LabelFormat(std::move(labelFormat)), LabelMode(labelMode), PerLine(std::max(1, bytesPerLine)) {
  // The label for 1 is measured, plus one for the blank that leads each cell, so LabelLen is the
  // index of cell 0's first digit and CellStart(k) that of cell k.
  LabelLen = static_cast<int>(FormatLabel(LabelFormat, 1).size()) + 1;
}

void TBinaryEdit::SetDisplayMode(int mode) { Mode = mode == 0 ? 0 : 1; }

void TBinaryEdit::Clear() {
  Lines.clear();
  Colours.clear();
  Line = Column = ByteColumn = 0;
}

std::string TBinaryEdit::Digits(uint8_t value) const {
  static const char hex[] = "0123456789ABCDEF";
  if (Mode == 1) return {hex[value >> 4], hex[value & 15]};
  std::string s(8, '0');
  for (int b = 0; b < 8; ++b)
    if (value & (1 << b)) s[static_cast<size_t>(7 - b)] = '1';
  return s;
}

void TBinaryEdit::Add(const uint8_t* bytes, int count) {
  if (count % PerLine != 0)
    throw std::invalid_argument("TBinaryEdit.Add Es können nur beliebig viele GANZE Zeilen hinzugefügt werden");
  for (int at = 0; at < count; at += PerLine) {
    const int number = static_cast<int>(Lines.size());
    std::string line = FormatLabel(LabelFormat, LabelMode == 0 ? number * PerLine : number + 1);
    for (int k = 0; k < PerLine; ++k) line += " " + Digits(bytes[at + k]);
    Colours.emplace_back(line.size(), kBlack);
    Lines.push_back(std::move(line));
  }
}

uint8_t TBinaryEdit::GetByte(int index) const {
  if (index < 0 || index >= ByteCount()) throw std::out_of_range("TBinaryEdit.GetByte Index-Überschreitung");
  const std::string& line = Lines[static_cast<size_t>(index / PerLine)];
  // Starting at CellStart - 1, the substring takes the leading blank plus the digits, hence the
  // skipped blank; "3F" in base 16 gives 63.
  const std::string cell = line.substr(static_cast<size_t>(CellStart(index % PerLine) - 1), static_cast<size_t>(CellWidth()));
  int value = 0;
  for (char c : cell) {
    if (c == ' ' || c == '_') continue;
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
    value = value * (Mode == 0 ? 2 : 16) + digit;
  }
  return static_cast<uint8_t>(value);
}

void TBinaryEdit::WriteDigits(int index, const std::string& digits, int from) {
  auto& line = Lines[static_cast<size_t>(index / PerLine)];
  auto& colours = Colours[static_cast<size_t>(index / PerLine)];
  const int start = CellStart(index % PerLine) + from;
  for (size_t i = 0; i < digits.size(); ++i) {
    line[static_cast<size_t>(start) + i] = digits[i];
    colours[static_cast<size_t>(start) + i] = Change;
  }
}

void TBinaryEdit::SetByte(int index, uint8_t value) {
  if (Lines.empty()) return;
  if (index < 0 || index >= ByteCount()) throw std::out_of_range("TBinaryEdit.SetByte Index-Überschreitung");
  WriteDigits(index, Digits(value), 0);
}

void TBinaryEdit::SetBit(int index, int bit, bool value) {
  if (Lines.empty() || index < 0 || index >= ByteCount() || bit < 0 || bit > 7)
    throw std::out_of_range("TBinaryEdit.SetBit Index-Überschreitung");
  if (Mode == 0) {
    // Base 2 shows bit b at offset 7 - b, so one digit is rewritten.
    WriteDigits(index, value ? "1" : "0", 7 - bit);
    return;
  }
  uint8_t shown = GetByte(index);
  shown = value ? static_cast<uint8_t>(shown | (1 << bit)) : static_cast<uint8_t>(shown & ~(1 << bit));
  const std::string digits = Digits(shown);
  // Base 16 rewrites only the digit of the nibble holding the bit: clearing bit 5 of a shown 3F
  // gives 1F, and just the 1 is written at offset 0.
  if (bit < 4) WriteDigits(index, digits.substr(1, 1), 1);
  else WriteDigits(index, digits.substr(0, 1), 0);
}

void TBinaryEdit::SetCaret(int line, int column) {
  Line = line;
  Column = column;
  CaretMoved();
}

void TBinaryEdit::CaretToByte(int index) {
  if (index < 0 || index >= ByteCount()) return;
  SetCaret(index / PerLine, CellStart(index % PerLine));
}

void TBinaryEdit::CaretMoved() {
  if (Lines.empty()) {
    Line = Column = ByteColumn = 0;
    TypedChange = false;
    return;
  }
  if (Line >= LineCount()) {  // below the last line: end of the previous one
    Line = LineCount() - 1;
    Column = LineLength() - 2;
  }
  Line = std::max(Line, 0);
  // Taken from the column before clamping, so after Type the reported byte is the one just typed:
  // its last digit moves the caret onto the next blank, still inside that byte's span.
  ByteColumn = std::clamp((Column - LabelLen) / CellWidth(), 0, PerLine - 1);
  if (TypedChange && OnByteChanged) {
    const int index = Line * PerLine + ByteColumn;
    TypedChange = false;
    OnByteChanged(GetByte(index), index);
  }
  TypedChange = false;
  if (Column < LabelLen) Column = LabelLen;
  else if (Column > LineLength() - 2) Column = LineLength() - 2;
  ByteColumn = std::clamp((Column - LabelLen) / CellWidth(), 0, PerLine - 1);
  // A caret on the blank before a cell is moved on by Step: with LabelLen 6 in base 16, Right from
  // 7 lands on 8 and goes on to 9, and Left from 9 goes on to 7.
  if (Column > LabelLen && ByteColumn != PerLine - 1 && (Column - LabelLen + 1) % CellWidth() == 0) {
    Column += Step;
    ByteColumn = std::clamp((Column - LabelLen) / CellWidth(), 0, PerLine - 1);
  }
  // Bit 1 means the caret can go left, 2 right, 4 a line up, 8 a line down; Key drops arrow keys
  // whose bit is clear.
  Navigation = (Column > LabelLen ? 1 : 0) | (Column < LineLength() - 2 ? 2 : 0) | (Line > 0 ? 4 : 0) |
               (Line + 1 < LineCount() ? 8 : 0);
}

bool TBinaryEdit::Key(GridKey key) {
  switch (key) {
    case GridKey::Home: SetCaret(Line, LabelLen); return false;
    case GridKey::End: SetCaret(Line, LineLength() - 2); return false;
    case GridKey::Left:
      if (!(Navigation & 1)) return false;
      Step = -1;
      SetCaret(Line, Column - 1);
      return true;
    case GridKey::Right:
      if (!(Navigation & 2)) return false;
      Step = 1;
      SetCaret(Line, Column + 1);
      return true;
    case GridKey::Up:
      if (!(Navigation & 4)) return false;
      SetCaret(Line - 1, Column);
      return true;
    case GridKey::Down:
      if (!(Navigation & 8)) return false;
      SetCaret(Line + 1, Column);
      return true;
    case GridKey::PageUp: SetCaret(std::max(0, Line - PageLines), Column); return true;
    // Clamped at both ends, so a page past the last line stops on it.
    case GridKey::PageDown: SetCaret(std::max(0, std::min(LineCount() - 1, Line + PageLines)), Column); return true;
    case GridKey::Insert: return false;  // the grid stays in overwrite mode, so cells never shift
    case GridKey::Other: return false;
  }
  return false;
}

bool TBinaryEdit::Allowed(char c) const {
  if (Mode == 0) return c == '0' || c == '1';
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool TBinaryEdit::Type(char c) {
  if (Lines.empty() || !Allowed(c)) return false;
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string& line = Lines[static_cast<size_t>(Line)];
  // Retyping the digit already shown raises no OnByteChanged; upper case lets hex digits compare
  // with the shown ones.
  if (line[static_cast<size_t>(Column)] != c) TypedChange = true;
  Step = 1;
  line[static_cast<size_t>(Column)] = c;
  SetCaret(Line, Column + 1);
  return true;
}

}  // namespace velix::plc::editor
