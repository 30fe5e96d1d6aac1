#pragma once
// The hardware block (401): couples a diagram to measurement and control hardware through a
// driver library chosen from the list of the driver loader. Every block operation goes to the
// driver's table of 20 entries (include/velix/hwdriver.h); without a driver the block is inert,
// keeps its stored parameter lines verbatim and refuses to run.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Block.h"
#include "velix/hwdriver.h"

namespace velix::coupling {

class THWBlock : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 401;
  // The entries the block calls in every use; a driver lacking one cannot be used.
  static constexpr int kRequiredEntries[] = {7, 9, 10, 12, 13, 14, 16, 17, 18, 19};

  THWBlock(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  ~THWBlock() override;

  THWDriverTable DriverTable{};
  int32_t DriverIndex = 0;
  void* DriverInstance = nullptr;
  std::string DriverFileName;
  std::vector<std::string> KeptParameterLines;
  // The first required entry the bound driver lacks (0: none); such a driver is not used.
  int MissingEntry = 0;
  // Whether the pin counts came from a record or from a driver's entry 7. A new block has none
  // until its dialog's first OK asks the driver; after that an OK asks again only when the user
  // changed the driver or its pins, so an untouched OK keeps a record as it came.
  bool PinsGiven = false;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void PinValueText(bool isOutput, int pin, std::string& text, bool fixed) override;
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;

  // The dialog's OK with the chosen list index and the dialog's own instance and table. False
  // (the dialog stays open, the block unchanged) for an incomplete driver or one with more pins
  // than a block can have; a driver with fewer pins than are wired is taken with the block's
  // old pin counts (message 1105 / 1420).
  bool ApplyDriverSelection(int32_t index, void* instance, const THWDriverTable& table);
  // The refusals of ApplyDriverSelection alone, with their messages; `port` gets the driver's
  // pin counts. Nothing of the block changes.
  bool DriverSelectionUsable(int32_t index, void* instance, const THWDriverTable& table, TPlugInPortRecord& port);
  // The taking part of ApplyDriverSelection, after DriverSelectionUsable held.
  void TakeDriverSelection(int32_t index, void* instance, const THWDriverTable& table, const TPlugInPortRecord& port);
  // Whether a loader is bound (the dialog exists only then).
  bool LoaderPresent() const;
  // The pin counts a driver instance gives through its entry 7 (DrvGetPorts); false, `port`
  // empty, for no instance or a table without that entry.
  static bool DriverPorts(void* instance, const THWDriverTable& table, THWBlock& block, TPlugInPortRecord& port);
  // The first required entry a table lacks; 0 when it has all.
  static int FirstMissingEntry(const THWDriverTable& table);

 private:
  void Bind(int32_t index);
  void DisposeInstance();
  void FillInputs();
  void ReadKeptLines(rtl::TTextReader& file);
  bool Usable() const { return DriverInstance != nullptr && MissingEntry == 0; }

  std::array<long double, model::kMaxPins> in_{};
};

}  // namespace velix::coupling
