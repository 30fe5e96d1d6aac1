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

// A numbered text that is missing (no string table beside the program, or a number it lacks: the
// lookup gives the empty text) turns the box into the one every numbered box shows then, under
// the caller's flags, so a question still gets its answer.
TBoxText TMainForm::Numbered(int id) const {
  std::string text = MessageText(id);
  const bool missing = text.empty();
  return {std::move(text), missing};
}

int TMainForm::MsgBoxText(const TBoxText& text, int captionId, unsigned flags) {
  return MessageBox(text, captionId == 0 ? TBoxText("RT-VELIX") : Numbered(captionId), flags);
}

int TMainForm::MessageBox(const TBoxText& text, const TBoxText& caption, unsigned flags) {
  if (Ui == nullptr) return DefaultMessageBoxButton(flags);
  // Every box of the program has a caption: an empty one is a numbered caption missing from the
  // message texts, and the box composed around it shows the texts' notice instead.
  if (caption.Text.empty()) return Ui->MessageBox(kMissingTextMessage, kMissingTextCaption, flags);
  return ShowBox(*Ui, text, caption, flags);
}

int TMainForm::MsgBox(int textId, int captionId, unsigned flags) { return MsgBoxText(Numbered(textId), captionId, flags); }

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
