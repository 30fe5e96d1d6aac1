#pragma once
// Error bookkeeping shared by the declaration and instruction parsers and the two formatter
// parsers: a message is reported only when at least two tokens were fetched since the previous
// one, so that one fault gives one message; no tokens are skipped to recover. A warning never
// holds back the error after it: the error fails the text, and a failure always names its
// reason.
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
  void InitSets() {
    errDist_ = 2;
    sinceError_ = 2;
  }
  void Get() {
    la_ = scanner_.Get();
    ++errDist_;
    ++sinceError_;
  }
  void Expect(int kind) {
    if (la_ == kind) Get();
    else SynErr(kind);
  }
  // An error: the text fails. True when its message is reported: when at least two tokens came
  // since the previous error, whatever warning came in between; resets both distances.
  bool TakeErrorTurn() {
    success_ = false;
    const bool report = sinceError_ > 1;
    errDist_ = 0;
    sinceError_ = 0;
    return report;
  }
  // A warning: true when its message is reported (two tokens since the previous message of
  // either kind); the success flag stays, the distance is reset.
  bool TakeWarningTurn() {
    const bool report = errDist_ > 1;
    errDist_ = 0;
    return report;
  }
  virtual void SynErr(int number) = 0;

  TBaseScanner& scanner_;
  int errDist_ = 2;  // tokens since the previous message turn, an error's or a warning's
  int sinceError_ = 2;  // tokens since the previous error's turn
  int la_ = 0;
  bool success_ = true;
};

}  // namespace velix::plc
