// Defaults of the main-window state, message boxes and small queries on the model.
#include "shell/MainForm.h"

#include "foundation/MessageBoxes.h"
#include "model/Connection.h"
#include "model/PaintWindow.h"
#include "platform/UiServices.h"

namespace velix {

namespace {
constexpr int32_t kQualityTypeId = 451;
}

void TMainForm::SetDefaults() {
  IntegrationMethod = 0;
  EndTime = 10.0L;
  StepSize = 0.1L;
  RealTime = false;
  ProgressDisplay = 2;
  TolerateLateness = true;
  ThreadPriority = 4;
  RangeCheck = true;
  BeepAtEnd = false;
  LogicLow = 0;
  LogicHigh = 5.0L;
  LogicThreshold = 2.5L;
  SystemFileName = "*.BSY";
  AbortRequested = false;
  RunFault = false;
  StudyStopRequested = false;
  Paused = false;
  BreakpointTime = 0;
  Running = false;
  StudyRunning = false;
  StepCount = -1;
  LastRunStepTime = 0;
  SingleStepRequested = true;
  Endless = false;
  LockPassword.clear();
  FilePassword.clear();
  Locked = false;
  ReadOnly = false;
  FileAccessMode = 0;
}

int TMainForm::MsgBoxText(const std::string& text, int captionId, unsigned flags) {
  if (captionId == 0) return MessageBox(text, "RT-VELIX", flags);
  // A caption missing from the message texts (a damaged installation) makes the box the texts'
  // own notice, as every numbered box: it still asks and answers with the caller's buttons.
  const std::string caption = MessageText(captionId);
  if (caption.empty()) return MessageBox(kMissingTextMessage, kMissingTextCaption, flags);
  return MessageBox(text, caption, flags);
}

int TMainForm::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  if (Ui == nullptr) return DefaultMessageBoxButton(flags);
  // Every box of the program has a caption: an empty one is a numbered caption missing from the
  // message texts, and the box composed around it shows the texts' notice instead.
  if (caption.empty()) return Ui->MessageBox(kMissingTextMessage, kMissingTextCaption, flags);
  return Ui->MessageBox(text, caption, flags);
}

int TMainForm::MsgBox(int textId, int captionId, unsigned flags) {
  const std::string text = MessageText(textId);
  if (text.empty()) return MessageBox(kMissingTextMessage, kMissingTextCaption, flags);
  return MsgBoxText(text, captionId, flags);
}

void TMainForm::PostCommand(const std::string& menuItem) {
  if (OnPostCommand) OnPostCommand(menuItem);
}

void TMainForm::FileWriteFailed() {
  RunFault = true;
  if (Endless) AbortRequested = true;
}

void TMainForm::UpdateControls() {
  if (OnUpdateControls) OnUpdateControls();
}

void TMainForm::Beep() {
  if (Ui != nullptr) Ui->Beep();
}

int32_t TMainForm::CountQualityBlocks() const {
  int32_t n = 0;
  for (int32_t i = 0; i < BlockList.Count(); ++i)
    if (BlockList.Get(i)->TypeId == kQualityTypeId) ++n;
  return n;
}

model::TBlock* TMainForm::FindQualityBlock() const {
  model::TBlock* found = nullptr;
  for (int32_t i = 0; i < BlockList.Count(); ++i)
    if (BlockList.Get(i)->TypeId == kQualityTypeId) found = BlockList.Get(i);
  return found;
}

int32_t TMainForm::SelectedBlockCount() const {
  int32_t n = 0;
  for (int32_t i = 0; i < BlockList.Count(); ++i)
    if (BlockList.Get(i)->Selected) ++n;
  return n;
}

int32_t TMainForm::FirstSelectedIndex() const {
  for (int32_t i = 0; i < BlockList.Count(); ++i)
    if (BlockList.Get(i)->Selected) return i;
  return -1;
}

void TMainForm::ConnectionsChanged() {
  RoutesDirty = true;
  // Wires are drawn on the canvas's background: a wire removed or re-routed leaves it only when
  // the whole canvas is painted again, not when the faces of its blocks are.
  if (PaintWindow != nullptr) PaintWindow->InvalidateBackground();
  Modified = true;
  UpdateControls();
}

bool TMainForm::WireBeingDrawn() const {
  return ConnectingActive && ConnList.Count() > 0 && ConnList.Get(ConnList.Count() - 1)->DestBlock == nullptr;
}

void TMainForm::GiveUpWire() {
  if (!ConnectingActive) return;
  if (PaintWindow != nullptr) {
    PaintWindow->GiveUpWire();
    return;
  }
  if (WireBeingDrawn()) ConnList.DeleteAndFree(ConnList.Count() - 1);
  ConnectingActive = false;
}

void TMainForm::ClearModel() {
  GiveUpWire();
  // Connections point at blocks, so they go first.
  ConnList.Clear();
  BlockList.Clear();
  FrameList.Clear();
  OptParList.Clear();
  BatchParList.Clear();
  ConnDrawOrder.clear();
  EvalOrder.clear();
}

}  // namespace velix
