#pragma once
// The in-memory section text in which the soft PLC stores all its texts: a section name in
// square brackets opens a section, then one value per line. Bytes are kept as they stand in
// the file (Windows-1252); CR LF, CR and LF are each one line end.
#include <cstdint>
#include <string>
#include <string_view>

namespace velix::plc {

class TExtStringStream {
 public:
  // ---- the string stream ----
  const std::string& DataString() const { return Data; }
  void SetDataString(std::string data) {
    Data = std::move(data);
    Pos = 0;
  }
  int64_t Position() const { return Pos; }
  void SetPosition(int64_t p) { Pos = p; }
  int64_t Size() const { return static_cast<int64_t>(Data.size()); }
  bool Eof() const { return Pos >= Size(); }

  // ---- reading ----
  std::string ReadToken(std::string_view startSet, std::string_view stopSet);
  std::string ReadLine();
  std::string ReadWord();
  void SkipBlanks();
  int32_t ReadInteger();  // EConvertError when the word is no integer
  bool ReadBoolean();
  // Searches the first bracketed token equal to the section name (case-sensitive), wherever it
  // stands, from the section origin when fromStart; then skips blanks and line ends, so the
  // next read starts at the first visible character after the name. With keepLines only the
  // rest of the name's own line is skipped when it is blank, so the lines after it are read as
  // they stand (empty lines and indentation included).
  bool FindSection(std::string_view name, bool fromStart, bool keepLines = false);
  bool FindTag(std::string_view name, bool fromStart);
  int64_t ExtractTaggedBlock(const std::string& tagList, std::string_view name, TExtStringStream& destination);
  // Section searches from the start begin here: the program file sets it behind the end marker
  // of the source, so that a section name inside the source is never taken for the section.
  void SetSectionOrigin(int64_t origin) { Origin = origin; }
  int64_t SectionOrigin() const { return Origin; }

  // ---- files: the content is exactly the file's bytes; errors raise std::runtime_error ----
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path);

  // ---- writing ----
  void WriteText(std::string_view text);
  void WriteLine(std::string_view text);
  void WriteInteger(int64_t value) { WriteText(std::to_string(value)); }
  void WriteBoolean(bool flag) { WriteText(flag ? "1" : "0"); }
  void SetLineMode(bool on) { LineMode = on; }
  bool IsLineMode() const { return LineMode; }
  int32_t WrapWidth = 80;

 private:
  int Get() { return static_cast<unsigned char>(Data[static_cast<size_t>(Pos++)]); }
  void Write(std::string_view bytes);

  std::string Data;
  int64_t Pos = 0;
  int64_t Origin = 0;
  bool LineMode = true;
  int32_t Column = 0;
};

}  // namespace velix::plc
