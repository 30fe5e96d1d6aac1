/*
 * Moves data between a picture's settings and a TTabValues snapshot of the five tabs. FillTabs
 * copies settings and constants out, clamping the port counts and the client size. The Set
 * functions write single fields at once and ignore port or constant numbers out of range.
 * TransferTabs writes everything back at OK in a fixed order. It tells the sink about the caption,
 * the window manager and the help menu, and it checks each counter increment expression.
 */
#include "animation/designer/SettingsTabs.h"

#include "animation/PropertyChecks.h"
#include "animation/designer/DesignerCore.h"

#include <algorithm>

namespace velix::anx {

namespace {

// Converts the 1-based port or constant numbers of the dialog to array indices.
std::size_t Index(int n) { return static_cast<std::size_t>(n - 1); }
bool PortOk(int n) { return n >= 1 && n <= kMaxPorts; }
bool ConstantOk(int k) { return k >= 1 && k <= kConstantCount; }

// Bundles the sink and the counter index so the check's plain function callback can reach them
// through a void pointer.
struct TSinkFocus {
  TTabTransferSink* Sink;
  int Counter;
};

// The context must point to a TSinkFocus; the callback moves the focus to that counter's increment
// edit.
void FocusIncrementEdit(void* context) {
  auto* f = static_cast<TSinkFocus*>(context);
  f->Sink->FocusIncrement(f->Counter);
}

// The control numbers are shown as the picture stores them, also outside the fields' ranges (a
// new picture's output 0, a picture from a file): OK keeps a number the user left as it was
// and bounds only one that was changed.
int KeptOrBounded(int stored, int shown, int lo, int hi) { return shown == stored ? stored : std::clamp(shown, lo, hi); }

}  // namespace

int BorderStyleOf(TBorderChoice choice) {
  return choice == TBorderChoice::Single ? 1 : choice == TBorderChoice::Sizeable ? 2 : 0;
}

// Style 3 also maps to Single, and every value other than 0, 1 and 3 maps to Sizeable. A stored 3
// therefore comes back as 1 through BorderStyleOf.
TBorderChoice BorderChoiceOf(int style) {
  return style == 1 || style == 3 ? TBorderChoice::Single
         : style == 0             ? TBorderChoice::None
                                  : TBorderChoice::Sizeable;
}

TTabValues FillTabs(const TPicture& p, int clientWidth, int clientHeight) {
  const TPictureSettings& s = p.Settings;
  TTabValues t;
  t.InCount = std::clamp(s.InCount, 0, kMaxPorts);
  t.OutCount = std::clamp(s.OutCount, 0, kMaxPorts);
  t.Title = s.Caption;
  t.Border = BorderChoiceOf(s.BorderStyle);
  t.CenterWindow = s.CenterWindow;
  t.AlwaysMaximized = s.AlwaysMaximized;
  t.OnTop = s.OnTop;
  t.InWindowManager = s.InWindowManager;
  // The client size is clamped into 10 to 2000, so a 2500-pixel-wide window shows as 2000.
  t.ClientWidth = std::clamp(clientWidth, 10, 2000);
  t.ClientHeight = std::clamp(clientHeight, 10, 2000);
  t.PixelFormatIndex = s.PixelFormatIndex;
  t.HelpMenu = s.HelpMenu;
  t.HelpFile = s.HelpFile;
  t.StaticContent = s.StaticContent;
  t.RefreshCtrl = s.RefreshCtrl;
  t.RefreshCtrlVar = s.RefreshCtrlVar;
  t.RepaintEvery = s.RepaintEvery;
  t.VisCtrl = s.VisCtrl;
  t.VisCtrlVar = s.VisCtrlVar;
  t.PreSimVisible = s.PreSimVisible;
  t.PostSimVisible = s.PostSimVisible;
  t.ActCtrl = s.ActCtrl;
  t.ActCtrlVar = s.ActCtrlVar;
  t.ActiveSignal = s.ActiveSignal;
  t.ActiveSignalOutput = s.ActiveSignalOutput;
  t.KeyActivate = s.KeyActivate;
  t.CounterCycle = s.CounterCycle;
  t.CounterIncrement = s.CounterIncrement;
  // Constant k lives in the value slot kFirstConstant + k - 1, so constant 1 is at kFirstConstant
  // itself.
  for (int k = 1; k <= kConstantCount; ++k) {
    t.Constants[Index(k)] = p.Values[kFirstConstant + k - 1];
    t.ConstComments[Index(k)] = s.ConstComments[Index(k)];
  }
  t.SaveExternIO = s.SaveExternIO;
  return t;
}

TInputEdits InputEdits(const TPicture& p, int n) {
  // An invalid input number yields all-zero edits and an empty name.
  if (!PortOk(n)) return {};
  const TPictureSettings& s = p.Settings;
  return {s.InFactor[Index(n)], s.InOffset[Index(n)], s.InMin[Index(n)], s.InMax[Index(n)],
          s.InNames[Index(n)]};
}

void SetInputScaling(TPicture& p, int n, const TInputEdits& e) {
  if (!PortOk(n)) return;
  TPictureSettings& s = p.Settings;
  s.InFactor[Index(n)] = e.Factor;
  s.InOffset[Index(n)] = e.Offset;
  s.InMin[Index(n)] = e.Min;
  s.InMax[Index(n)] = e.Max;
  s.InNames[Index(n)] = SingleLineText(e.Name);
}

void SetOutputName(TPicture& p, int n, const std::string& name) {
  if (PortOk(n)) p.Settings.OutNames[Index(n)] = SingleLineText(name);
}

void SetConstant(TPicture& p, int k, long double value) {
  if (ConstantOk(k)) p.Values[kFirstConstant + k - 1] = value;
}

void SetConstantComment(TPicture& p, int k, const std::string& comment) {
  if (ConstantOk(k)) p.Settings.ConstComments[Index(k)] = SingleLineText(comment);
}

void TransferTabs(TPicture& p, const TTabValues& t, TTabTransferSink& sink) {
  TPictureSettings& s = p.Settings;
  s.InCount = std::clamp(t.InCount, 0, kMaxPorts);
  s.OutCount = std::clamp(t.OutCount, 0, kMaxPorts);
  s.Caption = SingleLineText(t.Title);
  // The sink learns the caption right after it is stored, before the counter checks that can
  // refuse.
  sink.CaptionChanged();
  s.CounterCycle = t.CounterCycle;
  for (int k = 0; k < 3; ++k) {
    // Each increment text is stored before it is checked, so a refused text remains in the
    // settings. The focus object lives on the stack only for this iteration.
    s.CounterIncrement[static_cast<std::size_t>(k)] = SingleLineText(t.CounterIncrement[static_cast<std::size_t>(k)]);
    TSinkFocus focus{&sink, k};
    std::string checked;
    CheckExpressionEdit(s.CounterIncrement[static_cast<std::size_t>(k)], checked, &FocusIncrementEdit, &focus);
  }
  for (int k = 1; k <= kConstantCount; ++k) SetConstant(p, k, t.Constants[Index(k)]);
  for (int k = 1; k <= kConstantCount; ++k) SetConstantComment(p, k, t.ConstComments[Index(k)]);
  // Stored 0 left at 0 stays 0; a changed value of 40000 is bounded to 32000.
  s.RepaintEvery = KeptOrBounded(s.RepaintEvery, t.RepaintEvery, 1, 32000);
  s.VisCtrlVar = KeptOrBounded(s.VisCtrlVar, t.VisCtrlVar, 1, kMaxPorts);
  s.VisCtrl = t.VisCtrl;
  s.ActCtrlVar = KeptOrBounded(s.ActCtrlVar, t.ActCtrlVar, 1, kMaxPorts);
  s.ActCtrl = t.ActCtrl;
  s.RefreshCtrlVar = KeptOrBounded(s.RefreshCtrlVar, t.RefreshCtrlVar, 1, kMaxPorts);
  s.RefreshCtrl = t.RefreshCtrl;
  s.ActiveSignal = t.ActiveSignal;
  s.ActiveSignalOutput = KeptOrBounded(s.ActiveSignalOutput, t.ActiveSignalOutput, 1, kMaxPorts);
  s.PreSimVisible = t.PreSimVisible;
  s.PostSimVisible = t.PostSimVisible;
  s.KeyActivate = t.KeyActivate;
  s.OnTop = t.OnTop;
  s.InWindowManager = t.InWindowManager;
  // Manager membership is announced on every OK, whether or not the flag changed.
  if (t.InWindowManager)
    sink.AddToManager();
  else
    sink.RemoveFromManager();
  s.StaticContent = t.StaticContent;
  s.CenterWindow = t.CenterWindow;
  s.SaveExternIO = t.SaveExternIO;
  s.AlwaysMaximized = t.AlwaysMaximized;
  s.PixelFormatIndex = KeptOrBounded(s.PixelFormatIndex, t.PixelFormatIndex, 0, 7);
  s.HelpMenu = t.HelpMenu;
  s.HelpFile = SingleLineText(t.HelpFile);
  sink.HelpMenuVisible(t.HelpMenu);
}

}  // namespace velix::anx
