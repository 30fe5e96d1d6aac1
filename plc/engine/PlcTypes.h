#pragma once
// Type codes, type names, the engine's error family and the numeric helpers every PLC value
// operation shares. REAL is IEEE single precision; arithmetic faults are explicit checks here,
// never floating-point traps.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace velix::plc {

enum TSPSType : uint8_t {
  spsNone = 0,
  spsBool = 1,
  spsByte = 2,
  spsWord = 3,
  spsDWord = 4,
  spsInt = 5,
  spsDInt = 6,
  spsReal = 7,
  spsTime = 8,
  spsLabel = 9,
  spsFunctionBlock = 10,
};

constexpr int kTypeNameCount = 11;

// The shared name table, indexed by type code; codes outside 0..10 give "???".
const std::string& TypeName(int code);

// Width in bytes of a value type: 1 BOOL/BYTE, 2 WORD/INT, 4 DWORD/DINT/REAL/TIME, 0 otherwise.
int TypeSize(int code);

bool IsIntegerType(int code);  // BYTE, WORD, DWORD, INT, DINT
bool IsValueType(int code);    // 1..8

// A source position: source id, line (from 1) and column.
struct TSourceRef {
  int32_t SourceId = 0;
  int32_t Line = 0;
  int32_t Column = 0;
};
using TSourceRefPtr = std::shared_ptr<const TSourceRef>;
TSourceRefPtr MakeSourceRef(int32_t sourceId, int32_t line, int32_t column);

// ---- errors --------------------------------------------------------------------------------
struct ESPSGeneralError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct ESPSAssignError : ESPSGeneralError {
  ESPSAssignError();
};
struct ESPSConvertError : ESPSGeneralError {
  ESPSConvertError(int from, int to);
};
struct ESPSWrongType : ESPSGeneralError {
  using ESPSGeneralError::ESPSGeneralError;
};
struct ESPSOverflow : ESPSGeneralError {
  using ESPSGeneralError::ESPSGeneralError;
};
struct ESPSFBError : ESPSGeneralError {
  using ESPSGeneralError::ESPSGeneralError;
};
struct ESPSReadSessionInfo : ESPSGeneralError {
  explicit ESPSReadSessionInfo(const std::string& section);
};
struct ESPSWatchDog : ESPSGeneralError {
  using ESPSGeneralError::ESPSGeneralError;
};

// The run-time library's errors: the range check of checked conversions and the faults of the
// real arithmetic. They are not of the engine's family; the block runtime catches both.
struct ERangeError : std::runtime_error {
  ERangeError();
};
struct EMathError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct EZeroDivide : EMathError {
  EZeroDivide();
};
struct EInvalidOp : EMathError {
  EInvalidOp();
};
struct EFloatOverflow : EMathError {
  EFloatOverflow();
};
// The class library's conversion error (number and time texts, section values).
struct EConvertError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- numeric helpers -----------------------------------------------------------------------
// Rounds an extended value to single precision; a NaN is an invalid operation, a finite value
// whose rounding leaves the single range (or an infinity) is an overflow.
float RoundToSingle(long double v);

// Nearest integer, ties to even, as a 64-bit integer. NaN, infinities and values outside the
// 64-bit range are an invalid operation (the rounding has no result).
int64_t RoundToInt64(long double v);

// Truncation toward zero with the same domain check.
int64_t TruncToInt64(long double v);

}  // namespace velix::plc
