// The TCP and DDE blocks' emitters and their C library: the generated lines, and the compiled
// controller and the engine each exchanging values with the same python3 peer over loopback
// (clients against peer servers, servers against peer clients).
#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include "blocks/coupling/CouplingState.h"
#include "blocks/coupling/dde/DDEBlocks.h"
#include "blocks/coupling/tcp/TCPBlocks.h"
#include "tests/codegen/EngineCompare.h"
#include "tests/codegen/PeerClients.h"
#include "tests/coupling/Peer.h"
#include "tests/support/SocketFolder.h"

namespace velix::codegen::test {
namespace {

using coupling::test::TPeer;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

template <class B>
B* Tcp(TEngineCompare& c, const std::string& name, int port, int pins, const std::vector<model::TBlock*>& inputs) {
  auto* b = new B(&c.Form);
  b->BlockName = name;
  b->Port = port;
  if (b->NumInputs > 0) b->NumInputs = static_cast<uint8_t>(pins);
  else b->NumOutputs = static_cast<uint8_t>(pins);
  return c.Marked(b, inputs);
}

// ---- the generated lines ----------------------------------------------------------------------

struct TLayout {
  TEngineCompare C{0.125L, 0, 2};
  coupling::TTCPInClient* InClient;
  coupling::TTCPOutClient* OutClient;
  coupling::TTCPInServer* InServer;
  coupling::TTCPOutServer* OutServer;
  coupling::TDDEIn* DdeIn;
  coupling::TDDEOut* DdeOut;
  TLayout() {
    model::TBlock* a = C.Source([](int k) { return k; });
    model::TBlock* b = C.Source([](int k) { return -k; });
    InClient = Tcp<coupling::TTCPInClient>(C, "Holen", 4711, 3, {});
    OutClient = Tcp<coupling::TTCPOutClient>(C, "Liefern", 4712, 2, {a, b});
    InServer = Tcp<coupling::TTCPInServer>(C, "Annehmen", 4713, 1, {});
    OutServer = Tcp<coupling::TTCPOutServer>(C, "Bereitstellen", 4714, 2, {b, a});
    DdeIn = C.Marked(new coupling::TDDEIn(&C.Form), {});
    DdeOut = C.Marked(new coupling::TDDEOut(&C.Form), {a});
  }
};

TEST(CommunicateText, StructuresCallsAndSettings) {
  TLayout l;
  l.InClient->ServerName = "rechner \"7\"\\a";
  l.InClient->RequestCommand = "";
  l.OutClient->TimeOut = 350;
  l.DdeIn->Service = "Tabelle";
  l.DdeIn->Item = "Z{#1}S2";
  l.DdeOut->DecimalPoint = 0;
  l.DdeOut->StaticTrigger = 0;
  std::string error;
  const std::string text = l.C.GeneratedText(error);
  ASSERT_EQ(error, "");
  EXPECT_NE(text.find("#include \"TCPIPDDE.h\""), std::string::npos);
  struct TCase {
    model::TBlock* Block;
    const char* Structure;
    const char* Prefix;
    std::vector<std::string> Settings;
  };
  const std::vector<TCase> cases = {
      {l.InClient, "TCPINCLIENTStruct", "TCPInClient",
       {"RemoteHost[0]=0;", "RemoteHost,\"rechner \\\"7\\\"\\\\a\",", "RemotePort=4711;", "TimeOut=2000;",
        "Command[0]=0;", "Command,\"\",", "n=3;"}},
      {l.OutClient, "TCPOUTCLIENTStruct", "TCPOutClient",
       {"RemoteHost,\"127.0.0.1\",", "RemotePort=4712;", "TimeOut=350;", "RecCommand,\"Receive\",",
        "ReadyCommand,\"OK\",", "n=2;"}},
      {l.InServer, "TCPINSERVERStruct", "TCPInServer",
       {"LocalPort=4713;", "RecCommand,\"Receive\",", "ReadyCommand,\"OK\",", "n=1;"}},
      {l.OutServer, "TCPOUTSERVERStruct", "TCPOutServer", {"LocalPort=4714;", "Command,\"Send\",", "n=2;"}},
      {l.DdeIn, "DDEINStruct", "DDEIn", {"ServerName,\"Tabelle\",", "Topic,\"***\",", "Item,\"Z{#1}S2\","}},
      {l.DdeOut, "DDEOUTStruct", "DDEOut", {"ServerName,\"***\",", "DecSep=',';", "TriggerMode=0;"}},
  };
  for (const TCase& k : cases) {
    const std::string v = l.C.StructOf(k.Block);
    EXPECT_NE(text.find(std::string("MEM_ATTRIBUTE_VAR ") + k.Structure + " " + v + ";"), std::string::npos) << v;
    for (const char* pass : {"_init(&", "_fct(&"})
      EXPECT_NE(text.find(std::string(k.Prefix) + pass + v + ","), std::string::npos) << v << pass;
    EXPECT_NE(text.find(std::string(k.Prefix) + "_free(&" + v + ");"), std::string::npos) << v;
    for (const std::string& s : k.Settings) EXPECT_NE(text.find(v + "." + s), std::string::npos) << s;
  }
  // Three outputs: the opening line and one line per signal under its parenthesis, the last
  // closing the call; the output blocks pass their inputs as values, the DDE input its output
  // by address.
  const std::string in = l.C.StructOf(l.InClient);
  const std::string indent(2 + std::string("TCPInClient_fct(").size(), ' ');
  const size_t at = text.find("  TCPInClient_fct(&" + in + ",\n");
  ASSERT_NE(at, std::string::npos);
  const std::vector<std::string> call = Lines(text.substr(at));
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(call[k].rfind(indent + "&X_VEC[", 0), 0u) << call[k];
    EXPECT_EQ(call[k].back(), k < 3 ? ',' : ';') << call[k];
  }
  EXPECT_EQ(call[3].substr(call[3].size() - 2), ");");
  EXPECT_NE(text.find("DDEIn_init(&" + l.C.StructOf(l.DdeIn) + ",&X_VEC["), std::string::npos);
  EXPECT_NE(text.find("DDEOut_fct(&" + l.C.StructOf(l.DdeOut) + ",I_VEC["), std::string::npos);
}

// The generated file builds as strict C99, without the POSIX interfaces asked for, in every
// number format: float, double and long double signals and 16.16 fixed point.
TEST(CommunicateText, BuildsInEveryNumberFormat) {
  struct TFormat {
    int FloatType;
    bool Fixed;
  };
  for (const TFormat f : {TFormat{0, false}, TFormat{1, false}, TFormat{2, false}, TFormat{2, true}}) {
    TLayout l;
    l.C.Config.Params.FloatType = f.FloatType;
    if (f.Fixed) l.C.SetFixedPoint(16, 16);
    std::string error, log;
    ASSERT_NE(l.C.GeneratedText(error), "") << error;
    EXPECT_TRUE(Compile(l.C.Dir / "ctrl.c", l.C.Dir / "ctrl.o", log, l.C.Dir.Path.string(),
                        {"-c", "-I", l.C.Dir.Path.string()}))
        << "float type " << f.FloatType << (f.Fixed ? ", fixed point: " : ": ") << log;
  }
}

// ---- clients against peer servers --------------------------------------------------------------

long double Wave(int k) { return std::sin(0.9L * k) * 1234.5678L + 1e-7L * k; }
long double Ramp(int k) { return k / 3.0L - 2; }

TEST(CommunicateAgainstEngine, ClientsExchangeTheEnginesValuesWithTheSamePeers) {
  TPeer servers("tcp_peer.py", {"replay", "0", "4;5", "4;x;6", "1;-0.5;1E-7;8", "  2.5;+3e2;.5", "7"});
  TPeer receiver("tcp_peer.py", {"confirm", "0"});
  const int answerPort = servers.WaitReady(), confirmPort = receiver.WaitReady();
  ASSERT_GT(answerPort, 0);
  ASSERT_GT(confirmPort, 0);
  TEngineCompare c(0.125L, 0, 2);
  c.Steps = 6;
  blocks::test::SetRun(c.Form, 0.125L, c.Steps, 0);
  auto* in = Tcp<coupling::TTCPInClient>(c, "Holen", answerPort, 3, {});
  in->ServerName = "localhost";
  Tcp<coupling::TTCPOutClient>(c, "Liefern", confirmPort, 2, {c.Source(Wave), c.Source(Ramp)});
  const std::string error = c.RunSanitized();
  ASSERT_EQ(error, "") << error;
  // The input client's outputs: each sample as the engine read the same line.
  ASSERT_EQ(c.Compiled.size(), 3u);
  for (size_t o = 0; o < 3; ++o) EXPECT_EQ(c.Compiled[o], c.Engine[o]) << c.Names[o];
  EXPECT_EQ(c.Engine[1][1], 0);  // "x" reads as 0
  EXPECT_EQ(c.Engine[2][3], 0.5L);
  // The peer saw the engine's value lines, then the same lines from the compiled program.
  std::vector<std::string> values;
  while (values.size() < 2u * (c.Steps + 1))
    if (auto line = receiver.NextLine(10000)) values.push_back(*line);
    else break;
  ASSERT_EQ(values.size(), 2u * (c.Steps + 1));
  const std::vector<std::string> engine(values.begin(), values.begin() + c.Steps + 1);
  const std::vector<std::string> compiled(values.begin() + c.Steps + 1, values.end());
  EXPECT_EQ(compiled, engine);
  EXPECT_EQ(engine[1], "values 967.0701796;-1.66666666667");
}

// ---- servers against peer clients ---------------------------------------------------------------

// In its step 1 the engine lets each peer client connect and talk to it, one after the other,
// handling the form's socket events until the peer is done; the peers' lines are kept.
class TPeerStep : public model::TBlock {
 public:
  TPeerStep(TMainForm* f, std::vector<TClientPeer> peers)
      : TBlock(f, "PEERSTEP", 9004, 0, 0, 0, 0, 72, 52, false, -1), peers_(std::move(peers)) {}
  std::map<std::string, std::vector<std::string>> Lines;
  void Simulate(long double t, long double h) override {
    if (std::lround(t / h) != 1) return;
    for (const TClientPeer& p : peers_) {
      TPeer peer("tcp_peer.py", p.Args());
      std::vector<std::string>& lines = Lines[p.File];
      // The peer's "done" decides; the limit only ends a hang. It is a time, not a count of
      // rounds: a round that finds a socket event returns at once.
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (std::chrono::steady_clock::now() < giveUp) {
        coupling::CouplingState(Owner()).SocketEvents.Process(5);
        while (auto line = peer.NextLine(0)) lines.push_back(*line);
        if (!lines.empty() && lines.back() == "done") break;
      }
    }
  }

 private:
  std::vector<TClientPeer> peers_;
};

TEST(CommunicateAgainstEngine, ServersAnswerTheSamePeerClientsAsTheEngine) {
  TEngineCompare c(0.125L, 0, 2);
  c.Steps = 4;
  blocks::test::SetRun(c.Form, 0.125L, c.Steps, 0);
  const int outPort = coupling::test::FreePort(), inPort = coupling::test::FreePort();
  auto* inServer = Tcp<coupling::TTCPInServer>(c, "Annehmen", inPort, 3, {});
  auto* outServer = Tcp<coupling::TTCPOutServer>(
      c, "Bereitstellen", outPort, 3,
      {c.Source([](int) { return 1 / 3.0L; }), c.Source([](int) { return -2.5e-7L; }),
       c.Source([](int) { return 123456789012345678.0L; })});
  const std::vector<TClientPeer> peers = {
      {"asker.txt", outPort, {"Send", "Send"}},
      {"giver.txt", inPort, {"Receive", "0.25;-2;3e-3", "RECEIVE", "x;1E2"}},
  };
  auto* step = blocks::test::Add(c.Form, new TPeerStep(&c.Form, peers));
  c.DriverPrelude = kServePrelude;
  c.DriverHooks[1] = ServeHook(c.Dir, peers, {"TCPOutServer_poll(&" + c.StructOf(outServer) + ", 5);",
                                       "TCPInServer_poll(&" + c.StructOf(inServer) + ", 0);"});
  // The hooks start the peers with fork and execl: the POSIX interfaces.
  const std::string error =
      c.Run({"-D_POSIX_C_SOURCE=200809L", "-fsanitize=address,undefined", "-fno-sanitize-recover=all"});
  ASSERT_EQ(error, "") << error;
  for (const TClientPeer& p : peers) {
    const std::vector<std::string> compiled = Lines(ReadAll(c.Dir / p.File));
    EXPECT_EQ(compiled, step->Lines[p.File]) << p.File;
    EXPECT_EQ(compiled.size(), p.Texts.size() + 2) << p.File;  // ready, one answer each, done
  }
  EXPECT_EQ(step->Lines["giver.txt"][1], "answer OK");
  const std::string& line = step->Lines["asker.txt"][1];
  EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 2) << line;
  // The input server's outputs: 0 before the peer came, the last line's values after it.
  ASSERT_EQ(c.Compiled.size(), 3u);
  const long double after[] = {0, 100, 100};
  for (size_t o = 0; o < 3; ++o) {
    EXPECT_EQ(c.Compiled[o][0], 0) << c.Names[o];
    EXPECT_EQ(c.Engine[o][0], 0) << c.Names[o];
    for (int k = 2; k <= c.Steps; ++k) {
      EXPECT_EQ(c.Compiled[o][k], after[o]) << c.Names[o] << " sample " << k;
      EXPECT_EQ(c.Engine[o][k], after[o]) << c.Names[o] << " sample " << k;
    }
  }
}

// ---- DDE against the test server ---------------------------------------------------------------

TEST(CommunicateAgainstEngine, DdeBlocksRequestAndPokeAsTheEngine) {
  TEngineCompare c(0.125L, 0, 2);
  c.Steps = 5;
  blocks::test::SetRun(c.Form, 0.125L, c.Steps, 0);
  velix::test::TSocketFolder sockets;
  TPeer server("dde_server.py", {sockets / "dde-TABELLE.sock", c.Dir / "server.log", "Z0=12,5\\r\\n", "Z1=-3.25abc",
                                 "Z2=7e2", "Z3=x"});
  ASSERT_EQ(server.WaitReady(), 0);
  coupling::CouplingState(&c.Form).DDEManager.Folder = sockets.Path();
  auto* in = c.Marked(new coupling::TDDEIn(&c.Form), {});
  in->Service = "Tabelle", in->Topic = "Blatt", in->Item = "Z{#0}";
  model::TBlock* high = c.Source([](int) { return 5; });
  auto* out = c.Marked(new coupling::TDDEOut(&c.Form), {c.Source(Wave), high});
  out->Service = "tabelle", out->Topic = "Blatt", out->Item = "S{#10}";
  out->DecimalPoint = 0;
  TRuntimeFolder folder(sockets.Path());
  const std::string error = c.RunSanitized();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Compiled.size(), 1u);
  EXPECT_EQ(c.Compiled[0], c.Engine[0]);
  EXPECT_EQ(c.Engine[0], (std::vector<long double>{12.5L, -3.25L, 700, 0, 0, 0}));
  // The server's log: the engine's requests and pokes, then the compiled program's.
  std::map<std::string, std::vector<std::string>> events;
  for (int round = 0; round < 6000 && events["poke"].size() < 2u * (c.Steps + 1); ++round) {
    events.clear();
    // A minute in all only guards against a hang while the server writes its log.
    if (round > 0) server.NextLine(10);
    for (const std::string& line : Lines(ReadAll(c.Dir / "server.log")))
      events[line.substr(0, line.find(' '))].push_back(line);
  }
  for (const char* kind : {"request", "poke"}) {
    const std::vector<std::string>& e = events[kind];
    ASSERT_EQ(e.size(), 2u * (c.Steps + 1)) << kind;
    EXPECT_EQ(std::vector<std::string>(e.begin() + c.Steps + 1, e.end()),
              std::vector<std::string>(e.begin(), e.begin() + c.Steps + 1))
        << kind;
  }
  EXPECT_EQ(events["request"][2], "request Z2");
  EXPECT_EQ(events["poke"][1], "poke S11 967,0701796");
}

// The clock input: a rising edge (trigger 0) or a high level (trigger 1) lets a DDE output
// send, and the item's step counter advances only with the sends; an open clock input still
// becomes an argument of the controller, but, as in the block, then every step sends whatever
// the caller passes there. The compiled controller pokes what the engine pokes.
TEST(CommunicateAgainstEngine, DdeOutputSendsWhenItsClockAllows) {
  TEngineCompare c(0.125L, 0, 2);
  c.Steps = 9;
  blocks::test::SetRun(c.Form, 0.125L, c.Steps, 0);
  velix::test::TSocketFolder sockets;
  TPeer server("dde_server.py", {sockets / "dde-TABELLE.sock", c.Dir / "server.log"});
  ASSERT_EQ(server.WaitReady(), 0);
  coupling::CouplingState(&c.Form).DDEManager.Folder = sockets.Path();
  model::TBlock* value = c.Source([](int k) { return 0.5L * k; });
  // High at samples 0, 3-5 and 8: a rising edge at 3 and 8 (the clock is already high at the start).
  model::TBlock* clock = c.Source([](int k) { return k == 0 || (k >= 3 && k <= 5) || k == 8 ? 5.0L : 0.0L; });
  const char* items[] = {"E{#0}", "L{#0}", "O{#0}"};
  for (int trigger : {0, 1, 2}) {
    auto* out = c.Marked(new coupling::TDDEOut(&c.Form), {value, trigger < 2 ? clock : nullptr});
    out->Service = "Tabelle", out->Topic = "Blatt", out->Item = items[trigger];
    out->StaticTrigger = trigger == 1 ? 1 : 0;
    out->DecimalPoint = 1;
    if (trigger == 2) c.OpenInput(out, 2, [](int) { return 0.0L; });
  }
  TRuntimeFolder folder(sockets.Path());
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  // Edge: samples 3 and 8; level: 0, 3, 4, 5, 8; open: every sample.
  const size_t perRun = 2 + 5 + (c.Steps + 1);
  std::vector<std::string> pokes;
  for (int round = 0; round < 6000 && pokes.size() < 2 * perRun; ++round) {
    pokes.clear();
    if (round > 0) server.NextLine(10);
    for (const std::string& line : Lines(ReadAll(c.Dir / "server.log")))
      if (line.rfind("poke ", 0) == 0) pokes.push_back(line);
  }
  ASSERT_EQ(pokes.size(), 2 * perRun);
  // Each block's pokes in their order (the server may serve the blocks' connections in turn).
  auto sent = [&](bool compiled, char item) {
    std::vector<std::string> l;
    for (size_t k = compiled ? perRun : 0; k < (compiled ? 2 * perRun : perRun); ++k)
      if (pokes[k][5] == item) l.push_back(pokes[k]);
    return l;
  };
  for (char item : {'E', 'L', 'O'}) EXPECT_EQ(sent(true, item), sent(false, item)) << item;
  EXPECT_EQ(sent(false, 'E'), (std::vector<std::string>{"poke E0 1.5", "poke E1 4"}));
  EXPECT_EQ(sent(false, 'L'), (std::vector<std::string>{"poke L0 0", "poke L1 1.5", "poke L2 2", "poke L3 2.5", "poke L4 4"}));
  EXPECT_EQ(sent(false, 'O').size(), static_cast<size_t>(c.Steps + 1));
}

}  // namespace
}  // namespace velix::codegen::test
