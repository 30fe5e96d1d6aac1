#pragma once
// The message block: on a LOW->HIGH or HIGH->LOW edge of its input it adds an entry (text,
// priority, time text, block name) to the program's message list.
#include <cstdint>
#include <string>

#include "model/Block.h"

namespace velix::display {

class TVeMessage : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 388;
  TVeMessage(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  std::string OnMessage = "ON", OffMessage = "OFF";
  bool OnActive = true, OffActive = true;
  uint8_t OnPriority = 0, OffPriority = 0;
  bool OnPlay = false, OffPlay = false;
  std::string OnWavFile, OffWavFile;
  bool InputHigh = false, WasHigh = false;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // The sound files played during the run are noted with the run's readers: a writer of the
  // same run on one, or another program writing it now, refuses the run.
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

  // The time text of a new entry by the message list's time format.
  std::string TimeStampText() const;

 private:
  bool InputState() const;
  void AddEntry(const std::string& text, uint8_t priority, bool play, const std::string& wav);
};

// The file a message's sound `stored` plays: found in the search folders, else the name as the
// host resolves a stored name.
std::string SoundFilePath(const TMainForm* form, const std::string& stored);

// Whether the diagram holds a message block (the printout and the automatic showing of the
// message window depend on it).
bool HasMessageBlock(const TMainForm& form);

}  // namespace velix::display
