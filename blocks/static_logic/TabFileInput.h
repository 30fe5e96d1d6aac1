#pragma once
// The table-file input: reads a text table (one row per line, columns at a separator), takes
// one column as the time axis and puts every other column, interpolated linearly over time, on
// an output. The table sets the number of outputs (at most 50) whenever it is read.
#include <cstdint>
#include <string>

#include "blocks/static_logic/TableReader.h"
#include "model/Block.h"

namespace velix::blocks {

class TTabFileInput : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 422;
  static constexpr int32_t kMaxDataColumns = 50;
  enum : int32_t { kTab = 0, kSemicolon = 1, kOwnChar = 2 };
  TTabFileInput(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  int32_t SepMode = kTab;
  int32_t FirstLine = 1;
  int32_t TimeColumn = 1;
  char SepChar = ':';  // a Windows-1252 byte
  std::string FileName = "*.txt";  // kept as written; a name with "*" means none was chosen
  TListDoubleList Columns;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // Finds the file through the search folders and checks that it opens (else text 1224 +
  // block name).
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

  // Reads the table and sets the output count from it; message 1420 when fewer outputs remain
  // than are wired, 1007 when the head or time column cannot be read. False on any failure
  // (also a file that cannot be opened, without a message: the caller reports it).
  bool ReadTable();
  // The general error box of a table file that cannot be read (missing, no permission, a folder).
  void ReportUnreadable(const std::string& name) const;
  // The separator the mode stands for (UTF-8, as the lines are read).
  std::string Separator() const;
  // The path the latest search found for FileName.
  const std::string& ResolvedFileName() const { return resolved_; }

 private:
  std::string resolved_;
};

}  // namespace velix::blocks
