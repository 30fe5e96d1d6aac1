// The small data text files: time series as the file input reads them, transfer functions,
// characteristic curves and the project-information head. The first byte chooses the reader.
#include "blocks/sources_dynamic/DataFileStream.h"
#include "foundation/DataFiles.h"
#include "foundation/ProjectInfo.h"
#include "foundation/RunTimeErrors.h"
#include "platform/rtl/TextFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  if (size == 0) return 0;
  const std::uint8_t kind = data[0] % 4;
  ++data, --size;
  try {
    switch (kind) {
      case 0: {
        blocks::TDataFileStream stream;
        stream.SetBytes(std::string(fuzz::AsText(data, size)));
        for (blocks::TDataSample sample; stream.Next(sample);) {
        }
        break;
      }
      case 1: {
        TTransFctData tf;
        TProjectInfo info;
        ReadTransferFunctionFile(fuzz::WriteInput("input.ufk", data, size), tf, info);
        break;
      }
      case 2: {
        TSingleList xs, ys;
        TProjectInfo info;
        ReadXYFile(fuzz::WriteInput("input.xy", data, size), xs, ys, info);
        break;
      }
      default: {
        rtl::TTextReader reader;
        reader.SetBytes(fuzz::AsText(data, size));
        TProjectInfo info;
        ReadProjectInfo(reader, &info, true);
        break;
      }
    }
  } catch (const EInOutError&) {
    // A file the reader refuses: the documented outcome.
  }
  return 0;
}
