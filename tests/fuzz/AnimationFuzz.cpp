// The animation plug-in's picture texts on arbitrary bytes; the first byte chooses: even the
// picture file (refused, the picture kept, or taken and written again and read back), odd the
// host record inside a system file (always read, never past its bytes, and written again).
#include <cstdlib>

#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  if (size == 0) return 0;
  const bool pictureFile = data[0] % 2 == 0;
  ++data, --size;
  const std::string_view bytes = fuzz::AsText(data, size);
  anx::TPicture picture;
  if (pictureFile) {
    if (anx::ReadPictureFile(picture, bytes)) {
      anx::TPicture again;
      anx::ReadPictureFile(again, anx::WritePictureFile(picture));
    }
    return 0;
  }
  const anx::THostRecordRead read = anx::ReadHostRecord(picture, bytes);
  if (read.Consumed > size) std::abort();
  anx::TPicture again;
  anx::ReadHostRecord(again, anx::WriteHostRecord(picture));
  return 0;
}
