#pragma once
// Services the static characteristic, formula and statistics blocks share: the limits pair
// with its export protocol (limiter and two-point element), the formula checks at run start
// and the question a failing formula asks in a step.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "foundation/FormulaCode.h"
#include "model/Block.h"
#include "model/ExportPar.h"

namespace velix::blocks {

// A block with an output band yMin..yMax that batch runs, the optimisation and the parameter
// blocks may change during a run: the values are saved at every run start and put back after
// the run only when the block is exported, so a change made during a run does not outlive it.
class TBandBlock : public model::TBlock {
 public:
  TBandBlock(TMainForm* owner, const char* typeName, int32_t typeId, int x, int y, bool passive,
             int32_t parentIndex);

  long double yMin = -1, yMax = 1;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void AfterSimulation() override;
  int32_t GetExportParCount() override { return Exported ? 2 : 0; }
  std::unique_ptr<model::TExportPar> GetExportPar(int i) override;
  void SetExportPar(int i, const model::TExportPar& par) override;

 private:
  long double savedMin_ = -1, savedMax_ = 1;
};

// Evaluates the block's own code. On failure the result is 0 and the user is asked whether to
// end the run (caption 1206, "<block name>: <error text>\n\r<text 1470>"); Yes sets the run's
// abort request, No clears it. Code whose compile failed fails with its own compile error.
bool EvaluateOrAsk(model::TBlock& block, const TFormulaCode& code,
                   std::span<const long double> values, long double& result);

// A result of an unguarded standard function beyond the number range ends the run as a fault
// of the block (the shell names it).
long double Checked(long double value);

// A count read from a record outside lo..hi refuses the system file, naming the block.
void CheckRecordCount(const model::TBlock& block, const char* what, long long value, int lo, int hi);

}  // namespace velix::blocks
