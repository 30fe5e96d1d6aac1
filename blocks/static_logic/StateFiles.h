#pragma once
// State files (*.bsf) keep the end state of a run for a later run: the state-output block writes
// every block's state when a run ends; the state-input block opens such a file when a run
// starts, and the run start lets every block take its initial state from it. The file is INI
// text: "[System File]", the system file's name on a bare line, then one "[Block #<index>]"
// section per block of the run's block list with "Name= ", "Type= ", optionally "Out<i>= " and
// the block's own keys.
#include <cstdint>
#include <string>
#include <vector>

#include "model/Block.h"

namespace velix::blocks {

class TState2File : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 420;
  TState2File(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  std::string FileName;
  bool SaveOutputs = false;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // Whether the file can be written, without touching it: a refused run keeps the state the
  // file holds, and one file may be read at the start and written at the end of a run. A name
  // with "*" or "?" is refused. Refusal: "<block name>: " + text 1118.
  bool CanSimulate() override;
  // Writes the file through a temporary file and a rename.
  void EndSimulation() override;

  // The lines of the state file of the present block list.
  std::vector<std::string> StateLines() const;
};

class TFile2State : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 421;
  TFile2State(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  std::string FileName;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // Finds the file through the search folders (into a copy: a later save keeps the stored name
  // instead of a machine path); a missing file refuses the run without a message.
  bool CanSimulate() override;
  // Opens the file as the run's initial-state file.
  void PrepareSimulation() override;
  bool FileToState(const model::TIniLookup&) override { return true; }

  const std::string& ResolvedFileName() const { return resolved_; }

 private:
  std::string resolved_;
};

}  // namespace velix::blocks
