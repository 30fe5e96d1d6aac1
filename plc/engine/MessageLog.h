#pragma once
// The message log of one PLC: compile errors, function-block warnings and run-time errors,
// each line with the source position it refers to. Lines of a block whose editor is hidden are
// forwarded to the process-wide message window through an abstract sink (the mailslot).
#include <functional>
#include <string>
#include <vector>

#include "plc/engine/PlcTypes.h"

namespace velix::plc {

// The receiving end of the message window's mailslot; IsOpen is false while no block simulates.
class IPlcMailslot {
 public:
  virtual ~IPlcMailslot() = default;
  virtual bool IsOpen() const = 0;
  virtual void Write(const std::string& message) = 0;
};

class TLogMsgClass {
 public:
  enum Kind { kLineAdded = 0, kLineDeleting = 1, kClearing = 3 };
  using THandler = std::function<void(TLogMsgClass& sender, int kind, int index)>;

  TLogMsgClass() = default;
  ~TLogMsgClass();
  TLogMsgClass(const TLogMsgClass&) = delete;
  TLogMsgClass& operator=(const TLogMsgClass&) = delete;

  void AddMessage(const void* sender, const std::string& text, TSourceRefPtr position);
  void AddLineMessage(const void* sender, const std::string& text, TSourceRefPtr position);
  int Count() const { return static_cast<int>(Lines.size()); }
  const std::string& GetLine(int index) const { return Lines.at(static_cast<size_t>(index)).Text; }
  const TSourceRefPtr& GetPosition(int index) const { return Lines.at(static_cast<size_t>(index)).Position; }
  void Delete(int index);
  void Clear();
  // Sends the newest line; false when the log is empty or no mailslot is open.
  bool SendLogToMailslot(IPlcMailslot* mailslot) const;

  THandler OnChange;
  std::string BlockName;
  std::string FileName;

 private:
  struct Line {
    std::string Text;
    TSourceRefPtr Position;
  };
  std::vector<Line> Lines;
};

}  // namespace velix::plc
