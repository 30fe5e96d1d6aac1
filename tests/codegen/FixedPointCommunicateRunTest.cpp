// TCP blocks in fixed point against the same python3 peers as the engine: the input client's
// values are the engine's rounded to the format (halves away from zero) and held in the signal
// range; the output client, fed values the format holds, sends the engine's lines.
#include "blocks/coupling/tcp/TCPBlocks.h"
#include "tests/codegen/EngineCompare.h"
#include "tests/coupling/Peer.h"

namespace velix::codegen::test {
namespace {

using coupling::test::TPeer;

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
    const long double top = std::ldexp(std::ldexp(1.0L, intPart + fracPart - 1) - 1, -fracPart);
    ASSERT_EQ(c.Compiled.size(), 3u);
    for (size_t o = 0; o < 3; ++o)
      for (size_t k = 0; k < c.Engine[o].size(); ++k) {
        const long double rounded = std::clamp(std::ldexp(std::roundl(std::ldexp(c.Engine[o][k], frac)), -frac), -top, top);
        EXPECT_EQ(c.Compiled[o][k], rounded) << c.Names[o] << " sample " << k;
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

}  // namespace
}  // namespace velix::codegen::test
