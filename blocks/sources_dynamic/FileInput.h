#pragma once
// The file input plays a recorded time series (a *.sim file: head lines, then one time and one
// value per line) into the diagram and outputs the value at the current time, held from the
// last line whose time has come or interpolated linearly between two lines (and continued along
// the straight line through the first or last two lines outside the file's times).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Block.h"

namespace velix::blocks {

struct TDataSample {
  long double Time = 0;
  long double Value = 0;
};

// One body line of a data file: blanks around it trimmed, "," read as ".", TAB and ";" as
// blanks; the time is the text before the first blank, the value the trimmed rest. False when
// the line holds no such pair (an empty line, one number, a text that is no number).
bool ParseDataLine(std::string_view line, TDataSample& sample);

// The body of a data file, read from its start: the head (the optional "[Version]" and
// "[File Access]" parts and the "!" lines) is passed over, lines that hold no pair are left out
// and their 1-based line numbers collected.
struct TDataFileBody {
  std::vector<TDataSample> Samples;
  std::vector<int> SkippedLines;
};
TDataFileBody ReadDataFileBody(rtl::TTextReader& reader);

class TFileInput : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 305;
  enum : uint8_t { kHold = 0, kLinear = 1 };

  TFileInput(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex);
  // The parameter dialog, then the base (system changed).
  void GetParameter() override;

  std::string FileName = "*.SIM";
  uint8_t Interpolation = kLinear;
  long double T1 = 0, T2 = 0, Y1 = 0, Y2 = 0;  // the two current lines
  bool AtEnd = true;                           // no line after (T2, Y2)
  // Lines of the file that held no time and value in the latest run; they are skipped and
  // reported once at run start.
  std::vector<int> SkippedLines;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // Finds the file (a name with "*" is never found) and checks that it can be read.
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;

  // The path the latest check found for FileName; FileName itself is kept as written.
  const std::string& ResolvedFileName() const { return resolved_; }

 private:
  bool Resolve();
  void ReportSkippedLines();
  long double Interpolated(long double t) const;

  std::string resolved_;
  std::vector<TDataSample> samples_;
  size_t next_ = 0;  // index of the sample to read after (T2, Y2)
};

}  // namespace velix::blocks
