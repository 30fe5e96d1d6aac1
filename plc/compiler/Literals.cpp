#include "plc/compiler/Literals.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "plc/engine/PlcTexts.h"
#include "plc/engine/PlcTypes.h"

namespace velix::plc {

int ConvertIntegerLiteral(std::string_view text, int kind, TLiteralValue& value) {
  int base = 10;
  std::string digits(text);
  if (const size_t hash = digits.find('#'); hash != std::string::npos) {
    base = std::stoi(digits.substr(0, hash));
    digits = digits.substr(hash + 1);
  }
  int sign = 1;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    sign = digits[0] == '-' ? -1 : 1;
    digits.erase(0, 1);
  }
  if (kind == spsReal) {  // the digits are read as a decimal real, whatever the base
    const int error = ConvertRealLiteral(digits, value);
    value.realValue *= static_cast<float>(sign);
    return error;
  }
  try {
    if (base != 10) {
      // The digits go to the converters as written: only the binary one passes over "_",
      // so 2#1111_0000 reads while 16#F_F and 8#7_7 are no numbers.
      int32_t v = base == 2 ? BinToInt(digits) : base == 8 ? OctToInt(digits) : HexToInt(digits);
      if (kind == spsInt) v = static_cast<int16_t>(static_cast<uint16_t>(v));
      value.intValue = static_cast<int32_t>(static_cast<uint32_t>(v) * static_cast<uint32_t>(sign));
      return 0;
    }
  } catch (const std::exception&) {
    return 1001;
  }
  // The digits, without their sign, are read as a signed 32-bit decimal: 2147483648 is no such
  // number, whatever sign stands before it. A DWORD takes every decimal it holds, so that the
  // value text shown for it (4000000000) can be typed back.
  uint32_t v = 0;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec != std::errc() || p != digits.data() + digits.size() || digits.empty() || digits[0] == '-') return 1001;
  if (v > static_cast<uint32_t>(INT32_MAX) && (kind != spsDWord || sign < 0)) return 1001;
  value.intValue = static_cast<int32_t>(v * static_cast<uint32_t>(sign));
  return 0;
}

int ConvertRealLiteral(std::string_view text, TLiteralValue& value) {
  float f = 0.0f;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (!text.empty() && text[0] == '+') ++first;
  auto [p, ec] = std::from_chars(first, last, f);
  if (p != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) return 1001;
  if (ec == std::errc()) {
    value.realValue = f;
    return 0;
  }
  // Out of the single range: beyond the largest single it is out of range; below the smallest
  // it becomes 0, as any conversion to a single does.
  long double wide = 0.0L;
  const std::errc wideEc = std::from_chars(first, last, wide).ec;
  bool below = wideEc == std::errc() && std::fabs(wide) < 1;
  if (wideEc == std::errc::result_out_of_range) {  // beyond even the widest real
    const size_t e = text.find_first_of("eE");
    below = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
  }
  if (!below) return 1007;
  value.realValue = first < last && *first == '-' ? -0.0f : 0.0f;
  return 0;
}

int ConvertTimeLiteral(std::string_view text, TLiteralValue& value) {
  // The whole text as written: a sign is no part of a duration text, so -5s is refused.
  try {
    value.intValue = static_cast<int32_t>(StringToSPSTime(text));
    return 0;
  } catch (const EConvertError& e) {
    // The time text reader refuses a sum beyond the TIME range with its own message.
    return std::string(e.what()).find("TIME-Bereich") != std::string::npos ? 1007 : 1001;
  }
}

void AssignLiteral(TSPSVar& view, const TLiteralValue& value) {
  const int32_t v = value.intValue;
  switch (view.Type()) {
    case spsBool: view.SetBool(v != 0); break;
    case spsByte:
      if (v < 0 || v > 255) throw ERangeError();
      view.SetByte(static_cast<uint8_t>(v));
      break;
    case spsWord:
      if (v < 0 || v > 65535) throw ERangeError();
      view.SetWord(static_cast<uint16_t>(v));
      break;
    case spsInt:
      if (v < -32768 || v > 32767) throw ERangeError();
      view.SetInt(static_cast<int16_t>(v));
      break;
    case spsDWord: view.SetDWord(static_cast<uint32_t>(v)); break;
    case spsDInt: view.SetDInt(v); break;
    case spsTime: view.SetTime(static_cast<uint32_t>(v)); break;
    case spsReal: view.SetReal(value.realValue); break;
    default: break;
  }
}

int RangeTest(int type, const TLiteralValue& value) {
  try {
    TSPSVar probe(static_cast<uint8_t>(type));
    AssignLiteral(probe, value);
    return 0;
  } catch (const ERangeError&) {
    return 1007;
  } catch (const std::exception&) {
    return 1001;
  }
}

}  // namespace velix::plc
