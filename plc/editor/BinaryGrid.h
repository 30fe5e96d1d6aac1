#pragma once
// The text of the marker memory grid: one line per group of bytes, a label and one cell per
// byte in base 2 or base 16. It works in overwrite mode only, so cells never shift; the caret
// skips separator blanks, and typed digits become byte changes the window writes back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velix::plc::editor {

// The label format's one integer placeholder ("MB %2d") applied to a value.
std::string FormatLabel(const std::string& format, int value);

// Bytes per line for a grid that fits `cells` cells: the largest power of two not above it,
// halved until it divides the area size.
int BytesPerLineFor(int cells, int areaSize);

enum class GridKey { Left, Right, Up, Down, Home, End, PageUp, PageDown, Insert, Other };

class TBinaryEdit {
 public:
  enum Colour : uint8_t { kBlack = 0, kRed = 1 };

  TBinaryEdit(std::string labelFormat, int labelMode, int bytesPerLine);

  void SetDisplayMode(int mode);  // 0 base 2, 1 base 16
  int DisplayMode() const { return Mode; }
  void SetBytesPerLine(int n) { PerLine = n; }
  int BytesPerLine() const { return PerLine; }
  int CellWidth() const { return Mode == 0 ? 9 : 3; }
  int LabelLength() const { return LabelLen; }
  int LineLength() const { return PerLine * CellWidth() + LabelLen; }

  void Clear();
  // Whole lines only: std::invalid_argument otherwise.
  void Add(const uint8_t* bytes, int count);
  int LineCount() const { return static_cast<int>(Lines.size()); }
  int ByteCount() const { return LineCount() * PerLine; }
  const std::string& LineText(int line) const { return Lines.at(static_cast<size_t>(line)); }
  Colour ColourAt(int line, int column) const { return Colours.at(static_cast<size_t>(line)).at(static_cast<size_t>(column)); }

  // The byte as shown; std::out_of_range outside the shown bytes.
  uint8_t GetByte(int index) const;
  // Shown in the change colour; SetByte does nothing without lines.
  void SetByte(int index, uint8_t value);
  void SetBit(int index, int bit, bool value);
  void SetChangeColour(Colour c) { Change = c; }

  // ---- caret and keys ----
  int CaretLine() const { return Line; }
  int CaretColumn() const { return Column; }
  int CaretByte() const { return Line * PerLine + ByteColumn; }
  // Puts the caret somewhere and applies the caret rules (as a mouse click does).
  void SetCaret(int line, int column);
  void CaretToByte(int index);
  // The lines the window shows: PageUp and PageDown move the caret by that many lines.
  void SetPageLines(int lines) { PageLines = lines < 1 ? 1 : lines; }
  // A navigation key: false when it is dropped.
  bool Key(GridKey key);
  // A typed character: false when it is not allowed here.
  bool Type(char c);

  std::function<void(uint8_t value, int index)> OnByteChanged;

 private:
  int CellStart(int k) const { return LabelLen + k * CellWidth(); }
  void WriteDigits(int index, const std::string& digits, int from);
  std::string Digits(uint8_t value) const;
  void CaretMoved();
  bool Allowed(char c) const;

  std::string LabelFormat;
  int LabelMode;
  int PerLine;
  int Mode = 0;
  int LabelLen = 0;
  Colour Change = kRed;
  std::vector<std::string> Lines;
  std::vector<std::vector<Colour>> Colours;
  int Line = 0, Column = 0, ByteColumn = 0;
  int Step = 1;
  int Navigation = 15;
  int PageLines = 1;
  bool TypedChange = false;
};

}  // namespace velix::plc::editor
