/*
 * Builds typed values from type names and raw bits, renders values as "TYPE hex" text, and maps
 * exceptions to the error kinds the reference tables use. Values are made by writing all 32 raw
 * bits first and setting the type afterwards, and SetAccu fills the accumulator the same way. Run
 * looks up an ALU method by name, wraps it with its operand in a one-operand command, and executes
 * it on the machine's ALU. Any exception is turned into an error kind through ErrorKindOf and
 * ClassifyCurrentException.
 */
#include "PlcTestSupport.h"

#include <cstdio>
#include <stdexcept>

namespace velix::plc::test {

// Only codes 1 to 8 are searched by their TypeName. Any other name throws std::invalid_argument
// instead of yielding a code.
uint8_t TypeCodeOf(const std::string& name) {
  for (int c = 1; c <= 8; ++c)
    if (TypeName(c) == name) return static_cast<uint8_t>(c);
  throw std::invalid_argument("unknown type " + name);
}

TSPSVarPtr MakeValue(uint8_t type, uint32_t raw) {
  auto v = TSPSVar::CreateOwned(type);
  // The whole dword is written before the type is set. The new type's width then decides which low
  // bits count.
  v->SetDWord(raw);
  v->SetType(type);
  return v;
}

TSPSVarPtr MakeValue(const std::string& typeName, uint32_t raw) { return MakeValue(TypeCodeOf(typeName), raw); }

std::string Describe(const TSPSVar& v) {
  uint32_t raw;
  // The accessor is chosen by the value's width. A BOOL, which is one byte, is shown as 0 or 1
  // from GetBool rather than as its raw byte.
  switch (v.SizeInBytes()) {
    case 1: raw = v.Type() == spsBool ? (v.GetBool() ? 1u : 0u) : v.GetByte(); break;
    case 2: raw = v.GetWord(); break;
    default: raw = v.GetDWord(); break;
  }
  char buf[32];
  // Always eight hex digits, whatever the width. For example, INT 0xFFFF gives "0000FFFF".
  std::snprintf(buf, sizeof buf, "%08X", raw);
  return v.GetTypeName() + " " + buf;
}

// This must be called inside a catch block, because the bare throw rethrows the exception being
// handled. E1 and E4 are told apart by the message prefix, and E2 and E3 by "Unterlauf".
// Exceptions not derived from std::exception pass through.
std::string ClassifyCurrentException() {
  try {
    throw;
  } catch (const ESPSWrongType& e) {
    return std::string(e.what()).rfind("Der Akkumulator", 0) == 0 ? "E:E4" : "E:E1";
  } catch (const ESPSOverflow& e) {
    return std::string(e.what()).find("Unterlauf") != std::string::npos ? "E:E3" : "E:E2";
  } catch (const ESPSConvertError&) {
    return "E:CONV";
  } catch (const ERangeError&) {
    return "E:RANGE";
  } catch (const EZeroDivide&) {
    return "E:ZERODIV";
  } catch (const EInvalidOp&) {
    return "E:INVALID";
  } catch (const EFloatOverflow&) {
    return "E:FOVERFLOW";
  } catch (const std::exception& e) {
    return std::string("E:other ") + e.what();
  }
}

void Machine::SetAccu(uint8_t type, uint32_t raw) {
  Alu.Accu().SetDWord(raw);
  Alu.Accu().SetType(type);
}

std::string Machine::Run(const std::string& method, TSPSVarPtr operand) {
  const TAluMethod* m = TSPS_ALU::FindMethod(method);
  // An unknown method name throws instead of returning an error kind, so a misspelled table
  // operator cannot pass as a result.
  if (!m) throw std::invalid_argument("no method " + method);
  TSPS_AWLCmd_1 cmd(m, MakeSourceRef(0, 1, 1), std::move(operand));
  return ErrorKindOf([&] { cmd.Execute(Alu); });
}

}  // namespace velix::plc::test
