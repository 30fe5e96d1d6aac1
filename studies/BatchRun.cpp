#include "studies/BatchRun.h"

#include <cmath>
#include <limits>
#include <memory>

#include "model/ExportPar.h"
#include "platform/UiServices.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/LinesFile.h"
#include "foundation/TextUtils.h"
#include "shell/MainForm.h"
#include "studies/BatchPar.h"

namespace velix::studies {
namespace {

constexpr int kTextRefusedWhileRunning = 1125;  // "Während der Simulation nicht möglich!"

}  // namespace

int32_t BatchSteps(const TBatchPar& row) {
  const long double q = (row.UpperBound - row.LowerBound) / row.Step;
  if (!std::isfinite(q) || !std::isfinite(row.Step)) return kBatchStepsFallback;
  const long double steps = std::trunc(q) + 1;
  // A count the 32-bit integer cannot hold cannot be computed either.
  if (steps > std::numeric_limits<int32_t>::max() || steps < std::numeric_limits<int32_t>::min())
    return kBatchStepsFallback;
  return static_cast<int32_t>(steps);
}

TBatchPlan TBatchPlan::Of(TMainForm& form) {
  TBatchPlan plan;
  for (int32_t i = 0; i < form.BatchParList.Count(); ++i) {
    TBatchPar* row = form.BatchParList.Get(i);
    if (row->Active != 1) continue;
    plan.Rows.push_back(row);
    plan.Steps.push_back(BatchSteps(*row));
  }
  plan.Compute();
  return plan;
}

void TBatchPlan::Compute() {
  const size_t m = Rows.size();
  Stride.assign(m, 1);
  Total = m == 0 ? 0 : 1;
  // Once the product leaves the 32-bit range it is refused anyway: it stays at a value beyond
  // that range (only a count of 0 still makes it 0), so no product can overflow.
  constexpr int64_t kBeyond = int64_t{1} << 40;
  for (size_t p = m; p-- > 0;) {
    Stride[p] = Total;
    if (Steps[p] == 0) Total = 0;
    else if (Total > INT32_MAX || Total < INT32_MIN) Total = kBeyond;
    else Total *= Steps[p];
  }
}

int32_t TBatchPlan::Index(size_t p, int64_t i) const {
  return static_cast<int32_t>(((i - 1) / Stride[p]) % Steps[p]);
}

long double TBatchPlan::Value(size_t p, int64_t i) const {
  return Rows[p]->LowerBound + static_cast<long double>(Index(p, i)) * Rows[p]->Step;
}

TBatchRun::TBatchRun(TMainForm& form, std::function<bool()> start, std::function<rtl::TDateTime()> now)
    : Plan(TBatchPlan::Of(form)), form_(form), start_(std::move(start)), now_(std::move(now)) {
  form_.BatchRunNumber = 0;
  EachMatch([&](size_t, model::TBlock&, int32_t, model::TExportPar& par) { orig_.push_back(par.FloatValue); });
}

TBatchRun::~TBatchRun() { Restore(); }

template <class F>
void TBatchRun::EachMatch(F visit) const {
  auto& blocks = form_.BlockList;
  for (size_t p = 0; p < Plan.Rows.size(); ++p) {
    for (int32_t b = 0; b < blocks.Count(); ++b) {
      model::TBlock* block = blocks.Get(b);
      const int32_t count = block->GetExportParCount();
      for (int32_t j = 1; j <= count; ++j) {
        std::unique_ptr<model::TExportPar> par = block->GetExportPar(j);
        if (!par || par->Kind != 'F' || !Plan.Rows[p]->SameAsExportPar(*par)) continue;
        visit(p, *block, j, *par);
        break;
      }
    }
  }
}

std::string TBatchRun::CountLine() const { return std::to_string(Plan.Total) + " Simulationen durchzuführen."; }

void TBatchRun::OpenLog() {
  Stopped = false;
  Log.clear();
  Log.push_back("Batch-Lauf zu Datei " + form_.SystemFileName + " gestartet " + rtl::DateTimeToStr(now_()));
  Log.push_back("");
  Current = 0;
  if (OnLogChanged) OnLogChanged();
}

bool TBatchRun::RunPoint(int64_t i) {
  form_.BatchRunNumber = static_cast<int32_t>(i);
  form_.BatchRunText = "Lauf " + rtl::Format("%4d", {static_cast<int32_t>(i)}) + "/" + std::to_string(Plan.Total) + ":  ";
  form_.BatchValuesText.clear();
  EachMatch([&](size_t p, model::TBlock& block, int32_t j, model::TExportPar& par) {
    const long double value = Plan.Value(p, i);
    par.FloatValue = value;
    form_.BatchRunText += par.ParamName + " (" + par.BlockName + ") = " + rtl::Format("%10.4f", {value}) + "   ";
    form_.BatchValuesText += par.ParamName + "=" + TrimText(rtl::Format("%10.4g", {value})) + " ";
    block.SetExportPar(j, par);
  });
  form_.BatchValuesText = TrimRightText(form_.BatchValuesText);
  if (OnValuesSet) OnValuesSet();
  // Every point is logged, one whose run was refused at its checks (which told why) or ended on
  // a fault among them.
  const bool started = start_();
  Log.push_back(form_.BatchRunText);
  if (OnLogChanged) OnLogChanged();
  return started;
}

// The batch's flags for one sweep: a stop or fault of an earlier run is not its own, and its
// own end with it. The files of its points tell the letters they could not hold once, at its end.
struct TBatchRun::TSweepFlags {
  TMainForm& Form;
  explicit TSweepFlags(TMainForm& f) : Form(f) {
    Form.StudyStopRequested = Form.RunFault = false;
    Form.RunLostLetters = {};
  }
  ~TSweepFlags() {
    Form.StudyStopRequested = false;
    Form.RunLostLetters.Report(Form.Ui);
  }
};

bool TBatchRun::RefusedWhileRunning() {
  if (!form_.Running) return false;
  form_.MsgBox(kTextRefusedWhileRunning, 0, MB_ICONERROR);
  return true;
}

void TBatchRun::RunAll() {
  if (!Plan.TotalFits() || RefusedWhileRunning()) return;
  TSweepFlags flags(form_);
  OpenLog();
  // A point whose run was refused at its checks (its message told why: another writer has one of
  // its files, say) is logged and the sweep goes on with the next point, as after any run of the
  // sweep. A stop from outside the batch window, or a run that met a fault of the files (one it
  // could not write: a full disk, a file-size limit, which every later point would meet as well),
  // ends the sweep before its next point.
  for (int64_t i = 1; i <= Plan.Total && !Stopped && !form_.StudyMustEnd(); ++i) RunPoint(i);
  Current = -1;
}

void TBatchRun::SingleStep() {
  if (!Plan.TotalFits() || Plan.Total == 0 || RefusedWhileRunning()) return;
  TSweepFlags flags(form_);
  if (Current == -1) OpenLog();
  if (++Current > Plan.Total) Current = 1;
  Stopped = false;
  RunPoint(Current);
}

void TBatchRun::Stop() {
  form_.StopRequested = true;
  Stopped = true;
}

std::vector<long double> TBatchRun::CurrentValues() const {
  std::vector<long double> values(Plan.Rows.size(), 0);
  std::vector<bool> seen(Plan.Rows.size(), false);
  EachMatch([&](size_t p, model::TBlock&, int32_t, model::TExportPar& par) {
    if (!seen[p]) values[p] = par.FloatValue, seen[p] = true;
  });
  return values;
}

void TBatchRun::Restore() {
  if (restored_) return;
  restored_ = true;
  size_t next = 0;
  EachMatch([&](size_t, model::TBlock& block, int32_t j, model::TExportPar& par) {
    if (next >= orig_.size()) return;
    par.FloatValue = orig_[next++];
    block.SetExportPar(j, par);
  });
}

bool WriteBatchLog(const std::string& fileName, const std::vector<std::string>& lines, std::string& lacking) {
  return rtl::WriteLinesFile(fileName, lines, lacking);
}

}  // namespace velix::studies
