#pragma once
// A soft-PLC block as the host runs it: the block's data in the host's system file, the
// simulation check, the start with its first cycle at T = 0, every host step (whole cycles or
// one debugger action per step), pausing at breakpoints with the editor in front, the run-time
// error policy and the end of the run. It drives the editor core and its window interface.
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "plc/engine/PlcTypes.h"
#include "plc/engine/SectionStream.h"

namespace velix::plc {
class TRelvo_Class;
}
namespace velix::plc::editor {
class TAWLEditor;
class IAwlEditorView;
}  // namespace velix::plc::editor

namespace velix::plc::plugin {

inline constexpr char kEndMarker[] = "END_OF_USER_DLL_RELVO-PARAMETER";
inline constexpr int kMaxPorts = 50;      // slots per direction in the host's port record
inline constexpr int kMaxPortName = 40;   // bytes of a port name, without the terminating zero

// A regular file whose name holds no wildcard: only such a program file is opened.
bool IsProgramFile(const std::string& path);

// Reads a parameter block's lines from the descriptor up to and including the end marker, each
// ended by CR LF in `text`, and leaves the descriptor just behind it. Without the marker the
// descriptor goes back where it was and the result is false.
bool ReadParameterBlockText(int fd, std::string& text);

class TPlcBlockRuntime {
 public:
  // moduleFolder: the folder of the plug-in file (stored program paths are relative to it);
  // hostFolder: the folder of the host program (search folders are relative to it).
  TPlcBlockRuntime(editor::TAWLEditor& editor, editor::IAwlEditorView& view, std::string moduleFolder,
                   std::string hostFolder);

  // ---- the block's data in the system file ----
  // The whole parameter block: program path, "[BRK-LIST]", layout, "[WATCHLIST]", end marker.
  std::string ParameterBlockText();
  void LoadParameterBlock(TExtStringStream& in);
  // Reads the block's lines from the descriptor up to and including the end marker and loads
  // them. Without the marker the descriptor goes back where the block data began, nothing is
  // loaded and the data are reported damaged (false).
  bool ReadFromFile(int fd);
  bool WriteToFile(int fd);

  // ---- a run ----
  bool OpenAWLFile(const std::string& path);
  bool CheckCanSimulate(long double stepWidth);
  void InitSimulation(const long double* in, long double* out, long double stepWidth);
  void SimulateStep(const long double* in, long double* out, long double time, long double stepWidth);
  void EndSimulation();
  void PrepareParameterDialog();

  bool Synchronous() const { return SynchronousCycle; }
  void SetSynchronous(bool on) { SynchronousCycle = on; }
  editor::TAWLEditor& Editor() { return Ed; }

  // Called while a paused synchronous step waits, and now and then while a cycle goes round a
  // loop (after serving the pending events, where the stop command and the termination signals
  // arrive), so the owner can tell it to give up (the block is being disposed, the run is
  // stopped or the program ends): it then stops the block and the step returns.
  std::function<bool()> AbortRequested;
  // Whether someone can continue a pause (a user at a display); unset: yes. Where nobody can, a
  // breakpoint or a single step is passed with its message, and a run-time error that would
  // pause ends the run on the block's fault.
  std::function<bool()> PausesHeld;
  // The message of a pause passed without a user (once per line and run).
  std::function<void(const std::string& text, const std::string& caption)> ReportPassedPause;
  // Notes the program file with the run's readers before the run's check reads it anew: false
  // when refused (told by the host). Unset: nothing to note.
  std::function<bool(const std::string& path)> NoteRunReader;
  // Ends the run on the block's fault with its message; unset, or when nothing ends it, the
  // block stops by itself and the run goes on.
  std::function<void(const std::string& text, const std::string& caption)> EndRunOnFault;

 private:
  void StepSynchronous(const long double* in, long double* out, long double t, long double h);
  void StepAsynchronous(const long double* in, long double* out, long double t, long double h);
  bool BeginCycle(const long double* in);
  bool DebugStep(long double t, long double h);
  void DebugAction(uint8_t mode, long double t, long double h);
  void ExecuteOne(long double t, long double h);
  void EnterPause();
  bool HoldsPauses() const { return !PausesHeld || PausesHeld(); }
  // Nobody can continue the pause the block would enter now: its message, and the run goes on
  // as if the user continued at once (the instruction the block stands on runs next).
  void PassPause(const std::string& what);
  std::string LineText() const;
  void LeavePause();
  void HandleRuntimeError(const std::string& text, int32_t errorMode, bool beforeCycle);
  void StopByError(const std::string& text, const TSourceRefPtr& at);
  bool StopWithinCycle();
  void StopInCycle();
  TSourceRefPtr PositionOf(int32_t index) const;
  std::string LocateProgram(const std::string& stored) const;
  void FindProgram(const std::string& storedLine);

  editor::TAWLEditor& Ed;
  editor::IAwlEditorView& View;
  TRelvo_Class& Plc;
  std::string ModuleFolder;
  std::string HostFolder;
  bool SynchronousCycle = true;
  bool InSynchronousStep = false;  // a synchronous host step waits for its cycle to end
  bool WatchdogActive = false;
  bool JumpedThisCycle = false;
  std::set<int> PassedLines;  // the lines whose passed pause was reported in this run
};

}  // namespace velix::plc::plugin
