/*
 * Keeps a per-thread formula error code, maps codes to message-text ids, and passes the current id
 * with the caption id to a replaceable sink.
 */
#include "foundation/FormulaErrors.h"

#include "foundation/FormulaCode.h"

#include <utility>

namespace velix {

namespace {

// Each thread sees only the error of its own last compile or evaluation.
thread_local int32_t gErrorState = formula_error::Ok;

TFormulaMessageSink& Sink() {
  static TFormulaMessageSink sink;
  return sink;
}

}  // namespace

int32_t FormulaErrorState() { return gErrorState; }
void SetFormulaErrorState(int32_t code) { gErrorState = code; }

int32_t FormulaErrorStringId(int32_t code) {
  using namespace formula_error;
  switch (code) {
    case DivisionByZero: return 1207;
    case ArgumentTooLarge: return 1208;
    case InvalidArgument: return 1209;
    case Syntax: return 1210;
    case BadCharacter: return 1211;
    case UnknownName: return 1212;
    case TooLong: return 1213;
    case Brackets: return 1214;
    case BadNumber: return 1215;
    case TooManyPending: return 1216;
    // Ok and unknown codes give 0, and ShowFormulaError still hands that 0 to the sink.
    default: return 0;
  }
}

int32_t FormulaErrorStringId() { return FormulaErrorStringId(gErrorState); }

TFormulaMessageSink SetFormulaMessageSink(TFormulaMessageSink sink) {
  // The old sink is moved out for the caller to put back, then replaced.
  TFormulaMessageSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

void ShowFormulaError() {
  if (Sink()) Sink()(FormulaErrorStringId(), kFormulaErrorCaptionId);
}

}  // namespace velix
