#pragma once
// The error state shared by formula compiles and evaluations, and its message texts.
// Callers read it right after a failing call; the compiled code itself also keeps the outcome
// of its own compile (TFormulaCode::CompileError).
#include <cstdint>
#include <functional>

namespace velix {

// The code of the last CompileFormula or EvaluateFormula call on this thread; 0 = success.
int32_t FormulaErrorState();
void SetFormulaErrorState(int32_t code);

// The message-text id of an error code (1207..1216), 0 for success and unknown codes.
int32_t FormulaErrorStringId(int32_t code);
// The text id of the current error state.
int32_t FormulaErrorStringId();

inline constexpr int32_t kFormulaErrorCaptionId = 1206;

// Where formula error messages go: the user interface installs a sink that shows a message box
// (stop icon, OK button) with the text and caption ids. Without a sink nothing is shown.
// Returns the sink installed before, so that a caller can put it back.
using TFormulaMessageSink = std::function<void(int32_t textId, int32_t captionId)>;
TFormulaMessageSink SetFormulaMessageSink(TFormulaMessageSink sink);

// Shows the message of the current error state through the sink.
void ShowFormulaError();

}  // namespace velix
