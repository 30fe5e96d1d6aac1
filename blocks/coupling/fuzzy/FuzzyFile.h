#pragma once
// Reader of the rule-base files (*.FUZ) the fuzzy design program writes: a data-file head, the
// variables with their terms, the rules with optional weights, then optionally the inference
// mode, the defuzzification method and what happens when no rule fires.
#include <string>
#include <vector>

#include "blocks/coupling/fuzzy/FuzzyTypes.h"

namespace velix::rtl {
class TTextReader;
}

namespace velix::fuzzy {

struct TFuzzyFileData {
  TLingVar Table;
  TFuzzyRuleBase Rules;
  TFuzzyModes Modes;  // set them to the current ones before reading: a short tail keeps them
  bool HasVersionLine = false;
};

// Why a file was refused: MessageId 1113 (too many variables) or 1225 (too many terms), else
// 0 with Line and What describing the fault.
struct TFuzzyReadError {
  int MessageId = 0;
  int Line = 0;
  std::string What;
  // A number that cannot be read: an input/output error, which abandons the operation that
  // read the file (no further message of its own, nothing put back).
  bool NumberFormat = false;
};

// Reads the file from its start into `data`; false with `error` when the file is refused. A
// number missing at the end of the file reads as 0 and a line as empty text.
bool ReadFuzzyRuleBase(rtl::TTextReader& file, TFuzzyFileData& data, TFuzzyReadError& error);

// The variable names only (inputs and outputs in file order), as the online coupling needs
// them; the terms are passed over and the rules not read. Refusals as ReadFuzzyRuleBase.
bool ReadFuzzyVariableNames(rtl::TTextReader& file, std::vector<std::string>& inputs,
                            std::vector<std::string>& outputs, TFuzzyReadError& error);

// Method keyword of the file's tail to DefuzzMethod; -1 for an unknown keyword.
int DefuzzMethodOfKeyword(const std::string& keyword);

}  // namespace velix::fuzzy
