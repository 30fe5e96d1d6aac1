#include "blocks/sources_dynamic/Generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "foundation/FormulaCompiler.h"
#include "foundation/FormulaErrors.h"
#include "foundation/FormulaEval.h"
#include "foundation/RtfPieces.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

namespace {

std::atomic<uint32_t> gRandSeed{0};

constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr long double kOneBy180 = 1.0L / 180.0L;
constexpr long double kEpsilon = 1e-15L;
constexpr size_t kMaxFormulaChars = 255;

// A preview value as its single-precision list holds it, the way the plot windows store their
// samples: beyond the single range at the largest single of its sign, not-a-number as 0. A
// plain conversion of such a value is undefined, and the curve would not be drawn.
float PreviewSample(long double v) {
  constexpr long double kMax = std::numeric_limits<float>::max();
  if (std::isnan(v)) return 0;
  return static_cast<float>(std::clamp(v, -kMax, kMax));
}

}  // namespace

long double NextRandom() {
  uint32_t s = gRandSeed.load(std::memory_order_relaxed);
  uint32_t next;
  do {
    next = s * 134775813u + 1u;  // unsigned arithmetic wraps modulo 2^32
  } while (!gRandSeed.compare_exchange_weak(s, next, std::memory_order_relaxed));
  return static_cast<long double>(next) / 4294967296.0L;
}

uint32_t RandSeed() { return gRandSeed.load(); }

void SetRandSeed(uint32_t seed) { gRandSeed.store(seed); }

TGenerator::TGenerator(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "GENERATOR", kTypeId, 0, 1, x, y, 72, 52, passive, parentIndex) {}

const char* TGenerator::SymbolName() const {
  switch (SignalType) {
    case kSine: return "GENERATORSINUS_BITMAP";
    case kNoise: return "GENERATORNOISE_BITMAP";
    case kFormula: return "GENERATOR_BITMAP";
    default: break;
  }
  if (TWidth > Owner()->EndTime) return "GENERATORJUMP_BITMAP";
  if (TRise > 0 || TFall > 0) return "GENERATORTRIANG_BITMAP";
  return "GENERATORPULSE_BITMAP";
}

TBitmap TGenerator::GetSymbolBitmap() { return SymbolBitmap(*this, false, SymbolName()); }

TBitmap TGenerator::GetPrintSymbolBitmap() { return SymbolBitmap(*this, true, SymbolName()); }

void TGenerator::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.Write(static_cast<int>(SignalType)).Write("   ").WriteLn(static_cast<int>(JumpAtZero));
  WriteRealLine(file, {Amplitude, Offset, TDelay});
  WriteRealLine(file, {Omega, Phase});
  WriteRealLine(file, {TWidth, TPeriod, TRise, TFall});
  file.WriteLn(Formula);
}

void TGenerator::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  int type = SignalType, jump = 0;
  file.Read(type);
  file.ReadLn(jump);
  // Taken as stored: a type without a signal of its own leaves the output where it is.
  SignalType = static_cast<uint8_t>(type);
  JumpAtZero = jump != 0;
  file.Read(Amplitude), file.Read(Offset), file.ReadLn(TDelay);
  file.Read(Omega), file.ReadLn(Phase);
  file.Read(TWidth), file.Read(TPeriod), file.Read(TRise), file.ReadLn(TFall);
  Formula = CutToCharacters(file.ReadLn(), kMaxFormulaChars);
}

void TGenerator::WriteParToDocFile(rtl::TTextWriter& file) {
  static const char* const kTypes[] = {"Typ\\~=\\~Sinus  ", "Typ\\~=\\~Rechteck  ",
                                       "Typ\\~=\\~Rauschen  ", "Typ\\~=\\~Funktion  "};
  // A stored type of no kind (kept as read) has no type text and no signal parameters.
  if (SignalType <= kFormula) WriteDocText(file, kTypes[SignalType]);
  WriteDocText(file, JumpAtZero ? "Sprung\\~bei\\~t=0\\~=\\~EIN  " : "Sprung\\~bei\\~t=0\\~=\\~AUS  ");
  if (SignalType <= kNoise) {
    WriteDocReal(file, "  Amplitude\\~=\\~", Amplitude);
    WriteDocReal(file, "  Offset\\~=\\~", Offset);
    WriteDocReal(file, "  Verzugszeit\\~=\\~", TDelay);
  }
  if (SignalType == kSine) {
    WriteDocReal(file, "  Kreisfrequenz\\~=\\~", Omega);
    WriteDocReal(file, "  Phase\\~=\\~", Phase);
  } else if (SignalType == kPulse) {
    WriteDocReal(file, "  Pulsweite\\~=\\~", TWidth);
    WriteDocReal(file, "  Periodendauer\\~=\\~", TPeriod);
    WriteDocReal(file, "  Anstiegszeit\\~=\\~", TRise);
    WriteDocReal(file, "  Abstiegszeit\\~=\\~", TFall);
  } else if (SignalType == kFormula) {
    file.Write(RtfText("f(T)\\~=\\~")).Write(RtfEscape(Formula));
  }
}

void TGenerator::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

bool TGenerator::CanSimulate() {
  // The dialog keeps the period at 0.0001 or more; a record is read without checks.
  if (SignalType != kPulse || TPeriod > 0) return true;
  Owner()->MessageBox(BlockName + ": Die Periodendauer muss größer als 0 sein.",
                   SourceText(*this, 1116), MB_OK | MB_ICONERROR);
  return false;
}

bool TGenerator::CompileSignalFormula() {
  return CompileFormula(Formula, FormulaCode, FormulaVariables, 1);
}

void TGenerator::InitSimulation() {
  if (SignalType == kFormula) CompileSignalFormula();
  if (JumpAtZero)
    Outputs[1] = 0;
  else
    Simulate(0, Owner()->StepSize);
}

long double TGenerator::PulseValue(long double c) const {
  // fmod is exact, so a tiny period costs no more than a long one.
  if (c >= TPeriod) c = std::fmod(c, TPeriod);
  const long double a = Amplitude, off = Offset;
  if (c < TRise && TRise != 0) return c * (a / TRise) + off;
  if (c >= TRise && c < TWidth - TFall + kEpsilon) return a + off;
  if (c >= TWidth - TFall + kEpsilon && c < TWidth && TFall != 0) return (a / TFall) * (TWidth - c) + off;
  return off;
}

long double TGenerator::FormulaValue(long double t) {
  formulaArgs_[0] = t;
  long double result = 0;
  if (EvaluateFormula(FormulaCode, formulaArgs_, result, false)) return result;
  const std::string text = BlockName + ": " + SourceText(*this, FormulaErrorStringId()) + "\n\r" +
                           SourceText(*this, 1470);
  const int answer = Owner()->MessageBox(text, SourceText(*this, kFormulaErrorCaptionId),
                                      MB_YESNO | MB_ICONQUESTION);
  Owner()->AbortRequested = answer == IDYES;
  return 0;
}

void TGenerator::Simulate(long double time, long double /*stepSize*/) {
  if (SignalType <= kNoise && time < TDelay) {
    Outputs[1] = Offset;
    return;
  }
  switch (SignalType) {
    case kSine:
      Outputs[1] = Amplitude * std::sin(Omega * (time - TDelay) + Phase * kPi * kOneBy180) + Offset;
      break;
    case kPulse:
      // A period that is not positive is refused before the run; here it only must not hang.
      Outputs[1] = TPeriod > 0 ? PulseValue(time - TDelay) : Offset;
      break;
    case kNoise:
      Outputs[1] = NextRandom() * (2 * Amplitude) - Amplitude + Offset;
      break;
    case kFormula:
      // A formula that did not compile at run start has shown its message; every evaluation of
      // its empty code fails with that error, outputs 0 and asks the stop question.
      Outputs[1] = FormulaValue(time);
      break;
    default:
      break;
  }
}

bool TGenerator::ComputePreview(long double endTime, std::vector<float>& times,
                                std::vector<float>& values) {
  if (SignalType == kFormula && !CompileSignalFormula()) return true;
  TMainForm& form = *Owner();
  form.AbortRequested = false;
  times.clear();
  values.clear();
  const long double h = form.StepSize;
  const int64_t n = h > 0 ? rtl::Round(endTime / h) : 0;
  if (n < 0) return true;
  // Both lists get room for every point of the span at once; a span beyond the memory is
  // reported instead of previewed in part.
  try {
    times.reserve(static_cast<size_t>(n) + 1);
    values.reserve(static_cast<size_t>(n) + 1);
  } catch (const std::exception&) {  // beyond the lists' size or the memory
    times = {};
    values = {};
    return false;
  }
  for (int64_t k = 0; k <= n; ++k) {
    const float x = static_cast<float>(k * h);
    times.push_back(x);
    Simulate(x, h);
    if (form.AbortRequested) {
      times.pop_back();
      break;
    }
    values.push_back(PreviewSample(Outputs[1]));
  }
  if (JumpAtZero && !values.empty()) values[0] = 0;
  return true;
}

}  // namespace velix::blocks
