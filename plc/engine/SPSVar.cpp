/*
 * Stores PLC values as little-endian bytes, either inside a memory area at base plus offset (with
 * a bit index for BOOL) or in the variable's own buffer. The setters write the bytes, set the type
 * code to the written type and fire the change event, so the type follows the last write.
 * ConvertTo reads the current value into locals, clears the old width and writes the result
 * through the target's setter, with optional range checks. ValueToText formats the value in radix
 * 2, 8, 10 or 16, and change events can be parked and restored around bulk updates.
 */
#include "plc/engine/SPSVar.h"

#include <cmath>
#include <cstring>

#include "foundation/FloatText.h"
#include "plc/engine/PlcTexts.h"

namespace velix::plc {

TSPSVar::TSPSVar(uint8_t type, uint8_t* base, int32_t offset, uint8_t bitIndex)
    : BasePtr(base), Address(base + offset), BitIndex(bitIndex & 7), TypeCode(type), Offset(offset) {}

TSPSVar::TSPSVar(uint8_t type) : BasePtr(Own.data()), Address(Own.data()), TypeCode(type) {}

uint16_t TSPSVar::GetWord() const {
  // Combines the bytes little-endian whatever the host order: bytes 0x34, 0x12 give 0x1234.
  return static_cast<uint16_t>(Address[0] | (Address[1] << 8));
}

uint32_t TSPSVar::GetDWord() const {
  return static_cast<uint32_t>(Address[0]) | (static_cast<uint32_t>(Address[1]) << 8) |
         (static_cast<uint32_t>(Address[2]) << 16) | (static_cast<uint32_t>(Address[3]) << 24);
}

float TSPSVar::GetReal() const {
  const uint32_t bits = GetDWord();
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

void TSPSVar::SetBool(bool v) {
  // Only the addressed bit changes, so the other seven bits of the byte keep their values.
  if (v)
    *Address = static_cast<uint8_t>(*Address | (1u << BitIndex));
  else
    *Address = static_cast<uint8_t>(*Address & ~(1u << BitIndex));
  TypeCode = spsBool;
  FireChange();
}

void TSPSVar::SetByte(uint8_t v) {
  Address[0] = v;
  TypeCode = spsByte;
  FireChange();
}

void TSPSVar::SetWord(uint16_t v) { PutWord(v, spsWord); }
void TSPSVar::SetDWord(uint32_t v) { PutDWord(v, spsDWord); }

void TSPSVar::SetReal(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  PutDWord(bits, spsReal);
}

void TSPSVar::PutWord(uint16_t v, uint8_t type) {
  Address[0] = static_cast<uint8_t>(v);
  Address[1] = static_cast<uint8_t>(v >> 8);
  TypeCode = type;
  FireChange();
}

void TSPSVar::PutDWord(uint32_t v, uint8_t type) {
  for (int i = 0; i < 4; ++i) Address[i] = static_cast<uint8_t>(v >> (8 * i));
  TypeCode = type;
  FireChange();
}

void TSPSVar::SetType(uint8_t code) {
  // The bytes stay as they are; only their reading changes, and only an actual change fires the
  // event.
  if (code == TypeCode) return;
  TypeCode = code;
  FireChange();
}

void TSPSVar::Assign(const TSPSVar& s) {
  // Types must match exactly; any conversion has to go through ConvertTo first.
  if (s.TypeCode != TypeCode) throw ESPSAssignError();
  CopyFrom(s);
}

// Unlike Assign, this copies across types: each case calls the source type's setter, so this
// variable takes the source's type; label and function-block sources throw.
void TSPSVar::CopyFrom(const TSPSVar& s) {
  switch (s.TypeCode) {
    case spsBool: SetBool(s.GetBool()); break;
    case spsByte: SetByte(s.GetByte()); break;
    case spsWord: SetWord(s.GetWord()); break;
    case spsDWord: SetDWord(s.GetDWord()); break;
    case spsInt: SetInt(s.GetInt()); break;
    case spsDInt: SetDInt(s.GetDInt()); break;
    case spsReal: SetReal(s.GetReal()); break;
    case spsTime: SetTime(s.GetTime()); break;
    default: throw ESPSAssignError();
  }
}

long double TSPSVar::AsDouble() const {
  switch (TypeCode) {
    case spsBool: return GetBool() ? 1 : 0;
    case spsByte: return GetByte();
    case spsWord: return GetWord();
    case spsDWord:
    case spsTime: return GetDWord();
    case spsInt: return GetInt();
    case spsDInt: return GetDInt();
    case spsReal: return GetReal();
    default: return 0;
  }
}

int64_t TSPSVar::AsInt64() const {
  switch (TypeCode) {
    case spsBool: return GetBool() ? 1 : 0;
    case spsByte: return GetByte();
    case spsWord: return GetWord();
    case spsDWord:
    case spsTime: return GetDWord();
    case spsInt: return GetInt();
    case spsDInt: return GetDInt();
    // A REAL rounds ties to even, so 2.5 gives 2 and -1.5 gives -2; NaN or infinity throws
    // EInvalidOp.
    case spsReal: return RoundToInt64(GetReal());
    default: return 0;
  }
}

namespace {
struct Range {
  int64_t Lo, Hi;
};
// Returns false for BOOL, REAL and non-value types; TIME shares the unsigned 32-bit range of
// DWORD.
bool CheckedRange(uint8_t target, Range& r) {
  switch (target) {
    case spsByte: r = {0, 255}; return true;
    case spsWord: r = {0, 65535}; return true;
    case spsDWord:
    case spsTime: r = {0, 4294967295LL}; return true;
    case spsInt: r = {-32768, 32767}; return true;
    case spsDInt: r = {-2147483648LL, 2147483647LL}; return true;
    default: return false;  // BOOL and REAL take any value
  }
}
}  // namespace

void TSPSVar::ConvertTo(bool checked, uint8_t target) {
  if (target == TypeCode) return;
  const uint8_t src = TypeCode;
  // BOOL to TIME is the only pair of value types refused outright.
  if (!IsValueType(src) || !IsValueType(target) || (src == spsBool && target == spsTime))
    throw ESPSConvertError(src, target);
  // The source is read into locals first, because the clearing below overwrites its bytes.
  const bool srcBool = src == spsBool ? GetBool() : false;
  const float srcReal = src == spsReal ? GetReal() : 0.0f;
  int64_t srcInt = 0;
  Range r{};
  if (src == spsReal) {
    if (target != spsBool && std::isfinite(srcReal) && std::fabs(srcReal) >= 9223372036854775808.0f) {
      // A single of magnitude 2^63 or more is a whole multiple of 2^40: the low 32 bits every
      // integer type keeps are all 0, and it lies beyond every checked range. (It has no 64-bit
      // integer, so it does not go through one.) NaN and infinity have no integer at all.
      if (checked && CheckedRange(target, r)) throw ERangeError();
    } else if (target != spsBool) {
      // NaN and infinities reach this call and throw EInvalidOp; 300.6 gives 301.
      srcInt = RoundToInt64(srcReal);
    }
  } else if (src != spsBool) {
    srcInt = AsInt64();
  }
  // BOOL sources skip the check. A checked DINT 70000 into INT throws, while an unchecked one
  // becomes 4464.
  if (checked && src != spsBool && CheckedRange(target, r) && (srcInt < r.Lo || srcInt > r.Hi))
    throw ERangeError();
  // Clear the current width before the target's setter writes its own.
  if (src == spsReal)
    SetReal(0.0f);
  else if (src == spsBool)
    SetBool(false);
  else if (TypeSize(src) == 1)
    SetByte(0);
  else if (TypeSize(src) == 2)
    PutWord(0, src);
  else
    PutDWord(0, src);
  WriteTarget(target, srcBool, srcInt, srcReal, src);
}

void TSPSVar::WriteTarget(uint8_t target, bool srcBool, int64_t srcInt, float srcReal, uint8_t src) {
  if (target == spsBool) {
    // Any non-zero source gives true; a REAL -0.0 compares equal to 0 and gives false, while a NaN
    // gives true.
    SetBool(src == spsBool ? srcBool : src == spsReal ? srcReal != 0.0f : srcInt != 0);
    return;
  }
  if (src == spsBool) srcInt = srcBool ? 1 : 0;
  if (target == spsReal) {
    SetReal(src == spsReal ? srcReal : static_cast<float>(srcInt));
    return;
  }
  // Integer targets keep the low 32 bits of the two's-complement value, then narrow: -1 into WORD
  // gives 65535, and 256 into BYTE gives 0.
  const auto low = static_cast<uint32_t>(static_cast<uint64_t>(srcInt));
  switch (target) {
    case spsByte: SetByte(static_cast<uint8_t>(low)); break;
    case spsWord: SetWord(static_cast<uint16_t>(low)); break;
    case spsDWord: SetDWord(low); break;
    case spsInt: SetInt(static_cast<int16_t>(low)); break;
    case spsDInt: SetDInt(static_cast<int32_t>(low)); break;
    case spsTime: SetTime(low); break;
    default: throw ESPSConvertError(src, target);
  }
}

std::string TSPSVar::ValueToText(int radix) const {
  switch (TypeCode) {
    case spsBool: return GetBool() ? "true" : "false";
    case spsReal: return FloatToStrCfg(GetReal());
    case spsTime: return SPSTimeToString(GetTime());
    case spsByte:
    case spsWord:
    case spsDWord:
    case spsInt:
    case spsDInt: break;
    default: return "???";
  }
  const int width = SizeInBytes();
  const int bits = 8 * width;
  // INT is sign-extended to 32 bits for the octal and hex forms.
  const uint32_t raw = TypeCode == spsInt ? static_cast<uint32_t>(static_cast<int32_t>(GetInt()))
                       : width == 1       ? GetByte()
                       : width == 2       ? GetWord()
                                          : GetDWord();
  switch (radix) {
    case 2: return "2#" + IntToBinStr(static_cast<int32_t>(raw), static_cast<uint8_t>(bits));
    case 8: return "8#" + IntToOctStr(raw, bits);
    // The hex form gets at least twice the byte width in digits: WORD 255 gives 16#00FF, and INT
    // -1 gives 16#FFFFFFFF because of the sign extension above.
    case 16: return "16#" + IntToHexStr(raw, 2 * width);
    default:
      // Decimal keeps the sign for INT and DINT; the other integer types print the unsigned raw
      // value.
      if (TypeCode == spsInt) return std::to_string(GetInt());
      if (TypeCode == spsDInt) return std::to_string(GetDInt());
      return std::to_string(raw);
  }
}

std::string TSPSVar::TypeAndValueText(int radix) const {
  return GetTypeName() + " := " + ValueToText(radix);
}

void TSPSVar::SuspendChangeEvent() {
  // Located variables never park their handler; the Suspended test keeps a second suspend from
  // overwriting the parked handler with null.
  if (Located || Suspended) return;
  Parked = std::move(OnChange);
  OnChange = nullptr;
  Suspended = true;
}

void TSPSVar::ResumeChangeEvent(bool fire) {
  if (Located || !Suspended) return;
  Suspended = false;
  OnChange = std::move(Parked);
  Parked = nullptr;
  // Firing once after the restore lets the handler see the value reached while events were parked.
  if (fire) FireChange();
}

}  // namespace velix::plc
