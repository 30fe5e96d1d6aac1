// TCP and DDE blocks in fixed point against the same python3 peers as the engine: the values
// read are the engine's rounded to the format (halves away from zero) and held in the signal
// range; the output blocks, fed values the format holds, send the engine's lines.
#include <sys/stat.h>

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

// The engine's value v as the format holds it: rounded, halves away from zero, within the range.
long double Held(long double v, int intPart, int fracPart) {
  const long double top = std::ldexp(std::ldexp(1.0L, intPart + fracPart - 1) - 1, -fracPart);
  return std::clamp(std::ldexp(std::roundl(std::ldexp(v, fracPart)), -fracPart), -top, top);
}

TEST(FixedPointCommunicate, ClientsReadAndSendTheEnginesValuesInTheFormat) {
  for (const auto& [intPart, fracPart] : {std::pair{10, 6}, std::pair{20, 12}}) {
    SCOPED_TRACE(fracPart);
    TPeer servers("tcp_peer.py", {"replay", "0", "4;5", "0.3;x;-6.015625", "1E6;-1E6;1E-7", "  2.5;+3e2;.5",
                                  "-0.0078125;0.01;-7"});
    TPeer receiver("tcp_peer.py", {"confirm", "0"});
    const int answerPort = servers.WaitReady(), confirmPort = receiver.WaitReady();
    ASSERT_GT(answerPort, 0);
    ASSERT_GT(confirmPort, 0);
    TEngineCompare c(0.125L, 0, 2);
    c.SetFixedPoint(intPart, fracPart);
    c.Steps = 6;
    blocks::test::SetRun(c.Form, 0.125L, c.Steps, 0);
    auto* in = new coupling::TTCPInClient(&c.Form);
    in->Port = answerPort, in->NumOutputs = 3;
    c.Marked(in, {});
    const int frac = fracPart;
    auto exact = [frac](long double v) { return std::ldexp(std::nearbyintl(std::ldexp(v, frac)), -frac); };
    auto* out = new coupling::TTCPOutClient(&c.Form);
    out->Port = confirmPort, out->NumInputs = 2;
    c.Marked(out, {c.Source([exact](int k) { return exact(std::sin(0.9L * k) * 123.4567L); }),
                   c.Source([exact](int k) { return exact(k / 3.0L - 2); })});
    const std::string error = c.Run({"-fsanitize=address,undefined", "-fno-sanitize-recover=all"});
    ASSERT_EQ(error, "") << error;
    const long double top = Held(1e30L, intPart, fracPart);
    ASSERT_EQ(c.Compiled.size(), 3u);
    for (size_t o = 0; o < 3; ++o)
      for (size_t k = 0; k < c.Engine[o].size(); ++k) {
        EXPECT_EQ(c.Compiled[o][k], Held(c.Engine[o][k], intPart, frac)) << c.Names[o] << " sample " << k;
      }
    EXPECT_EQ(c.Compiled[0][2], top);  // 1E6 held at the range's end
    EXPECT_EQ(c.Compiled[1][2], -top);
    std::vector<std::string> values;
    while (values.size() < 2u * (c.Steps + 1))
      if (auto line = receiver.NextLine(10000)) values.push_back(*line);
      else break;
    ASSERT_EQ(values.size(), 2u * (c.Steps + 1)) << ::testing::PrintToString(values);
    EXPECT_EQ(std::vector<std::string>(values.begin() + c.Steps + 1, values.end()),
              std::vector<std::string>(values.begin(), values.begin() + c.Steps + 1));
  }
}

TEST(FixedPointCommunicate, DdeRequestsAndPokesInTheFormat) {
  TEngineCompare c(0.125L, 0, 2);
  c.SetFixedPoint(10, 6);
  c.Steps = 5;
  blocks::test::SetRun(c.Form, 0.125L, c.Steps, 0);
  velix::test::TSocketFolder sockets;
  TPeer server("dde_server.py", {sockets / "dde-TABELLE.sock", c.Dir / "server.log", "Z0=12,5\\r\\n", "Z1=-3.3",
                                 "Z2=7e2", "Z3=x"});
  ASSERT_EQ(server.WaitReady(), 0);
  coupling::CouplingState(&c.Form).DDEManager.Folder = sockets.Path();
  auto* in = c.Marked(new coupling::TDDEIn(&c.Form), {});
  in->Service = "Tabelle", in->Topic = "Blatt", in->Item = "Z{#0}";
  auto* out = c.Marked(new coupling::TDDEOut(&c.Form), {c.Source([](int k) { return k * 1.015625L - 2; }),
                                                        c.Source([](int) { return 5; })});
  out->Service = "tabelle", out->Topic = "Blatt", out->Item = "S{#10}";
  TRuntimeFolder folder(sockets.Path());
  const std::string error = c.RunSanitized();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Compiled.size(), 1u);
  ASSERT_EQ(c.Compiled[0].size(), c.Engine[0].size());
  for (size_t k = 0; k < c.Engine[0].size(); ++k) EXPECT_EQ(c.Compiled[0][k], Held(c.Engine[0][k], 10, 6)) << k;
  EXPECT_EQ(c.Compiled[0][2], 511.984375L);  // 700 held at the range's end
  EXPECT_EQ(c.Compiled[0][1], -3.296875L);  // -3.3 to the nearest sixty-fourth
  // The server's pokes: the engine's, then the compiled program's, the same lines.
  std::vector<std::string> pokes;
  for (int round = 0; round < 6000 && pokes.size() < 2u * (c.Steps + 1); ++round) {
    pokes.clear();
    // A minute in all only guards against a hang while the server writes its log.
    if (round > 0) server.NextLine(10);
    std::istringstream log(ReadAll(c.Dir / "server.log"));
    for (std::string line; std::getline(log, line);)
      if (line.rfind("poke ", 0) == 0) pokes.push_back(line);
  }
  ASSERT_EQ(pokes.size(), 2u * (c.Steps + 1));
  EXPECT_EQ(std::vector<std::string>(pokes.begin() + c.Steps + 1, pokes.end()),
            std::vector<std::string>(pokes.begin(), pokes.begin() + c.Steps + 1));
}

}  // namespace
}  // namespace velix::codegen::test
