#pragma once
// Error bookkeeping shared by the declaration and instruction parsers and the two formatter
// parsers: an error is reported only when at least two tokens were fetched since the previous
// one, so that one fault gives one message; no tokens are skipped to recover.
#include "plc/compiler/Scanner.h"

namespace velix::plc {

namespace detail {
// Lets a parser own its scanner and hand it to TParserBase, which is constructed first.
template <class S>
struct ScannerHolder {
  S ownScanner;
};
}  // namespace detail

class TParserBase {
 public:
  explicit TParserBase(TBaseScanner& scanner) : scanner_(scanner) {}
  virtual ~TParserBase() = default;
  TParserBase(const TParserBase&) = delete;
  TParserBase& operator=(const TParserBase&) = delete;

  bool Successful() const { return success_ && scanner_.ErrorCount() == 0; }

 protected:
  void InitSets() { errDist_ = 2; }
  void Get() {
    la_ = scanner_.Get();
    ++errDist_;
  }
  void Expect(int kind) {
    if (la_ == kind) Get();
    else SynErr(kind);
  }
  // An error: the text fails whether or not its message is reported (a warning may have taken
  // the turn of the message, never the failure). True when the message is reported; resets the
  // distance either way.
  bool TakeErrorTurn() {
    success_ = false;
    return TakeMessageTurn();
  }
  // A warning: true when its message is reported; the success flag stays, the distance is reset.
  bool TakeWarningTurn() { return TakeMessageTurn(); }
  virtual void SynErr(int number) = 0;

  TBaseScanner& scanner_;
  int errDist_ = 2;
  int la_ = 0;
  bool success_ = true;

 private:
  bool TakeMessageTurn() {
    const bool report = errDist_ > 1;
    errDist_ = 0;
    return report;
  }
};

}  // namespace velix::plc
