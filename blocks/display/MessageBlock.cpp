/*
 * Implements the message block, which adds entries to the program's message list when its input
 * changes state. The record is written and read in the same line order: the two texts, the active
 * flags, the priorities, the play flags and the two sound names. Files of version 0 end after the
 * active flags. Before a run, CanSimulate notes each sound that will be played as read by this
 * block. InitSimulation takes the input's state, and each Simulate compares the current state with
 * the previous step's. A rise adds the ON entry and a fall adds the OFF entry, stamped by
 * TimeStampText.
 */
#include "blocks/display/MessageBlock.h"

#include "blocks/display/LineFile.h"
#include "blocks/display/MessageList.h"
#include "blocks/display/OutputBlock.h"
#include "blocks/display/SinkEnvironment.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "foundation/FileClaims.h"
#include "foundation/RtfWriter.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

#include <utility>

namespace velix::display {

// A linear scan of the block list by type id that stops at the first match.
bool HasMessageBlock(const TMainForm& form) {
  for (int32_t i = 0; i < form.BlockList.Count(); ++i)
    if (model::BlockListItem(form.BlockList, i)->TypeId == TVeMessage::kTypeId) return true;
  return false;
}

TVeMessage::TVeMessage(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "MESSAGE", kTypeId, 1, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 34, 34, passive, parentIndex) {}

void TVeMessage::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TVeMessage::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(OnMessage);
  file.WriteLn(OffMessage);
  // The flag pairs, priorities and play flags each share one line with three spaces between them,
  // which is the layout ReadFromFile expects.
  file.Write(OnActive ? 1 : 0).Write("   ").WriteLn(OffActive ? 1 : 0);
  file.Write(static_cast<int>(OnPriority)).Write("   ").WriteLn(static_cast<int>(OffPriority));
  file.Write(OnPlay ? 1 : 0).Write("   ").WriteLn(OffPlay ? 1 : 0);
  file.WriteLn(OnWavFile);
  file.WriteLn(OffWavFile);
}

void TVeMessage::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  OnMessage = file.ReadLn();
  OffMessage = file.ReadLn();
  OnActive = ReadRecordInt(file, *this, "Aktivierung") != 0;
  OffActive = ReadRecordInt(file, *this, "Aktivierung") != 0;
  // Both flags sit on one line; this ReadLn moves past the rest of it before the next pair is
  // read.
  file.ReadLn();
  // Files of version 0 end the record here: the priorities, play flags and sound names keep the
  // values the block already had.
  if (Owner()->FileVersion == 0) return;
  // Priorities are taken as stored; one beyond 2 shows the lowest priority's icon.
  OnPriority = ReadRecordLowByte(file, *this, "Priorität");
  OffPriority = ReadRecordLowByte(file, *this, "Priorität");
  file.ReadLn();
  OnPlay = ReadRecordInt(file, *this, "Abspielen") != 0;
  OffPlay = ReadRecordInt(file, *this, "Abspielen") != 0;
  file.ReadLn();
  OnWavFile = file.ReadLn();
  OffWavFile = file.ReadLn();
}

void TVeMessage::WriteParToDocFile(rtl::TTextWriter& file) {
  if (OnActive) {
    WriteRtfText(file, "Meldung Low->High: " + RtfEscape(OnMessage));
    // The trailing spaces separate this text from the High->Low text written after it when both
    // are active.
    WriteRtfText(file, "  Priorität: " + std::to_string(OnPriority) + "   ");
  }
  if (OffActive) {
    WriteRtfText(file, "Meldung High->Low: " + RtfEscape(OffMessage));
    WriteRtfText(file, "  Priorität: " + std::to_string(OffPriority));
  }
}

// HIGH only when the input is strictly above the form's LogicThreshold; a value equal to it counts
// as LOW.
bool TVeMessage::InputState() const { return GetInputValue(1, 0) > Owner()->LogicThreshold; }

std::string SoundFilePath(const TMainForm* form, const std::string& stored) {
  std::string name = stored;
  // With no form, or when the search paths do not find the name, the stored name is resolved by
  // the host instead.
  if (form == nullptr || !form->FindFileInSearchPaths(name)) name = HostFileName(stored);
  return name;
}

bool TVeMessage::CanSimulate() {
  // A sound is read anew at every message it plays: a writer of this run on its file would
  // change it under the run, another program's likewise.
  const std::pair<bool, const std::string*> sounds[] = {{OnActive && OnPlay, &OnWavFile},
                                                         {OffActive && OffPlay, &OffWavFile}};
  for (const auto& [played, stored] : sounds) {
    // A sound that will not be played, or that has no name, is not noted.
    if (!played || stored->empty()) continue;
    const std::string path = SoundFilePath(Owner(), *stored);
    const TClaimResult note = Owner()->FileClaims.NoteReader(BlockWriterName(BlockName), path);
    if (note) continue;
    Owner()->MessageBox(ClaimRefusalText(BlockName, "WAV-Datei", path, note), LoadResString(1116), MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

// The state is taken at run start, so an input that is already HIGH then adds no ON entry; only a
// later edge does.
void TVeMessage::InitSimulation() { WasHigh = InputState(); }

// Both tests compare against the previous step's state, so one step adds at most one entry.
void TVeMessage::Simulate(long double, long double) {
  InputHigh = InputState();
  if (!WasHigh && InputHigh && OnActive) AddEntry(OnMessage, OnPriority, OnPlay, OnWavFile);
  if (WasHigh && !InputHigh && OffActive) AddEntry(OffMessage, OffPriority, OffPlay, OffWavFile);
  WasHigh = InputHigh;
}

std::string TVeMessage::TimeStampText() const {
  const TMessageList& list = MessagesOf(Owner());
  const rtl::TDateTime now = SinkEnvironment(Owner()).Now();
  // Format 0 gives the simulation time, 1 the wall clock, and any other value the date and the
  // wall clock.
  switch (list.Options().MsgTimeFormat) {
    case 0: return "T = " + rtl::GeneralRealText(Owner()->CurrentTime);
    case 1: return rtl::TimeToStr(now);
    default: return rtl::DateToStr(now) + " " + rtl::TimeToStr(now);
  }
}

void TVeMessage::AddEntry(const std::string& text, uint8_t priority, bool play, const std::string& wav) {
  // The list plays the sound, when asked to, before it appends the entry.
  MessagesOf(Owner()).Add({text, priority, TimeStampText(), BlockName}, play, wav);
}

}  // namespace velix::display
