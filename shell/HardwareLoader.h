#pragma once
// The outside hardware-driver loader "HWLoader": its eight entry points, bound by name when the
// library is present in the program's folder; all null when it is missing, and the hardware
// blocks then cannot work.
#include <cstdint>

namespace velix::shell {

struct THWLoaderFunctions {
  int32_t (*LD_CreateLoader)(void* applicationWindow) = nullptr;
  int32_t (*LD_OpenDriver)(const char* pattern) = nullptr;
  int32_t (*LD_GetHWName)(int32_t index, char* buffer, int32_t size) = nullptr;
  int32_t (*LD_GetHWDLLName)(int32_t index, char* buffer, int32_t size) = nullptr;
  int32_t (*LD_GetHWPtr)(int32_t index, void** instance) = nullptr;
  int32_t (*LD_GetDRFunctions)(int32_t index, void** table) = nullptr;
  int32_t (*LD_FreeAllUnusedReserved)(void* instance, void* block) = nullptr;
  int32_t (*LD_CloseDriver)() = nullptr;
};

}  // namespace velix::shell
