#include "plc/plugin/ui/RelvoInstance.h"

#include <dlfcn.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "blocks/coupling/userdll/PlugInFiles.h"
#include "plc/editor/AwlEditor.h"
#include "plc/editor/ui/AwlEditorWindow.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/UserWait.h"
#include "platform/ui/WindowPlacement.h"
#include "plc/engine/PlcTexts.h"
#include "plc/engine/RelvoClass.h"
#include "plc/plugin/BlockRuntime.h"
#include "plc/plugin/RequestServer.h"
#include "plc/plugin/ui/MessageWindow.h"
#include "platform/rtl/Cp1252.h"

namespace velix::plc::plugin {

namespace {

std::string SideFileFolder() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty()) base = QDir::tempPath();
  const QString folder = base + QStringLiteral("/Tessor Engineering/RELVO");
  QDir().mkpath(folder);
  return folder.toStdString();
}

void CopyName(char* slot, const std::string& name) {
  const std::string bytes = rtl::Utf8ToCp1252(name).substr(0, kMaxPortName);
  std::memcpy(slot, bytes.c_str(), bytes.size() + 1);
}

}  // namespace

std::string PlugInModulePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&PlugInModulePath), &info) == 0 || info.dli_fname == nullptr) return {};
  std::error_code ec;
  const auto full = std::filesystem::absolute(info.dli_fname, ec);
  return (ec ? std::string(info.dli_fname) : full.string()).substr(0, 2000);
}

void* FindHostWindow() { return ui::MainFormWindow(); }

TRelvoInstance::TRelvoInstance(const std::string& modulePath, TMSGDlg& messages)
    : EditorWindow(std::make_unique<editor::AwlEditorWindow>(modulePath, SideFileFolder())) {
  const std::string moduleFolder = std::filesystem::path(modulePath).parent_path().string();
  BlockRuntime = std::make_unique<TPlcBlockRuntime>(EditorWindow->Core(), *EditorWindow, moduleFolder,
                                                    QCoreApplication::applicationDirPath().toStdString());
  // A paused step ends when the block goes, and wherever the program's one wait ends: the run's
  // stop, SIGTERM, SIGINT, the program's end.
  BlockRuntime->AbortRequested = [this] { return DisposePending || ui::WaitsEnded(); };
  // Without a display nobody can continue a pause of the program's run, so it is passed; a
  // window tested without the program holds its pauses as before.
  BlockRuntime->PausesHeld = [] { return ui::TQtUiServices::HasDisplay() || !ui::ProgramWaits(); };
  BlockRuntime->ReportPassedPause = [](const std::string& text, const std::string& caption) {
    ui::AppUiServices().MessageBox(text, caption, MB_ICONWARNING);
  };
  BlockRuntime->EndRunOnFault = [](const std::string& text, const std::string& caption) {
    if (!ui::EndRunOnFault(text, caption)) ui::AppUiServices().MessageBox(text, caption, MB_ICONERROR);
  };
  BlockRuntime->NoteRunReader = [this](const std::string& path) {
    return coupling::NotePlugInRunReader(HostFiles, path);
  };
  EditorWindow->Core().SetMailslot(&messages);
  // The editor stays on top, as the host's display windows do, so that a pause brings it above
  // them and its modal show is not hidden under them; the host's main window is the plug-in's
  // application window, and the editor stays in front of it.
  EditorWindow->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (auto* host = static_cast<QWidget*>(FindHostWindow())) {
    EditorWindow->winId();
    if (EditorWindow->windowHandle() && host->window()->windowHandle())
      EditorWindow->windowHandle()->setTransientParent(host->window()->windowHandle());
  }
}

TRelvoInstance::~TRelvoInstance() {
  Pipe.reset();  // the thread ends before the window it posts to goes
  BlockRuntime.reset();
  EditorWindow.reset();
}

uint8_t TRelvoInstance::Mode() const { return EditorWindow->Core().Mode(); }

void TRelvoInstance::TakeBlockName(const TPlugInParams* p) {
  if (p && p->BlockName) EditorWindow->Core().SetBlockName(rtl::Cp1252ToUtf8(p->BlockName));
}

void TRelvoInstance::FillPorts(TPlugInPortRecord* port) const {
  TRelvo_Class& plc = EditorWindow->Core().RunPlc();
  const int inputs = std::min(plc.InputCount(), kMaxPorts);
  const int outputs = std::min(plc.OutputCount(), kMaxPorts);
  port->InputCount = static_cast<uint8_t>(inputs);
  port->OutputCount = static_cast<uint8_t>(outputs);
  for (int i = 0; i < inputs; ++i) CopyName(port->InputName[i], plc.GetInputName(i));
  for (int i = 0; i < outputs; ++i) CopyName(port->OutputName[i], plc.GetOutputName(i));
}

bool TRelvoInstance::ShowModal() {
  // The program file may have been saved from another block's editor meanwhile.
  EditorWindow->Core().ReloadIfChanged();
  EditorWindow->Core().UpdateCommands();
  ++StepDepth;
  QPointer<QWidget> window(EditorWindow.get());
  EditorWindow->setWindowModality(Qt::ApplicationModal);
  EditorWindow->show();
  // As on every show: the tool windows hidden with the editor come back as their toggles say,
  // and the stored layout places the windows.
  EditorWindow->ArrangeShownWindows();
  EditorWindow->raise();
  EditorWindow->activateWindow();
  // Until the editor is hidden or closed, or the program's end ends the wait.
  ui::WaitUntil([&window] { return !window || !window->isVisible(); });
  if (window) window->setWindowModality(Qt::NonModal);
  return !(--StepDepth == 0 && DisposePending);
}

bool TRelvoInstance::StartPipeServer() {
  const std::string path = RequestSocketPath();
  if (path.empty()) return false;
  Pipe = std::make_unique<TPipeThread>(
      path, [this](const std::string& request, std::string& reply) { HandlePipeRequest(request, reply); });
  return true;
}

void TRelvoInstance::HandlePipeRequest(const std::string& request, std::string& reply) {
  // Runs on the request thread: it only parses; the window's work is queued to its own thread.
  if (request.find("SHOWMODAL") == std::string::npos) return;
  std::vector<std::string> parts;
  SplitStringNoEmpty(request, parts, " ");
  const bool renamed = parts.size() >= 2;
  const std::string name = renamed ? parts[1] : std::string();
  const bool protect = parts.size() >= 3;
  QMetaObject::invokeMethod(
      EditorWindow.get(),
      [this, renamed, name, protect] {
        if (renamed) EditorWindow->Core().SetBlockName(name);
        // Disposed meanwhile: released once this call, which its window delivers, has returned.
        if (!ShowFromPipe(protect) && Release)
          QTimer::singleShot(0, qApp, [release = Release, self = this] { release(self); });
      },
      Qt::QueuedConnection);
  reply = "DONE";
}

bool TRelvoInstance::ShowFromPipe(bool protectDeclarations) {
  editor::TAWLEditor& core = EditorWindow->Core();
  // Every request brings a shown editor back from the task bar and to the front.
  if (EditorWindow->isMinimized()) EditorWindow->ShowWindow();
  if (EditorWindow->isVisible()) EditorWindow->BringToFront();
  if (protectDeclarations)
    if (const int n = core.InterfaceLines(); n > 0) EditorWindow->SetProtectedLineCount(n);
  core.History().SetFilter(std::filesystem::path(core.CurrentFile()).filename().string());
  core.UpdateCommands();
  if (core.Mode() != editor::kModeEditing) {
    BlockRuntime->SetSynchronous(false);
    EditorWindow->ShowWindow();
    EditorWindow->BringToFront();
    return true;
  }
  return EditorWindow->isVisible() || ShowModal();
}

}  // namespace velix::plc::plugin
