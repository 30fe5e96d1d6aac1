#pragma once
// Code completion: the program is compiled into the completion PLC with the parser working
// only near the caret line, and the error messages reported on the caret line tell what is
// expected there - an instruction, an operand of certain types, a label, a function-block
// instance or a type name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velix::plc {
class TRelvo_Class;
}

namespace velix::plc::editor {

constexpr uint16_t kCompleteLabel = 1u << 9;
constexpr uint16_t kCompleteInstance = 1u << 10;

struct CompletionFindings {
  uint16_t kinds = 0;             // PLC type codes, bit 9 label, bit 10 function-block instance
  std::string instructionPrefix;  // upper case
  std::string typePrefix;
};

struct CompletionResult {
  CompletionFindings findings;
  std::vector<std::string> candidates;
};

// caretLine and caretColumn from 1, the column counted in characters as the edit control does.
CompletionResult GuessCompletions(TRelvo_Class& plc, std::string_view editorText, int caretLine, int caretColumn);

// The order of a sorted name list: without regard to case.
void SortIgnoringCase(std::vector<std::string>& names);

// The pop-up's entries: the candidates that start with the word (ignoring case), all of them
// for an empty word.
std::vector<std::string> FilterGuesses(const std::vector<std::string>& candidates, const std::string& word);

}  // namespace velix::plc::editor
