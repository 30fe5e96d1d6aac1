/*
 * Checks the three scanners token by token: the instruction scanner, the declaration scanner, and
 * the one that reports comments and joins line breaks. The Tokens helper turns a scan into one
 * "kind:text" string, with kind numbers taken from each grammar's constants, so one comparison
 * covers a whole line. Further tests pin down line and column counting, the hand-over of the
 * position from the declaration scanner to the instruction scanner, a line window, and how errors
 * are counted before and after a handler is set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plc/compiler/Scanner.h"

namespace velix::plc {
namespace {

// "kind:text" of every token up to EOF; line breaks shown as \n.
std::string Tokens(TBaseScanner& s, std::string_view text) {
  // Every Get leaves the token it returned in LookAhead, whose pos and length pick out its text.
  // Kind 0 ends the scan, and the 100-token guard stops a scanner that never reaches it.
  s.Reset(text);
  std::string out;
  for (int guard = 0; guard < 100; ++guard) {
    const int kind = s.Get();
    if (kind == 0) break;
    std::string t = s.GetString(s.LookAhead().pos, s.LookAhead().length);
    // CR and LF bytes print as '|', so a CRLF token shows as "||".
    for (char& c : t)
      if (c == '\r' || c == '\n') c = '|';
    out += (out.empty() ? "" : " ") + std::to_string(kind) + ":" + t;
  }
  return out;
}

struct Case {
  const char* text;
  const char* expected;
};

// A based number needs base 2, 8 or 16, so "12#5" splits into three tokens. "-3E4" is no real,
// unlike "3E4". A comment ends at the first "*)", so "(* a (* b *) c *)" leaves " c *)" to be
// scanned. CR and LF each give their own line-break token.
TEST(Scanner, InstructionGrammarTokens) {
  using namespace instr;
  auto k = [](int kind) { return std::to_string(kind); };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"16#FF_a 8#17 2#1010", k(hnum) + ":16#FF_a " + k(hnum) + ":8#17 " + k(hnum) + ":2#1010"},
      {"12#5", k(num) + ":12 " + k(NoSym) + ":# " + k(num) + ":5"},
      {"162#5", k(num) + ":162 " + k(NoSym) + ":# " + k(num) + ":5"},
      {"16# ", k(NoSym) + ":16#"},
      {"1.5E10 2.5e-3 -1.5 3E4", k(rnum) + ":1.5E10 " + k(rnum) + ":2.5e-3 " + k(rnum) + ":-1.5 " + k(rnum) + ":3E4"},
      {"-3E4", k(num) + ":-3 " + k(ident) + ":E4"},
      {"5. ", k(NoSym) + ":5."},
      {"1d2h3m4s5ms 1h_30m -5s", k(timec) + ":1d2h3m4s5ms " + k(timec) + ":1h_30m " + k(timec) + ":-5s"},
      {"1h30 ", k(NoSym) + ":1h30"},
      {"1.5s", k(rnum) + ":1.5 " + k(ident) + ":s"},
      {"%MX1.2 %M3.4 %MB7 %MW2 %MD4", k(phyMX) + ":%MX1.2 " + k(phyMX) + ":%M3.4 " + k(phyMB) + ":%MB7 " +
                                          k(phyMW) + ":%MW2 " + k(phyMD) + ":%MD4"},
      {"%MX1 ", k(NoSym) + ":%MX1"},
      {"%IX1", k(NoSym) + ":% " + k(ident) + ":IX1"},
      {"T1.Q", k(ident) + ":T1.Q"},
      {"L1: END_PROGRAM end_program: end_Program", k(label) + ":L1: " + k(END_PROGRAM) + ":END_PROGRAM " +
                                                       k(label) + ":end_program: " + k(END_PROGRAM) + ":end_Program"},
      {"BOOL#1 time#5s int#-3 BOOLX#", k(TBOOL) + ":BOOL# " + k(num) + ":1 " + k(TTIME) + ":time# " + k(timec) +
                                           ":5s " + k(TINT) + ":int# " + k(num) + ":-3 " + k(ident) + ":BOOLX " +
                                           k(NoSym) + ":#"},
      {"T#5s", k(ident) + ":T " + k(NoSym) + ":# " + k(timec) + ":5s"},
      {"AND( A ) =", k(ident) + ":AND " + k(LParen) + ":( " + k(ident) + ":A " + k(ident) + ":) " + k(NoSym) + ":="},
      {"LD (* a (* b *) c *)", k(ident) + ":LD " + k(ident) + ":c " + k(NoSym) + ":* " + k(ident) + ":)"},
      {"LD A (* open", k(ident) + ":LD " + k(ident) + ":A"},
      {"true FALSE", k(TRUE_) + ":true " + k(FALSE_) + ":FALSE"},
      {"A\r\n", k(ident) + ":A " + k(CR) + ":| " + k(CR) + ":|"},
  };
  for (const auto& [text, expected] : cases) {
    AWLNiceS s;
    EXPECT_EQ(Tokens(s, text), expected) << text;
  }
}

// The declaration grammar splits "T1.Q" into three tokens, reads keywords in any case, and returns
// no token for line breaks.
TEST(Scanner, DeclarationGrammarTokens) {
  using namespace decl;
  auto k = [](int kind) { return std::to_string(kind); };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"T1.Q", k(ident) + ":T1 " + k(NoSym) + ":. " + k(ident) + ":Q"},
      {"L1:", k(ident) + ":L1 " + k(Colon) + "::"},
      {"a, b : INT := 5;", k(ident) + ":a " + k(Comma) + ":, " + k(ident) + ":b " + k(Colon) + ":: " + k(INT) +
                               ":INT " + k(Assign) + "::= " + k(num) + ":5 " + k(Semicolon) + ":;"},
      {") = (", k(ident) + ":) " + k(ident) + ":= " + k(NoSym) + ":("},
      {"program var Constant var_input VAR_OUTPUT end_var", k(PROGRAM) + ":program " + k(VAR) + ":var " +
                                                               k(CONSTANT) + ":Constant " + k(VAR_INPUT) +
                                                               ":var_input " + k(VAR_OUTPUT) + ":VAR_OUTPUT " +
                                                               k(END_VAR) + ":end_var"},
      {"A\r\nB", k(ident) + ":A " + k(ident) + ":B"},
      {"%MB3 16#1F", k(phyMB) + ":%MB3 " + k(hnum) + ":16#1F"},
  };
  for (const auto& [text, expected] : cases) {
    VARNiceS s;
    EXPECT_EQ(Tokens(s, text), expected) << text;
  }
}

// Here any two line-break bytes make one token, whether CR LF or LF LF, so the six bytes after the
// comment give three tokens. The comment itself is no token and goes to the callback with its
// delimiters.
TEST(Scanner, FormatterScannerJoinsLineBreakPairsAndReportsComments) {
  AWLCmdsS s;
  std::vector<std::string> comments;
  s.SetOnComment([&](const std::string& c) { comments.push_back(c); });
  EXPECT_EQ(Tokens(s, "A (* x *)\r\n\r\n\n\nB\r\n"), "2:A 1:|| 1:|| 1:|| 2:B 1:||");
  EXPECT_EQ(comments, std::vector<std::string>{"(* x *)"});

  AWLCmdsS open;
  Tokens(open, "A (* not closed\r\n");
  EXPECT_TRUE(open.UnterminatedComment());
  EXPECT_FALSE(s.UnterminatedComment());
}

TEST(Scanner, ColumnsCountFromTwoAfterCrLfAndFromOneAfterLf) {
  AWLNiceS s;
  s.Reset("AB\r\n  C\nD (*x\r\ny*) E");
  std::vector<std::tuple<int, int>> pos;
  for (int k = s.Get(); k != 0; k = s.Get())
    if (k == instr::ident) pos.emplace_back(s.LookAhead().line, s.LookAhead().column);
  const std::vector<std::tuple<int, int>> expected = {{1, 2}, {2, 4}, {3, 1}, {4, 6}};
  EXPECT_EQ(pos, expected);
}

// The body scanner resumes at LD, the token before the declaration scanner's last one, so the body
// can start with a token the declaration scanner already read. T1.Q, which the declaration scanner
// split, is scanned whole again.
TEST(Scanner, CopyPositionRescansThePreviousToken) {
  VARNiceS declScanner;
  declScanner.Reset("VAR END_VAR\r\nLD T1.Q\r\n");
  declScanner.Get();  // VAR
  declScanner.Get();  // END_VAR
  declScanner.Get();  // LD
  declScanner.Get();  // T1 -> LD is the previous token
  AWLNiceS body;
  body.CopyPosition(declScanner);
  EXPECT_EQ(body.Get(), instr::ident);
  EXPECT_EQ(body.GetString(body.LookAhead().pos, body.LookAhead().length), "LD");
  EXPECT_EQ(body.LookAhead().line, 2);
  EXPECT_EQ(body.LookAhead().column, 2);
  EXPECT_EQ(body.Get(), instr::ident);
  EXPECT_EQ(body.GetString(body.LookAhead().pos, body.LookAhead().length), "T1.Q");
}

TEST(Scanner, LineWindowHidesTextOutsideIt) {
  AWLNiceS s;
  s.Reset("A\r\nB\r\nC\r\nD\r\nE\r\n");
  s.SetLineWindow(3, 3);
  std::vector<std::string> names;
  for (int k = s.Get(); k != 0; k = s.Get())
    if (k == instr::ident) names.push_back(s.GetString(s.LookAhead().pos, 1) + std::to_string(s.LookAhead().column));
  // Line 3 starts at column 1; the text ends after line 4.
  EXPECT_EQ(names, (std::vector<std::string>{"C1", "D2"}));
}

// Reports made before a handler exists are only counted. Once SetOnError is called they go to the
// handler, and the count stays at 1.
TEST(Scanner, ErrorsAreCountedUntilAHandlerIsInstalled) {
  VARNiceS s;
  s.Reset("A");
  s.Report(nullptr, "x", {});
  EXPECT_EQ(s.ErrorCount(), 1);
  std::vector<std::string> got;
  s.SetOnError([&](const void*, const std::string& t, SourcePos) { got.push_back(t); });
  s.Report(nullptr, "y", {});
  EXPECT_EQ(s.ErrorCount(), 1);
  EXPECT_EQ(got, std::vector<std::string>{"y"});
}

}  // namespace
}  // namespace velix::plc
