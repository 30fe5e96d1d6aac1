#pragma once
// The four TCP coupling blocks: the output server (400) answers a request with its input
// values, the input server (398) takes value lines onto its outputs, the input client (397)
// fetches a value line at every step, the output client (399) delivers its inputs at every step
// with a two-stage handshake. Each shows its connection state in a one-line status window.
//
// Socket events are handled on the main thread only: between steps (the run processes the
// form's socket events) and while a client waits inside its step. One arrival is all bytes
// readable at that moment; the lines carry no terminator.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blocks/display/OutputBlock.h"
#include "platform/TcpSocket.h"

namespace velix::coupling {

inline constexpr TColor kStatusBlack = RGB(0, 0, 0);
inline constexpr TColor kStatusGreen = RGB(0, 128, 0);
inline constexpr TColor kStatusRed = RGB(128, 0, 0);

// The values of the first n pins joined by ";"; `general` chooses the run time's general real
// text (servers) over the general float settings (clients).
std::string ValueLine(const model::TBlock& block, int n, bool general);
// Reads a value line into outputs 1..n: a line with fewer fields repeats its last one; a field
// that is no number gives 0.
void ReadValueLine(std::string text, model::TBlock& block, int n);

class TTCPBlock : public display::TOutputBlock {
 public:
  TTCPBlock(TMainForm* owner, const char* typeName, int32_t typeId, int inputs, int outputs,
            bool passive, int32_t parentIndex, const char* initialStatus);

  int32_t Port = 1024;
  std::string RequestCommand;
  // The status window's line.
  std::string StatusText;
  TColor StatusColour = kStatusBlack;

  void SetTCPStatus(const std::string& text, TColor colour);
  void GetParameter() override;
  // The peers connected now, for the status window's tip.
  virtual std::string PeersText() const { return {}; }
  // The number of value pins (inputs of output blocks, outputs of input blocks).
  virtual int ValuePins() const = 0;
  // Whether n value pins keep every connection (messages 1105 / 1420 when not).
  bool ValuePinsFit(int n);
  // Sets the number of value pins and resizes the face.
  void SetValuePins(int n);

 protected:
  TSocketEvents& Events();
};

class TTCPServerBlock : public TTCPBlock {
 public:
  using TTCPBlock::TTCPBlock;
  ~TTCPServerBlock() override;

  std::unique_ptr<TTcpSocket> TCPServer;
  std::vector<std::unique_ptr<TTcpSocket>> TCPClientList;

  void AfterSimulation() override;
  std::string PeersText() const override;

  void TCPConnectionRequest(int requestId);
  void TCPClose(TTcpSocket* sender);
  virtual void TCPDataArrival(TTcpSocket* sender, size_t bytes) = 0;

 protected:
  // Listens on Port; a failure shows the server's message and the run goes on.
  void StartListening(const char* blockWord);

 private:
  void ShowCount();
  std::vector<std::unique_ptr<TTcpSocket>> closed_;  // freed once their close event is over
};

class TTCPClientBlock : public TTCPBlock {
 public:
  using TTCPBlock::TTCPBlock;
  ~TTCPClientBlock() override;

  std::unique_ptr<TTcpSocket> TCPClient;
  int32_t TimeOut = 2000;
  std::string ServerName = "127.0.0.1";
  uint8_t Connected = 0, ConnectError = 0;

  void AfterSimulation() override;

  void TCPConnect();
  void TCPClose();
  void TCPError(int number, const std::string& description);
  virtual void TCPDataArrival(size_t bytes) = 0;

 protected:
  enum class TWaitEnd { Done, TimedOut, Stopped };
  // Handles socket events (and the program's events, through its wait) until `done`, the limit
  // in milliseconds, or a stop of the run or the program's end, whichever comes first; sleeps
  // meanwhile.
  TWaitEnd WaitFor(const std::function<bool()>& done, int64_t limitMs);
  // A fresh socket with the client's events bound.
  void CreateClient();
  // The connection stage of a step (only while not connected).
  void ConnectStage();
  // After a failed exchange: socket closed, not connected, "Verbindungsfehler".
  void ExchangeFailed();
};

class TTCPOutServer : public TTCPServerBlock {
 public:
  static constexpr int32_t kTypeId = 400;
  TTCPOutServer(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  int ValuePins() const override { return NumInputs; }
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double, long double) override {}
  void TCPDataArrival(TTcpSocket* sender, size_t bytes) override;
};

class TTCPInServer : public TTCPServerBlock {
 public:
  static constexpr int32_t kTypeId = 398;
  TTCPInServer(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  std::string ConfirmCommand = "OK";
  int ValuePins() const override { return NumOutputs; }
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double, long double) override {}
  void TCPDataArrival(TTcpSocket* sender, size_t bytes) override;
};

class TTCPOutClient : public TTCPClientBlock {
 public:
  static constexpr int32_t kTypeId = 399;
  TTCPOutClient(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  std::string ConfirmCommand = "OK";
  uint8_t Confirmed = 0;
  int ValuePins() const override { return NumInputs; }
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void TCPDataArrival(size_t bytes) override;
};

class TTCPInClient : public TTCPClientBlock {
 public:
  static constexpr int32_t kTypeId = 397;
  // The input client's wait for data has a fixed limit, not TimeOut.
  static constexpr int64_t kDataWaitMs = 2000;
  TTCPInClient(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  uint8_t DataReceived = 0;
  int ValuePins() const override { return NumOutputs; }
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void TCPDataArrival(size_t bytes) override;
};

// The socket events of a form, made on first use.
TSocketEvents& SocketEventsOf(TMainForm& form);

}  // namespace velix::coupling
