/*
 * Implements the quantizer and the linear-scaling blocks: their record lines, doc text and
 * per-step output. The quantizer's Simulate sends the input through Quantize, which forms a grid
 * step either from Res or from the range Min..Max split into 2^Bits - 1 steps, and turns a
 * domain_error into a simulation fault of this block. The linear scaling copies a and b into
 * aRun/bRun at run start and copies them back after the run only when exported, so values written
 * through SetExportPar during that run do not outlast it.
 */
#include "blocks/static_logic/Quantizer.h"

#include <cmath>
#include <stdexcept>

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "blocks/static_logic/DataSupport.h"
#include "model/ExportPar.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/CalculateSimulation.h"

namespace velix::blocks {

namespace {

// The whole part of q: toward zero, or to the nearest with halves to even. Works on the
// whole real range (a 48-bit converter reaches 2^48).
long double WholePart(long double q, int32_t quantMode) {
  // truncl cuts toward zero, so q = -2.7 gives -2; nearbyintl follows the current rounding mode,
  // round-to-nearest-even by default, so -2.7 gives -3 and 2.5 gives 2. Any mode other than
  // kCutOff rounds.
  return quantMode == TQuantizer::kCutOff ? std::truncl(q) : std::nearbyintl(q);
}

}  // namespace

// ---- quantizer ---------------------------------------------------------------------------------

TQuantizer::TQuantizer(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "QUANTIZER", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TQuantizer::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

void TQuantizer::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // One line in the order Mode, QuantMode, Bits, Res, Min, Max; ReadFromFile reads the same order
  // back.
  file.Write(Mode).Write(' ').Write(QuantMode).Write(' ').Write(Bits).Write(' ');
  file.Write(Res).Write(' ').Write(Min).Write(' ').WriteLn(Max);
}

void TQuantizer::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  // The three ints are read into int locals that start from the present values and are copied back
  // to the int32_t fields afterwards.
  int mode = Mode, quant = QuantMode, bits = Bits;
  file.Read(mode), file.Read(quant), file.Read(bits);
  file.Read(Res), file.Read(Min), file.ReadLn(Max);
  Mode = mode, QuantMode = quant, Bits = bits;
}

void TQuantizer::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocText(file, "  Mode\\~=\\~" + std::to_string(Mode));
  WriteDocText(file, "  Quant.-Mode\\~=\\~" + std::to_string(QuantMode));
  WriteDocText(file, "  Bits\\~=\\~" + std::to_string(Bits));
  WriteDocReal(file, "  Res.\\~=\\~", Res);
  WriteDocReal(file, "  Min\\~=\\~", Min);
  WriteDocReal(file, "  Max\\~=\\~", Max);
}

long double TQuantizer::Quantize(long double x) const {
  if (Mode == kFixedResolution) {
    // Only an exact zero is refused here. Example with Res = 0.1 and x = 0.37: x / Res = 3.7, cut
    // off gives 3 and so 0.3, rounded gives 4 and so 0.4.
    if (!(Res != 0)) throw std::domain_error("Auflösung Res = 0: Division durch Null");
    return WholePart(x / Res, QuantMode) * Res;
  }
  // 2^Bits exactly: the converter's levels are an integer power of two, which exp/log would
  // miss in the last bits.
  const long double levels = std::ldexp(1.0L, Bits);
  // Example with Bits = 2, Min = 0, Max = 3: levels = 4, s = 3 / 3 = 1, so x = 1.7 gives 1 when
  // cut off and 2 when rounded.
  const long double s = (Max - Min) / (levels - 1);
  // Bits = 0 makes levels - 1 zero, so s is infinite or NaN and fails the finiteness test; Max
  // equal to Min gives s = 0.
  if (!(s != 0) || !std::isfinite(s))
    throw std::domain_error("Wertebereich oder Bitzahl ergibt keine Stufe: Division durch Null");
  long double y = Min + WholePart((x - Min) / s, QuantMode) * s;
  // Inputs outside the range land beyond Min or Max and are clamped. With Min above Max every
  // output ends as Max, because the second test runs last.
  if (Min > y) y = Min;
  if (y > Max) y = Max;
  return y;
}

void TQuantizer::Simulate(long double, long double) {
  // An unknown Mode leaves the output at its previous value instead of being treated as a
  // converter.
  if (Mode != kFixedResolution && Mode != kConverter) return;
  try {
    // A zero resolution or a range that gives no step surfaces here as a domain_error and is
    // rethrown as a fault that names this block.
    Outputs[1] = Quantize(GetInputValue(1, 0));
  } catch (const std::domain_error& e) {
    throw shell::ESimulationFault(*this, e.what());
  }
}

// ---- linear scaling ----------------------------------------------------------------------------

TLinSkal::TLinSkal(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "LINSKAL", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TLinSkal::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

void TLinSkal::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // a, b and the export flag as 1 or 0; ReadOptionalInt lets a record without the flag still load.
  WriteRealItem(file, a);
  WriteRealItem(file, b);
  file.WriteLn(Exported ? 1 : 0);
}

void TLinSkal::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  file.Read(a), file.Read(b);
  int flag = Exported ? 1 : 0;
  // The flag starts from the present Exported, so a record without it keeps that value; ReadLn
  // then ends the line in either case.
  if (ReadOptionalInt(file, flag)) Exported = flag != 0;
  file.ReadLn();
}

void TLinSkal::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "a\\~=\\~", a);
  WriteDocReal(file, "  b\\~=\\~", b);
}

void TLinSkal::InitSimulation() {
  aRun = a;
  bRun = b;
  TBlock::InitSimulation();
}

// Uses a and b, not the copies, so a value written through SetExportPar during the run takes
// effect at the next step.
void TLinSkal::Simulate(long double, long double) { Outputs[1] = a * GetInputValue(1, 0) + b; }

void TLinSkal::AfterSimulation() {
  TBlock::AfterSimulation();
  // Only an exported block gets its run-start values back.
  if (!Exported) return;
  a = aRun;
  b = bRun;
}

std::unique_ptr<model::TExportPar> TLinSkal::GetExportPar(int i) {
  // Index 1 is a and index 2 is b, each limited to ±1e30; any other index gives a bare entry.
  if (i == 1) return RealExportPar(*this, 1, "a", -1e30L, 1e30L, a);
  if (i == 2) return RealExportPar(*this, 2, "b", -1e30L, 1e30L, b);
  return BareExportPar(*this, i);
}

void TLinSkal::SetExportPar(int i, const model::TExportPar& par) {
  // Indices other than 1 and 2 are ignored.
  if (i == 1) a = ExportValue(par);
  if (i == 2) b = ExportValue(par);
}

}  // namespace velix::blocks
