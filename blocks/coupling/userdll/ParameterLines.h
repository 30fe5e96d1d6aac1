#pragma once
// The value lines of a plug-in or model-library block's record: one switch, integer or float
// value per line. Each value is checked before it is stored, so that a damaged line is refused
// with the record instead of turning into another number (or into an undefined conversion).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/rtl/TextFile.h"

namespace velix {
class TMainForm;
}

namespace velix::coupling {

// One of the three counts of the count line (switches, integers, floats): a number; a negative
// count reads no value line and counts as 0.
int ReadParameterCount(rtl::TTextReader& file, const std::string& blockName);

// A switch value: a decimal integer in the 32-bit range, of which the record's byte keeps the
// low eight bits.
uint8_t SwitchValueOf(const std::string& line, const std::string& blockName);
// An integer value: a decimal integer in the 32-bit range.
int32_t IntValueOf(const std::string& line, const std::string& blockName);
// A float value: a real number ("," read as "."), whose magnitude stays within `limit` unless it
// is infinite (a record's own real may be written as "INF").
long double RealValueOf(const std::string& line, const std::string& blockName, long double limit);

// Reads `count` value lines and hands line k to `store` for k below 32; the lines beyond are read
// and dropped (the record holds 32 of each kind) and the system is marked incomplete.
void ReadValueLines(rtl::TTextReader& file, int count, TMainForm& form, const std::string& blockName,
                    const std::function<void(int, const std::string&)>& store);

// The parameter or model file's line of the record: the path the Windows-1252 letters of the
// line name, in this system's own (UTF-8) form, so that the library can open the file by it.
// Earlier builds wrote the UTF-8 bytes of such a path as if they were letters: such a line
// gives back the path it was where that names a file and the Windows-1252 letters name none.
std::string FileNameOfRecordLine(const std::string& line);

// The path in the record's name field of `size` bytes, in this system's own form: the field
// holds it so, or, filled by a plug-in in the interface's code page, as Windows-1252 letters
// (taken where they name a file and the UTF-8 reading of the bytes names none).
std::string RecordFileName(const char* field, size_t size);

// Puts a path into the record's name field of `size` bytes, cut at a whole letter when it is
// longer, so that the library never sees half of one. True when the whole path fitted.
bool SetRecordFileName(char* field, size_t size, const std::string& name);

// The message for a path the record's name field cannot hold whole (the field counts the
// path's UTF-8 bytes, so 255 letters with umlauts may not fit).
std::string RecordFileNameTooLongText(const std::string& blockName);

// The parameter or model file named by a system file's record, kept whole beside the library's
// field. The field may get less than the record held (a path longer than it, cut) or more (the
// path the search folders found for the name): saving writes the record's own name back as long
// as nobody gave the field another, and a cut name is refused at the run's start instead of
// reaching the library as another file.
class TRecordFileName {
 public:
  // The name read from the record, put into the field.
  void Read(char* field, size_t size, const std::string& name);
  // The field now holds the path found for the name read (given unchanged when it does not fit).
  void Resolve(char* field, size_t size, const std::string& path);
  // The name to write for a field now holding `fieldNow`.
  std::string ToWrite(const std::string& fieldNow) const;
  // False when the field holds the record's name cut (or a found path that did not fit).
  bool Whole(const std::string& fieldNow) const;

 private:
  std::string read_;    // the record's name
  std::string given_;   // what the field was given for it
  bool whole_ = true;
};

}  // namespace velix::coupling
