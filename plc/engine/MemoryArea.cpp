/*
 * Stores each PLC memory area as a byte vector and hands out views into it that report their
 * writes back through VarChanged. In normal mode each reported write first calls OnRefresh for the
 * marked ranges and the previous change. It then fires OnChange for the new bit range and
 * FireChange on every named variable overlapping its bytes. While collecting, writes only merge
 * their bit ranges into PendingRanges. Switching collecting off reports each merged range once and
 * keeps those ranges as the marks for the next refresh, while TSPS_Memory_Classes holds the areas
 * in a fixed index order and switches collecting for all of them.
 */
#include "plc/engine/MemoryArea.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace velix::plc {

std::pair<int32_t, int32_t> TIntRanges::GetRange(int index) const {
  // An index outside the list yields the empty pair {0, 0} instead of failing.
  if (index < 0 || index >= Count()) return {0, 0};
  return Ranges[static_cast<size_t>(index)];
}

void TIntRanges::AddRange(int32_t a, int32_t b) {
  // Reversed bounds are accepted and swapped, so AddRange(9, 4) stores [4, 9].
  if (a > b) std::swap(a, b);
  std::vector<std::pair<int32_t, int32_t>> out;
  out.reserve(Ranges.size() + 1);
  bool placed = false;
  for (const auto& r : Ranges) {
    // Merge every range that overlaps or touches [a, b].
    if (static_cast<int64_t>(r.second) + 1 < a) {
      out.push_back(r);
    } else if (static_cast<int64_t>(b) + 1 < r.first) {
      // The new range is placed before the first range lying wholly after it; e.g. [0,3],[8,9]
      // plus [4,6] merges [0,3] into [0,6], and 6 + 1 < 8 then places [0,6] before [8,9].
      if (!placed) out.emplace_back(a, b), placed = true;
      out.push_back(r);
    } else {
      a = std::min(a, r.first);
      b = std::max(b, r.second);
    }
  }
  // When no later range exists, the possibly widened range is appended last.
  if (!placed) out.emplace_back(a, b);
  Ranges = std::move(out);
}

void TSPS_Memory_Class::SetSize(int32_t bytes) {
  // At least 4 bytes, else rounded up to a multiple of 4: 5 becomes 8, 0 becomes 4.
  if (bytes < 4)
    bytes = 4;
  else
    bytes = (bytes + 3) / 4 * 4;
  Bytes.assign(static_cast<size_t>(bytes), 0);
  Clear();
}

void TSPS_Memory_Class::Clear() {
  if (Bytes.empty()) return;
  std::fill(Bytes.begin(), Bytes.end(), 0);
  // The whole area is refreshed in bits: an 8-byte area reports bits 0 to 63.
  if (OnRefresh) OnRefresh(*this, 0, 8 * Size() - 1);
  PendingRanges.Clear();
  MarkedRanges.Clear();
  LastFirst = LastLast = -1;
}

std::pair<int32_t, int32_t> TSPS_Memory_Class::BitRange(const TSPSVar& v) {
  if (v.Type() == spsBool) {
    // A BOOL view covers one bit, e.g. byte 2 bit 3 is bit 19; other types cover all their bytes,
    // e.g. a DWORD at byte 4 is bits 32 to 63.
    const int32_t bit = 8 * v.ByteOffset() + v.GetBitIndex();
    return {bit, bit};
  }
  return {8 * v.ByteOffset(), 8 * (v.ByteOffset() + v.SizeInBytes()) - 1};
}

void TSPS_Memory_Class::VarChanged(TSPSVar& var) {
  // Writes reported while NotifyVarsInRange runs its FireChange calls are ignored.
  if (Guard) return;
  const auto [first, last] = BitRange(var);
  if (Collecting) {
    PendingRanges.AddRange(first, last);
    return;
  }
  // Without an OnChange handler the write is neither reported nor remembered, and the marks are
  // not flushed.
  if (!OnChange) return;
  FlushMarks();
  // Remembered so that the next FlushMarks also refreshes this range.
  LastFirst = first;
  LastLast = last;
  OnChange(*this, first, last);
  NotifyVarsInRange(first, last);
}

void TSPS_Memory_Class::FlushMarks() {
  if (OnRefresh) {
    for (int i = 0; i < MarkedRanges.Count(); ++i) {
      const auto [a, b] = MarkedRanges.GetRange(i);
      OnRefresh(*this, a, b);
    }
    if (LastFirst >= 0) OnRefresh(*this, LastFirst, LastLast);
  }
  MarkedRanges.Clear();
  LastFirst = -1;
}

void TSPS_Memory_Class::SetCollecting(bool flag) {
  if (flag && !Collecting) {
    Collecting = true;
  } else if (!flag && Collecting) {
    // Order matters: the old marks are refreshed first, then every pending range is reported, then
    // the pending ranges become the new marks.
    FlushMarks();
    if (OnChange) {
      for (int i = 0; i < PendingRanges.Count(); ++i) {
        const auto [a, b] = PendingRanges.GetRange(i);
        OnChange(*this, a, b);
        NotifyVarsInRange(a, b);
      }
    }
    MarkedRanges.Assign(PendingRanges);
    PendingRanges.Clear();
    Collecting = false;
  }
}

void TSPS_Memory_Class::NotifyVarsInRange(int32_t firstBit, int32_t lastBit) {
  Guard = true;
  // Bits are widened to bytes and overlap is tested per byte; e.g. bit 19 is byte 2, so a variable
  // on bytes 0 to 3 fires. Sizes of 0 count as 1 byte.
  const int32_t lo = firstBit / 8, hi = lastBit / 8;
  for (int i = 0; i < Variables.Count(); ++i) {
    TSPSVar& v = Variables.GetNamedVar(i)->Value();
    const int32_t a = v.ByteOffset();
    const int32_t b = a + std::max(v.SizeInBytes(), 1) - 1;
    if (a <= hi && b >= lo) v.FireChange();
  }
  Guard = false;
}

TSPSVarPtr TSPS_Memory_Class::CreateVar(uint8_t type, int32_t byteOffset, uint8_t bitIndex) {
  const int width = std::max(TypeSize(type), 1);
  // The 64-bit sum avoids overflow near INT32_MAX; a bit index above 7 is refused for every type.
  if (byteOffset < 0 || static_cast<int64_t>(byteOffset) + width > Size() || bitIndex > 7) return nullptr;
  auto v = std::make_shared<TSPSVar>(type, Bytes.data(), byteOffset, bitIndex);
  v->SetLocated(true);
  v->SetChangeEvent([this](TSPSVar& changed) { VarChanged(changed); });
  return v;
}

void TSPS_Memory_Classes::AddArea(int expectedIndex, std::unique_ptr<TSPS_Memory_Class> area) {
  // The index must equal the current count, so areas can only be added in the order input, output,
  // marker, constant.
  if (expectedIndex != Count())
    throw std::logic_error("Die Einfüge-Reihenfolge muss beim Anlegen von SPS-Speicher beachtet werden");
  Areas.push_back(std::move(area));
}

void TSPS_Memory_Classes::SetCollecting(bool flag) {
  for (auto& a : Areas) a->SetCollecting(flag);
  Collecting = flag;
}

}  // namespace velix::plc
