// The bitmap reader on arbitrary bytes: a picture or a refusal with a reason, nothing read
// beyond the bytes given. A picture taken is written as the program writes bitmaps and read
// back to the same pixels, and drawn on the raster canvas as block pictures are (in place,
// stretched and as a brush).
#include <memory>
#include <span>

#include "platform/BmpFile.h"
#include "platform/RasterCanvas.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  TBitmap picture;
  std::string error;
  if (!DecodeBmp(std::span<const std::uint8_t>(data, size), picture, &error)) {
    FUZZ_CHECK(picture.Empty() && !error.empty());
    return 0;
  }
  FUZZ_CHECK(picture.Width() > 0 && picture.Height() > 0);
  const std::string again = (fuzz::FuzzFolder() / "again.bmp").string();
  FUZZ_CHECK(WriteBmp(again, picture, &error));
  TBitmap back;
  FUZZ_CHECK(ReadBmp(again, back, &error));
  FUZZ_CHECK(back.Width() == picture.Width() && back.Height() == picture.Height());
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) FUZZ_CHECK(back.Pixel(x, y) == (picture.Pixel(x, y) & 0xFFFFFF));
  }

  TBitmap target(24, 20, clWhite);
  TRasterCanvas canvas(target);
  canvas.Draw(-3, 2, picture);
  canvas.StretchDraw({1, 1, 23, 19}, picture);
  canvas.StretchDraw({-picture.Width(), 0, 5, 7}, picture);
  canvas.Brush.Bitmap = std::make_shared<const TBitmap>(picture);
  canvas.FillRect({0, 0, 24, 20});
  return 0;
}
