#pragma once
// The plug-in host block: its pins, parameters, labels, part of its record and its whole run
// behaviour come from a plug-in library bound by name; the block translates every block
// operation into the calls of the plug-in interface (include/velix/userdll.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "blocks/coupling/userdll/ParameterLines.h"
#include "blocks/coupling/userdll/PlugInExports.h"
#include "model/Block.h"

namespace velix::coupling {

class TFileService;

// Where the library name being bound came from: a system file may name a library only in the
// program folder or the search folders (anything else needs the user's consent); a name the
// user typed or picked is the user's choice.
using model::kMaxPins;

enum class TBindOrigin { User, SystemFile };

class TUser1 : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 385;
  static constexpr const char* kNoLibrary = "*.DLL";
  // The most of a plug-in's documentation texts one block puts into a document (bytes).
  static constexpr size_t kMaxDocTextBytes = size_t{16} * 1024 * 1024;

  TUser1(TMainForm* owner, int32_t parentIndex = -1, bool passive = false);
  ~TUser1() override;

  // ---- state ------------------------------------------------------------------------------
  std::array<long double, kMaxPins> LatchedInputs{};
  std::string DllFileName = kNoLibrary;
  TPlugInParams Params{};
  TPlugInPortRecord Port{};
  TPlugInLibrary Dll;
  TPlugInExports& Exports() { return Dll.Exports; }
  bool Bound() const { return Dll.Bound(); }

  // ---- binding (UserDLLBinding.cpp) ---------------------------------------------------------
  // Binds the library named by DllFileName (steps of the interface: dispose and release the
  // old one, resolve, load, the development reload, exports, marker and ABI check, parameters,
  // instance, ports, unused parameters, the pin limit). `askReload`: offer the development
  // reload when the library is marked as under development.
  void BindPlugInExports(TBindOrigin origin = TBindOrigin::User, bool askReload = true);
  // DisposeUserDLL and release; the block keeps its name and pins.
  void ReleaseLibrary();
  // Every connection fits InputCount / OutputCount; messages 1105 / 1420 otherwise.
  bool CheckPlugInPorts();
  // The block's pins from the port record, and the face resized.
  void TakePortCounts();
  // Entries from each count up to 31 back to their defaults (names stay).
  void ResetUnusedParameters();

  // ---- block operations ------------------------------------------------------------------
  TBitmap GetSymbolBitmap() override;
  TBitmap GetPrintSymbolBitmap() override;
  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void PlaceOnDiagram(bool findFreePlace) override;
  void ShowDisplayWindow() override;
  void HideDisplayWindow() override;
  bool HasDelay() override;
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void BeginStep() override;
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;
  void PinValueText(bool isOutput, int pin, std::string& text, bool fixed) override;
  int32_t GetExportParCount() override;
  std::unique_ptr<model::TExportPar> GetExportPar(int i) override;
  void SetExportPar(int i, const model::TExportPar& par) override;

  // The third step of the parameter operation (the plug-in's dialog or the standard one);
  // true when it counts as confirmed. Also the block dialog's "D&ialog..." button.
  bool EditPlugInParameters();
  // Pin labels as the plug-in gives them, bounded to the host's buffer.
  std::string InputLabels();
  std::string OutputLabels();

  // The standard parameter dialog (registered by the user interface; unset: nothing shown,
  // as after Cancel). True on OK.
  static std::function<bool(TUser1&)>& StandardDialog();
  // The owner window the plug-ins get for their own windows (set by the user interface).
  static void*& OwnerWindow();

 private:
  void DefaultParameters();
  void ReadPlugInData();
  void WritePlugInData(rtl::TTextWriter& file);
  void SetHostFields();
  void DevelopmentReload(TBindOrigin origin);
  std::string ResolveLibrary(TBindOrigin origin, bool& found);

  TVelixHost host_{};
  std::unique_ptr<TFileService> files_;  // the program's writer as the plug-in reaches it
  std::string blockNameBytes_;      // BlockName as the plug-in reads it (Windows-1252)
  rtl::TTextReader* pendingReader_ = nullptr;  // between reading and placing
  std::array<uint8_t, kMaxPins> connected_{};
  std::array<long double, kMaxPins> in_{};
  TRecordFileName recordParameterFile_;
};

// The face of a plug-in block (print: its printed face) with the picture file `name`, found
// through the search folders; nothing when there is none or it cannot be read.
// `smallPrintFace`: a print picture less than 42 high gets the 70 x 37 face (plug-in blocks);
// without it every print face is 72 x 42.
std::optional<TBitmap> PlugInPicture(const TMainForm& form, std::string name, bool print, bool smallPrintFace = true);
// The picture file of a library: its name with ".BMP", or "_P.BMP" for printing.
std::string PictureFileName(const std::string& library, bool print);

// Creates a block of type 385 (the factory's row).
model::TBlock* CreateUser1(TMainForm* owner, int32_t parentIndex, bool passive);

// What a placed plug-in block hands its plug-in (user DLL or model library): the owner window of
// the plug-in's own windows and boxes, and the run commands it may send, carried out through
// the form's command table.
void ConnectVelixHost(TVelixHost& host, TMainForm* form);

// The file service a plug-in block hands its plug-in (SetHostFilesDLL): its files join the run's
// claims, failures are told naming the block and the file and count as the run's error.
std::unique_ptr<TFileService> MakeBlockFiles(TUser1& block);

}  // namespace velix::coupling
