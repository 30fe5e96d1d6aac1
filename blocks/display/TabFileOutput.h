#pragma once
// The table-file output: up to 49 signals as columns of a text table (TAB or ";"), with an
// optional heading of source names and an optional time column, one line per output interval
// or per trigger, the file opened and closed around every line. The name may hold "{#B}",
// "{#DATE}" and "{#HDATE}"; with a date placeholder a new file starts when the day changes.
#include <cstdint>
#include <string>

#include "blocks/display/LineFile.h"
#include "model/Block.h"

namespace velix::display {

class TTabFileOutput : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 374;
  TTabFileOutput(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  std::string FileName = "*.XLS";
  long double OutputInterval = 0;
  bool WriteNames = true;
  uint8_t TimeColumn = 1;  // 0 none, 1 simulation time, 2 clock, 3 date and clock
  bool SemicolonSeparator = false;
  bool FirstColumnComma = true;
  bool OtherColumnsComma = true;
  bool EdgeTrigger = false;
  bool AutoFormat = true;
  int32_t FixedWidth = 4;
  int32_t FixedDecimals = 2;
  bool AppendToFile = false;
  long double ElapsedSinceOutput = 0;
  bool TriggerWasHigh = false;
  int32_t LastWriteDate = 0;  // whole days of the date-time scale

  int DataInputs() const { return NumInputs - 1; }
  int TriggerInput() const { return NumInputs; }

  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteToDocFile(rtl::TTextWriter& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // Probes the resolved name without truncating an existing file.
  bool CanSimulate() override;
  void PrepareSimulation() override;
  void InitSimulation() override;
  // A line that does not reach the file (a full disk, a file size limit) is reported once,
  // naming block, file and reason; the run goes on writing and ends as ended on an error.
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;

  // The name opened, with its placeholders replaced (also used by the C-code generator).
  std::string ResolveFileName() const;
  std::string NumberText(long double value, size_t width, bool comma) const;
  std::string ClockText() const;
  // The dialog's new number of data inputs (1..49). Refused with message 1105 when a data input
  // that would go is wired; otherwise a wired trigger's connection moves to the new last input.
  bool SetDataInputCount(int m);
  // Pin labels: "1".."9", two digits joined by "&" from 10 on, "C" for the trigger.
  std::string PinLabels() const;

 private:
  std::string Separator() const { return SemicolonSeparator ? ";" : "\t"; }
  bool TriggerWired() const { return Inputs[TriggerInput()].Source != nullptr; }
  bool TriggerHigh() const;
  void WriteCells(TLineFile& f, const std::string& timeCell, bool heading, long double time);
  void WriteDataLine(TLineFile& f, long double time);
  int32_t Today() const;
  // Claims `name` for this block unless its claim holds it already; refused: EInOutError.
  void ClaimFile(const std::string& name);
  bool writeFailed_ = false;
  std::string claimedName_;  // the file the run's checks claimed
  bool oldFile_ = false;     // it was there before the claim (a file the claim made keeps no backup)
  // Claims the name the file is kept under at the run's start (backups on); false, told, when
  // another writer has it.
  bool ClaimBackup(const std::string& name);
  // Claims the backup a new file of `name` keeps; empty, or the refusal's text.
  std::string RefusedBackup(const std::string& name);
};

}  // namespace velix::display
