#pragma once
// One soft-PLC block of the host: its editor window, the block runtime driving it and its
// request-socket thread. The exports find it through the instance pointer of the host's record.
#include <memory>
#include <string>

#include "velix/userdll.h"

namespace velix::plc::editor {
class AwlEditorWindow;
}
namespace velix::plc::plugin {

class TMSGDlg;
class TPlcBlockRuntime;
class TPipeThread;

class TRelvoInstance {
 public:
  TRelvoInstance(const std::string& modulePath, TMSGDlg& messages);
  ~TRelvoInstance();
  TRelvoInstance(const TRelvoInstance&) = delete;
  TRelvoInstance& operator=(const TRelvoInstance&) = delete;

  editor::AwlEditorWindow& Window() { return *EditorWindow; }
  TPlcBlockRuntime& Runtime() { return *BlockRuntime; }
  uint8_t Mode() const;

  void TakeBlockName(const TPlugInParams* p);
  // Input and output counts and names (at most 50 of each, names cut to 40 bytes).
  void FillPorts(TPlugInPortRecord* port) const;
  // Shows the editor and returns when the user has closed it; false when the block was disposed
  // meanwhile: the caller then releases it.
  bool ShowModal();
  // The request-socket thread; false when no private socket folder could be had.
  bool StartPipeServer();
  void HandlePipeRequest(const std::string& request, std::string& reply);
  // False when the block was disposed while its window was up (as ShowModal).
  bool ShowFromPipe(bool protectDeclarations);

  // A dispose arriving while a step of the block or its modal window is on the stack is carried
  // out when that returns, through Release.
  int StepDepth = 0;
  bool DisposePending = false;
  // The program's file writer the host handed this block (null: the library's own).
  const TVelixFiles* HostFiles = nullptr;
  void (*Release)(TRelvoInstance*) = nullptr;
  std::string FileNameBytes;  // the program file name as GetAWLFilename hands it out

 private:
  std::unique_ptr<editor::AwlEditorWindow> EditorWindow;
  std::unique_ptr<TPlcBlockRuntime> BlockRuntime;
  std::unique_ptr<TPipeThread> Pipe;
};

// The plug-in file's own path (from the loader).
std::string PlugInModulePath();
// The host's main window: the first top-level window titled with "VELIX" whose object name
// holds "TMainForm"; null when there is none.
void* FindHostWindow();

}  // namespace velix::plc::plugin
