/*
 * Parses and checks the value lines of a plug-in record and refuses a bad line with an
 * ERecordError that names the block. It also converts file names between record lines, the
 * library's fixed-size name fields and UTF-8. TRecordFileName keeps what a field was given: Read
 * is called first, then optionally Resolve, and ToWrite and Whole compare the field's current text
 * against that.
 */
#include "blocks/coupling/userdll/ParameterLines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "blocks/coupling/userdll/PlugInExports.h"
#include "model/Block.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextTrim.h"
#include "shell/MainForm.h"
#include "velix/userdll.h"

namespace velix::coupling {

namespace {

// Throws instead of returning, so a caller never continues with a value it could not read.
[[noreturn]] void Refuse(const std::string& blockName, const char* what, const std::string& line) {
  throw model::ERecordError("Block \"" + blockName + "\": " + what + " \"" + line + "\" unlesbar");
}

// Both a parse failure and a value outside [low, high] go to Refuse, quoting the untrimmed line.
long long IntegerOf(const std::string& line, const std::string& blockName, const char* what, long long low,
                    long long high) {
  long long value = 0;
  if (!rtl::ParseInteger(rtl::Trim(line), value) || value < low || value > high) Refuse(blockName, what, line);
  return value;
}

}  // namespace

int ReadParameterCount(rtl::TTextReader& file, const std::string& blockName) {
  int value = 0;
  if (!file.Read(value)) throw model::ERecordError("Block \"" + blockName + "\": Parameterzahl fehlt");
  // A negative count is read as 0, so no value lines follow it.
  return value < 0 ? 0 : value;
}

// For example, 257 gives 1 and -1 gives 255.
uint8_t SwitchValueOf(const std::string& line, const std::string& blockName) {
  // Read as an integer and stored as a byte, which keeps its low eight bits.
  return static_cast<uint8_t>(IntegerOf(line, blockName, "Schalterwert", INT32_MIN, INT32_MAX) & 0xFF);
}

int32_t IntValueOf(const std::string& line, const std::string& blockName) {
  return static_cast<int32_t>(IntegerOf(line, blockName, "Ganzzahlparameter", INT32_MIN, INT32_MAX));
}

// For example, "1,5" is read as 1.5. An infinite value passes the limit test because only finite
// values are compared with `limit`.
long double RealValueOf(const std::string& line, const std::string& blockName, long double limit) {
  std::string text(rtl::Trim(line));
  for (char& c : text)
    if (c == ',') c = '.';
  long double value = 0;
  if (text.empty() || !rtl::ParseRealItem(text, value) || (std::isfinite(value) && std::fabs(value) > limit))
    Refuse(blockName, "Fließkommaparameter", line);
  return value;
}

void ReadValueLines(rtl::TTextReader& file, int count, TMainForm& form, const std::string& blockName,
                    const std::function<void(int, const std::string&)>& store) {
  // Every line is read, even those beyond the record's slots, so the reader ends at the line after
  // the values. A missing line is refused before ReadLn runs.
  for (int k = 0; k < count; ++k) {
    if (file.Eof()) throw model::ERecordError("Block \"" + blockName + "\": Parameterwerte fehlen");
    const std::string line = file.ReadLn();
    if (k < VELIX_MAX_PARAMS)
      store(k, line);
    else
      form.PluginDataSkipped = true;
  }
}

std::string FileNameOfRecordLine(const std::string& line) {
  return rtl::StoredNameToUtf8(rtl::Utf8ToCp1252(line), rtl::NamesExistingPath);
}

std::string RecordFileName(const char* field, size_t size) {
  // The field holds this program's UTF-8 name, or the Windows-1252 bytes a plug-in put there.
  return rtl::StoredNameToUtf8(BoundedText(field, size), rtl::NamesExistingPath, true);
}

// The text is cut to size-1 bytes, then moved back over UTF-8 continuation bytes (10xxxxxx). For
// example, with size 4, "abä" (4 bytes) first cuts at 3, which lands inside the "ä", so it becomes
// "ab".
bool SetRecordFileName(char* field, size_t size, const std::string& name) {
  if (size == 0) return name.empty();
  size_t used = std::min(name.size(), size - 1);
  while (used < name.size() && used > 0 && (static_cast<unsigned char>(name[used]) & 0xC0) == 0x80) --used;
  std::memcpy(field, name.data(), used);
  field[used] = '\0';
  return used == name.size();
}

std::string RecordFileNameTooLongText(const std::string& blockName) {
  return "Block \"" + blockName + "\": Der Name der Parameterdatei ist zu lang (höchstens 255 Byte).";
}

// Stores the record's name, whether it fitted the field, and what the field reads back, which is
// what later comparisons are made against.
void TRecordFileName::Read(char* field, size_t size, const std::string& name) {
  read_ = name;
  whole_ = SetRecordFileName(field, size, name);
  given_ = RecordFileName(field, size);
}

void TRecordFileName::Resolve(char* field, size_t size, const std::string& path) {
  // Does nothing when the name was already cut or the path is unchanged. A path too long for the
  // field leaves the field as it was and marks the name as not whole.
  if (!whole_ || path == given_) return;
  if (path.size() + 1 > size) {
    whole_ = false;  // the found path would reach the library cut: refused at the start
    return;
  }
  SetRecordFileName(field, size, path);
  given_ = path;
}

// As long as the field still holds what it was given, the record's own name is written back rather
// than a found path or a cut one.
std::string TRecordFileName::ToWrite(const std::string& fieldNow) const {
  return !read_.empty() && fieldNow == given_ ? read_ : fieldNow;
}

// A field someone has changed since counts as whole, whatever the record held.
bool TRecordFileName::Whole(const std::string& fieldNow) const { return whole_ || fieldNow != given_; }

}  // namespace velix::coupling
