/*
 * Binds the eight entry points of "HWLoader.DLL" in the program folder, creates the loader and
 * opens the driver libraries in "drv". FreeHardwareLoader closes the drivers, clears the entry
 * points and unloads the library. An entry point that is missing stays null, and each call checks
 * it first.
 */
#include "shell/HardwareLoader.h"

#include "shell/MainForm.h"

namespace velix {

void TMainForm::BindHardwareLoader() {
  // Binding happens once; a second call while the library is loaded does nothing.
  if (HWLoaderLib.Loaded()) return;
  // Cleared first, so a failed load leaves every entry point null.
  HWLoaderFunctions = {};
  std::string folder = ProgramDir;
  // The trailing separator is dropped, but a bare "/" is kept.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!HWLoaderLib.Load("HWLoader.DLL", {folder})) return;
  shell::THWLoaderFunctions& f = HWLoaderFunctions;
  f.LD_CreateLoader = HWLoaderLib.GetProc<decltype(f.LD_CreateLoader)>("LD_CreateLoader");
  f.LD_OpenDriver = HWLoaderLib.GetProc<decltype(f.LD_OpenDriver)>("LD_OpenDriver");
  f.LD_GetHWName = HWLoaderLib.GetProc<decltype(f.LD_GetHWName)>("LD_GetHWName");
  f.LD_GetHWDLLName = HWLoaderLib.GetProc<decltype(f.LD_GetHWDLLName)>("LD_GetHWDLLName");
  f.LD_GetHWPtr = HWLoaderLib.GetProc<decltype(f.LD_GetHWPtr)>("LD_GetHWPtr");
  f.LD_GetDRFunctions = HWLoaderLib.GetProc<decltype(f.LD_GetDRFunctions)>("LD_GetDRFunctions");
  f.LD_FreeAllUnusedReserved =
      HWLoaderLib.GetProc<decltype(f.LD_FreeAllUnusedReserved)>("LD_FreeAllUnusedReserved");
  f.LD_CloseDriver = HWLoaderLib.GetProc<decltype(f.LD_CloseDriver)>("LD_CloseDriver");
  if (f.LD_CreateLoader != nullptr) f.LD_CreateLoader(nullptr);
  // Driver libraries lie in the "drv" folder beside the program.
  const std::string pattern = ProgramDir + "drv/*.so";
  if (f.LD_OpenDriver != nullptr) f.LD_OpenDriver(pattern.c_str());
}

void TMainForm::FreeHardwareLoader() {
  if (!HWLoaderLib.Loaded()) return;
  if (HWLoaderFunctions.LD_CloseDriver != nullptr) HWLoaderFunctions.LD_CloseDriver();
  // Cleared before Free, so no pointer into the unloaded library is left.
  HWLoaderFunctions = {};
  HWLoaderLib.Free();
}

}  // namespace velix
