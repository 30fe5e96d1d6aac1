#pragma once
// The model-library blocks: each couples a run to one fixed outside library of the program
// folder through the older, double-precision form of the plug-in interface. The ALASKA block
// (407, KXALASKA, "*.MDL"), the neural model block (393, KXNM32, "*.NET") and the fuzzyTECH
// run-time block (394, FTRKNTRX, "*.FTR"/"*.FTL"). The library reads the block's model file
// and declares its pins; it is bound only when the block is placed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "blocks/coupling/userdll/ParameterLines.h"
#include "model/Block.h"
#include "platform/DynamicLibrary.h"
#include "velix/userdll.h"

namespace velix::coupling {

struct TModelLibExports {
#define VELIX_ML_ENTRY(name) TML##name name = nullptr;
  VELIX_MODELLIB_EXPORTS(VELIX_ML_ENTRY)
#undef VELIX_ML_ENTRY
  void Bind(TDynamicLibrary& library);
};

class TModelLibraryBlock : public model::TBlock {
 public:
  TModelLibraryBlock(TMainForm* owner, const char* typeName, int32_t typeId, bool passive, int32_t parentIndex);
  ~TModelLibraryBlock() override;

  std::string DllFileName = "*.DLL";
  TDynamicLibrary Dll;
  TModelLibExports Exports;
  TModelLibraryParams Params{};
  TPlugInPortRecord Port{};

  bool Bound() const { return Dll.Loaded(); }
  // The library's file name in the program folder ("KXALASKA.DLL", ...).
  virtual const char* LibraryName() const = 0;
  // Binds the program folder's library (message 1224 when it cannot be loaded). `askReload`:
  // offer the development reload when the library is marked as under development.
  void BindModelLibrary(bool askReload = true);
  void ReleaseLibrary();
  void ResetUnusedParameters();
  // Every connection fits the port counts; messages 1105 / 1420 otherwise.
  bool CheckPorts();
  // The block's pins from the port record, and the face resized.
  void TakePortCounts();
  // The dialog's loading of a model file (report: messages on a name that does not resolve).
  // `lastLoaded` is the name last loaded, kept when the ports do not fit. True when loaded.
  bool LoadModel(const std::string& name, bool report, std::string& lastLoaded);
  // The model file as the library opens it: a path in this system's own (UTF-8) form, as the
  // search folders resolve it; the system file holds it in Windows-1252 like its other texts.
  std::string ModelFile() const;

  TBitmap GetSymbolBitmap() override;
  TBitmap GetPrintSymbolBitmap() override;
  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX, int offsetY,
               bool whiteFill) override;
  // Pin labels as the library gives them, bounded to the host's buffer ("" without the export).
  std::string InputLabels();
  std::string OutputLabels();
  // The picture file of the face, after the library path.
  virtual std::string PictureFile(bool print) const;
  void PlaceOnDiagram(bool findFreePlace) override;
  void ShowDisplayWindow() override;
  void HideDisplayWindow() override;
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;

 protected:
  // The values the library sees: latched at the step's start for a delaying block.
  virtual void FillInputs(bool atInit);
  // Called at placing right after the binding, before the pins are taken.
  virtual void AfterBinding() {}
  void TakeOutputs();

  std::array<double, VELIX_MAX_PINS> in_{}, out_{};

 private:
  // Question 1445; on Yes every block on the library lets go of it and it is loaded anew.
  void DevelopmentReload();
  TVelixHost host_{};
  std::string blockNameBytes_;
  TRecordFileName recordModel_;
  // The library's own lines after the value lines, as read (without their line ends), and what
  // followed the three counts on the count line: the library never reads them
  // back, so a save without a library that writes its own puts them back unchanged.
  std::vector<std::string> keptLibraryLines_;
  std::string keptCountTail_;
  // Whether the library bound now writes its own lines in their place.
  bool LibraryWritesItsLines();
};

class TAlaska : public TModelLibraryBlock {
 public:
  static constexpr int32_t kTypeId = 407;
  TAlaska(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  const char* LibraryName() const override { return "KXALASKA.DLL"; }
  std::array<long double, VELIX_MAX_PINS> LatchedInputs{};
  bool HasDelay() override { return Params.SwitchValue[2] == 1; }
  void BeginStep() override;

 protected:
  void FillInputs(bool atInit) override;
};

class TNeuroModel : public TModelLibraryBlock {
 public:
  static constexpr int32_t kTypeId = 393;
  TNeuroModel(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  const char* LibraryName() const override { return "KXNM32.DLL"; }
  // Switch 1 as read from the system file, restored after the library's declaration.
  uint8_t Switch1Copy = 0;
  void ReadFromFile(rtl::TTextReader& file) override;

 protected:
  void AfterBinding() override { Params.SwitchValue[0] = Switch1Copy; }
};

class TFuzzyTECH : public TModelLibraryBlock {
 public:
  static constexpr int32_t kTypeId = 394;
  TFuzzyTECH(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  const char* LibraryName() const override { return "FTRKNTRX.DLL"; }
  // The library path up to its file name's first ".", then ".BMP" (printing: "_P.BMP").
  std::string PictureFile(bool print) const override;
};

// The kind of a fuzzy system file name: 0 ".ftr", 1 ".ftl", -1 neither (case-sensitive).
int FuzzyFileKind(const std::string& name);

}  // namespace velix::coupling
