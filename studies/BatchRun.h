#pragma once
// A batch run: the diagram is run once for every combination of the sweep values of the
// active batch rows (a full-factorial grid, the last row changing fastest), with a log of the
// combinations; the parameter values held before are put back at the end.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace velix {
class TMainForm;
}

namespace velix::studies {

class TBatchPar;

// The steps a row sweeps when its computation fails (a step of 0 or not finite). A negative step
// sweeps downwards from the lower bound.
inline constexpr int32_t kBatchStepsFallback = 100000;

inline constexpr const char* kBatchTooLargeText = "Zu viele Simulationen: höchstens 2147483647 Läufe sind möglich.";

// trunc((UpperBound - LowerBound) / Step) + 1 in extended precision, with no tolerance: a
// quotient just below an integer counts one point less (0..0.9 by 0.3 gives 3 points, the last
// being 0.6). A lower bound beyond the upper one in the step's direction gives a count of 0 or
// below, as the formula does; a count outside the 32-bit range cannot be computed.
int32_t BatchSteps(const TBatchPar& row);

// The grid of the active rows.
struct TBatchPlan {
  std::vector<TBatchPar*> Rows;  // active rows in list order
  std::vector<int32_t> Steps;
  std::vector<int64_t> Stride;
  int64_t Total = 0;  // 0 when no row is active
  // Builds the plan from the form's batch list; Steps may come from the caller (the grid).
  static TBatchPlan Of(TMainForm& form);
  void Compute();
  // The index (0-based) of row p at point i (1-based) and its value.
  int32_t Index(size_t p, int64_t i) const;
  long double Value(size_t p, int64_t i) const;
  // The points run only when the total fits a 32-bit count (a negative total runs none).
  bool TotalFits() const { return Total <= INT32_MAX && Total >= INT32_MIN; }
};

class TBatchRun {
 public:
  // Reads the values of the denoted block parameters (restored by Restore / the destructor).
  TBatchRun(TMainForm& form, std::function<bool()> start,
            std::function<rtl::TDateTime()> now = [] { return rtl::Now(); });
  ~TBatchRun();
  TBatchRun(const TBatchRun&) = delete;
  TBatchRun& operator=(const TBatchRun&) = delete;

  TBatchPlan Plan;
  std::vector<std::string> Log;  // the memo's lines
  int64_t Current = -1;          // last single-step point; -1 while no log is open
  bool Stopped = false;
  // Told while the points run, so that a window can follow the sweep: the values of a point
  // are in the blocks (before its run), the log was opened or got a line (after a run).
  std::function<void()> OnValuesSet;
  std::function<void()> OnLogChanged;

  // The first log line: the count of runs.
  std::string CountLine() const;
  void OpenLog();
  // Point i: values into the blocks, run texts, one run, the log line; false when the run was
  // refused by its checks (it did not start, and the log gets no line) or a fault came out of it.
  bool RunPoint(int64_t i);
  // Every point while not stopped (the log is opened anew); a stop from outside the batch
  // window, a point's fault (TMainForm::StudyMustEnd) or a point whose run was refused ends it
  // before its next point.
  // A sweep or single step asked for while a run goes on (a single step's, one started from
  // outside the window) is refused with the program's box for it; the log and the point stay as
  // they were.
  void RunAll();
  void SingleStep();
  void Stop();
  // The current value of each active row (first matching block).
  std::vector<long double> CurrentValues() const;
  void Restore();

 private:
  template <class F>
  void EachMatch(F visit) const;
  bool RefusedWhileRunning();
  struct TSweepFlags;

  TMainForm& form_;
  std::function<bool()> start_;
  std::function<rtl::TDateTime()> now_;
  std::vector<long double> orig_;
  bool restored_ = false;
};

// The batch window's log as saved: its lines (UTF-8, written as Windows-1252; the letters it
// lacks go to `lacking`). Written whole or not at all; false when the file could not be written.
bool WriteBatchLog(const std::string& fileName, const std::vector<std::string>& lines, std::string& lacking);

}  // namespace velix::studies
