#include "plc/engine/PlcTypes.h"

#include <array>
#include <cfloat>
#include <cmath>

namespace velix::plc {

namespace {
// Holds kTypeNameCount + 1 entries, so index kTypeNameCount is always valid as the fallback for
// codes outside 0..10.
const std::array<std::string, kTypeNameCount + 1> kTypeNames = {
    "???", "BOOL", "BYTE", "WORD", "DWORD", "INT", "DINT", "REAL", "TIME",
    "Sprungziel (Label)", "Funktionsbaustein (Timer, Zähler, ...)", "???"};
}  // namespace

const std::string& TypeName(int code) {
  if (code < 0 || code >= kTypeNameCount) return kTypeNames[kTypeNameCount];
  return kTypeNames[code];
}

int TypeSize(int code) {
  switch (code) {
    case spsBool:
    case spsByte: return 1;
    case spsWord:
    case spsInt: return 2;
    case spsDWord:
    case spsDInt:
    case spsReal:
    case spsTime: return 4;
    default: return 0;
  }
}

// Relies on the enum order: BYTE 2 to DINT 6 are contiguous, which leaves BOOL, REAL and TIME
// outside.
bool IsIntegerType(int code) { return code >= spsByte && code <= spsDInt; }
bool IsValueType(int code) { return code >= spsBool && code <= spsTime; }

TSourceRefPtr MakeSourceRef(int32_t sourceId, int32_t line, int32_t column) {
  return std::make_shared<const TSourceRef>(TSourceRef{sourceId, line, column});
}

ESPSAssignError::ESPSAssignError() : ESPSGeneralError("Typen sind nicht verträglich!") {}

ESPSConvertError::ESPSConvertError(int from, int to)
    : ESPSGeneralError("Der Typ " + TypeName(from) + " kann nicht in den Typen " + TypeName(to) +
                       " konvertiert werden!") {}

ESPSReadSessionInfo::ESPSReadSessionInfo(const std::string& section)
    : ESPSGeneralError("Sitzungseintrag " + section + " nicht gefunden!") {}

ERangeError::ERangeError() : std::runtime_error("Fehler bei Bereichsprüfung") {}
EZeroDivide::EZeroDivide() : EMathError("Division durch Null") {}
EInvalidOp::EInvalidOp() : EMathError("Ungültige Gleitkommaoperation") {}
EFloatOverflow::EFloatOverflow() : EMathError("Gleitkommaüberlauf") {}

float RoundToSingle(long double v) {
  // NaN is tested first because the cast keeps it a NaN, and the isfinite test below would
  // otherwise report it as an overflow.
  if (std::isnan(v)) throw EInvalidOp();
  const float f = static_cast<float>(v);
  if (!std::isfinite(f)) throw EFloatOverflow();
  return f;
}

namespace {
void CheckInt64Domain(long double r) {
  // 2^63 is exactly representable; the valid range is [-2^63, 2^63).
  constexpr long double kLimit = 9223372036854775808.0L;
  // Checks the already rounded value before the cast, since converting an out-of-range value to
  // int64_t has no defined result; -2^63 passes and +2^63 does not.
  if (std::isnan(r) || r >= kLimit || r < -kLimit) throw EInvalidOp();
}
}  // namespace

int64_t RoundToInt64(long double v) {
  const long double r = std::nearbyint(v);  // default rounding mode: ties to even
  CheckInt64Domain(r);
  return static_cast<int64_t>(r);
}

// Truncates toward zero: 2.7 gives 2 and -2.7 gives -2.
int64_t TruncToInt64(long double v) {
  const long double r = std::trunc(v);
  CheckInt64Domain(r);
  return static_cast<int64_t>(r);
}

}  // namespace velix::plc
