#pragma once
// Helpers shared by the PLC tests: a machine with its lists, typed values from raw storage
// bits, one-instruction execution and the error kinds the reference tables name.
#include <memory>
#include <string>

#include "plc/engine/Alu.h"
#include "plc/engine/FunctionBlocks.h"
#include "plc/engine/MessageLog.h"
#include "plc/engine/Watchdog.h"

namespace velix::plc::test {

// A watchdog whose counter never moves, for tests that run cycles but not the watchdog: a busy
// machine never cuts their cycles short (the watchdog's own tests move their counter by hand).
inline std::unique_ptr<TWatchDog> StandingWatchdog() {
  return std::make_unique<TWatchDog>([] { return int64_t{0}; }, 1'000'000'000);
}

uint8_t TypeCodeOf(const std::string& name);
// A value of the type with its storage bits set from raw (the width's low bits count).
TSPSVarPtr MakeValue(uint8_t type, uint32_t raw);
TSPSVarPtr MakeValue(const std::string& typeName, uint32_t raw);
// "TYPE XXXXXXXX" with the type's width of bits.
std::string Describe(const TSPSVar& v);
// Runs f and returns "" or the reference table's error kind ("E:E1", "E:RANGE", ...).
template <class F>
std::string ErrorKindOf(F&& f);

struct Machine {
  TLogMsgClass Log;
  TFunctionList Functions;
  TFunctionBlockList Blocks;
  TSPS_ALU Alu{&Log, &Functions, &Blocks};
  Machine() { Alu.Reset(); }
  void SetAccu(uint8_t type, uint32_t raw);
  // Executes one instruction of the named method with the operand; "" or the error kind.
  std::string Run(const std::string& method, TSPSVarPtr operand = nullptr);
};

std::string ClassifyCurrentException();

template <class F>
std::string ErrorKindOf(F&& f) {
  try {
    f();
    return {};
  } catch (...) {
    return ClassifyCurrentException();
  }
}

}  // namespace velix::plc::test
