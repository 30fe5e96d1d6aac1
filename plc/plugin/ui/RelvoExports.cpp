// The exports of the soft-PLC plug-in, in the order the host calls them. Each finds its block
// through the instance pointer of the host's parameter record, and no exception leaves one.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPointer>
#include <QToolTip>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "blocks/coupling/userdll/PlugInFiles.h"
#include "plc/editor/AwlEditor.h"
#include "plc/editor/ui/AwlEditorWindow.h"
#include "plc/engine/PlcTexts.h"
#include "plc/engine/RelvoClass.h"
#include "plc/plugin/BlockRuntime.h"
#include "plc/plugin/PlugInTexts.h"
#include "plc/plugin/ui/MessageWindow.h"
#include "plc/plugin/ui/RelvoInstance.h"
#include "platform/SettingsStore.h"
#include "platform/rtl/Cp1252.h"
#include "velix/userdll.h"

using velix::plc::plugin::TMSGDlg;
using velix::plc::plugin::TRelvoInstance;

namespace {

// Counts the instances made by InitUserDLL and not yet disposed; DisposeUserDLL lowers it before
// freeing, so the last free finds zero and deletes the message window.
int gInstances = 0;
// As a QPointer it reads null once the window is deleted, which each use tests.
QPointer<TMSGDlg> gMessages;
// Keeps the converted name so the pointer GetDLLName returns stays valid after the call ends.
std::string gDllName;

// Null for a null record, or once DisposeUserDLL has cleared UserData; callers then take their
// no-instance path.
TRelvoInstance* InstanceOf(const TPlugInParams* p) {
  return p ? static_cast<TRelvoInstance*>(p->UserData) : nullptr;
}

// Runs the body and swallows whatever it throws: the host is C and must never see one.
template <class F, class R = std::invoke_result_t<F>>
R Guarded(F body, R fallback) {
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

template <class F>
void GuardedVoid(F body) {
  try {
    body();
  } catch (...) {
  }
}

void FreeInstance(TRelvoInstance* instance) {
  delete instance;
  // The message window and any tooltip go only once the count is zero, as after the last dispose.
  if (gInstances > 0) return;
  if (gMessages) delete gMessages.data();
  QToolTip::hideText();  // a hint of the last editor must not outlive it
}

// A step of the block, kept on the stack count so a dispose meanwhile waits for its end.
template <class F>
void InStep(TRelvoInstance* instance, F body) {
  // A dispose that arrives inside a step, through an event loop the body runs, only marks it
  // pending, and the outermost step frees it on leaving. GuardedVoid swallows throws, so the depth
  // always drops: depth 1, a dispose meanwhile, the body returns, depth 0, the instance is freed.
  ++instance->StepDepth;
  GuardedVoid(body);
  if (--instance->StepDepth == 0 && instance->DisposePending) FreeInstance(instance);
}

}  // namespace

VELIX_EXPORT int32_t IsUserDLL32(void) { return VELIX_USERDLL_ABI; }

VELIX_EXPORT void GetParameterStruct(TPlugInParams* P) {
  // There are no float, integer or switch parameters; the block's settings travel in its parameter
  // block.
  if (P) P->FloatCount = P->IntCount = P->SwitchCount = 0;
}

VELIX_EXPORT void InitUserDLL(TPlugInParams* P) {
  GuardedVoid([&] {
    // Without a QApplication no editor window can exist, so no instance is made and the count
    // stays unchanged.
    if (!P || !QApplication::instance()) return;
    ++gInstances;
    velix::plc::plugin::LoadPlugInTexts(QCoreApplication::applicationDirPath().toStdString());
    // Set up once per process, by the first block that starts here.
    if (static bool settingsRead = false; !settingsRead) {
      velix::coupling::ReportWriteFailuresToProgram();
      velix::TSettingsStore store;
      velix::plc::ReadPlcFloatSettings(store);
      settingsRead = true;
    }
    // Created by the first block, or by the first block after the last one's free, with no owner.
    if (!gMessages) gMessages = new TMSGDlg;
    auto* instance = new TRelvoInstance(velix::plc::plugin::PlugInModulePath(), *gMessages);
    P->UserData = instance;
    instance->Release = FreeInstance;
    instance->TakeBlockName(P);
    instance->StartPipeServer();
  });
}

VELIX_EXPORT void ReadFromFile(int File, TPlugInParams* P) {
  GuardedVoid([&] {
    // Without an instance (no application to show an editor in) the block's lines are still
    // passed over, so the host reads on at the next block.
    if (auto* instance = InstanceOf(P)) instance->Runtime().ReadFromFile(File);
    else if (std::string skipped; !velix::plc::plugin::ReadParameterBlockText(File, skipped)) return;
  });
}

VELIX_EXPORT void GetNumberOfInputsOutputs2(TPlugInPortRecord* Port, char*, void* UserData, uint8_t*) {
  GuardedVoid([&] {
    if (Port && UserData) static_cast<TRelvoInstance*>(UserData)->FillPorts(Port);
  });
}

VELIX_EXPORT int32_t SkipStandardDialog(TPlugInParams* P) {
  return Guarded([&]() -> int32_t {
    auto* instance = InstanceOf(P);
    // Returns 1 in every editor mode but editing, and 0 otherwise, including on an exception.
    return instance && instance->Mode() != velix::plc::editor::kModeEditing ? 1 : 0;
  }, 0);
}

VELIX_EXPORT void GetDialogEnableStruct(TPlugInDialogEnable* Enable, TPlugInParams*) {
  if (!Enable) return;
  Enable->FloatEnableMask = Enable->IntEnableMask = Enable->SwitchEnableMask = 0xFFFFFFFFu;
  Enable->EnableFlags = 1;
}

VELIX_EXPORT void CallParameterDialogDLL(TPlugInParams* P, TPlugInPortRecord* Port) {
  GuardedVoid([&] {
    auto* instance = InstanceOf(P);
    if (!instance) return;
    instance->Runtime().PrepareParameterDialog();
    if (instance->Mode() == velix::plc::editor::kModeEditing) {
      instance->TakeBlockName(P);
      // A false result frees the instance here, and nothing else touches it; a true one refills
      // the host's port record.
      if (!instance->ShowModal()) FreeInstance(instance);  // disposed while the dialog was up
      else if (Port) instance->FillPorts(Port);
    } else {
      // Outside editing mode the editor window is shown, not a modal dialog.
      instance->Window().ShowWindow();
    }
  });
}

VELIX_EXPORT int32_t CanSimulateDLL2(long double, long double StepSize, TPlugInParams* P) {
  return Guarded([&]() -> int32_t {
    auto* instance = InstanceOf(P);
    if (!instance) return 0;
    instance->TakeBlockName(P);
    return instance->Runtime().CheckCanSimulate(StepSize) ? 1 : 0;
  }, 0);
}

VELIX_EXPORT void SetEnhancedInformation2(long double, long double, const uint8_t*, TPlugInParams*) {}

VELIX_EXPORT void InitSimulationDLL2(long double StepSize, TPlugInParams* P, const long double* In, long double* Out) {
  GuardedVoid([&] {
    auto* instance = InstanceOf(P);
    if (!instance || !In || !Out) return;
    // Each started block raises the mailslot's count; the first raise starts an empty queue.
    if (gMessages) gMessages->OpenMailslot();
    InStep(instance, [&] { instance->Runtime().InitSimulation(In, Out, StepSize); });
  });
}

VELIX_EXPORT void SimulateDLL2(long double Time, long double StepSize, TPlugInParams* P, const long double* In,
                               long double* Out) {
  GuardedVoid([&] {
    auto* instance = InstanceOf(P);
    if (!instance || !In || !Out) return;
    InStep(instance, [&] { instance->Runtime().SimulateStep(In, Out, Time, StepSize); });
    // Tested again because the step may have freed the last instance, and with it the window,
    // which nulls the QPointer.
    if (gMessages) gMessages->PollMailslot();
  });
}

VELIX_EXPORT void EndSimulationDLL2(TPlugInParams* P) {
  GuardedVoid([&] {
    if (auto* instance = InstanceOf(P)) instance->Runtime().EndSimulation();
    // The mailslot's count drops even without an instance; CloseMailslot ignores a count already
    // at zero.
    if (gMessages) gMessages->CloseMailslot();
  });
}

VELIX_EXPORT void ShowWindowDLL(TPlugInParams* P) {
  GuardedVoid([&] {
    auto* instance = InstanceOf(P);
    // Only a minimized editor outside editing mode is brought back.
    if (!instance || instance->Mode() == velix::plc::editor::kModeEditing || !instance->Window().isMinimized()) return;
    instance->TakeBlockName(P);
    instance->Window().ShowWindow();
  });
}

VELIX_EXPORT void HideWindowDLL(TPlugInParams* P) {
  GuardedVoid([&] {
    auto* instance = InstanceOf(P);
    if (instance && instance->Mode() != velix::plc::editor::kModeEditing) instance->Window().close();
  });
}

VELIX_EXPORT void WriteToFile(int File, TPlugInParams* P) {
  GuardedVoid([&] {
    if (auto* instance = InstanceOf(P)) instance->Runtime().WriteToFile(File);
  });
}

// The editor's files (the program, its export, the side files) go through the program's writer.
VELIX_EXPORT void SetHostFilesDLL(TPlugInParams* P, const TVelixFiles* files) {
  GuardedVoid([&] {
    auto* instance = InstanceOf(P);
    if (!instance) return;
    velix::coupling::RemoveLibraryFiles(instance->HostFiles);
    instance->HostFiles = files;
    velix::coupling::AddLibraryFiles(files);
  });
}

VELIX_EXPORT void DisposeUserDLL(TPlugInParams* P) {
  GuardedVoid([&] {
    auto* instance = InstanceOf(P);
    if (!instance) return;
    // The files are withdrawn and detached first, so a deferred free leaves no registered set
    // behind.
    velix::coupling::RemoveLibraryFiles(std::exchange(instance->HostFiles, nullptr));
    // From here on, every later export with this record takes its no-instance path, even while the
    // free waits.
    P->UserData = nullptr;
    --gInstances;
    // The window hides and the event loop wakes, so the nested loop on the stack can return, and
    // InStep or the dialog's caller then frees the instance.
    if (instance->StepDepth > 0) {
      // Its step or modal window is still on the stack (in a nested loop): that ends, then it goes.
      instance->DisposePending = true;
      instance->Window().hide();
      if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
      return;
    }
    FreeInstance(instance);
  });
}

// ---- exports the host does not bind, kept for other callers --------------------------------

VELIX_EXPORT const char* GetDLLName(void) {
  if (gDllName.empty()) gDllName = velix::rtl::Utf8ToCp1252("Relvo für Kontrix");
  return gDllName.c_str();
}

VELIX_EXPORT int32_t GetDataType(TPlugInParams* P, int32_t Input, int32_t Index) {
  return Guarded([&]() -> int32_t {
    auto* instance = InstanceOf(P);
    // Returns -1 without an instance or on an exception; a nonzero Input asks for an input port's
    // type.
    return instance ? instance->Window().Core().RunPlc().GetPortType(Input != 0, Index) : -1;
  }, -1);
}

VELIX_EXPORT const char* GetAWLFilename(TPlugInParams* P) {
  return Guarded([&]() -> const char* {
    auto* instance = InstanceOf(P);
    if (!instance) return "";
    // Kept in the instance so the returned pointer stays valid until the next call or the block's
    // free.
    instance->FileNameBytes = velix::rtl::Utf8ToCp1252(instance->Window().Core().CurrentFile());
    return instance->FileNameBytes.c_str();
  }, "");
}

VELIX_EXPORT int32_t LoadAWLFile(TPlugInParams* P, const char* FileName) {
  return Guarded([&]() -> int32_t {
    auto* instance = InstanceOf(P);
    if (!instance || !FileName) return 0;
    instance->Runtime().OpenAWLFile(velix::rtl::Cp1252ToUtf8(FileName));
    // Reports whether the PLC is compiled after the load, not OpenAWLFile's own result.
    return instance->Window().Core().RunPlc().IsCompiled() ? 1 : 0;
  }, 0);
}
