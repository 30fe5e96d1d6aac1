#pragma once
// Literal values of the language, shared by the declaration and instruction parsers.
//
// Hand-off: in  - the token kind and text as written (num, hnum, rnum, timec, TRUE, FALSE) and
//                 the kind the literal takes (a typed prefix, the declared type, or INT).
//           out - the value (32-bit integer or single REAL) or the number of the message that
//                 refuses it (1001 not readable, 1007 out of range); AssignValue writes a value
//                 into a PLC value of any type, with the range check of BYTE, WORD and INT.
#include <cstdint>
#include <string_view>

#include "plc/engine/SPSVar.h"

namespace velix::plc {

struct TLiteralValue {
  int32_t intValue = 0;
  float realValue = 0.0f;
};

// An integer token (decimal, or based 2#, 8#, 16#) for a literal of the given kind (1..8).
// Returns 0 or the message number.
int ConvertIntegerLiteral(std::string_view text, int kind, TLiteralValue& value);
int ConvertRealLiteral(std::string_view text, TLiteralValue& value);
// Units in lower case only, as the time text reader takes them; no sign.
int ConvertTimeLiteral(std::string_view text, TLiteralValue& value);

// Writes by the view's type; ERangeError when a BYTE, WORD or INT value is out of range.
void AssignLiteral(TSPSVar& view, const TLiteralValue& value);
// The range test of a literal of a type: 0, 1007 (range) or 1001 (any other failure).
int RangeTest(int type, const TLiteralValue& value);

}  // namespace velix::plc
