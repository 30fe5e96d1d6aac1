#pragma once
// The designer's five settings tabs as data: what each control shows, how the tabs are filled
// from the picture, the values written at once, and the transfer at OK in its fixed order.
#include "animation/Picture.h"

#include <array>
#include <string>

namespace velix::anx {

// What OK tells the window manager and the picture window; the Qt side carries it out, tests
// record the order.
class TTabTransferSink {
 public:
  virtual ~TTabTransferSink() = default;
  virtual void CaptionChanged() {}      // the manager learns the new caption
  virtual void AddToManager() {}        // the manager is initialised and lists the window
  virtual void RemoveFromManager() {}
  virtual void HelpMenuVisible(bool) {}
  // The counter increment edit k (0..2) gets the focus after a refusal.
  virtual void FocusIncrement(int) {}
};

enum class TBorderChoice { Sizeable, Single, None };  // RB2, RB1, RB3

struct TTabValues {
  // "Blockein-/ausgänge"
  int InCount = 0, OutCount = 0;
  int InputNumber = 1, OutputNumber = 1;  // the selectors
  // "Visualisierungsfenster"
  std::string Title;
  TBorderChoice Border = TBorderChoice::Sizeable;
  bool CenterWindow = false, AlwaysMaximized = false, OnTop = false, InWindowManager = false;
  int ClientWidth = 10, ClientHeight = 10;
  int PixelFormatIndex = 0;
  bool HelpMenu = false;
  std::string HelpFile;
  bool StaticContent = false;
  bool RefreshCtrl = false;
  int RefreshCtrlVar = 1;
  int RepaintEvery = 1;
  bool VisCtrl = false;
  int VisCtrlVar = 1;
  bool PreSimVisible = true, PostSimVisible = true;
  bool ActCtrl = false;
  int ActCtrlVar = 1;
  bool ActiveSignal = false;
  int ActiveSignalOutput = 1;
  bool KeyActivate = true;
  // "Zähler"
  std::array<long double, 3> CounterCycle{};
  std::array<std::string, 3> CounterIncrement;
  // "Konstanten"
  std::array<long double, kConstantCount> Constants{};
  std::array<std::string, kConstantCount> ConstComments;
  // "Externe I/Os"
  bool SaveExternIO = false;
};

// The controls as the picture sets them (client size as the window has it now).
TTabValues FillTabs(const TPicture& picture, int clientWidth, int clientHeight);

// The input scaling edits of the selected input (factor, offset, minimum, maximum) and its name.
struct TInputEdits {
  long double Factor = 0, Offset = 0, Min = 0, Max = 0;
  std::string Name;
};
TInputEdits InputEdits(const TPicture& picture, int input);

// Writes at once: the input n's scaling and name, the output's name, a constant and its comment.
void SetInputScaling(TPicture& picture, int input, const TInputEdits& edits);
void SetOutputName(TPicture& picture, int output, const std::string& name);
void SetConstant(TPicture& picture, int k, long double value);
void SetConstantComment(TPicture& picture, int k, const std::string& comment);

// OK's transfer, in order; a refused counter increment raises after the earlier settings were
// applied (PropertyErrorText "Ausdruck kann nicht interpretiert werden!").
void TransferTabs(TPicture& picture, const TTabValues& tabs, TTabTransferSink& sink);
// The border style: 1 single, 2 sizeable, 0 none.
int BorderStyleOf(TBorderChoice choice);
TBorderChoice BorderChoiceOf(int borderStyle);

}  // namespace velix::anx
