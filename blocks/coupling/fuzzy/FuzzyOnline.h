#pragma once
// The online fuzzy coupling: the outside design program computes the controller while the run
// goes on. Every step the block pokes its inputs to the program's DDE server, one item per
// input variable, and requests one item per output variable. Its pins come from the variable
// names of a *.FUZ file; the program is started on that file when no server holds it.
#include <memory>
#include <string>
#include <vector>

#include "model/Block.h"
#include "platform/Dde.h"

namespace velix::fuzzy {

class TFCOnline : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 408;
  TFCOnline(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  ~TFCOnline() override;

  std::string FuzzyFileName = "*.FUZ";
  std::vector<std::string> InputNames, OutputNames;
  dde::TDdeConversation Conversation;
  uint8_t Connected = 0;
  // How long the run's start waits for a started design program to serve the topic.
  int StartWaitMs = 10000;

  // Resolves the file through the search folders and reads the variable names; the lists are
  // replaced only when the whole head was read.
  bool ReadFuzzyNames();
  // The last read was abandoned on a number it could not read (reported already).
  bool ReadAbandoned = false;
  // The DDE topic: the file name without folder and extension, reduced to an identifier.
  std::string Topic() const;
  // Starts the design program on the file when no server serves the topic and the program this
  // block started last has ended (a missing program is reported once per run). At the run's
  // start (`atRunStart`) it then waits until the topic is served, StartWaitMs at most, serving
  // the program's events; a stop ends the wait.
  void EnsureDesignProgram(bool atRunStart);
  // An answer's text as a number: the first "," read as ".", control characters at the end
  // dropped; nothing when the rest is no number.
  static bool ParseAnswer(std::string text, long double& value);

  // The dialog's steps, as for the fuzzy controller.
  bool ApplyFuzzyFileName(std::string& editText);
  std::vector<std::string> NameListLines(bool inputs) const;
  void ConfirmFuzzyDialog();

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;

 private:
  bool ServerServesTopic();
  bool missingReported_ = false;
  int designProgram_ = 0;  // the process id of the design program this block started last
};

}  // namespace velix::fuzzy
