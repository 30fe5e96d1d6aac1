/*
 * Builds the four TCP coupling blocks on the shared base. The output server answers a request
 * command with the current inputs. The input server stores each value line it receives and
 * confirms every message. The output client sends a request, waits for a confirmation, then sends
 * its inputs. The input client sends a request and reads the answering line into its outputs. Each
 * block writes its port, commands, server name and time limit to the system file in a fixed order
 * per type, which its ReadFromFile mirrors. Commands go on the wire as Windows-1252 bytes.
 */
#include "blocks/coupling/tcp/TCPBlocks.h"

#include "foundation/RtfPieces.h"
#include "foundation/RtfWriter.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::coupling {

using display::ReadRecordInt;

namespace {

// Command texts travel as the Windows-1252 bytes the system file holds them in, so that a peer
// on Windows (or this program there) meets the same bytes for a command with umlauts.
std::string OnWire(const std::string& command) { return rtl::Utf8ToCp1252(command); }

// Commands compare with only the letters a to z turned to upper case.
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Reads the integer, then the rest of its line, so the next ReadLn starts on the following line.
int32_t ReadIntLine(rtl::TTextReader& file, const model::TBlock& block, const char* what) {
  const int32_t v = ReadRecordInt(file, block, what);
  file.ReadLn();
  return v;
}

std::string Number(int32_t n) { return std::to_string(n); }

}  // namespace

// ---- output server ---------------------------------------------------------------------------

TTCPOutServer::TTCPOutServer(TMainForm* owner, bool passive, int32_t parentIndex)
    : TTCPServerBlock(owner, "TCPOUTSERVER", kTypeId, 1, 0, passive, parentIndex, "Inaktiv") {
  // "Send" is also the default request of TTCPInClient, so the two pair up without setup.
  RequestCommand = "Send";
}

// The order of the fields must match ReadFromFile line for line. The trailing empty line is
// consumed by the final ReadLn there.
void TTCPOutServer::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(Port);
  file.WriteLn(RequestCommand);
  WriteWindowGroup(file, false);
  file.WriteLn();
}

void TTCPOutServer::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  Port = ReadIntLine(file, *this, "Port");
  RequestCommand = file.ReadLn();
  ReadWindowGroup(file, false);
  file.ReadLn();
}

void TTCPOutServer::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteRtfText(file, "Port: " + Number(Port) + "  ");
  WriteRtfText(file, "Kommando für Datenanforderung: " + RtfEscape(RequestCommand) + "  ");
}

void TTCPOutServer::InitSimulation() { StartListening("TCPOutServer-Block"); }

// Compares the whole received chunk exactly, case included; a chunk holding anything besides the
// command gets no reply. The reply uses general number text, whereas the output client sends the
// configured float text.
void TTCPOutServer::TCPDataArrival(TTcpSocket* sender, size_t bytes) {
  const std::string text = sender->GetData(bytes);
  if (text == OnWire(RequestCommand)) sender->SendData(ValueLine(*this, NumInputs, true));
}

// ---- input server ----------------------------------------------------------------------------

TTCPInServer::TTCPInServer(TMainForm* owner, bool passive, int32_t parentIndex)
    : TTCPServerBlock(owner, "TCPINSERVER", kTypeId, 0, 1, passive, parentIndex, "Inaktiv") {
  // Matches the output client's default request "Receive".
  RequestCommand = "Receive";
}

void TTCPInServer::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(Port);
  file.WriteLn(RequestCommand);
  file.WriteLn(ConfirmCommand);
  WriteWindowGroup(file, false);
  file.WriteLn();
}

void TTCPInServer::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  Port = ReadIntLine(file, *this, "Port");
  RequestCommand = file.ReadLn();
  ConfirmCommand = file.ReadLn();
  ReadWindowGroup(file, false);
  file.ReadLn();
}

void TTCPInServer::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteRtfText(file, "Port: " + Number(Port) + "  ");
  WriteRtfText(file, "Kommando für Datenabgabewunsch: " + RtfEscape(RequestCommand) + "  ");
  WriteRtfText(file, "Kommando für Serverbestätigung: " + RtfEscape(ConfirmCommand) + "  ");
}

void TTCPInServer::InitSimulation() {
  StartListening("TCPInServer-Block");
  TBlock::InitSimulation();
}

// Any message other than the request (compared with a-z case folding) is read as a value line.
// Every message is answered with the confirmation, which gives the output client its two
// confirmations per step: one after the request and one after the values.
void TTCPInServer::TCPDataArrival(TTcpSocket* sender, size_t bytes) {
  const std::string text = sender->GetData(bytes);
  if (UpperAscii(text) != UpperAscii(OnWire(RequestCommand))) ReadValueLine(text, *this, NumOutputs);
  sender->SendData(OnWire(ConfirmCommand));
}

// ---- output client ---------------------------------------------------------------------------

TTCPOutClient::TTCPOutClient(TMainForm* owner, bool passive, int32_t parentIndex)
    : TTCPClientBlock(owner, "TCPOUTCLIENT", kTypeId, 1, 0, passive, parentIndex, "ohne Verbindung") {
  RequestCommand = "Receive";
}

// In TTCPInClient, TimeOut comes after the request command instead; each ReadFromFile mirrors its
// own writer.
void TTCPOutClient::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(ServerName);
  file.WriteLn(Port);
  file.WriteLn(TimeOut);
  file.WriteLn(RequestCommand);
  file.WriteLn(ConfirmCommand);
  WriteWindowGroup(file, false);
  file.WriteLn();
}

void TTCPOutClient::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ServerName = file.ReadLn();
  Port = ReadIntLine(file, *this, "Port");
  TimeOut = ReadIntLine(file, *this, "Time Out");
  RequestCommand = file.ReadLn();
  ConfirmCommand = file.ReadLn();
  ReadWindowGroup(file, false);
  file.ReadLn();
}

void TTCPOutClient::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteRtfText(file, "Server-Name: " + RtfEscape(ServerName) + "  ");
  WriteRtfText(file, "Port: " + Number(Port) + "  ");
  WriteRtfText(file, "Time Out-Grenze: " + Number(TimeOut) + "  ");
  WriteRtfText(file, "Kommando für Datenabgabewunsch: " + RtfEscape(RequestCommand) + "  ");
  WriteRtfText(file, "Kommando für Serverbestätigung: " + RtfEscape(ConfirmCommand) + "  ");
}

// Makes a fresh socket; the connection is only attempted by the first Simulate.
void TTCPOutClient::InitSimulation() {
  Window.Caption = BlockName;
  NotifyWindow();
  CreateClient();
  TBlock::InitSimulation();
}

// Runs a two-phase exchange each step: send the request and wait up to TimeOut ms for the
// confirmation, then send the values and wait again. Confirmed is cleared before each send, so a
// confirmation of the earlier message cannot end the next wait. Without the first confirmation the
// values are not sent.
void TTCPOutClient::Simulate(long double, long double) {
  if (!TCPClient) return;
  if (Connected == 0) ConnectStage();
  if (Connected != 1) return;
  Confirmed = 0;
  if (!TCPClient->SendData(OnWire(RequestCommand))) return ExchangeFailed();
  const auto confirmedOrFailed = [this] { return Confirmed == 1 || ConnectError == 1; };
  if (WaitFor(confirmedOrFailed, TimeOut) == TWaitEnd::TimedOut) SetTCPStatus("Time Out", kStatusRed);
  if (Confirmed != 1) return;
  Confirmed = 0;
  if (!TCPClient->SendData(ValueLine(*this, NumInputs, false))) return ExchangeFailed();
  WaitFor(confirmedOrFailed, TimeOut);
}

void TTCPOutClient::TCPDataArrival(size_t bytes) {
  const std::string text = TCPClient->GetData(bytes);
  // Any chunk that is not the confirmation clears Confirmed, so a stray message keeps the wait
  // going.
  Confirmed = UpperAscii(text) == UpperAscii(OnWire(ConfirmCommand)) ? 1 : 0;
}

// ---- input client ----------------------------------------------------------------------------

TTCPInClient::TTCPInClient(TMainForm* owner, bool passive, int32_t parentIndex)
    : TTCPClientBlock(owner, "TCPINCLIENT", kTypeId, 0, 1, passive, parentIndex, "ohne Verbindung") {
  RequestCommand = "Send";
}

void TTCPInClient::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(ServerName);
  file.WriteLn(Port);
  file.WriteLn(RequestCommand);
  file.WriteLn(TimeOut);
  WriteWindowGroup(file, false);
  file.WriteLn();
}

void TTCPInClient::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ServerName = file.ReadLn();
  Port = ReadIntLine(file, *this, "Port");
  RequestCommand = file.ReadLn();
  TimeOut = ReadIntLine(file, *this, "Time Out");
  ReadWindowGroup(file, false);
  file.ReadLn();
}

void TTCPInClient::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteRtfText(file, "Server-Name: " + RtfEscape(ServerName) + "  ");
  WriteRtfText(file, "Port: " + Number(Port) + "  ");
  WriteRtfText(file, "Time Out-Grenze: " + Number(TimeOut) + "  ");
  WriteRtfText(file, "Kommando für Datenanforderung: " + RtfEscape(RequestCommand) + "  ");
}

void TTCPInClient::InitSimulation() {
  Window.Caption = BlockName;
  NotifyWindow();
  CreateClient();
  TBlock::InitSimulation();
}

// Sends one request per step and waits up to kDataWaitMs, not TimeOut, for the answer. The wait
// ends early if the connection drops. DataReceived is cleared even when no connection is made.
void TTCPInClient::Simulate(long double, long double) {
  if (!TCPClient) return;
  if (Connected == 0) ConnectStage();
  DataReceived = 0;
  if (Connected != 1) return;
  if (!TCPClient->SendData(OnWire(RequestCommand))) return ExchangeFailed();
  const auto end = WaitFor([this] { return DataReceived == 1 || Connected == 0; }, kDataWaitMs);
  if (end == TWaitEnd::TimedOut) SetTCPStatus("Time Out", kStatusRed);
}

// Each arrival is parsed on its own as a whole value line, so a line split over two arrivals is
// read as two partial lines.
void TTCPInClient::TCPDataArrival(size_t bytes) {
  DataReceived = 1;
  ReadValueLine(TCPClient->GetData(bytes), *this, NumOutputs);
}

}  // namespace velix::coupling
