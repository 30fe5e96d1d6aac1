// The RTF reader on arbitrary bytes: every document is read (a broken one shows what it
// holds) and turned into plain text.
#include "foundation/RtfReader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  const TRtfDocument document = ParseRtf(fuzz::AsText(data, size));
  (void)document.PlainText();
  return 0;
}
