#pragma once
// The superblock (type 383): a block that stands for a sub-diagram kept in a superblock file
// (*.SBL). It holds the file's name, its interface (which inner inputs and outputs are the
// block's pins) and export parameters whose values override the inner blocks' parameters.
// The inner blocks are read only by the expansion at the start of a run.
#include <array>
#include <cstdint>
#include <string>

#include "model/Block.h"
#include "model/ExportPar.h"

namespace velix::studies {

constexpr int32_t kSuperblockTypeId = 383;
constexpr int kMaxSuperblockPorts = 50;

struct TSuperblockPort {
  int32_t BlockIndex = 0;  // 0-based index of the inner block in the file's block list
  std::string PortName;    // the inner block's name, at most 20 characters
  int32_t PortNumber = 0;  // 1-based pin number at the inner block
};
using TSuperblockPorts = std::array<TSuperblockPort, kMaxSuperblockPorts + 1>;  // [1..50]

class TExportParList : public TTypedObjectList<model::TExportPar> {};

// The name with the extension of its last component replaced (appended when it has none).
std::string ChangeFileExt(const std::string& name, const std::string& ext);

class TSuperblock : public model::TBlock {
 public:
  TSuperblock(TMainForm* owner, int32_t parentIndex, bool passive);

  std::string FileName = "*.SBL";  // "*": no file chosen yet
  int32_t InputCount = 0, OutputCount = 0;
  // Block-list index of the first inner block while expanded (also called FirstIndex).
  int32_t FirstExpandedIndex = 0;
  TSuperblockPorts InputPorts{}, OutputPorts{};  // also called InputMap, OutputMap
  TExportParList ExportPars;
  struct TOutputSource {
    model::TBlock* Block = nullptr;
    int32_t Output = 0;
  };
  std::array<TOutputSource, kMaxSuperblockPorts + 1> OutputSources{};  // [1..50], set by expansion

  // The pictures "<file>.BMP" (screen) and "<file>_P.BMP" (printer) beside the superblock file
  // replace the type's symbol when they exist and can be read.
  TBitmap GetSymbolBitmap() override;
  TBitmap GetPrintSymbolBitmap() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  bool CanSimulate() override;
  void Simulate(long double time, long double stepSize) override;
  // While a run is in progress the parameters cannot change: only a beep (SuperblockDoc.cpp).
  void GetParameter() override;
  // "Systemdatei: " and the file name, then the export values (SuperblockDoc.cpp).
  void WriteParToDocFile(rtl::TTextWriter& file) override;

  // Reads the interface part of the named file (resolved in place through the search
  // folders): 0 read, 1 the file cannot be opened or read, 2 more than 50 inputs or outputs.
  // Counts, ports and list change only on 0. With keepValues, a parameter that the list
  // already holds keeps its value.
  int ReadInterface(std::string& fileName, int32_t& inputCount, int32_t& outputCount,
                    TSuperblockPorts& inputs, TSuperblockPorts& outputs, TExportParList& pars,
                    bool showMessages, bool keepValues);
  bool ReloadSuperblockHeader(bool showMessages);

 private:
  // The file name with its extension replaced by `suffix`, found through the search folders and
  // read as a picture; false when there is none or it cannot be read.
  bool LoadPicture(const std::string& suffix, TBitmap& picture);
};

}  // namespace velix::studies
