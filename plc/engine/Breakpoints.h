/*
 * Declares a breakpoint that reports its own changes to a handler, and the list that owns
 * breakpoints and shares one handler among them.
 */
#pragma once
// Breakpoints on source lines, optionally conditional on the accumulator being TRUE.
#include <functional>
#include <memory>
#include <vector>

namespace velix::plc {

class TExtStringStream;
class TSPS_ALU;
class TBReakPoint;

// The handler receives these values as its plain int kind argument.
enum TBreakPointChange { bpRemoved = 0, bpPlaced = 1, bpStateChanged = 2 };
using TBreakPointHandler = std::function<void(TBReakPoint& sender, int kind)>;

class TBReakPoint {
 public:
  TBReakPoint(int line, TBreakPointHandler handler);
  ~TBReakPoint();
  TBReakPoint(const TBReakPoint&) = delete;
  TBReakPoint& operator=(const TBReakPoint&) = delete;

  void SetLine(int line);
  void SetValid(bool flag);
  void SetConditional(bool flag);
  // Like MoveSilently, this changes state without calling the handler; the list uses the pair when
  // reading a session and when following marks.
  void SetConditionalSilently(bool flag) { Conditional = flag; }
  void MoveSilently(int line) { Line = line; }
  bool IsHit(int line, const TSPS_ALU& machine) const;
  int GetLine() const { return Line; }
  bool IsValid() const { return Valid; }
  bool IsConditional() const { return Conditional; }
  void SetHandler(TBreakPointHandler h) { Handler = std::move(h); }

 private:
  void Notify(int kind) {
    if (Handler) Handler(*this, kind);
  }
  // -1 means the breakpoint is not placed; only a line of 0 or more triggers notifications.
  int Line = -1;
  TBreakPointHandler Handler;
  bool Valid = true;
  bool Conditional = false;
};

class TBreakPointList {
 public:
  // Each breakpoint freed here runs its destructor, so the handler sees a bpRemoved for every
  // placed one.
  ~TBreakPointList() { DeleteAll(); }
  void SetOnChange(TBreakPointHandler handler);
  TBReakPoint& Add(int line);
  void RemoveAtLine(int line);
  TBReakPoint* FindAtLine(int line) const;
  bool HasBreakpointAt(int line) const { return FindAtLine(line) != nullptr; }
  void DeleteAll();
  bool GetLineColors(int line, uint32_t& textColor, uint32_t& background) const;
  bool CheckHit(int line, const TSPS_ALU& machine) const;
  void FollowMark(int markLine, int oldLine);
  void WriteToStream(TExtStringStream& stream);
  void ReadFromStream(TExtStringStream& stream);
  int Count() const { return static_cast<int>(Items.size()); }
  TBReakPoint& GetItem(int index) const { return *Items.at(static_cast<size_t>(index)); }
  bool IsModified() const { return Modified; }

 private:
  // Frees the last breakpoint after it has left the list.
  void FreeLast();

  std::vector<std::unique_ptr<TBReakPoint>> Items;
  TBreakPointHandler Handler;
  bool Modified = false;
};

}  // namespace velix::plc
