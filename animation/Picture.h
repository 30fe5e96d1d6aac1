#pragma once
// The core of one picture window: its elements, its 326 variables, every setting that the
// picture file and the host record store, and the run (start, step, end). The Qt window shows
// it and forwards the user's input; headless tests drive it directly.
#include "animation/ChildControl.h"
#include "animation/Graph.h"
#include "animation/Variables.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct TVelixHost;   // velix/userdll.h
struct TVelixFiles;  // velix/userdll.h

namespace velix::anx {

class TDesignerLink;
class TWindowEffects;

// The window's two bitmap libraries (ANXBMPLIB, ANXUSERBMPLIB): library 0 or 1, bitmap by
// resource number. Absent libraries hold nothing.
class TBitmapLibraries {
 public:
  virtual ~TBitmapLibraries() = default;
  virtual bool HasBitmap(int library, int id) const = 0;
  // The bitmap itself into `out`; false (out untouched) when the library has none.
  virtual bool LoadBitmap(int /*library*/, int /*id*/, TBitmap& /*out*/) const { return false; }
};

inline constexpr int kMaxPorts = 50;
inline constexpr int kConstantCount = 20;

// The window manager's own window as the host record stores it.
struct TManagerPlacement {
  bool OwnWindow = false;
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t State = 0;
};

struct TPictureSettings {
  std::string Caption = "ANX";
  int Left = 0, Top = 0, Width = 273, Height = 238;
  int WindowState = 0;  // 0 normal, 1 minimised, 2 maximised
  int BorderStyle = 2;  // 0 none, 1 single, 2 sizeable, 3 dialog, 4 tool, 5 sizeable tool
  int32_t FixedBorder = 0;  // the designer's border choice: 1 single, 0 sizeable
  int InCount = 0;
  int OutCount = 0;
  std::array<std::string, kMaxPorts> InNames;
  std::array<std::string, kMaxPorts> OutNames;
  std::array<long double, kMaxPorts> InFactor;
  std::array<long double, kMaxPorts> InOffset;
  std::array<long double, kMaxPorts> InMin;
  std::array<long double, kMaxPorts> InMax;
  int32_t BackColor = 0xFFFFFF;
  std::array<long double, 3> CounterCycle{10, 10, 10};
  std::array<std::string, 3> CounterIncrement{"1", "1", "1"};
  int32_t RepaintEvery = 1;
  bool StaticContent = false;
  bool HelpMenu = false;
  std::string HelpFile;
  bool CenterWindow = false;
  bool AlwaysMaximized = false;
  bool Enlarged = false;
  std::array<std::string, kConstantCount> ConstComments;
  int32_t VisCtrlVar = 1, ActCtrlVar = 1, RefreshCtrlVar = 1, ActiveSignalOutput = 0;
  bool VisCtrl = false, ActCtrl = false, RefreshCtrl = false, ActiveSignal = false;
  bool PreSimVisible = true, PostSimVisible = true;
  bool KeyActivate = true;
  bool OnTop = false;
  bool InWindowManager = false;
  int32_t PixelFormatIndex = 0;
  bool SaveExternIO = false;
  TManagerPlacement Manager;

  TPictureSettings();
};

class TPicture {
 public:
  TPicture();
  ~TPicture();
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  TPictureSettings Settings;
  TVariableValues Values;
  // The child controls the elements own, and the window that shows them; declared before the
  // elements so that it outlives them.
  TChildControls ChildControls;
  std::vector<std::unique_ptr<TGraph>> Elements;

  bool DesignMode = false;
  bool Running = false;
  bool HasDynamic = true;
  bool ShowGrid = true;
  bool RepaintOnOutput = true;
  bool ElementHoldsMouse = false;
  bool SoundOff = false;
  bool PauseAllowed = true;
  int64_t PauseLockedAt = 0;  // clock ticks when a button's pause last cleared PauseAllowed
  int32_t RepaintCounter = 0;
  long double StepWidth = 0;
  TDesignerLink* Designer = nullptr;
  TWindowEffects* Effects = nullptr;
  const TBitmapLibraries* Libraries = nullptr;
  // The host the picture's block lives in (its run commands go there), null headless.
  ::TVelixHost* Host = nullptr;
  // The program's file writer the host handed the plug-in; null: the plug-in's own.
  const ::TVelixFiles* Files = nullptr;

  // Appends an element (the factory and the designer use it).
  TGraph& Add(std::unique_ptr<TGraph> element);
  int IndexOf(const TGraph& element) const;

  // ---- run
  // Reset, counters 0, HasDynamic, InitSimulation, then one step at t = 0.
  void StartRun(long double stepWidth, const long double* in, long double* out);
  // Every element's files of the coming run claimed (the run's checks); false when one is refused.
  bool ClaimRunFiles();
  void StepRun(long double time, const long double* in, long double* out);
  void EndRun();
  void UpdateOutputs();  // WriteOutput(0) of every element
  void Repaint();        // through the window; nothing headless

  // ---- mouse and keys as the window hands them on (client pixels, Windows key codes)
  void MousePress(int x, int y, bool shift, bool ctrl);
  void MouseMove(int x, int y);
  void MouseRelease();
  void KeyDown(int32_t key);
  void KeyUp(int32_t key);
  bool RubberBand = false;
  TRect RubberRect{};  // Right 99999: not dragged yet

  // A control variable's value (1..326); 0 for numbers outside 1..50, which are ignored.
  long double ControlValue(int32_t variable) const;
};

// The window size after a button's size toggle `code` (above 1000): up to 2000 the height grows
// by code - 1000, above it the width by code - 2000; an enlarged window shrinks by as much.
// Summed in 64 bits and held within 0 and the largest window size, 16777215.
struct TWindowSize {
  int32_t Width, Height;
};
TWindowSize ToggledWindowSize(TWindowSize size, int32_t code, bool enlarged);

}  // namespace velix::anx
