#pragma once
// The four byte-addressed areas of a PLC (%I, %Q, %M and the literal operands). Each area
// reports which bits changed, or collects the changed bit ranges silently while the PLC runs
// at full speed and reports them once when it pauses.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "plc/engine/SymbolTable.h"

namespace velix::plc {

// Sorted, disjoint, non-touching closed ranges.
class TIntRanges {
 public:
  int Count() const { return static_cast<int>(Ranges.size()); }
  std::pair<int32_t, int32_t> GetRange(int index) const;
  void Assign(const TIntRanges& other) { Ranges = other.Ranges; }
  void AddRange(int32_t a, int32_t b);
  void Clear() { Ranges.clear(); }

 private:
  std::vector<std::pair<int32_t, int32_t>> Ranges;
};

class TSPS_Memory_Class;
using TBitRangeEvent = std::function<void(TSPS_Memory_Class& sender, int32_t first, int32_t last)>;

class TSPS_Memory_Class {
 public:
  TSPS_Memory_Class() = default;
  TSPS_Memory_Class(const TSPS_Memory_Class&) = delete;
  TSPS_Memory_Class& operator=(const TSPS_Memory_Class&) = delete;

  void SetSize(int32_t bytes);
  int32_t Size() const { return static_cast<int32_t>(Bytes.size()); }
  uint8_t* Memory() { return Bytes.data(); }
  void Clear();
  void VarChanged(TSPSVar& var);
  void SetCollecting(bool flag);
  bool IsCollecting() const { return Collecting; }
  void FlushMarks();
  void NotifyVarsInRange(int32_t firstBit, int32_t lastBit);

  // A view into this area, located and reporting its writes to the area; nullptr when the
  // value's bytes would leave the area.
  TSPSVarPtr CreateVar(uint8_t type, int32_t byteOffset, uint8_t bitIndex);

  TBitRangeEvent OnChange;
  TBitRangeEvent OnRefresh;
  TSPSNamedVars Variables;
  const TIntRanges& Pending() const { return PendingRanges; }
  const TIntRanges& Marked() const { return MarkedRanges; }
  std::pair<int32_t, int32_t> LastChange() const { return {LastFirst, LastLast}; }

 private:
  static std::pair<int32_t, int32_t> BitRange(const TSPSVar& var);

  std::vector<uint8_t> Bytes;
  bool Collecting = false;
  TIntRanges PendingRanges;
  TIntRanges MarkedRanges;
  int32_t LastFirst = -1;
  int32_t LastLast = -1;
  bool Guard = false;
};

class TSPS_Memory_Classes {
 public:
  static constexpr int kInput = 0, kOutput = 1, kMarker = 2, kConstant = 3;
  void AddArea(int expectedIndex, std::unique_ptr<TSPS_Memory_Class> area);
  void AddInputArea(std::unique_ptr<TSPS_Memory_Class> a) { AddArea(kInput, std::move(a)); }
  void AddOutputArea(std::unique_ptr<TSPS_Memory_Class> a) { AddArea(kOutput, std::move(a)); }
  void AddMarkerArea(std::unique_ptr<TSPS_Memory_Class> a) { AddArea(kMarker, std::move(a)); }
  void AddConstantArea(std::unique_ptr<TSPS_Memory_Class> a) { AddArea(kConstant, std::move(a)); }
  int Count() const { return static_cast<int>(Areas.size()); }
  TSPS_Memory_Class& GetArea(int index) { return *Areas.at(static_cast<size_t>(index)); }
  TSPS_Memory_Class& GetInputArea() { return GetArea(kInput); }
  TSPS_Memory_Class& GetOutputArea() { return GetArea(kOutput); }
  TSPS_Memory_Class& GetMarkerArea() { return GetArea(kMarker); }
  TSPS_Memory_Class& GetConstantArea() { return GetArea(kConstant); }
  void SetCollecting(bool flag);
  bool IsCollecting() const { return Collecting; }

 private:
  std::vector<std::unique_ptr<TSPS_Memory_Class>> Areas;
  bool Collecting = false;
};

}  // namespace velix::plc
