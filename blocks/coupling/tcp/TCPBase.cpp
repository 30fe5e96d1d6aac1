/*
 * Supplies what the TCP coupling blocks share: turning values into and out of ';'-separated lines,
 * the status text, checks on pin counts, and the socket life cycle of server and client blocks.
 * StartListening builds a server's listening socket. Each connection request adds an accepted
 * socket to TCPClientList. A closing socket is parked in closed_ until the next StartListening,
 * AfterSimulation or destruction. A client makes its socket in CreateClient, connects in
 * ConnectStage, and blocks in WaitFor until a socket callback sets the Connected, ConnectError or
 * other flag that the wait's predicate polls. Every socket is built on the event object held in
 * the owner form's coupling state, reached through Events().
 */
#include <algorithm>
#include <chrono>

#include "blocks/coupling/tcp/TCPBlocks.h"
#include "blocks/coupling/CouplingState.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "foundation/FloatText.h"
#include "platform/SettingsStore.h"
#include "platform/UiServices.h"
#include "platform/rtl/RealText.h"
#include "shell/MainForm.h"

namespace velix::coupling {

namespace {

constexpr const char* kTcpSettingsKey = "Software\\Tessor Engineering\\Kontrix 6\\VELIX\\TCP";

}  // namespace

// All blocks of one form reach the same event object, the one held in that form's coupling state.
TSocketEvents& SocketEventsOf(TMainForm& form) { return CouplingState(&form).SocketEvents; }

// Joins input values 1..n (capped at model::kMaxPins) with ';' and no trailing separator. general
// picks rtl::GeneralRealText, otherwise the configured float text. For example, three inputs give
// "a;b;c", and n of 0 or less gives an empty line.
std::string ValueLine(const model::TBlock& block, int n, bool general) {
  std::string line;
  for (int i = 1; i <= n && i <= model::kMaxPins; ++i) {
    if (i > 1) line += ';';
    const long double v = block.GetInputValue(i, 0);
    line += general ? rtl::GeneralRealText(v) : FloatToStrCfg(v);
  }
  return line;
}

// Takes the text by value and consumes it field by field into outputs 1..n. When no ';' is left,
// the whole remainder is reused for every later output, so "4;7" with n = 3 gives 4, 7, 7. A field
// that does not parse sets its output to 0.
void ReadValueLine(std::string text, model::TBlock& block, int n) {
  for (int i = 1; i <= n && i <= model::kMaxPins; ++i) {
    std::string field = text;
    if (const size_t semi = text.find(';'); semi != std::string::npos) {
      field = text.substr(0, semi);
      text.erase(0, semi + 1);
    }
    long double v = 0;
    block.Outputs[i] = rtl::ParseReal(field, v) ? v : 0.0L;
  }
}

// ---- common base -----------------------------------------------------------------------------

TTCPBlock::TTCPBlock(TMainForm* owner, const char* typeName, int32_t typeId, int inputs, int outputs,
                     bool passive, int32_t parentIndex, const char* initialStatus)
    : TOutputBlock(owner, typeName, typeId, inputs, outputs, owner ? owner->GridPitchX : 0,
                   owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  StatusText = initialStatus;
  // The status window: 248 x 20 client area at 312, 239.
  CreateWindow(typeName, 312, 239, 248, 20, true);
}

void TTCPBlock::SetTCPStatus(const std::string& text, TColor colour) {
  StatusText = text;
  StatusColour = colour;
  InvalidateView();
}

void TTCPBlock::GetParameter() {
  blocks::ShowParameterDialog(*this);
  TBlock::GetParameter();
  Window.Caption = BlockName;
  NotifyWindow();
}

// The Out blocks carry their values on inputs and the In blocks on outputs. n must reach the
// highest connected pin of that side; otherwise message 1105 (inputs) or 1420 (outputs) is shown
// and false is returned.
bool TTCPBlock::ValuePinsFit(int n) {
  if (TypeId == TTCPOutServer::kTypeId || TypeId == TTCPOutClient::kTypeId) {
    if (n >= LastConnectedInput()) return true;
    Owner()->MsgBox(1105, 1100, MB_ICONERROR);
    return false;
  }
  if (n >= LastConnectedOutput()) return true;
  Owner()->MsgBox(1420, 1100, MB_ICONERROR);
  return false;
}

// A value below 1 becomes 1 and one above kMaxPins becomes kMaxPins. Connections are not checked
// here; ValuePinsFit does that. An unchanged count skips the resize.
void TTCPBlock::SetValuePins(int n) {
  n = std::clamp(n, 1, model::kMaxPins);
  if (n == ValuePins()) return;
  if (TypeId == TTCPOutServer::kTypeId || TypeId == TTCPOutClient::kTypeId)
    NumInputs = static_cast<uint8_t>(n);
  else
    NumOutputs = static_cast<uint8_t>(n);
  UpdateSize();
}

TSocketEvents& TTCPBlock::Events() { return SocketEventsOf(*Owner()); }

// ---- servers -----------------------------------------------------------------------------------

TTCPServerBlock::~TTCPServerBlock() {
  // The accepted and parked sockets are freed before the listening socket.
  TCPClientList.clear();
  closed_.clear();
  TCPServer.reset();
}

// Starts from no connections: sockets left from an earlier run are freed before the new listening
// socket is made. A failed Listen only warns, and the status still turns to waiting.
void TTCPServerBlock::StartListening(const char* blockWord) {
  closed_.clear();
  TCPClientList.clear();
  TCPServer = std::make_unique<TTcpSocket>(Events());
  // The callback captures this; the destructor resets the socket along with the block.
  TCPServer->OnConnectionRequest = [this](int id) { TCPConnectionRequest(id); };
  TCPServer->LocalPort = Port;
  // Servers listen on all interfaces; the settings may restrict them to one address.
  if (auto address = TSettingsStore().ReadString(kTcpSettingsKey, "ListenAddress"); address && !address->empty())
    TCPServer->LocalAddress = *address;
  if (!TCPServer->Listen())
    Owner()->MessageBox(std::string("Unzulässige Portnummer in ") + blockWord + BlockName +
                            " oder TCP/IP-Protokoll nicht installiert!",
                        "Warnung", MB_ICONERROR);
  SetTCPStatus("Warte auf Anfrage...", kStatusBlack);
}

// Shows the number of live connections, for example "Verbindung aufgebaut (2)". The text stays
// green even at 0, as after the last close.
void TTCPServerBlock::ShowCount() {
  SetTCPStatus("Verbindung aufgebaut (" + std::to_string(TCPClientList.size()) + ")", kStatusGreen);
}

// Each accepted socket identifies itself to its callbacks by the raw pointer s, which stays valid
// when the unique_ptr moves into the list. An error is handled exactly like a close.
void TTCPServerBlock::TCPConnectionRequest(int requestId) {
  auto socket = std::make_unique<TTcpSocket>(Events());
  TTcpSocket* s = socket.get();
  s->OnClose = [this, s] { TCPClose(s); };
  s->OnError = [this, s](int, const std::string&) { TCPClose(s); };
  s->OnDataArrival = [this, s](size_t bytes) { TCPDataArrival(s, bytes); };
  if (s->State() != 0) s->Close();
  TCPClientList.push_back(std::move(socket));
  s->Accept(requestId);
  ShowCount();
}

// Finds the sender by pointer. A sender no longer in the list, for example one closed again after
// an error, is ignored and only the count is refreshed.
void TTCPServerBlock::TCPClose(TTcpSocket* sender) {
  for (auto it = TCPClientList.begin(); it != TCPClientList.end(); ++it) {
    if (it->get() != sender) continue;
    // Freed later: the sender is still inside its close notification.
    closed_.push_back(std::move(*it));
    TCPClientList.erase(it);
    break;
  }
  ShowCount();
}

// Closes the listening socket but keeps the object until the next StartListening or the
// destructor. Accepted sockets are all freed here.
void TTCPServerBlock::AfterSimulation() {
  if (TCPServer) TCPServer->Close();
  SetTCPStatus("Inaktiv", kStatusBlack);
  TCPClientList.clear();
  closed_.clear();
}

// Lists the peers of the live connections separated by ", " and skips sockets whose peer text is
// empty. With no connections the result is "".
std::string TTCPServerBlock::PeersText() const {
  std::string text;
  for (const auto& s : TCPClientList) {
    const std::string peer = s->RemotePeer();
    if (peer.empty()) continue;
    if (!text.empty()) text += ", ";
    text += peer;
  }
  return text;
}

// ---- clients -----------------------------------------------------------------------------------

TTCPClientBlock::~TTCPClientBlock() { TCPClient.reset(); }

// Replaces any earlier socket and starts disconnected. The callbacks only set flags and the
// status, which WaitFor's predicates poll.
void TTCPClientBlock::CreateClient() {
  TCPClient = std::make_unique<TTcpSocket>(Events());
  TCPClient->OnError = [this](int n, const std::string& d) { TCPError(n, d); };
  TCPClient->OnConnect = [this] { TCPConnect(); };
  TCPClient->OnClose = [this] { TCPClose(); };
  TCPClient->OnDataArrival = [this](size_t bytes) { TCPDataArrival(bytes); };
  Connected = 0;
}

// Returns Done when done() holds after an event round, Stopped when the program's wait or the
// form's stop ends the run, and TimedOut once more than limitMs ms have passed. done() is checked
// first, so a result arriving in the last round still counts as Done.
TTCPClientBlock::TWaitEnd TTCPClientBlock::WaitFor(const std::function<bool()>& done, int64_t limitMs) {
  using namespace std::chrono;
  const auto start = steady_clock::now();
  // The limit is the block's own and may be anything a file stores (days): whatever ends the run
  // ends the wait. The program's wait serves its events (windows, the control socket, the
  // termination signals) and says when the run is stopped or the program ends; without it (the
  // core alone) the form's stop is asked directly.
  const auto& serve = Owner()->ServeWhileHolding;
  const auto& hook = CouplingState(Owner()).ProcessPendingEvents;
  for (;;) {
    const int64_t elapsed = duration_cast<milliseconds>(steady_clock::now() - start).count();
    // Sleeps until a socket event or just past the limit; never spins. With the program's
    // events to serve as well, it wakes every 10 ms for them.
    const int64_t left = limitMs - elapsed + 1;
    // For example, with limitMs 500 at 0 ms elapsed, left is 501. That is clamped to 10 when serve
    // or hook is set and stays 501 otherwise. Once past the limit, left is 0 or less and clamps to
    // 1.
    Events().Process(static_cast<int>(std::clamp<int64_t>(left, 1, serve || hook ? 10 : 1000)));
    if (done()) return TWaitEnd::Done;
    if (serve) {
      if (!serve()) return TWaitEnd::Stopped;
    } else if (hook) {
      hook();
    }
    if (Owner()->StopRequested) return TWaitEnd::Stopped;
    // Takes a fresh clock reading, so a round that ran past the limit ends the wait in the same
    // pass.
    if (duration_cast<milliseconds>(steady_clock::now() - start).count() > limitMs) return TWaitEnd::TimedOut;
  }
}

// Clears ConnectError, closes a socket whose State() is not 0, then waits for TCPConnect or
// TCPError to set a flag. A Connect that fails at once sets ConnectError itself, so the wait ends
// after the first event round.
void TTCPClientBlock::ConnectStage() {
  ConnectError = 0;
  if (TCPClient->State() != 0) TCPClient->Close();
  if (!TCPClient->Connect(ServerName, Port)) {
    ConnectError = 1;
    SetTCPStatus("Verbindungsfehler", kStatusRed);
  }
  if (WaitFor([this] { return Connected == 1 || ConnectError == 1; }, TimeOut) == TWaitEnd::TimedOut)
    SetTCPStatus("Time Out", kStatusRed);
}

// Marks the client disconnected, so the next Simulate runs ConnectStage again.
void TTCPClientBlock::ExchangeFailed() {
  TCPClient->Close();
  Connected = 0;
  SetTCPStatus("Verbindungsfehler", kStatusRed);
}

void TTCPClientBlock::TCPConnect() {
  SetTCPStatus("Verbindung aufgebaut", kStatusGreen);
  Connected = 1;
}

void TTCPClientBlock::TCPClose() {
  SetTCPStatus("Server geschlossen", kStatusRed);
  Connected = 0;
}

// An error counts both as a failed connect and as a lost connection, so it ends a wait on either
// flag.
void TTCPClientBlock::TCPError(int, const std::string& description) {
  SetTCPStatus(description, kStatusRed);
  ConnectError = 1;
  Connected = 0;
}

// Frees the socket, so Simulate returns at once until InitSimulation calls CreateClient again.
void TTCPClientBlock::AfterSimulation() {
  if (TCPClient) {
    TCPClient->Close();
    TCPClient.reset();
  }
  SetTCPStatus("Verbindung beendet", kStatusBlack);
}

}  // namespace velix::coupling
