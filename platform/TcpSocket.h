#pragma once
// A TCP socket with the operations and events the TCP coupling blocks expect of their socket
// control: non-blocking POSIX sockets whose events (connection request, data arrival, connect,
// close, error) are raised from TSocketEvents::Process on the main thread.
//
// Safety: one arrival hands over at most kMaxArrival bytes (what is readable then); data not
// taken stays bounded by kMaxBuffered; unsent output is bounded likewise (a peer that never
// reads gets the connection closed with an error rather than unbounded memory).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/SocketEvents.h"

namespace velix {

class TTcpSocket : public TPollable {
 public:
  static constexpr size_t kMaxArrival = 64 * 1024;
  static constexpr size_t kMaxBuffered = 256 * 1024;

  enum TState { Closed = 0, Listening = 2, Connecting = 6, Connected = 7 };

  explicit TTcpSocket(TSocketEvents& events);
  ~TTcpSocket() override;
  TTcpSocket(const TTcpSocket&) = delete;
  TTcpSocket& operator=(const TTcpSocket&) = delete;

  int LocalPort = 0;
  // The address a listening socket binds: all interfaces unless restricted.
  std::string LocalAddress = "0.0.0.0";
  int State() const { return state_; }
  // The peer of a connected socket as "address:port" (empty otherwise).
  std::string RemotePeer() const;

  // Listens on LocalAddress:LocalPort (SO_REUSEADDR). False with ErrorText set on failure.
  bool Listen();
  // Starts connecting; OnConnect or OnError follow. False when the start itself failed.
  bool Connect(const std::string& host, int port);
  // Takes over the connection of an OnConnectionRequest's request id.
  bool Accept(int requestId);
  // Queues exactly the text's bytes. False when the socket is not connected.
  bool SendData(const std::string& text);
  // Takes up to maxBytes of what has arrived.
  std::string GetData(size_t maxBytes = kMaxBuffered);
  size_t BytesReceived() const { return in_.size(); }
  void Close();
  const std::string& ErrorText() const { return errorText_; }

  std::function<void(int requestId)> OnConnectionRequest;
  std::function<void(size_t bytes)> OnDataArrival;
  std::function<void()> OnConnect;
  std::function<void()> OnClose;
  std::function<void(int number, const std::string& description)> OnError;

  int PollFd() const override { return fd_; }
  short PollInterest() const override;
  void HandlePoll(short revents) override;

 private:
  void Fail(int err);
  void Flush();
  void ReadArrival();
  void Release();

  TSocketEvents& events_;
  int fd_ = -1;
  TState state_ = Closed;
  std::string in_, out_;
  std::string errorText_;
};

// The German description of a socket error number, for status texts.
std::string SocketErrorText(int err);

}  // namespace velix
