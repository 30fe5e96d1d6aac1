// Fuzzy rule-base files on arbitrary bytes: the whole rule base read (refused with a reason or
// taken) and the names alone, as the online coupling reads them.
#include "blocks/coupling/fuzzy/FuzzyFile.h"
#include "platform/rtl/TextFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  {
    rtl::TTextReader reader;
    reader.SetBytes(fuzz::AsText(data, size));
    std::vector<std::string> inputs, outputs;
    fuzzy::TFuzzyReadError error;
    fuzzy::ReadFuzzyVariableNames(reader, inputs, outputs, error);
  }
  rtl::TTextReader reader;
  reader.SetBytes(fuzz::AsText(data, size));
  fuzzy::TFuzzyFileData file;
  fuzzy::TFuzzyReadError error;
  fuzzy::ReadFuzzyRuleBase(reader, file, error);
  return 0;
}
