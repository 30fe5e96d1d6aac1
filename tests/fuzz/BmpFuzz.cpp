// The bitmap reader on arbitrary bytes: a picture or a refusal with a reason, nothing read
// beyond the bytes given.
#include <span>

#include "platform/BmpFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  TBitmap picture;
  std::string error;
  DecodeBmp(std::span<const std::uint8_t>(data, size), picture, &error);
  return 0;
}
