/*
 * Wraps one non-blocking IPv4 socket in a state machine of Closed, Listening, Connecting and
 * Connected, driven by HandlePoll with the results of TSocketEvents' poll. PollInterest tells the
 * dispatcher what the current state needs. Flush and ReadArrival move bytes between the descriptor
 * and the out_ and in_ buffers. Fail and Release bring the socket back to Closed. Release
 * unregisters the socket before closing its descriptor, so a closed descriptor is not polled
 * again.
 */
#include "platform/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velix {

namespace {

int NewSocket() { return socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

// A numeric address is used as it is; otherwise the first IPv4 result of the name lookup is used.
bool Resolve(const std::string& host, int port, sockaddr_in& out) {
  std::memset(&out, 0, sizeof out);
  out.sin_family = AF_INET;
  out.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, host.c_str(), &out.sin_addr) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || res == nullptr) return false;
  out.sin_addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
  freeaddrinfo(res);
  return true;
}

}  // namespace

std::string SocketErrorText(int err) {
  switch (err) {
    case ECONNREFUSED: return "Verbindung abgelehnt";
    case ECONNRESET: return "Verbindung zurückgesetzt";
    case ETIMEDOUT: return "Zeitüberschreitung der Verbindung";
    case EHOSTUNREACH: case ENETUNREACH: return "Rechner nicht erreichbar";
    case EADDRINUSE: return "Adresse bereits verwendet";
    case EPIPE: return "Verbindung unterbrochen";
    case ENOBUFS: return "Sendepuffer voll";
    default: return "Socket-Fehler " + std::to_string(err);
  }
}

TTcpSocket::TTcpSocket(TSocketEvents& events) : events_(events) {}

TTcpSocket::~TTcpSocket() { Release(); }

// Every path to Closed ends here; received and unsent data are dropped with the descriptor.
void TTcpSocket::Release() {
  if (fd_ >= 0) {
    events_.Remove(this);
    ::close(fd_);
  }
  fd_ = -1;
  state_ = Closed;
  in_.clear();
  out_.clear();
}

void TTcpSocket::Close() { Release(); }

std::string TTcpSocket::RemotePeer() const {
  if (fd_ < 0 || state_ != Connected) return {};
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (getpeername(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) return {};
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(a.sin_port));
}

bool TTcpSocket::Listen() {
  // Listen, Connect and Accept all call Release first, so using them on an open socket replaces
  // its connection.
  Release();
  errorText_.clear();
  sockaddr_in addr;
  if (LocalPort < 0 || LocalPort > 65535 || !Resolve(LocalAddress, LocalPort, addr)) {
    errorText_ = "Unzulässige Adresse oder Portnummer";
    return false;
  }
  const int fd = NewSocket();
  if (fd < 0) {
    errorText_ = SocketErrorText(errno);
    return false;
  }
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
    errorText_ = SocketErrorText(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  state_ = Listening;
  events_.Add(this);
  return true;
}

bool TTcpSocket::Connect(const std::string& host, int port) {
  Release();
  errorText_.clear();
  sockaddr_in addr;
  if (port < 0 || port > 65535 || !Resolve(host, port, addr)) {
    errorText_ = "Unbekannter Rechner";
    return false;
  }
  const int fd = NewSocket();
  if (fd < 0) {
    errorText_ = SocketErrorText(errno);
    return false;
  }
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  fd_ = fd;
  events_.Add(this);
  // The socket is registered before connect, so the POLLOUT of a finished connect reaches
  // HandlePoll.
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    state_ = Connecting;  // reported as connected by the next event round, as asynchronously
    return true;
  }
  if (errno == EINPROGRESS) {
    state_ = Connecting;
    return true;
  }
  // The start failed (an immediate refusal on this machine, no route ...).
  errorText_ = SocketErrorText(errno);
  Release();
  return false;
}

bool TTcpSocket::Accept(int requestId) {
  Release();
  // requestId is a descriptor from accept4 in HandlePoll. This socket owns it from here on and
  // closes it in Release.
  if (requestId < 0) return false;
  fd_ = requestId;
  const int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  state_ = Connected;
  events_.Add(this);
  return true;
}

bool TTcpSocket::SendData(const std::string& text) {
  if (state_ != Connected) return false;
  // The limit counts what is still unsent: with 200 KiB waiting, a further 100 KiB exceeds 256 KiB
  // and closes the connection with ENOBUFS.
  if (out_.size() + text.size() > kMaxBuffered) {
    Fail(ENOBUFS);
    return false;
  }
  out_ += text;
  Flush();
  return true;
}

std::string TTcpSocket::GetData(size_t maxBytes) {
  const size_t n = std::min(maxBytes, in_.size());
  std::string data = in_.substr(0, n);
  in_.erase(0, n);
  return data;
}

short TTcpSocket::PollInterest() const {
  switch (state_) {
    case Listening: return POLLIN;
    case Connecting: return POLLOUT;
    case Connected: {
      // Reading pauses while 256 KiB wait untaken, so a slow reader holds the peer back instead of
      // growing in_.
      short s = in_.size() < kMaxBuffered ? POLLIN : 0;
      if (!out_.empty()) s |= POLLOUT;
      return s;
    }
    default: return 0;
  }
}

void TTcpSocket::Fail(int err) {
  const std::string text = SocketErrorText(err);
  errorText_ = text;
  // Release comes before OnError, so the handler sees a closed socket and may Listen or Connect
  // again.
  Release();
  if (OnError) OnError(err, text);
}

void TTcpSocket::Flush() {
  while (!out_.empty() && fd_ >= 0) {
    // MSG_NOSIGNAL turns a write to a closed peer into EPIPE instead of a signal. A full send
    // buffer (EAGAIN) leaves the rest in out_ for the next POLLOUT.
    const ssize_t n = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL);
    if (n > 0) {
      out_.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n < 0 && errno == EINTR) continue;
    // A send of no bytes while data is waiting counts as a broken connection.
    Fail(n < 0 ? errno : EPIPE);
    return;
  }
}

void TTcpSocket::ReadArrival() {
  size_t got = 0;
  char buf[8192];
  bool closed = false;
  while (got < kMaxArrival && in_.size() < kMaxBuffered) {
    // The read is bounded by all three limits: with in_ at 250 KiB and got at 0, room is min(8192,
    // 65536, 6144) = 6144 bytes.
    const size_t room = std::min({sizeof buf, kMaxArrival - got, kMaxBuffered - in_.size()});
    const ssize_t n = ::recv(fd_, buf, room, 0);
    if (n > 0) {
      in_.append(buf, static_cast<size_t>(n));
      got += static_cast<size_t>(n);
      if (static_cast<size_t>(n) < room) break;  // all that was readable: no second call for EAGAIN
      continue;
    }
    if (n == 0) closed = true;
    else if (errno == EINTR) continue;
    else if (errno != EAGAIN && errno != EWOULDBLOCK) {
      Fail(errno);
      return;
    }
    break;
  }
  // Data is announced before a close is handled, because Release would clear in_ before the
  // handler could take it.
  if (got > 0 && OnDataArrival) OnDataArrival(got);
  if (closed && fd_ >= 0) {
    Release();
    if (OnClose) OnClose();
  }
}

void TTcpSocket::HandlePoll(short revents) {
  switch (state_) {
    case Listening: {
      // At most 16 connections are accepted per round. The fd_ check stops the loop when a request
      // handler closed the listener.
      for (int i = 0; i < 16 && fd_ >= 0; ++i) {
        const int c = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (c < 0) break;
        if (OnConnectionRequest)
          OnConnectionRequest(c);
        else
          ::close(c);
      }
      return;
    }
    case Connecting: {
      int err = 0;
      socklen_t len = sizeof err;
      getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
      // SO_ERROR holds the result of the asynchronous connect. A hang-up without an error number
      // is reported as a refusal.
      if (err != 0 || (revents & (POLLERR | POLLHUP)) != 0) {
        Fail(err != 0 ? err : ECONNREFUSED);
        return;
      }
      state_ = Connected;
      if (OnConnect) OnConnect();
      return;
    }
    case Connected:
      if ((revents & POLLOUT) != 0) Flush();
      // Flush may have failed and released the socket, hence the check before reading.
      if (fd_ >= 0 && (revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadArrival();
      return;
    default: return;
  }
}

}  // namespace velix
