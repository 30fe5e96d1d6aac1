// The DDE blocks: item counters, answer parsing, value texts, records, and runs against a
// python3 server of our conversation protocol.
#include <sys/stat.h>

#include <algorithm>

#include "blocks/coupling/dde/DDEBlocks.h"
#include "platform/Dde.h"
#include "tests/coupling/CouplingFixture.h"
#include "tests/support/SocketFolder.h"

namespace velix::coupling::test {

namespace {

TEST(DdeItems, StepCounterSubstitution) {
  struct Case {
    const char* item;
    int32_t counterBefore;
    const char* expected;
    int32_t counterAfter;
  } cases[] = {
      {"R{#1}C1", -1, "R1C1", 0}, {"R{#1}C1", 0, "R2C1", 1},   {"A{#10}", 1, "A12", 2},
      {"A{#x}", 4, "A{#x}", 5},    // no integer: used literally, the counter still rises
      {"}A{#1", 0, "}A{#1", 0},     // the first "}" stands before the first "{"
      {"plain", 3, "plain", 3},     {"{a}{#5}", -1, "5{#5}", 0},  // the number replaces the first braces
      // After 2^31 counted exchanges the counter wraps (no overflow); n + counter never wraps.
      {"A{#0}", INT32_MAX, "A-2147483648", INT32_MIN}, {"A{#2147483647}", 0, "A2147483648", 1},
  };
  for (const Case& c : cases) {
    int32_t counter = c.counterBefore;
    EXPECT_EQ(SubstituteStepCounter(c.item, counter), c.expected) << c.item;
    EXPECT_EQ(counter, c.counterAfter) << c.item;
  }
}

TEST(DdeItems, AnswerParsing) {
  struct Case {
    const char* answer;
    long double expected;
  } cases[] = {{"12,5\r\n", 12.5L}, {"3.75 kW", 3.75L}, {"abc", 0}, {"1.2.3", 1.2L}, {"", 0},
               {"7.5\r\n", 7.5L},   {"   3,14", 3.14L}, {"-1E3", -1000}, {"x", 0}, {"5", 5}};
  for (const Case& c : cases) EXPECT_EQ(ParseDdeAnswer(c.answer), c.expected) << c.answer;
}

TEST(DdeItems, PokedValueTexts) {
  struct Case {
    long double v;
    bool autoFormat;
    int total, decimals;
    bool point;
    const char* expected;
  } cases[] = {{3.14159L, false, 7, 2, false, "   3,14"}, {-12345.678L, false, 7, 2, false, "-12345,68"},
               {2.5L, false, 5, 0, true, "    3"},       {0.5L, true, 7, 2, false, "0,5"},
               {1.25L, true, 7, 2, true, "1.25"}};
  for (const Case& c : cases)
    EXPECT_EQ(DdeValueText(c.v, c.autoFormat, c.total, c.decimals, c.point), c.expected);
}

TEST(DdeLinks, ClipboardDataRoundTripAndDamage) {
  std::string s, t, i;
  ASSERT_TRUE(dde::DecodeLink(dde::EncodeLink("Excel", "Blatt1", "Z1S1"), s, t, i));
  EXPECT_EQ(s + "|" + t + "|" + i, "Excel|Blatt1|Z1S1");
  EXPECT_FALSE(dde::DecodeLink(std::string("Excel\0Blatt1", 12), s, t, i));
}

class DdeRecord : public CouplingTest {};

TEST_F(DdeRecord, RoundTripsByteForByteAndHonoursTheVersion) {
  TDDEOut out(&form);
  out.BlockName = "Poke";
  out.Service = "Srv";
  out.Topic = "C:\\Daten\\Blatt.xls";
  out.Item = "R{#1}C1";
  out.DecimalPoint = 0;
  out.StaticTrigger = 0;
  out.AutoFormat = 0;
  out.TotalDigits = 9;
  out.Decimals = 3;
  const std::string bytes = RecordOf(out);
  EXPECT_NE(bytes.find("Srv\r\nC:\\Daten\\Blatt.xls\r\nR{#1}C1\r\n0   0\r\n0   9   3\r\n"), std::string::npos);
  TDDEOut copy(&form);
  ReadRecord(copy, bytes);
  EXPECT_EQ(RecordOf(copy), bytes);

  TDDEIn in(&form);
  in.Service = "S";
  const std::string inBytes = RecordOf(in);
  TDDEIn inCopy(&form);
  ReadRecord(inCopy, inBytes);
  EXPECT_EQ(RecordOf(inCopy), inBytes);

  // Before version 153 the format line is neither there nor read.
  form.FileVersion = 152;
  const std::string old = bytes.substr(0, bytes.rfind("0   9   3\r\n"));
  TDDEOut oldCopy(&form);
  ReadRecord(oldCopy, old);
  EXPECT_EQ(oldCopy.AutoFormat, 1);
  EXPECT_EQ(oldCopy.TotalDigits, 7);
  EXPECT_EQ(oldCopy.Decimals, 2);
  EXPECT_EQ(oldCopy.Item, "R{#1}C1");
}

// A format beyond the dialog's choices reads as stored and still gives a number text; a field
// wider than a poke can carry gives a text that is too long to be sent, without a text of the
// stored width being built.
TEST_F(DdeRecord, FormatBeyondTheDialogReadsAsStored) {
  TDDEOut out(&form);
  const std::string bytes = RecordOf(out);
  const size_t carried = dde::kMaxPayload / 2;
  const struct {
    const char* Line;
    int32_t Total, Decimals;
    size_t Length;  // of the value text of 1.5
  } cases[] = {
      {"0   11   -1", 11, -1, 11},
      {"0   256   2", 256, 2, 256},
      {"0   100000   2", 100000, 2, 100000},
      {"0   2147483647   2", INT32_MAX, 2, carried + 1},
      {"0   -5   2", -5, 2, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    TDDEOut copy(&form);
    ASSERT_NO_THROW(ReadRecord(copy, bytes.substr(0, bytes.rfind("1   7   2")) + c.Line + "\r\n"));
    EXPECT_EQ(copy.TotalDigits, c.Total);
    EXPECT_EQ(copy.Decimals, c.Decimals);
    const std::string text = DdeValueText(1.5L, false, copy.TotalDigits, copy.Decimals, true);
    EXPECT_EQ(text.size(), c.Length);
    EXPECT_EQ(text.substr(text.size() - 4), "1.50");
    EXPECT_EQ(text.find_first_not_of(' '), text.size() - 4);
    // Written back as read.
    const std::string again = RecordOf(copy);
    EXPECT_EQ(again.substr(again.rfind("\r\n", again.size() - 3) + 2), std::string(c.Line) + "\r\n");
  }
}

// The byte items keep the low eight bits of the stored number, as a byte read from the text
// does; the poke turns the point into a comma only for a decimal-point flag of 0.
TEST_F(DdeRecord, ByteItemsKeepTheirLowByte) {
  TDDEOut out(&form);
  const std::string bytes = RecordOf(out);
  const std::string head = bytes.substr(0, bytes.rfind("1   1\r\n"));
  const struct {
    const char* Lines;
    uint8_t DecimalPoint, StaticTrigger, AutoFormat;
  } cases[] = {
      {"300   257\r\n256   7   2\r\n", 44, 1, 0},
      {"-1   0\r\n1   7   2\r\n", 255, 0, 1},
      {"2   1\r\n513   7   2\r\n", 2, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lines);
    TDDEOut copy(&form);
    ASSERT_NO_THROW(ReadRecord(copy, head + c.Lines));
    EXPECT_EQ(copy.DecimalPoint, c.DecimalPoint);
    EXPECT_EQ(copy.StaticTrigger, c.StaticTrigger);
    EXPECT_EQ(copy.AutoFormat, c.AutoFormat);
  }
}

TEST_F(DdeRecord, DamagedRecordsAreRefused) {
  TDDEOut out(&form);
  const std::string bytes = RecordOf(out);
  const std::string cases[] = {
      bytes.substr(0, bytes.rfind("1   7   2")) + "1   x   2\r\n",
      bytes.substr(0, bytes.rfind("1   1\r\n")) + "x   1\r\n1   7   2\r\n",
      bytes.substr(0, bytes.rfind("1   1\r\n")) + "1   1\r\n1   99999999999   2\r\n",
  };
  for (const std::string& c : cases) {
    TDDEOut copy(&form);
    EXPECT_ANY_THROW(ReadRecord(copy, c)) << c;
  }
}

// ---- runs against the test server ------------------------------------------------------------

class DdeRun : public CouplingTest {
 protected:
  // The conversations' sockets lie in a folder of their own whose path is short whatever the
  // temporary folder; the server's log stays in the test's folder.
  void SetUp() override {
    CouplingTest::SetUp();
    ASSERT_FALSE(sockets.Path().empty());
    CouplingState(&form).DDEManager.Folder = sockets.Path();
  }
  void StartServer(const std::string& service, std::vector<std::string> items) {
    items.insert(items.begin(), {dde::ServiceSocketPath(service, sockets.Path()), (dir / "server.log").string()});
    server = std::make_unique<TPeer>("dde_server.py", items);
    ASSERT_EQ(server->WaitReady(), 0);
  }
  std::vector<std::string> ServerLog(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : ReadLines(dir / "server.log"))
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  // Waits for the server to have handled everything sent on the pool's first conversation:
  // its answer to a request comes after every earlier poke.
  void SyncWithServer() {
    TDDEManager& pool = CouplingState(&form).DDEManager;
    ASSERT_TRUE(pool.Connect(0));
    EXPECT_EQ(pool.RequestItem(0, "sync").value_or(""), "1");
  }
  TDDEIn* AddIn(const std::string& name, const std::string& service, const std::string& topic,
                const std::string& item) {
    auto* b = Add(form, new TDDEIn(&form));
    b->BlockName = name;
    b->Service = service;
    b->Topic = topic;
    b->Item = item;
    return b;
  }
  TProbe* Probe(model::TBlock* source, int inputs = 1) {
    auto* p = Add(form, new TProbe(&form, inputs));
    blocks::test::Wire(form, source, 1, p, 1);
    return p;
  }
  velix::test::TSocketFolder sockets;
  std::unique_ptr<TPeer> server;
};

TEST_F(DdeRun, AnswersBecomeNumbersAndOnePoolEntryServesEveryCase) {
  StartServer("Srv", {"a=12,5\\r\\n", "b=3.75 kW", "c=abc", "d=1.2.3", "e=   3,14", "f=-12345,68", "A10=4"});
  struct Case {
    const char* service;
    const char* topic;
    const char* item;
    long double expected;
  } cases[] = {{"Srv", "Data", "a", 12.5L}, {"SRV", "data", "b", 3.75L},     {"srv", "DATA", "c", 0},
               {"Srv", "Data", "d", 1.2L},  {"Srv", "Data", "e", 3.14L},      {"Srv", "Data", "f", -12345.68L},
               {"Srv", "Data", "A{#10}", 4}, {"Srv", "Data", "unknown", 0}};
  std::vector<TProbe*> probes;
  for (const Case& c : cases) probes.push_back(Probe(AddIn(c.item, c.service, c.topic, c.item)));
  SetRun(form, 1, 1, 0);
  ASSERT_TRUE(Run());
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_EQ(probes[i]->Values[0].size(), 2u);
    EXPECT_EQ(probes[i]->Values[0][0], cases[i].expected) << cases[i].item;  // the exchange at run start
  }
  TDDEManager& pool = CouplingState(&form).DDEManager;
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(pool.Entry(0)->Service, "Srv");  // the letters of the first block checked
  // and the conversation is opened with them whichever block binds it last ("SRV"/"data" and
  // "srv"/"DATA" never reach the server).
  const auto opens = ServerLog("open");
  ASSERT_FALSE(opens.empty());
  for (const auto& o : opens) EXPECT_EQ(o, "open Data");
  // The counter item: A10 at run start, A11 (unknown: 0) in the first step.
  EXPECT_EQ(probes[6]->Values[0][1], 0);
  const auto counts = ServerLog("count");
  ASSERT_FALSE(counts.empty());
  for (const auto& c : counts) EXPECT_EQ(c, "count 1");  // never two conversations at once
  // The conversation stays open after the run.
  EXPECT_TRUE(pool.IsConnected(0));
}

TEST_F(DdeRun, EveryRunStartClearsThePool) {
  StartServer("Srv", {"a=1"});
  AddIn("In", "Srv", "T", "a");
  SetRun(form, 1, 1, 0);
  TDDEManager& pool = CouplingState(&form).DDEManager;
  pool.FindOrAddConversation("Other", "Stale");
  ASSERT_TRUE(Run());
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(pool.Entry(0)->Service, "Srv");
  ASSERT_TRUE(Run());
  EXPECT_EQ(pool.Count(), 1);
  // The second run closed the conversation the first one left open before opening its own.
  const auto log = ReadLines(dir / "server.log");
  const auto secondOpen = std::find(std::find(log.begin(), log.end(), "request a"), log.end(), "open T");
  ASSERT_NE(secondOpen, log.end());
  EXPECT_NE(std::find(log.begin(), secondOpen, "close"), secondOpen);
}

TEST_F(DdeRun, LostAndSilentServersGiveZeroThenReconnect) {
  StartServer("Srv", {"0=5", "1=!drop", "2=7", "3=!silent", "4=9"});
  auto* probe = Probe(AddIn("In", "Srv", "T", "{#0}"));
  CouplingState(&form).DDEManager.RequestTimeoutMs = 200;
  SetRun(form, 1, 4, 0);
  ASSERT_TRUE(Run());
  const std::vector<long double> expected = {5, 0, 7, 0, 9};
  ASSERT_EQ(probe->Values[0].size(), 5u);
  for (size_t i = 0; i < probe->Values[0].size(); ++i) EXPECT_EQ(probe->Values[0][i], expected[i]) << i;
  EXPECT_GE(ServerLog("open").size(), 3u);  // reopened after the drop and after the silence
}

// A partner that never answers holds the step only until a stop: the wait for its answer serves
// the program's events (where a stop is taken) and ends at the stop, whatever its stored limit.
TEST_F(DdeRun, ASilentPartnersWaitServesTheProgramAndEndsAtAStop) {
  StartServer("Srv", {"a=!silent"});
  auto* probe = Probe(AddIn("In", "Srv", "T", "a"));
  CouplingState(&form).DDEManager.RequestTimeoutMs = 300;
  int served = 0;
  // The third round of events brings the stop.
  form.ServeWhileHolding = [&served] { return ++served < 3; };
  SetRun(form, 1, 1, 0);
  ASSERT_TRUE(Run());
  EXPECT_GE(served, 3);
  ASSERT_EQ(probe->Values[0].size(), 2u);
  EXPECT_EQ(probe->Values[0][0], 0);
  EXPECT_EQ(probe->Values[0][1], 0);
  form.ServeWhileHolding = nullptr;
}

TEST_F(DdeRun, PokesFollowTheClockAndTheFormat) {
  StartServer("Srv", {"sync=1"});
  // The clock: low, high, high, at the threshold (low), high.
  const long double clock[] = {0, 5, 5, 2.5L, 5, 5};
  auto* value = Add(form, new TSignal(&form, [](long double t) { return t + 0.5L; }));
  auto* clk = Add(form, new TSignal(&form, [&](long double t) { return clock[static_cast<int>(t)]; }));
  // A clock already high at run start: the edge setting waits for it to fall and rise again.
  const long double highFirst[] = {5, 5, 0, 5, 5, 5};
  auto* clkHigh = Add(form, new TSignal(&form, [&](long double t) { return highFirst[static_cast<int>(t)]; }));
  struct Case {
    const char* name;
    model::TBlock* clock;
    uint8_t staticTrigger;
    const char* item;
  } cases[] = {{"free", nullptr, 0, "F{#1}"},
               {"static", clk, 1, "S{#1}"},
               {"edge", clk, 0, "E{#10}"},
               {"high", clkHigh, 0, "H{#1}"}};
  for (const Case& c : cases) {
    auto* b = Add(form, new TDDEOut(&form));
    b->BlockName = c.name;
    b->Service = "Srv";
    b->Topic = "T";
    b->Item = c.item;
    b->StaticTrigger = c.staticTrigger;
    b->AutoFormat = 0;
    b->DecimalPoint = 0;
    blocks::test::Wire(form, value, 1, b, 1);
    if (c.clock != nullptr) blocks::test::Wire(form, c.clock, 1, b, 2);
  }
  SetRun(form, 1, 4, 0);
  ASSERT_TRUE(Run());
  SyncWithServer();
  const std::vector<std::string> expected = {
      // run start (t = 0, clock low): only the unclocked block sends
      "poke F1    0,50",
      // t = 1 (high): all; t = 2 (high): no edge; t = 3 (threshold = low); t = 4 (rising again)
      "poke F2    1,50", "poke S1    1,50", "poke E10    1,50", "poke F3    2,50", "poke S2    2,50",
      "poke F4    3,50", "poke H1    3,50", "poke F5    4,50", "poke S3    4,50", "poke E11    4,50"};
  EXPECT_EQ(ServerLog("poke"), expected);
}

TEST_F(DdeRun, NoServerRefusesTheRunAndStartsNothing) {
  const fs::path marker = dir / "started";
  AddIn("Eingang", "touch", marker.string(), "a");
  SetRun(form, 1, 1, 0);
  EXPECT_FALSE(Run());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text, LoadResString(1462) + "Eingang");
  EXPECT_EQ(ui.Boxes()[0].Caption, LoadResString(1002));
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_EQ(CouplingState(&form).DDEManager.Count(), 1);  // the entry stays in the pool
}

TEST_F(DdeRun, AnotherUsersSocketIsRefused) {
  if (getuid() != 0) GTEST_SKIP() << "needs to hand the socket to another user";
  StartServer("Srv", {"a=1"});
  ASSERT_EQ(chown(dde::ServiceSocketPath("Srv", sockets.Path()).c_str(), 65534, 65534), 0);
  AddIn("In", "Srv", "T", "a");
  SetRun(form, 1, 1, 0);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(ServerLog("open").empty());
}

}  // namespace
}  // namespace velix::coupling::test
