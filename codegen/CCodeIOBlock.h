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

// Counts the uses of the program's I/O functions anew from the CCODE blocks of the form: every
// count 0, then one use per block on the entry of its section name (the "none" entry when the
// description lacks it). For after the list has been replaced; pins and names stay.
void RecountIOUses(TMainForm& form);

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
  // face takes the file with "_P" before its name's first "." (CCodeFaceFile); otherwise the
  // standard faces.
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
  friend void RecountIOUses(TMainForm& form);

  TCCodeConfigObject* Config() const;
  TCCodeIOObject* EntryAt(int32_t index) const;
  // Gives back the one use the block holds, in the list it was counted in and only there.
  void ReleaseUse();
  // Holds one use of the entry at IOFunctionIndex (giving back the one held before).
  void AddUse();
  // The entry the held use was counted on; nullptr when none is held or its list was replaced.
  TCCodeIOObject* CountedEntry() const;

  // Where the block's use was counted: the settings (the form may let go of them before its
  // blocks), the list read into them and the entry. A list read again starts without the use.
  std::weak_ptr<TCCodeConfigObject> counted_;
  uint64_t countedList_ = 0;
  int32_t countedIndex_ = -1;
};

// The factory row of type 402 (and its former ids 391 and 392).
bool RegisterCCodeIOBlock(std::vector<shell::TBlockClassInfo>& table);

// The picture file of an entry: the entry's file, for printing with "_P" inserted before the first
// "." of its file name ("FACE.BMP" -> "FACE_P.BMP").
std::string CCodeFaceFile(const std::string& file, bool print);

}  // namespace velix::codegen
