#pragma once
// The core main-window state: the model lists, the simulation parameters and the display
// options that blocks, connections and frames read. Blocks reach it through TBlock::Owner().
// The block model's fields come first, then the run state of the step loop, then the shell's
// state of the loaded system, its settings and file operations.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blocks/display/MessageOptions.h"
#include "foundation/FileClaims.h"
#include "foundation/ProjectInfo.h"
#include "foundation/Settings.h"
#include "foundation/StringLibrary.h"
#include "model/ModelLists.h"
#include "model/Overview.h"
#include "shell/BoxText.h"
#include "platform/Canvas.h"
#include "platform/DynamicLibrary.h"
#include "shell/CommandLine.h"
#include "shell/HardwareLoader.h"
#include "studies/BatchPar.h"
#include "studies/OptControlPars.h"
#include "studies/OptPar.h"
#include "platform/IniFile.h"
#include "platform/LostLetters.h"

namespace velix {

class TSettingsStore;
class TUiServices;
namespace model {
class TPaintWindow;
}
namespace rtl {
class TTextReader;
class TTextWriter;
}  // namespace rtl
namespace codegen {
class TCCodeConfigObject;
}  // namespace codegen
namespace coupling {
struct TCouplingState;
}  // namespace coupling
namespace shell {
struct THeaderResult;
}

// Looks up a bitmap resource by name in a symbol library; an empty bitmap when missing.
class TBitmapLibrary {
 public:
  virtual ~TBitmapLibrary() = default;
  virtual TBitmap Find(std::string_view name) const = 0;
};

// Options of printing and picture export that the overview, faces, frames and wires read; all
// zero at program start and set only by their dialogs.
struct TPrintOptions {
  int32_t FrameWidth = 0;
  int32_t SeparatorWidth = 0;
  int32_t ConnectionWidth = 0;
  int32_t SizePercent = 0;
  uint8_t Format = 0;  // 1 fixed size (several pages), 2 fit to page
  bool Colour = false;
  bool ShowBreaks = false;
  bool FrameAroundDrawing = false;
  bool Legend = false;
  bool AlwaysBlockIndex = false;
  bool ShowKnots = false;
  bool SlowBitmapMode = false;
};
struct TBMPExportOptions {
  int32_t FrameWidth = 0;
  int32_t SeparatorWidth = 0;
  int32_t ConnectionWidth = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool Monochrome = false;
};
struct TWMFExportOptions {
  bool ColouredBlocks = false;
  bool ColouredConnections = false;
  bool ColouredTexts = false;
  bool ColouredFrames = false;
  bool EnhancedFormat = false;
  bool ExtraBlockFrame = false;
  uint8_t ConnectionWidth = 0;  // 1 or 2 pt
};

// The documentation settings (dialog and block rows); zero at program start, never stored.
struct TDocOptions {
  uint8_t Portrait = 0;    // 0 landscape, 1 portrait
  uint8_t ViewerMode = 0;  // 0 built-in viewer, 1 other program, 2 none
  bool WriteSinks = false;
  bool WriteConnections = false;
  bool WriteSimParameters = false;
  bool WriteLogicLevels = false;
  bool WriteFileLinks = false;
  bool WriteOptimisation = false;
  std::string FontName;
  std::string ViewerProgram;
  int32_t FontSize = 0;
  TColor FontColor = clBlack;
  bool FontBold = false;
  bool FontItalic = false;
  bool ExtendedRtf = false;
};

// "TANK.SBL" -> "TANK_T.BMP": the path up to its file name's first dot, then "_T.BMP".
std::string FileToolBitmapName(const std::string& fileName);

// The message options (MsgOnlineSave ... MessageLogFileName) are fields of the form; they come
// from a base of their own so that the message list and its window can refer to them.
class TMainForm : public display::TMessageOptions {
 public:
  // The general settings are copied once; tests and batch runs pass their own.
  explicit TMainForm(const TKXOptions& general = GeneralSettings()) : General(general) {
    ProjectInfo.Clear(General);
  }
  ~TMainForm() { FreeHardwareLoader(); }
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // What the outside-coupling blocks share (the DDE conversation pool, the socket events, the
  // last fuzzy file kind), made on first use; declared first so that it outlives the blocks.
  std::shared_ptr<coupling::TCouplingState> CouplingShared;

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
  std::array<long double, 3> PlantParameters{};  // KS (or KIS), Tu, Tg of the last controller design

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

  // Output options.
  TPrintOptions PrintOptions;
  TBMPExportOptions BMPExportOptions;
  TWMFExportOptions WMFExportOptions;
  TDocOptions DocOptions;
  // The structure overview's drawing modes and layout (which target is being drawn).
  model::TOverviewForm Overview{*this};

  // The canvas texts are measured on (the program's start-up gives it); null in a bare form.
  TCanvas* Canvas = nullptr;
  // The diagram canvas's editing state; null when no canvas exists (batch runs, tests).
  model::TPaintWindow* PaintWindow = nullptr;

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
  // The worst end of a command-line job that is not a run of its own: 1 when a switch's job was
  // refused (an optimisation that could not start, wherever it was refused), 2 when it failed on
  // its way (its protocol could not be written). A program that ends after its job reports at
  // least this status, whatever the runs before or around it gave.
  int32_t SwitchJobStatus = 0;
  // The stop command or the program's end came while a study (an optimisation, a batch run)
  // goes on: the study starts no further run. Cleared when the study ends.
  bool StudyStopRequested = false;
  // The run met a fault that is not the diagram's own result: a file it writes could not be
  // written (a full disk, a file-size limit), or a fault came out of the run. The run ends on
  // an error, and a study ends with it before its next run. Cleared at every run's start.
  bool RunFault = false;
  std::unique_ptr<TIniFile> InitialStateFile;  // opened by a state-input block before the run
  // The files the run (and the study around it) writes, one writer each.
  TFileClaims FileClaims;
  // The letters the files of the run could not hold (Windows-1252 lacks them), gathered from its
  // writers and told once when the run ends; in an optimisation or a batch run, once when the
  // study ends, not at each of its runs.
  TLostLetters RunLostLetters;

  // ==== Shell: state of the loaded system, settings and files =================================
  // (Fields above belong to the block model and the step loop; the ones below to the shell.)

  // Model and run lists.
  studies::TOptParList OptParList;
  studies::TBatchParList BatchParList;
  studies::TParOptControlPars OptControlPars;  // stored in the system file
  TProjectInfo ProjectInfo;
  std::vector<std::string> HistoryList = std::vector<std::string>(5);  // most recent first
  std::vector<std::string> SearchPaths;  // the program folder is the last entry
  std::vector<std::string> FavouriteBlocks;

  // Batch run (the file-output blocks number their files by it).
  bool BatchRunActive = false;
  int32_t BatchRunNumber = 0;
  std::string BatchRunText;  // the parameters of the current batch run
  std::string BatchValuesText;  // the short list of the current combination ("K=2 T=0.5")

  // System-file state. A name holding "*" means the system has no file yet.
  std::string SystemFileName = "*.BSY";
  int32_t FileAccessMode = 0;  // 0 none, 1 read-only, 2 locked without password; +100: no question
  std::string FilePassword;
  bool PluginDataSkipped = false;
  uint8_t OpenFilterIndex = 1;  // 1 *.BSY, 2 *.SBL
  std::string RevisionFileName = "*.BRF";
  bool Locked = false;
  std::string LockPassword;

  // Display and editing options.
  bool ShowGrid = true;
  bool SnapToGrid = true;
  TColor BackgroundColour = clWhite;
  int32_t ScrollSpeed = 1;  // the settings slider's minimum: 0 would leave auto-scroll dead
  uint8_t MiddleButtonFunction = 1;  // 1..5
  uint8_t NewBlockMode = 0;  // 0 click on a palette button, 1 drag and drop, 2 both
  int32_t PopupInputPin = 0, PopupOutputPin = 0;
  uint8_t ColorMouseButton = 0;
  bool ColorLeftClickPending = false;
  bool FavouritesOption = false;
  uint8_t ExportFilterIndex = 1;

  // Settings of the "VELIX" registry subkey.
  bool ShowBackground = true;
  bool ShowControlPanel = true;
  int32_t ControlPanelLeft = 100, ControlPanelTop = 100;
  uint8_t StartDirMode = 0;
  std::string LastDir, DefStartDir;

  // Program folder with trailing separator; hardware blocks in existence.
  std::string ProgramDir;
  int32_t HardwareBlockCount = 0;
  // The hardware-driver loader; its entry points are null while it is not loaded.
  TDynamicLibrary HWLoaderLib;
  shell::THWLoaderFunctions HWLoaderFunctions;

  // The general settings (editor and department of new project information, backups of
  // saved system files, ...), as they were when the form was made.
  TKXOptions General;
  // The settings of the C-code generator, made at start-up (FormCreate).
  std::shared_ptr<codegen::TCCodeConfigObject> CCodeConfig;

  // ---- services the shell reaches the user and the window through ---------------------------
  TUiServices* Ui = nullptr;  // message boxes and the beep; none: boxes answer their default
  // Message text by number (the string table; tests put their own).
  std::function<std::string(int)> MessageText = [](int id) { return LoadResString(id); };
  // Posts the command of a main-menu item by its caption ("&Start", "&Beenden", ...).
  std::function<void(const std::string&)> OnPostCommand;
  // The history list changed (the control panel rebuilds its history menu).
  std::function<void()> OnHistoryChanged;
  // Recomputes which commands are enabled.
  std::function<void()> OnUpdateControls;
  // MessageLogFileName was replaced by a loaded system (or restored after a failed load): the
  // message window shows it.
  std::function<void()> OnMessageLogFileNameRead;
  // The file password dialog: shows the file and whether the file is read-only (mode 1) or
  // locked (mode 2), and stays open until the expected password or Cancel; true with the
  // entered text on OK.
  std::function<bool(const std::string& fileName, int32_t mode, const std::string& expected,
                     std::string& entered)>
      AskFilePassword;
  // The lock's password prompt on restoring the program; true once the lock password was given.
  std::function<bool()> AskLockPassword;
  // The list of export block names used more than once.
  std::function<void(const std::vector<std::string>& names)> ShowDuplicateBlockNames;
  // The open and save dialogs of system files: they start on `name` with the filters of
  // `filter` ("text|pattern|text|pattern") and the filter `filterIndex` selected (1 *.BSY,
  // 2 *.SBL), and give the chosen name and filter; false when cancelled.
  using TFileNameDialog = std::function<bool(std::string& name, const std::string& filter, uint8_t& filterIndex)>;
  TFileNameDialog AskOpenFileName;
  TFileNameDialog AskSaveFileName;
  // The "Projekt-Information" dialog, shown for an opened file's head (Auto Info Open) and for a
  // new superblock file's head (Auto Info Save) when the general settings ask for it; unset: not
  // shown.
  TProjectInfoEditor EditProjectInfo;
  // The head of a file about to be written under a new name: shown for editing when the
  // general settings ask for it (Auto Info Save).
  void EditNewFileInfo(TProjectInfo& info);
  // Today's day number (days since 30 December 1899).
  std::function<int32_t()> CurrentDayNumber;
  // A block that holds its step, or the run's start, for a while (a delay, a program it started
  // that is not yet there) hands that time to this now and then: the program serves its events
  // (windows repaint; the stop command and the termination signals are heard), and the answer is
  // false once the run is stopped or the program ends, so the block ends its wait. Unset (the
  // core alone), nothing is served and every such wait runs to its end.
  std::function<bool()> ServeWhileHolding;

  // ---- state and defaults (MainForm.cpp) ------------------------------------------------------
  // Parameters, levels, run flags, file name, passwords and access mode to their defaults.
  void SetDefaults();
  // A box through Ui; without Ui it is answered with its default button, as in an unattended run.
  // A text or caption composed from a missing numbered text (Numbered) shows the missing-text box.
  int MessageBox(const TBoxText& text, const TBoxText& caption, unsigned flags);
  // A box with text number textId and caption number captionId (0: "RT-VELIX").
  int MsgBox(int textId, int captionId, unsigned flags);
  int MsgBoxText(const TBoxText& text, int captionId, unsigned flags);
  // Text number id for a box, marked missing when the table has no text for it.
  TBoxText Numbered(int id) const;
  void PostCommand(const std::string& menuItem);
  void UpdateControls();
  // A writer of the run (a file output, a state file) could not write its file: the run counts
  // as ended on an error (RunFault). An endless run, which has no end at which that would count,
  // ends now; another run goes on to its end.
  void FileWriteFailed();
  // A study's next run must not start: it was stopped, or a run of it met a fault.
  bool StudyMustEnd() const { return StudyStopRequested || RunFault; }
  void Beep();
  int32_t CountQualityBlocks() const;
  model::TBlock* FindQualityBlock() const;
  int32_t SelectedBlockCount() const;
  int32_t FirstSelectedIndex() const;
  void ConnectionsChanged();
  // Frees blocks, connections, frames and the optimisation and batch rows; a wire being drawn
  // is given up first.
  void ClearModel();
  // A wire is being drawn with the mouse: started at a pin and not yet ended at an input. It is
  // the last connection of ConnList and has no destination; it is no part of the system yet, so
  // no file holds it.
  bool WireBeingDrawn() const;
  // Gives the wire being drawn up: it is removed and the canvas leaves its drawing mode. Nothing
  // when none is drawn. Every command does this before it acts: the wire belongs to the mouse
  // gesture it came from, and a command that changed the lists under it (open, new, delete,
  // the run's superblock expansion) would leave the mode pointing at another connection.
  void GiveUpWire();

  // ---- settings, search folders, history, command line (Settings.cpp, History.cpp) ----------
  // Reads the "VELIX" subkey; ProgramDir must be set. Appends ProgramDir to SearchPaths.
  void ReadRuntimeSettings(TSettingsStore& store);
  // The search for a file through the search folders; `name` becomes the existing file found
  // (the disk's own spelling), unchanged when none is found.
  bool FindFileInSearchPaths(std::string& name) const;
  // The same search for a name a user typed or a record holds, whose text must stand as written:
  // `name` stays as it is when it stands for a file, and becomes the search folder with its own
  // file part when the file lies there; `file` is the existing file to read.
  bool FindFileInSearchPaths(std::string& name, std::string& file) const;
  // The 24 x 24 tool picture of a superblock or user-library file: "<name up to its first
  // dot>_T.BMP" found through the search folders (FileToolBitmap.cpp); false when there is none
  // or it cannot be read.
  bool LoadFileToolBitmap(const std::string& fileName, TBitmap& bitmap) const;
  void AddToHistory(const std::string& name);
  // Opens history entry n (1..5) after the running and save-changes checks.
  bool OpenHistoryEntry(int n);
  // Switches and the file to open, from the program's arguments (without the program name).
  // A missing file and switches that are none are reported; the result tells the caller.
  shell::TCommandLineResult ApplyCommandLine(const std::vector<std::string>& args);

  // Loads "HWLoader" from the program folder once and binds its entry points; at the end the
  // loader closes its drivers and is freed.
  void BindHardwareLoader();
  void FreeHardwareLoader();

  // ---- block factory (BlockFactory.cpp) -------------------------------------------------------
  // Creates a block of the type, appends it to BlockList and returns it; nullptr (with a beep
  // while running or read-only, with message 1580 for an unknown type) when nothing was made.
  model::TBlock* CreateBlock(int32_t typeId, bool findFreePlace, bool allowedWhileReadOnly,
                             bool placeNow, int32_t parentIndex, bool passive);
  // The type id of the next block record; -1 when none can be read (and for a stored -1: the
  // readers use shell::ReadBlockRecordHeader, which keeps the two apart), -2 for a version-0
  // keyword that names no type.
  int32_t ReadBlockHeader(rtl::TTextReader& file);

  // ---- system files (SystemFile*.cpp) ---------------------------------------------------------
  // Opens a system or superblock file; on any refusal or read error the open system stays.
  // `quitOnRefusal` asks for the program's end when the header check refuses the file (a body
  // that cannot be read only ends the command). `outcome`, when given, tells which it was.
  enum class TOpenOutcome { Opened, Missing, Refused, Broken };
  bool OpenSystemFile(const std::string& name, bool quitOnRefusal, bool noHistory,
                      TOpenOutcome* outcome = nullptr);
  // 0 editable, 1 read-only, 2 refused; sets FileVersion. `header` receives the mode,
  // password and project information (committed by the caller).
  int ReadFileHeader(rtl::TTextReader& file, const std::string& fileName,
                     shell::THeaderResult& header);
  // Replaces the model by the file's body; throws shell::EFileReadError on a broken file.
  void ReadSystemBody(rtl::TTextReader& file);
  void SkipSuperblockInterface(rtl::TTextReader& file);
  void WriteFileHeader(rtl::TTextWriter& file, const TProjectInfo& info);
  // False (with message 1422) when more than 50 open inputs or outputs.
  bool CheckSuperblockInterface();
  void WriteSuperblockInterface(rtl::TTextWriter& file);
  void WriteSystemBody(rtl::TTextWriter& file);
  bool SaveSystemFile();
  bool SaveSuperblockFile();
  bool Save();
  // "Datei speichern unter..." after its dialog chose `name` (and the project information was
  // shown).
  bool SaveAs(const std::string& name);
  // The filters of the open and the save dialog of system files.
  std::string SystemFileFilter(bool forSave) const;
  // "Datei &öffnen...", "Datei &speichern", "Datei speichern &unter...", "&Neu".
  bool Dateiffnen1Click();
  bool Dateispeichern1Click();
  bool Dateispeichernunter1Click();
  void Neu1Click();
  // The state part of the window's creation: defaults, settings of the "VELIX" subkey, the
  // hardware-driver loader and the command line (its commands are posted).
  void FormCreate(TSettingsStore& store, const std::vector<std::string>& args);
  void RebuildOptParList();
  void RebuildBatchParList();

 private:
  struct TSavedSystem;
  void PutSystemAside(TSavedSystem& saved);
  void RestoreSystem(TSavedSystem& saved);
  void ReadSection(rtl::TTextReader& file, const char* header);
  void ReadBlockSection(rtl::TTextReader& file);
  void ReadConnectionSection(rtl::TTextReader& file);
  void ReadParameterSections(rtl::TTextReader& file);
  void ReadFrameSection(rtl::TTextReader& file);
  void ReadOptimisationSections(rtl::TTextReader& file);
  void ReadBatchSection(rtl::TTextReader& file);
  bool CommitSystemFile(rtl::TTextWriter& file);
  bool CheckStorablePassword();
  void WriteSimulationParameters(rtl::TTextWriter& file) const;
};

}  // namespace velix
