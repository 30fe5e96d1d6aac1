#include "studies/ParTableCheck.h"

#include "foundation/TextUtils.h"
#include "platform/rtl/RealText.h"
#include "studies/BatchPar.h"
#include "studies/OptPar.h"

namespace velix::studies {

namespace {

// The allowed range is widened by 1e-40 on both sides, so that values written from the limits
// read back inside them.
constexpr long double kRangeSlack = 1e-40L;

bool ReadReal(const std::string& text, long double& out) { return rtl::ParseReal(TrimText(text), out); }

bool ReadInRange(const std::string& text, long double min, long double max, long double& out) {
  long double v = 0;
  if (!ReadReal(text, v) || v < min - kRangeSlack || v > max + kRangeSlack) return false;
  out = v;
  return true;
}

bool ReadFlag(const std::string& text, uint8_t& out) {
  long long v = 0;
  if (!rtl::ParseInteger(TrimText(text), v)) return false;
  out = static_cast<uint8_t>(v);
  return true;
}

}  // namespace

std::optional<TCellFault> CheckOptTable(std::vector<TOptPar*>& rows, const TCellText& cell,
                                        const TCellUntouched& untouched) {
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    TOptPar& row = *rows[r];
    auto edited = [&](int c) { return !untouched || !untouched(r, c); };
    if (edited(4) && !ReadInRange(cell(r, 4), row.AllowedMin, row.AllowedMax, row.StartValue)) return TCellFault{r, 4};
    if (edited(3) && !ReadInRange(cell(r, 3), row.AllowedMin, row.AllowedMax, row.LowerBound)) return TCellFault{r, 3};
    if (edited(5) && !ReadInRange(cell(r, 5), row.AllowedMin, row.AllowedMax, row.UpperBound)) return TCellFault{r, 5};
    if (edited(6)) {
      long double step = 0;
      if (!ReadReal(cell(r, 6), step) || !(step > 0)) return TCellFault{r, 6};
      row.StartStep = step;
    }
    if (edited(7) && !ReadFlag(cell(r, 7), row.Active)) return TCellFault{r, 7};
  }
  return std::nullopt;
}

std::optional<TCellFault> CheckBatchTable(std::vector<TBatchPar*>& rows, const TCellText& cell,
                                          const TCellUntouched& untouched, const TRowStored& stored) {
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    TBatchPar& row = *rows[r];
    auto edited = [&](int c) { return !untouched || !untouched(r, c); };
    if (edited(3) && !ReadInRange(cell(r, 3), row.AllowedMin, row.AllowedMax, row.LowerBound)) return TCellFault{r, 3};
    if (edited(4) && !ReadInRange(cell(r, 4), row.AllowedMin, row.AllowedMax, row.UpperBound)) return TCellFault{r, 4};
    // The step is checked against the bounds: also when only a bound changed, or when an earlier,
    // refused OK stored bounds or a step into the row other than it came with.
    if (edited(3) || edited(4) || edited(5) || (stored && stored(r))) {
      long double step = row.Step;
      if ((edited(5) && !ReadReal(cell(r, 5), step)) || !(step > 0) || step > row.UpperBound - row.LowerBound)
        return TCellFault{r, 5};
      row.Step = step;
    }
    if (edited(6) && !ReadFlag(cell(r, 6), row.Active)) return TCellFault{r, 6};
  }
  return std::nullopt;
}

}  // namespace velix::studies
