#pragma once
// The file input plays a recorded time series (a *.sim file: head lines, then one time and one
// value per line) into the diagram and outputs the value at the current time, held from the
// last line whose time has come or interpolated linearly between two lines (and continued along
// the straight line through the first or last two lines outside the file's times).
#include <cstdint>
#include <string>

#include "blocks/sources_dynamic/DataFileStream.h"
#include "model/Block.h"

namespace velix::blocks {

class TFileInput : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 305;
  enum : uint8_t { kHold = 0, kLinear = 1 };

  TFileInput(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex);
  // The parameter dialog, then the base (system changed).
  void GetParameter() override;

  std::string FileName = "*.SIM";
  uint8_t Interpolation = kLinear;
  // The file during a run: opened at run start, read on only as far as the run's time has come,
  // closed at the run's end. Lines without a time and a value read as (0, 0).
  TDataFileStream DataFile;
  long double T1 = 0, T2 = 0, Y1 = 0, Y2 = 0;  // the two current lines
  bool AtEnd = true;                           // no line after (T2, Y2)

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // Finds the file (a name with "*" is never found) and checks that it can be read.
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;

  // The path the latest check found for FileName (which takes a file found in a search folder).
  const std::string& ResolvedFileName() const { return resolved_; }

 private:
  bool Resolve();
  long double Interpolated(long double t) const;

  std::string resolved_;
};

}  // namespace velix::blocks
