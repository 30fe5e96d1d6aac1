// The metafile player on arbitrary bytes: played or refused, nothing read beyond the bytes
// given. The picture is drawn as a picture element shows it: into a small raster, and through
// the recording canvas (as printing and the picture's preview record it) into another.
#include <span>

#include "platform/RasterCanvas.h"
#include "platform/RecordingCanvas.h"
#include "platform/WmfPlayer.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  const std::span<const std::uint8_t> file(data, size);
  TBitmap picture(32, 32);
  TRasterCanvas canvas(picture);
  std::string error;
  const bool played = PlayWmf(file, canvas, {0, 0, 32, 32}, &error);

  TBitmap copy(32, 32);
  TRasterCanvas behind(copy);
  TRecordingCanvas recording(&behind, {0, 0, 32, 32});
  std::string again;
  // The player decides by the bytes alone: the same outcome on every canvas.
  FUZZ_CHECK(PlayWmf(file, recording, {0, 0, 32, 32}, &again) == played);
  FUZZ_CHECK(again == error);
  if (played) FUZZ_CHECK(copy == picture);
  return 0;
}
