#pragma once
// The signal file output: writes its input as "time   value" lines (23-character reals) into
// a *.SIM text file, online during the run or offline at its end, with two "!" lines naming
// the batch run when one is active.
#include <cstdint>
#include <string>

#include "blocks/display/LineFile.h"
#include "foundation/NumberLists.h"
#include "model/Block.h"

namespace velix::display {

class TFileOutput : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 373;
  TFileOutput(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  std::string FileName = "*.SIM";
  long double OutputInterval = 0;
  uint8_t Offline = 0;
  long double ElapsedSinceOutput = 0;
  TExtendedList BufferedValues;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteToDocFile(rtl::TTextWriter& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // Probes the file without truncating it: a refused run must not cost the previous results.
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;

  // The name opened: the first "{#B}" (any case) removed, or replaced by the batch number.
  std::string ResolveBatchName(const std::string& name) const;
  // What the dialog does with a typed name: ".SIM" appended when it holds no ".".
  static std::string WithDefaultExtension(const std::string& name);

 private:
  void WriteBatchLines();
  void WriteLine(long double time, long double value);
  void CheckWrites();
  TLineFile file_;
  std::string openedName_;
  bool failureReported_ = false;
};

// The two "!" lines of a batch run.
std::string BatchCreatedLine(const std::string& systemFileName, double now);

}  // namespace velix::display
