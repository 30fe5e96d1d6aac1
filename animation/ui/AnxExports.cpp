// The exports of the animation plug-in ANX.so. Each instance is one picture with, when the host
// runs with windows, its picture window; the host keeps the instance in the user-data field.
// No exception leaves an export.
#include "animation/ModuleStart.h"
#include "animation/PlugInData.h"
#include "animation/elements/display/ui/DisplayScreens.h"
#include "animation/elements/operator/ui/OperatorScreens.h"
#include "animation/manager/AnxManager.h"
#include "animation/ui/DesignerHook.h"
#include "animation/ui/ManagerPlacement.h"
#include "animation/ui/PictureWindow.h"
#include "animation/ui/designer/DesignerForm.h"
#include "blocks/coupling/userdll/PlugInFiles.h"
#include "platform/DynamicLibrary.h"
#include "platform/PathResolver.h"
#include "platform/rtl/Cp1252.h"
#include "platform/ui/QtUiServices.h"

#include <QApplication>

#include <fstream>
#include <iterator>
#include <memory>

namespace velix::anx {

namespace {

struct TInstance {
  TPicture Picture;
  std::unique_ptr<TPictureWindow> Window;
  TPlugInParams* Params = nullptr;
};

int gLiveInstances = 0;

TInstance* Of(TPlugInParams* p) { return p != nullptr ? static_cast<TInstance*>(p->UserData) : nullptr; }
void* FormOf(TInstance* i) { return i->Window ? static_cast<QWidget*>(i->Window.get()) : static_cast<void*>(i); }

// The plug-in's messages go through the program's message services: shown to a user, or
// written to stderr and answered at once in an unattended run.
void ShowBox(const std::string& text) { velix::ui::AppUiServices().MessageBox(text, "ANX", MB_OK | MB_ICONERROR); }

template <class F>
void Guard(F&& f) noexcept {
  try {
    f();
  } catch (const std::exception& e) {
    ShowPlugInMessage(e.what());
  } catch (...) {
  }
}

void ApplyToWindow(TInstance* i) {
  if (i->Window) i->Window->ApplySettings();
}

// `placement`: the manager window's place stored in a host record, applied when its left and
// right edges differ and it fits (ApplyManagerPlacement).
void RegisterWithManager(TInstance* i, TPlugInParams* p, const TManagerPlacement* placement = nullptr) {
  AddANXForm(FormOf(i));
  if (i->Picture.Settings.InWindowManager) {
    InitANXManager(p->HostAppHandle != nullptr ? p->HostAppHandle->OwnerWindow : nullptr);
    auto* w = static_cast<QWidget*>(GetANXManForm());
    if (w != nullptr && placement != nullptr) ApplyManagerPlacement(*w, *placement);
    AddANXFormMan(FormOf(i));
    SetANXFormCaption(FormOf(i));
  }
}

// The manager's window as the host record stores it; all 0 when it has none.
void TakeManagerPlacement(TPicture& picture) {
  TManagerPlacement& m = picture.Settings.Manager;
  m = TManagerPlacement{};
  if (auto* w = static_cast<QWidget*>(GetANXManForm())) {
    m.OwnWindow = true;
    TakeManagerEdges(*w, m);
  }
  m.State = GetANXManFormState() & ~0x80;
}

}  // namespace
}  // namespace velix::anx

using namespace velix::anx;

VELIX_EXPORT int32_t IsUserDLL32(void) { return VELIX_USERDLL_ABI; }

VELIX_EXPORT const char* GetDLLName(void) { return "ANX Prozessvisualisierung"; }

VELIX_EXPORT void GetParameterStruct(TPlugInParams* p) {
  if (p == nullptr) return;
  p->FloatCount = 0;
  p->IntCount = 0;
  p->SwitchCount = 0;
}

VELIX_EXPORT void GetDialogEnableStruct(TPlugInDialogEnable* e, TPlugInParams*) {
  if (e == nullptr) return;
  e->FloatEnableMask = 0xFFFFFFFFu;
  e->IntEnableMask = 0xFFFFFFFFu;
  e->SwitchEnableMask = 0xFFFFFFFFu;
  e->EnableFlags = 1;
}

VELIX_EXPORT void GetNumberOfInputsOutputs2(TPlugInPortRecord* port, char*, void* userData,
                                            uint8_t*) {
  if (port == nullptr || userData == nullptr) return;
  Guard([&] { FillPortRecord(static_cast<TInstance*>(userData)->Picture, *port); });
}

VELIX_EXPORT void InitUserDLL(TPlugInParams* p) {
  if (p == nullptr) return;
  Guard([&] {
    SetPlugInMessageSink(&ShowBox);
    velix::coupling::SetOwnFilesSink(&ShowPlugInMessage);
    velix::coupling::ReportWriteFailuresToProgram();
    {
      velix::TSettingsStore store;
      StartAnimationModule(store);
    }
    if (QApplication::instance() != nullptr) {
      // The screens leave objects with the application (a key filter, the sound output): the
      // plug-in stays loaded, so a host freeing it never leaves them pointing at unloaded code.
      velix::TDynamicLibrary::KeepLoadedLibraryOf(&gLiveInstances);
      InstallDisplayScreens();
    }
    if (DesignerHook() == nullptr) SetDesignerHook(&RunDesigner);
    if (QApplication::instance() != nullptr) InstallOperatorScreens();
    auto instance = std::make_unique<TInstance>();
    instance->Params = p;
    instance->Picture.Host = p->HostAppHandle;
    if (QApplication::instance() != nullptr) {
      instance->Window = std::make_unique<TPictureWindow>(instance->Picture);
      instance->Window->show();
    }
    p->UserData = instance.get();
    ++gLiveInstances;
    AddANXForm(FormOf(instance.get()));
    instance.release();
  });
}

VELIX_EXPORT void InitUserDLL2(TPlugInParams* p, const char*) { InitUserDLL(p); }

VELIX_EXPORT void DisposeUserDLL(TPlugInParams* p) {
  TInstance* i = Of(p);
  if (i == nullptr) return;
  Guard([&] {
    --gLiveInstances;
    velix::coupling::RemoveLibraryFiles(i->Picture.Files);
    RemoveANXForm(FormOf(i));
    RemoveANXFormMan(FormOf(i));
    p->UserData = nullptr;
    delete i;
  });
}

VELIX_EXPORT void CallParameterDialogDLL(TPlugInParams* p, TPlugInPortRecord* port) {
  TInstance* i = Of(p);
  if (i == nullptr) return;
  Guard([&] {
    if (i->Picture.Running) {
      ShowPlugInMessage("Simulation läuft...");
      return;
    }
    if (TDesignerHook designer = DesignerHook()) {
      i->Picture.DesignMode = true;
      designer(i->Picture, i->Window.get());
      i->Picture.DesignMode = false;
    }
    i->Picture.SoundOff = false;
    if (port != nullptr) FillPortRecord(i->Picture, *port);
    i->Picture.UpdateOutputs();
    i->Picture.Repaint();
  });
}

// The picture's files of the coming run (the message lists' online files) are claimed with the
// run's other files: a file another writer has refuses the run before anything is written.
VELIX_EXPORT int32_t CanSimulateDLL(TPlugInParams* p) {
  TInstance* i = Of(p);
  if (i == nullptr) return 1;
  int32_t accepted = 0;
  Guard([&] { accepted = i->Picture.ClaimRunFiles() ? 1 : 0; });
  return accepted;
}

// Every file the picture writes goes through the program's writer the host hands over.
VELIX_EXPORT void SetHostFilesDLL(TPlugInParams* p, const TVelixFiles* files) {
  TInstance* i = Of(p);
  if (i == nullptr) return;
  velix::coupling::RemoveLibraryFiles(i->Picture.Files);
  i->Picture.Files = files;
  velix::coupling::AddLibraryFiles(files);
}

VELIX_EXPORT void InitSimulationDLL2(long double stepSize, TPlugInParams* p, const long double* in,
                                     long double* out) {
  TInstance* i = Of(p);
  if (i == nullptr) return;
  Guard([&] { i->Picture.StartRun(stepSize, in, out); });
}

VELIX_EXPORT void SimulateDLL(long double time, TPlugInParams* p, const long double* in,
                              long double* out) {
  TInstance* i = Of(p);
  if (i == nullptr) return;
  Guard([&] { i->Picture.StepRun(time, in, out); });
}

VELIX_EXPORT void EndSimulationDLL2(TPlugInParams* p) {
  TInstance* i = Of(p);
  if (i == nullptr) return;
  Guard([&] { i->Picture.EndRun(); });
}

VELIX_EXPORT void ShowWindowDLL(TPlugInParams* p) {
  TInstance* i = Of(p);
  if (i != nullptr && i->Window) i->Window->showNormal();
}

VELIX_EXPORT void HideWindowDLL(TPlugInParams* p) {
  TInstance* i = Of(p);
  if (i != nullptr && i->Window) i->Window->showMinimized();
}

VELIX_EXPORT int32_t WriteParToDocFileDLL(TPlugInParams* p, int32_t index, char* text) {
  TInstance* i = Of(p);
  if (text == nullptr) return 0;
  text[0] = '\0';
  if (i == nullptr) return 0;
  int32_t result = 0;
  Guard([&] { result = WriteDocText(i->Picture, index, text); });
  return result;
}

VELIX_EXPORT void WriteToFile(int fd, TPlugInParams* p) {
  TInstance* i = Of(p);
  if (i == nullptr) return;
  Guard([&] {
    TakeManagerPlacement(i->Picture);
    if (i->Window) {
      TPictureSettings& s = i->Picture.Settings;
      const QRect g = i->Window->geometry();
      s.Left = g.x();
      s.Top = g.y();
      s.Width = g.width();
      s.Height = g.height();
      s.WindowState = i->Window->isMinimized() ? 1 : i->Window->isMaximized() ? 2 : 0;
    }
    if (!WriteRecordToFile(i->Picture, fd))
      ShowPlugInMessage("Fehler beim Speichern der Bilddaten: die Datei ist unvollständig.");
  });
}

VELIX_EXPORT void ReadFromFile(int fd, TPlugInParams* p) {
  TInstance* i = Of(p);
  if (i == nullptr) return;
  Guard([&] {
    const THostRecordRead r = ReadRecordFromFile(i->Picture, fd);
    ApplyToWindow(i);
    // Only a record that holds the manager's row hands its state on.
    if (PictureFormatNumber() > kManagerRowFormat)
      SetANXManFormState(static_cast<uint8_t>(i->Picture.Settings.Manager.State));
    RegisterWithManager(i, p, &i->Picture.Settings.Manager);
    if (r.SkippedElements > 0)
      ShowPlugInMessage("Fehler beim Lesen der Bilddaten: " + std::to_string(r.SkippedElements) +
                        " Element-Zeile(n) übersprungen.");
  });
}

VELIX_EXPORT uint16_t NumberOfLinesInSystemFile(void) { return 0; }

VELIX_EXPORT void LoadANXFile(TPlugInParams* p, const char* fileName) {
  TInstance* i = Of(p);
  if (i == nullptr || fileName == nullptr) return;
  Guard([&] {
    const auto path = velix::TPathResolver().Resolve(velix::rtl::Cp1252ToUtf8(fileName));
    std::string bytes;
    std::ifstream in;
    if (path) in.open(*path, std::ios::binary);
    const bool opened = in.is_open();
    if (opened) {
      bytes.assign(std::istreambuf_iterator<char>(in), {});
      // A file that opens replaces the picture: its elements go before the first row is read,
      // so a damaged file leaves no part of the old picture behind.
      i->Picture.Elements.clear();
    }
    const bool read = opened && ReadPictureFile(i->Picture, bytes);
    // What was read takes effect on the window, also when a later row failed.
    if (opened && i->Window) i->Window->ApplyPictureFileSettings();
    if (!read)
      ShowPlugInMessage("Fehler beim Öffnen der Datei!");
    else
      RegisterWithManager(i, p);
    i->Picture.UpdateOutputs();
    i->Picture.Repaint();
  });
}

VELIX_EXPORT void SetANXWindowPos(TPlugInParams* p, int32_t x, int32_t y) {
  TInstance* i = Of(p);
  if (i == nullptr || !i->Window) return;
  i->Window->hide();
  i->Window->move(x, y);
  i->Window->show();
}

VELIX_EXPORT int32_t SetANXManWindowPos(int32_t x, int32_t y) { return SetANXManWindowPos_(x, y); }
