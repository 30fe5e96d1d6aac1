/*
 * Breakpoints report their placing, removal and state changes to a handler as bpPlaced, bpRemoved
 * or bpStateChanged. A breakpoint counts as placed only while its line is 0 or more. The list owns
 * its breakpoints, hands one shared handler to each of them, and writes and reads them as a
 * "[BRK-LIST]" section of the session stream. The Modified flag records edits made since the last
 * write or read.
 */
#include "plc/engine/Breakpoints.h"

#include <cstdint>

#include "plc/engine/Alu.h"
#include "plc/engine/SectionStream.h"

namespace velix::plc {

// The handler is set in the member initializers before SetLine runs, so a breakpoint built on a
// line of 0 or more notifies bpPlaced at once.
TBReakPoint::TBReakPoint(int line, TBreakPointHandler handler) : Handler(std::move(handler)) { SetLine(line); }

// Setting the line to -1 gives the handler a final bpRemoved, but only for a breakpoint that was
// still placed.
TBReakPoint::~TBReakPoint() { SetLine(-1); }

void TBReakPoint::SetLine(int line) {
  // Moving a placed breakpoint notifies twice: first bpRemoved for the old line, then bpPlaced for
  // the new one.
  if (Line >= 0) Notify(bpRemoved);
  Line = line;
  if (Line >= 0) Notify(bpPlaced);
}

void TBReakPoint::SetValid(bool flag) {
  Valid = flag;
  if (Line >= 0) Notify(bpStateChanged);
}

void TBReakPoint::SetConditional(bool flag) {
  Conditional = flag;
  if (Line >= 0) Notify(bpStateChanged);
}

bool TBReakPoint::IsHit(int line, const TSPS_ALU& machine) const {
  if (line != Line) return false;
  if (!Conditional) return true;
  const TSPSVar& a = machine.Accu();
  // A BOOL accumulator counts by its value; any other type counts when its numeric value is not
  // zero, so an accumulator holding 0.5 stops.
  return a.Type() == spsBool ? a.GetBool() : a.AsDouble() != 0;
}

void TBreakPointList::SetOnChange(TBreakPointHandler handler) {
  Handler = std::move(handler);
  for (auto& b : Items) b->SetHandler(Handler);
}

TBReakPoint& TBreakPointList::Add(int line) {
  Items.push_back(std::make_unique<TBReakPoint>(line, Handler));
  Modified = true;
  return *Items.back();
}

void TBreakPointList::RemoveAtLine(int line) {
  for (auto it = Items.begin(); it != Items.end(); ++it)
    if ((*it)->GetLine() == line) {
      // Out of the list first, then freed: its handler (kind 0) may look the list over.
      std::unique_ptr<TBReakPoint> removed = std::move(*it);
      Items.erase(it);
      Modified = true;
      removed.reset();
      return;
    }
}

void TBreakPointList::FreeLast() {
  std::unique_ptr<TBReakPoint> removed = std::move(Items.back());
  Items.pop_back();
  removed.reset();
}

TBReakPoint* TBreakPointList::FindAtLine(int line) const {
  for (auto& b : Items)
    if (b->GetLine() == line) return b.get();
  return nullptr;
}

void TBreakPointList::DeleteAll() {
  // An empty list returns before touching Modified, so clearing nothing does not mark the session
  // as edited.
  if (Items.empty()) return;
  while (!Items.empty()) FreeLast();
  Modified = true;
}

bool TBreakPointList::GetLineColors(int line, uint32_t& textColor, uint32_t& background) const {
  const TBReakPoint* b = FindAtLine(line);
  if (!b) return false;
  textColor = 0xFFFFFF;
  // Only the background tells valid from invalid breakpoints; the text colour is the same for
  // both.
  background = b->IsValid() ? 0x0000FF : 0x008000;
  return true;
}

bool TBreakPointList::CheckHit(int line, const TSPS_ALU& machine) const {
  for (auto& b : Items)
    if (b->IsValid() && b->IsHit(line, machine)) return true;
  return false;
}

void TBreakPointList::FollowMark(int markLine, int oldLine) {
  for (auto& b : Items)
    if (b->GetLine() == oldLine) b->MoveSilently(markLine);
}

void TBreakPointList::WriteToStream(TExtStringStream& s) {
  s.WriteLine("[BRK-LIST]");
  s.WriteInteger(Count());
  for (auto& b : Items) {
    s.WriteInteger(b->GetLine());
    s.WriteBoolean(b->IsConditional());
  }
  Modified = false;
}

void TBreakPointList::ReadFromStream(TExtStringStream& s) {
  while (!Items.empty()) FreeLast();
  if (!s.FindSection("[BRK-LIST]", true)) throw ESPSReadSessionInfo("[BRK-LIST]");
  const int32_t n = s.ReadInteger();
  for (int32_t i = 0; i < n; ++i) {
    const int line = s.ReadInteger();
    const bool conditional = s.ReadBoolean();
    // Each breakpoint is built unplaced and then set, so the handler sees one bpPlaced. Its
    // condition is set silently, and it starts valid.
    Items.push_back(std::make_unique<TBReakPoint>(-1, Handler));
    Items.back()->SetLine(line);
    Items.back()->SetConditionalSilently(conditional);
  }
  Modified = false;
}

}  // namespace velix::plc
