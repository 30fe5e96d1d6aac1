// The metafile player on arbitrary bytes: played or refused, nothing read beyond the bytes
// given, the picture drawn into a small raster.
#include <span>

#include "platform/RasterCanvas.h"
#include "platform/WmfPlayer.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  TBitmap picture(32, 32);
  TRasterCanvas canvas(picture);
  std::string error;
  PlayWmf(std::span<const std::uint8_t>(data, size), canvas, {0, 0, 32, 32}, &error);
  return 0;
}
