/*
 * Emits the C code of six DDE and TCP coupling block types. Each TCommKind constant ties a type id
 * to its structure names, and the same constant serves both the registration and the emitter.
 * EmitComm runs the common passes: StructurePass for the structure passes, a values lambda for
 * pass 5, and a calls lambda for passes 6 and 7 that receives the opening text and the structure
 * name. The DDE blocks share their address lines through DdeAddress. The TCP blocks share their
 * call lines through TcpCalls, and the TCP clients share ClientAddress.
 */
#include "codegen/emitters/Communicate.h"

#include "blocks/coupling/dde/DDEBlocks.h"
#include "blocks/coupling/tcp/TCPBlocks.h"
#include "codegen/emitters/EmitterSupport.h"

namespace velix::codegen::emitters {

namespace {

using model::TBlock;

// Direction of a block's value signals in its calls.
enum class TValues { Received, Sent };

// Because registration and emission read the same constant, a block's type id and its structure
// names cannot drift apart.
struct TCommKind {
  int32_t TypeId;
  TStructureBlock Names;
};

const TCommKind kDdeIn{coupling::TDDEIn::kTypeId, {"TCPIPDDE.h", "DDEINStruct", "/*DDE-In*/", "DDEIn"}};
const TCommKind kDdeOut{coupling::TDDEOut::kTypeId, {"TCPIPDDE.h", "DDEOUTStruct", "/*DDE-Out*/", "DDEOut"}};
const TCommKind kInClient{coupling::TTCPInClient::kTypeId,
                          {"TCPIPDDE.h", "TCPINCLIENTStruct", "/*TCP-In-Client*/", "TCPInClient"}};
const TCommKind kOutClient{coupling::TTCPOutClient::kTypeId,
                           {"TCPIPDDE.h", "TCPOUTCLIENTStruct", "/*TCP-Out-Client*/", "TCPOutClient"}};
const TCommKind kInServer{coupling::TTCPInServer::kTypeId,
                          {"TCPIPDDE.h", "TCPINSERVERStruct", "/*TCP-In-Server*/", "TCPInServer"}};
const TCommKind kOutServer{coupling::TTCPOutServer::kTypeId,
                           {"TCPIPDDE.h", "TCPOUTSERVERStruct", "/*TCP-Out-Server*/", "TCPOutServer"}};

std::string Opening(const TCommKind& k, int pass) {
  // Example: prefix "DDEIn" gives "DDEIn_init(" for pass 6, and "DDEIn_fct(" for any other pass.
  return std::string(k.Names.Prefix) + (pass == 6 ? "_init(" : "_fct(");
}

// Passes 1, 2, 4 and 8 of every block; pass 5 writes `values`, passes 6 and 7 `calls`.
template <class Values, class Calls>
int32_t EmitComm(TCodeGenerator& g, TBlock& b, int32_t i, int pass, const TCommKind& k, Values values, Calls calls) {
  // These emitters report 0 for every pass, whatever g.ErrorCode holds.
  if (StructurePass(g, b, i, pass, k.Names)) return 0;
  if (pass == 5) values();
  if (pass == 6 || pass == 7) calls(Opening(k, pass), TCodeGenerator::StructName(b, i));
  return 0;
}

void DdeAddress(TCodeGenerator& g, const coupling::TDDEBlock& d, int32_t i) {
  TextLine(g, d, i, "ServerName", d.Service);
  TextLine(g, d, i, "Topic", d.Topic);
  TextLine(g, d, i, "Item", d.Item);
}

int32_t EmitDDEIn(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& d = static_cast<coupling::TDDEIn&>(b);
  return EmitComm(
      g, b, i, pass, kDdeIn, [&] { DdeAddress(g, d, i); },
      [&](const std::string& open, const std::string& v) {
        const TBlockSignals s(g, b, i, false, true);
        // With the last TBlockSignals flag set, the output comes as an address expression, so the
        // library writes the received value into it.
        g.CBody().AddLine(open + "&" + v + "," + s.FirstOut() + ");");
      });
}

int32_t EmitDDEOut(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& d = static_cast<coupling::TDDEOut&>(b);
  return EmitComm(
      g, b, i, pass, kDdeOut,
      [&] {
        DdeAddress(g, d, i);
        // A nonzero DecimalPoint writes '.', and zero writes ','.
        CharLine(g, d, i, "DecSep", d.DecimalPoint != 0 ? '.' : ',');
        PlainLine(g, d, i, "TriggerMode", d.StaticTrigger != 0 ? 1 : 0);
        // The trigger works on the clock input only when a block feeds it; an open clock input
        // still becomes an argument of the controller, but then every step sends.
        PlainLine(g, d, i, "Clocked", d.ClockConnected() ? 1 : 0);
      },
      [&](const std::string& open, const std::string& v) {
        const TBlockSignals s(g, b, i, false, false);
        // Both inputs are passed by value, and each falls back to "0" when unconnected.
        g.CBody().AddLine(open + "&" + v + "," + s.InputOr(0, "0") + "," + s.InputOr(1, "0") + ");");
      });
}

// The TCP blocks' calls: the received values by address (outputs), the sent ones as they are
// (inputs), one line each under the opening parenthesis.
void TcpCalls(TCodeGenerator& g, TBlock& b, int32_t i, TValues values, const std::string& open, const std::string& v) {
  const TBlockSignals s(g, b, i, false, true);
  // Received values come from the block's outputs and sent values from its inputs; CallLines puts
  // each argument on its own line after the opening and the structure.
  CallLines(g, open, v, values == TValues::Received ? s.Out : s.In, ");");
}

// Only the client blocks name a remote host and timeout; the servers write just LocalPort.
void ClientAddress(TCodeGenerator& g, const coupling::TTCPClientBlock& c, int32_t i) {
  TextLine(g, c, i, "RemoteHost", c.ServerName);
  PlainLine(g, c, i, "RemotePort", c.Port);
  PlainLine(g, c, i, "TimeOut", c.TimeOut);
}

int32_t EmitTCPInClient(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& c = static_cast<coupling::TTCPInClient&>(b);
  return EmitComm(
      g, b, i, pass, kInClient,
      [&] {
        ClientAddress(g, c, i);
        TextLine(g, c, i, "Command", c.RequestCommand);
        // n counts the outputs here and the inputs in the Out blocks, matching the signals
        // TcpCalls passes for each direction.
        PlainLine(g, c, i, "n", c.NumOutputs);
      },
      [&](const std::string& open, const std::string& v) { TcpCalls(g, b, i, TValues::Received, open, v); });
}

int32_t EmitTCPOutClient(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& c = static_cast<coupling::TTCPOutClient&>(b);
  return EmitComm(
      g, b, i, pass, kOutClient,
      [&] {
        ClientAddress(g, c, i);
        // The Out client and the In server write both a request and a confirm command; the In
        // client and the Out server write one command.
        TextLine(g, c, i, "RecCommand", c.RequestCommand);
        TextLine(g, c, i, "ReadyCommand", c.ConfirmCommand);
        PlainLine(g, c, i, "n", c.NumInputs);
      },
      [&](const std::string& open, const std::string& v) { TcpCalls(g, b, i, TValues::Sent, open, v); });
}

int32_t EmitTCPInServer(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& s = static_cast<coupling::TTCPInServer&>(b);
  return EmitComm(
      g, b, i, pass, kInServer,
      [&] {
        PlainLine(g, s, i, "LocalPort", s.Port);
        TextLine(g, s, i, "RecCommand", s.RequestCommand);
        TextLine(g, s, i, "ReadyCommand", s.ConfirmCommand);
        PlainLine(g, s, i, "n", s.NumOutputs);
      },
      [&](const std::string& open, const std::string& v) { TcpCalls(g, b, i, TValues::Received, open, v); });
}

int32_t EmitTCPOutServer(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& s = static_cast<coupling::TTCPOutServer&>(b);
  return EmitComm(
      g, b, i, pass, kOutServer,
      [&] {
        PlainLine(g, s, i, "LocalPort", s.Port);
        TextLine(g, s, i, "Command", s.RequestCommand);
        PlainLine(g, s, i, "n", s.NumInputs);
      },
      [&](const std::string& open, const std::string& v) { TcpCalls(g, b, i, TValues::Sent, open, v); });
}

}  // namespace

// The type ids come from the same constants each emitter hands EmitComm.
void RegisterCommunicate(TEmitterTable& table) {
  table.Register(kDdeIn.TypeId, EmitDDEIn);
  table.Register(kDdeOut.TypeId, EmitDDEOut);
  table.Register(kInClient.TypeId, EmitTCPInClient);
  table.Register(kOutClient.TypeId, EmitTCPOutClient);
  table.Register(kInServer.TypeId, EmitTCPInServer);
  table.Register(kOutServer.TypeId, EmitTCPOutServer);
}

}  // namespace velix::codegen::emitters
