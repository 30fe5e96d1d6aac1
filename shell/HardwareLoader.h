#pragma once
// The outside hardware-driver loader "HWLoader": its eight entry points (include/velix/hwdriver.h),
// bound by name when the library is present in the program's folder; all null when it is
// missing, and the hardware blocks then cannot work.
#include "velix/hwdriver.h"

namespace velix::shell {

struct THWLoaderFunctions {
  TLD_CreateLoader LD_CreateLoader = nullptr;
  TLD_OpenDriver LD_OpenDriver = nullptr;
  TLD_GetHWName LD_GetHWName = nullptr;
  TLD_GetHWDLLName LD_GetHWDLLName = nullptr;
  TLD_GetHWPtr LD_GetHWPtr = nullptr;
  TLD_GetDRFunctions LD_GetDRFunctions = nullptr;
  TLD_FreeAllUnusedReserved LD_FreeAllUnusedReserved = nullptr;
  TLD_CloseDriver LD_CloseDriver = nullptr;
};

}  // namespace velix::shell
