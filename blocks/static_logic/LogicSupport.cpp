/*
 * Stores byte parameters as decimal integer lines and reads them back into a byte.
 */
#include "blocks/static_logic/LogicSupport.h"

#include "platform/rtl/TextFile.h"

namespace velix::blocks {

void WriteByteLine(rtl::TTextWriter& file, uint8_t value) { file.WriteLn(static_cast<int>(value)); }

bool ReadByte(rtl::TTextReader& file, uint8_t& value) {
  int v = 0;
  if (!file.Read(v)) return false;
  // Only the low 8 bits are kept, so 300 becomes 44 and -1 becomes 255.
  value = static_cast<uint8_t>(v & 0xFF);
  return true;
}

void ReadByteLine(rtl::TTextReader& file, uint8_t& value) {
  // A failed read leaves value unchanged, but the rest of the line is still skipped.
  ReadByte(file, value);
  file.ReadLn();
}

}  // namespace velix::blocks
