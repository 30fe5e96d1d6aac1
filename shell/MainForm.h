#pragma once
// The core main-window state: the model lists, the simulation parameters and the display
// options that blocks, connections and frames read. Blocks reach it through TBlock::Owner().
// The block model's fields come first, then the run state of the step loop, then the shell's
// state of the loaded system, its settings and file operations.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/StringLibrary.h"
#include "model/ModelLists.h"
#include "platform/Canvas.h"
#include "platform/DynamicLibrary.h"
#include "shell/HardwareLoader.h"
#include "shell/ProjectInfo.h"
#include "studies/BatchPar.h"
#include "studies/OptControlPars.h"
#include "studies/OptPar.h"
#include "platform/IniFile.h"

namespace velix {

class TSettingsStore;
class TUiServices;
namespace rtl {
class TTextReader;
class TTextWriter;
}  // namespace rtl
namespace shell {
struct THeaderResult;
}

// Looks up a bitmap resource by name in a symbol library; an empty bitmap when missing.
class TBitmapLibrary {
 public:
  virtual ~TBitmapLibrary() = default;
  virtual TBitmap Find(std::string_view name) const = 0;
};

// Options of printing and picture export that the drawing of faces, frames and wires reads;
// all zero at program start.
struct TPrintOptions {
  bool Colour = false;
  int ConnectionWidth = 0;
  bool ShowKnots = false;
  bool AlwaysBlockIndex = false;
  bool SlowBitmapMode = false;
};
struct TBMPExportOptions {
  int ConnectionWidth = 0;
  bool SlowMode = false;
};
struct TWMFExportOptions {
  bool ColouredConnections = false;
  bool ColouredFrames = false;
  bool ColouredTexts = false;
};

// The documentation settings the block rows follow; zero at program start.
struct TDocOptions {
  bool WriteConnections = false;
  int32_t FontSize = 0;
  bool FontBold = false;
  bool ExtendedRtf = false;
};

class TMainForm {
 public:
  TMainForm() = default;
  ~TMainForm() { FreeHardwareLoader(); }
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  model::TBlockList BlockList;
  model::TConnList ConnList;
  model::TFrameList FrameList;
  std::vector<int32_t> ConnDrawOrder;  // 1-based connection numbers

  // Simulation parameters and logic levels.
  long double EndTime = 10.0L;
  long double StepSize = 0.1L;
  uint8_t IntegrationMethod = 0;
  long double LogicLow = 0;
  long double LogicHigh = 5.0L;
  long double LogicThreshold = 2.5L;

  // Run state.
  long double CurrentTime = 0;  // t of the current step
  bool Running = false;
  bool Paused = false;
  bool AbortRequested = false;

  // System-file state.
  int32_t FileVersion = 0;
  bool ReadOnly = false;
  bool Modified = false;

  // Display and editing options.
  bool RoutesDirty = true;
  bool AutoRouter = true;
  bool ShowBlockIndex = false;
  bool ShowKnots = true;
  bool GreyPassiveConnections = true;
  int32_t ConnectionStyle = 6;
  TColor NewConnectionColour = RGB(0, 0, 255);
  int32_t DefaultBlockSize = 100;
  int32_t DefaultTextFontSize = 10;
  std::string BlockFontName = "Small Fonts";
  bool ShowValueInTitle = false;
  bool ToolTipOutput = false;
  int32_t GridPitchX = 25, GridPitchY = 25;

  // Canvas flags (a new wire is being drawn; selected blocks are being moved).
  bool ConnectingActive = false;
  bool MovingActive = false;

  // Symbol libraries; null when missing.
  const TBitmapLibrary* ScreenBitmapLib = nullptr;
  const TBitmapLibrary* PrintBitmapLib = nullptr;

  // Output options and the canvas that stands for the printer while printing (null otherwise).
  TPrintOptions PrintOptions;
  TBMPExportOptions BMPExportOptions;
  TWMFExportOptions WMFExportOptions;
  TDocOptions DocOptions;
  const TCanvas* PrinterCanvas = nullptr;
  const TCanvas* OverviewCanvas = nullptr;  // the overview window's paint box
  bool MetafileExport = false;  // the overview window's metafile export is running
  bool BitmapExport = false;    // a bitmap export is running

  // The canvas texts are measured on (the diagram canvas); null in batch runs.
  TCanvas* Canvas = nullptr;

  // Run state of the step loop
  // (the pacing thread reads only the atomic flags; everything else is main-thread state)
  std::vector<int32_t> EvalOrder;       // 1-based block numbers in evaluation order
  int64_t StepCount = -1;               // number of the current step; -1 until the first run
  int32_t StepTotal = 0;                // Round(EndTime / StepSize) of the current run
  std::atomic<bool> StopRequested{false};
  std::atomic<bool> SingleStepRequested{true};
  std::atomic<bool> RealTimeViolated{false};
  bool Endless = false;                 // StepTotal is no limit
  long double BreakpointTime = 0;       // 0 = none
  bool RangeExceeded = false;
  std::string RangeFaultBlock;          // block name + " (" + type name + ")"
  long double LastRunStepTime = 0;      // mean seconds per step, or the lateness that ended the run
  bool RealTime = false;
  bool TolerateLateness = true;
  bool RangeCheck = true;
  bool BeepAtEnd = false;
  bool RealTimeProcess = false;
  uint8_t ProgressDisplay = 2;          // 0 none, 1 time as text, 2 progress bar
  uint8_t ThreadPriority = 4;
  bool StudyRunning = false, StudyRunFailed = false, AutoOptimise = false, CloseAfterRun = false;
  bool MsgOnlineSave = true, MsgAutoClear = true, MsgAutoShow = true, MsgOnlinePrint = false;
  std::unique_ptr<TIniFile> InitialStateFile;  // opened by a state-input block before the run

  // Message text by number (the string table; tests put their own).
  std::function<std::string(int)> MessageText = [](int id) { return LoadResString(id); };

  // ==== Shell: state of the loaded system, settings and files ==========================};

}  // namespace velix
