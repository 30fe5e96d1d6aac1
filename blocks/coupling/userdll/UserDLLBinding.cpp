// Binding a plug-in library to a host block, the development reload and the port check.
#include <cstring>
#include <filesystem>

#include "blocks/coupling/userdll/PlugInFiles.h"
#include "blocks/coupling/userdll/User1.h"
#include "model/Connection.h"
#include "platform/UiServices.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/Format.h"
#include "shell/MainForm.h"

namespace velix::coupling {

namespace {

// The folders a library named by a system file may come from: the search folders, the
// program folder last.
std::vector<std::string> LibraryFolders(const TMainForm& form) {
  std::vector<std::string> folders = form.SearchPaths;
  if (!form.ProgramDir.empty()) folders.push_back(form.ProgramDir);
  return folders;
}

// Every other block of the system bound to the library at `path`.
std::vector<TUser1*> OtherUsers(TMainForm& form, const TUser1& self, const std::string& path) {
  std::vector<TUser1*> users;
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    // The cast leaves out blocks of other classes.
    auto* b = dynamic_cast<TUser1*>(form.BlockList.Get(i));
    if (b != nullptr && b != &self && b->Bound() && b->Dll.Library.Path() == path)
      users.push_back(b);
  }
  return users;
}

}  // namespace

std::string TUser1::ResolveLibrary(TBindOrigin origin, bool& found) {
  TMainForm& form = *Owner();
  found = false;
  // A library found in the search folders or the program folder is bound without asking.
  if (auto path = ResolveLibraryPath(DllFileName, LibraryFolders(form))) {
    found = true;
    return *path;
  }
  std::string name = DllFileName;
  // If the program's own file search finds nothing either, the stored name comes back with found
  // false and the caller reports it.
  if (!form.FindFileInSearchPaths(name)) return DllFileName;
  if (origin == TBindOrigin::SystemFile) {
    // A system file must not make the program run code from anywhere: the user decides.
    const std::string question = "Block " + BlockName + " (" + TypeName +
                                 "): die Bibliothek\n" + name +
                                 "\nliegt in keinem Suchordner. Soll sie trotzdem geladen werden?";
    // The default button is No, so Enter declines; declining returns the name with found false and
    // nothing is loaded.
    if (form.MessageBox(question, form.Numbered(1004),
                        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return name;
  }
  found = true;
  return name;
}

void TUser1::BindPlugInExports(TBindOrigin origin, bool askReload) {
  TMainForm& form = *Owner();
  // The old library is released first, so its DisposeUserDLL runs before anything new is loaded.
  ReleaseLibrary();
  // A name holding '*' binds nothing and leaves the block with no pins and no message.
  if (DllFileName.find('*') != std::string::npos) {
    Port.InputCount = Port.OutputCount = 0;
    return;
  }
  bool found = false;
  const std::string path = ResolveLibrary(origin, found);
  // The resolved name replaces the stored one before the load, whether the load succeeds or not.
  if (found) DllFileName = path;
  // An unresolved or unloadable library leaves the block unbound, with its pin counts as they
  // were.
  if (!found || !Dll.Load(path)) {
    Dll.Release();
    form.MessageBox(form.Numbered(1668).Formatted({BlockName, TypeName, path}),
                    form.Numbered(1002), MB_ICONERROR);
    return;
  }
  // The reload question may leave this block unbound, which the next check catches.
  if (askReload && Dll.Exports.Entwicklungsphase != nullptr) DevelopmentReload(origin);
  if (!Bound()) return;
  const TPlugInExports& x = Dll.Exports;
  // A library without IsUserDLL32, or one answering another ABI value, is released and the block
  // gets no pins.
  if (x.IsUserDLL32 == nullptr || x.IsUserDLL32() != VELIX_USERDLL_ABI) {
    Dll.Release();
    Port.InputCount = Port.OutputCount = 0;
    form.MsgBox(1435, 0, MB_ICONERROR);
    return;
  }
  // GetParameterStruct may overwrite the record's file name, so the stored one is kept first.
  const std::string remembered = BoundedText(Params.ParameterFile, VELIX_PARFILE_SIZE);
  if (x.GetParameterStruct) x.GetParameterStruct(&Params);
  // The last byte is forced to end the name inside the buffer, whatever the plug-in wrote.
  Params.ParameterFile[VELIX_PARFILE_SIZE - 1] = '\0';
  // Counts above VELIX_MAX_PARAMS are cut down, so every loop over the value arrays stays inside
  // them.
  for (uint8_t* count : {&Params.FloatCount, &Params.IntCount, &Params.SwitchCount})
    if (*count > VELIX_MAX_PARAMS) *count = VELIX_MAX_PARAMS;
  // A stored name without '*' wins over a name with '*' from the plug-in; with a.par stored and
  // *.par delivered, a.par is put back.
  if (remembered.find('*') == std::string::npos &&
      std::strchr(Params.ParameterFile, '*') != nullptr)
    std::memcpy(Params.ParameterFile, remembered.c_str(), remembered.size() + 1);
  // Both calls need HostAppHandle to be set in the record.
  if (x.InitUserDLL && Params.HostAppHandle != nullptr) x.InitUserDLL(&Params);
  if (x.SetHostFilesDLL && Params.HostAppHandle != nullptr) x.SetHostFilesDLL(&Params, files_->Table());
  if (x.GetNumberOfInputsOutputs) x.GetNumberOfInputsOutputs(&Port);
  // The second port query, which sees the parameter file, runs after the first and has the last
  // word.
  if (x.GetNumberOfInputsOutputs2)
    x.GetNumberOfInputsOutputs2(&Port, Params.ParameterFile, Params.UserData, Params.Reserved);
  ResetUnusedParameters();
  // More pins than the host holds unbind the library and leave the block with none.
  if (Port.InputCount > kMaxPins || Port.OutputCount > kMaxPins) {
    ReleaseLibrary();
    Port.InputCount = Port.OutputCount = 0;
    form.MsgBox(1431, 0, MB_ICONERROR);
  }
}

void TUser1::DevelopmentReload(TBindOrigin origin) {
  TMainForm& form = *Owner();
  // No pin labels while the question is open: the library may be about to change under them.
  TPlugInExports& x = Dll.Exports;
  x.SetInputChar = nullptr;
  x.SetOutputChar = nullptr;
  x.SetInputChar2 = nullptr;
  x.SetOutputChar2 = nullptr;
  // Declining rebinds the exports from the still-loaded library, which brings back the four label
  // functions cleared above.
  if (form.MsgBox(1445, 1004, MB_YESNO | MB_ICONQUESTION) != IDYES) {
    x.Bind(Dll.Library);
    return;
  }
  // The path is taken before the library is released.
  const std::string path = Dll.Library.Path();
  // Every block on this library lets go of it, so the loader can drop the old code.
  std::vector<TUser1*> users = OtherUsers(form, *this, path);
  for (TUser1* u : users) u->ReleaseLibrary();
  Dll.Release();
  // If the library is still loaded after every release, all these blocks stay unbound.
  if (TDynamicLibrary::StillLoaded(path)) {
    form.MessageBox("Die Bibliothek " + path +
                        " ist noch geladen und kann nicht neu geladen werden. Die Blöcke bleiben "
                        "ohne Bibliothek.",
                    form.MessageText(1002), MB_ICONERROR);
    return;
  }
  if (!Dll.Load(path)) {
    form.MessageBox(form.Numbered(1668).Formatted({BlockName, TypeName, path}),
                    form.Numbered(1002), MB_ICONERROR);
    return;
  }
  for (TUser1* u : users) {
    // Each other block binds again with askReload false, so it asks no second question; this block
    // goes on binding in its caller.
    u->BindPlugInExports(origin, false);
    if (u->CheckPlugInPorts()) u->TakePortCounts();
  }
}

void TUser1::ReleaseLibrary() {
  // DisposeUserDLL gets the parameter record before the library goes.
  if (Bound() && Dll.Exports.DisposeUserDLL) Dll.Exports.DisposeUserDLL(&Params);
  Dll.Release();
}

void TUser1::ResetUnusedParameters() {
  // Slots past each count get value 0 and range -1 to 1; with IntCount 2, integer slots from index
  // 2 on are reset.
  for (int k = Params.SwitchCount; k < VELIX_MAX_PARAMS; ++k) Params.SwitchValue[k] = 0;
  for (int k = Params.IntCount; k < VELIX_MAX_PARAMS; ++k) {
    Params.IntValue[k] = 0;
    Params.IntLow[k] = -1;
    Params.IntHigh[k] = 1;
  }
  for (int k = Params.FloatCount; k < VELIX_MAX_PARAMS; ++k) {
    Params.FloatValue[k] = 0.0L;
    Params.FloatLow[k] = -1.0L;
    Params.FloatHigh[k] = 1.0L;
  }
}

bool TUser1::CheckPlugInPorts() {
  bool inputFault = false, outputFault = false;
  const model::TConnList& list = Owner()->ConnList;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const model::TConnection* c = list.Get(i);
    // Pins are numbered from 1 here, so a wire on input 3 is a fault once InputCount drops to 2.
    if (c->DestBlock == this && c->DestInput > Port.InputCount) inputFault = true;
    if (c->SourceBlock == this && c->SourceOutput > Port.OutputCount) outputFault = true;
  }
  // Each kind of fault is reported once, however many connections have it.
  if (inputFault) Owner()->MsgBox(1105, 1100, MB_ICONERROR);
  if (outputFault) Owner()->MsgBox(1420, 1100, MB_ICONERROR);
  return !inputFault && !outputFault;
}

void TUser1::TakePortCounts() {
  NumInputs = Port.InputCount;
  NumOutputs = Port.OutputCount;
  // UpdateSize runs only after both counts are set.
  UpdateSize();
}

}  // namespace velix::coupling
