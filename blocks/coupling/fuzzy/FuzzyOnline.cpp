#include "blocks/coupling/fuzzy/FuzzyOnline.h"

#include <chrono>
#include <thread>

#include "blocks/coupling/fuzzy/DesignProgram.h"
#include "blocks/coupling/fuzzy/FuzzyDialogLogic.h"
#include "blocks/coupling/fuzzy/FuzzyFile.h"
#include "blocks/display/SinkEnvironment.h"
#include "foundation/FloatText.h"
#include "foundation/RtfPieces.h"
#include "foundation/RtfWriter.h"
#include "foundation/TextUtils.h"
#include "platform/ProcessStart.h"
#include "platform/UiServices.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::fuzzy {

namespace {

constexpr const char* kService = "TOLV";
constexpr int kRequestTimeoutMs = 10000;

std::string FilePartWithoutExtension(const std::string& path) {
  std::string name = path.substr(path.find_last_of("/\\") + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return name;
}

}  // namespace

TFCOnline::TFCOnline(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "FCONLINE", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  Conversation.OnOpen = [this] { Connected = 1; };
  Conversation.OnClose = [this] { Connected = 0; };
  // The design program's answers are awaited through the program's wait: a stop ends them.
  Conversation.Holding = [this] {
    const auto& serve = Owner()->ServeWhileHolding;
    return !serve || serve();
  };
}

TFCOnline::~TFCOnline() {
  Conversation.OnClose = nullptr;
  Conversation.Close();
}

bool TFCOnline::ReadFuzzyNames() {
  ReadAbandoned = false;
  rtl::TTextReader file;
  if (!OpenFuzzyFile(*this, FuzzyFileName, file)) return false;
  TFuzzyReadError error;
  if (ReadFuzzyVariableNames(file, InputNames, OutputNames, error)) return true;
  ShowFuzzyReadError(*this, FuzzyFileName, error);
  ReadAbandoned = error.NumberFormat;
  return false;
}

std::string TFCOnline::Topic() const {
  // The design program names its topic after the file it was started on: the file the search
  // finds, which may differ in case from the name the user typed.
  std::string file = FuzzyFileName;
  Owner()->FindFileInSearchPaths(file);
  return StripToIdentifier(FilePartWithoutExtension(file));
}

// Whether a server of the design program holds the file's topic: a probe conversation.
bool TFCOnline::ServerServesTopic() {
  dde::TDdeConversation probe;
  probe.Folder = Conversation.Folder;
  probe.SetLink(kService, Topic());
  const bool served = probe.Open();
  probe.Close();
  return served;
}

void TFCOnline::EnsureDesignProgram(bool atRunStart) {
  if (ServerServesTopic()) return;
  // A program this block started that has not yet offered its service is not started again, as
  // a program whose window is there is not.
  if (!ProgramAlive(designProgram_)) {
    designProgram_ = 0;
    // The online coupling starts the program of the program folder only; a missing one is
    // reported once per run.
    if (!atRunStart && missingReported_ && FindDesignProgram(Owner()->ProgramDir, false).empty()) return;
    missingReported_ = true;
    // The program is handed the file the search found (the name may differ from it in case).
    std::string file = FuzzyFileName;
    Owner()->FindFileInSearchPaths(file);
    if (!StartDesignProgram(*Owner(), file, false, &designProgram_)) return;
  }
  // During the run the step goes on: the next step opens the conversation once it is served.
  if (!atRunStart || designProgram_ == 0) return;
  // At the run's start the program needs a moment to offer its service, which the run cannot do
  // without: the start waits for it, bounded, with the program's events served, and a stop or
  // the program's end ends the wait.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartWaitMs);
  const auto& serve = Owner()->ServeWhileHolding;
  while (!ServerServesTopic() && std::chrono::steady_clock::now() < until) {
    if (serve && !serve()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool TFCOnline::ParseAnswer(std::string text, long double& value) {
  if (const size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
  while (!text.empty() && static_cast<unsigned char>(text.back()) < 32) text.pop_back();
  return !text.empty() && rtl::ParseReal(text, value);
}

bool TFCOnline::CanSimulate() {
  // The file names the variables the run exchanges, and the design program computes with it: a
  // writer of the run on it would empty it once the run starts.
  if (!NoteRunFuzzyFile(*this, FuzzyFileName)) return false;
  const bool read = ReadFuzzyNames();
  // A read abandoned on an unreadable number ends the run start with that one report.
  if (!read && ReadAbandoned) return false;
  if (!read || static_cast<int>(InputNames.size()) != NumInputs ||
      static_cast<int>(OutputNames.size()) != NumOutputs) {
    Owner()->MsgBoxText(Owner()->Numbered(1421) + " " + BlockName + "!", 0, MB_ICONERROR);
    return false;
  }
  missingReported_ = false;
  EnsureDesignProgram(true);
  Conversation.SetLink(kService, Topic());
  if (Conversation.Open()) {
    Conversation.Close();
    return true;
  }
  Owner()->MsgBoxText(Owner()->Numbered(1462) + BlockName, 1002, MB_ICONERROR);
  return false;
}

void TFCOnline::InitSimulation() {
  missingReported_ = false;
  Conversation.SetLink(kService, Topic());
  Conversation.Open();
  TBlock::InitSimulation();
}

void TFCOnline::Simulate(long double, long double) {
  Conversation.CheckClosed();
  if (Connected == 0) {
    EnsureDesignProgram(false);
    Conversation.Open();
  }
  for (int i = 1; i <= NumInputs && i <= static_cast<int>(InputNames.size()); ++i)
    Conversation.Poke(InputNames[static_cast<size_t>(i - 1)], FloatToStrCfg(GetInputValue(i, 0)));
  for (int j = 1; j <= NumOutputs && j <= static_cast<int>(OutputNames.size()); ++j) {
    const auto answer = Conversation.Request(OutputNames[static_cast<size_t>(j - 1)], kRequestTimeoutMs);
    long double value = 0;
    if (answer && ParseAnswer(*answer, value)) Outputs[static_cast<size_t>(j)] = value;
  }
}

void TFCOnline::AfterSimulation() { Conversation.Close(); }

bool TFCOnline::ApplyFuzzyFileName(std::string& editText) {
  return ApplyFuzzyFile(*this, FuzzyFileName, editText, [this](int& inputs, int& outputs, bool& abandoned) {
    const bool read = ReadFuzzyNames();
    abandoned = ReadAbandoned;
    if (!read) return false;
    inputs = static_cast<int>(InputNames.size());
    outputs = static_cast<int>(OutputNames.size());
    return true;
  });
}

std::vector<std::string> TFCOnline::NameListLines(bool inputs) const {
  return NumberedLines(inputs ? InputNames : OutputNames);
}

void TFCOnline::ConfirmFuzzyDialog() {
  // As the fuzzy controller: a new face only for other pin counts.
  const auto inputs = static_cast<uint8_t>(InputNames.size());
  const auto outputs = static_cast<uint8_t>(OutputNames.size());
  if (inputs != NumInputs || outputs != NumOutputs) {
    NumInputs = inputs, NumOutputs = outputs;
    UpdateSize();
  }
}

void TFCOnline::GetParameter() {
  if (Owner()->Running) return;
  display::ShowParameterDialog(*this);
  TBlock::GetParameter();
}

// One line per pin: names beyond the lists are written empty, so the reader, which reads as
// many names as the block has pins, always finds the record's end where it is.
void TFCOnline::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(FuzzyFileName);
  for (int i = 0; i < NumInputs; ++i)
    file.WriteLn(static_cast<size_t>(i) < InputNames.size() ? InputNames[static_cast<size_t>(i)] : std::string());
  for (int j = 0; j < NumOutputs; ++j)
    file.WriteLn(static_cast<size_t>(j) < OutputNames.size() ? OutputNames[static_cast<size_t>(j)] : std::string());
}

void TFCOnline::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  FuzzyFileName = file.ReadLn();
  InputNames.clear();
  OutputNames.clear();
  for (int i = 0; i < NumInputs; ++i) InputNames.push_back(file.ReadLn());
  for (int j = 0; j < NumOutputs; ++j) OutputNames.push_back(file.ReadLn());
}

void TFCOnline::WriteParToDocFile(rtl::TTextWriter& file) {
  // A backslash doubled and braces escaped: the file name is never read as RTF syntax.
  WriteRtfText(file, "Systemdatei: " + RtfEscape(FuzzyFileName));
}

}  // namespace velix::fuzzy
