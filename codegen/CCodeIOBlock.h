#pragma once
// The CCODE block (402): stands for one function of the I/O description file in the diagram.
// Its inputs are the values the function writes to the hardware, its outputs the values it
// reads. A simulation gives zeros on every output; generated code copies the function's section
// and calls it once per step. The block keeps its section name even while the description lacks
// it, so that loading the right file later restores the binding.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Block.h"

namespace velix::shell {
struct TBlockClassInfo;
}

namespace velix::codegen {

class TCCodeConfigObject;
struct TCCodeIOObject;

class TCCodeIOBlock : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 402;

  TCCodeIOBlock(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  ~TCCodeIOBlock() override;

  int32_t IOFunctionIndex = 0;
  std::string IOFunctionName;

  // Looks the section name up anew (the description may have changed); with `rebuildPorts`
  // the pins follow the function found.
  void BindIOFunction(bool rebuildPorts);
  // Takes the entry's pins and name; false (block unchanged, message shown) when a pin that
  // would go is connected. The "none" entry changes nothing.
  bool ApplyIOFunction(int32_t index);
  // The entry the block is bound to; nullptr without settings or with an index outside.
  const TCCodeIOObject* Entry() const;

  // The entry's picture file (found through the search folders) on the block face; the print
  // face takes the file with "_P" before its first "."; otherwise the standard faces.
  TBitmap GetSymbolBitmap() override;
  TBitmap GetPrintSymbolBitmap() override;
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  bool CanSimulate() override { return true; }
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

 private:
  TCCodeConfigObject* Config() const;
  TCCodeIOObject* EntryAt(int32_t index) const;
  void ReleaseUse();
  void AddUse();

  // The settings the block's use was counted in: the form may let go of them before its blocks.
  std::weak_ptr<TCCodeConfigObject> counted_;
};

// The factory row of type 402 (and its former ids 391 and 392).
bool RegisterCCodeIOBlock(std::vector<shell::TBlockClassInfo>& table);

}  // namespace velix::codegen
