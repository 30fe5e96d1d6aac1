/* Library blocks of the TCP coupling blocks (structures in TCPIPDDE.h) and the texts, number
   reading and socket helpers the DDE blocks of dde.c share with them. They behave as the
   simulator's blocks do at every step: the TCP texts carry no terminator and one arrival is
   what one read returns; values are written in the general form (15 significant digits by the
   servers, 12 by the clients) and read as the simulator reads them. Sockets never raise SIGPIPE:
   a broken connection closes the socket and the next step connects again. */

/*communication texts*/
#INSERTBLOCK /*output texts*/
#include <ctype.h>
#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <arpa/inet.h>
#include <netdb.h>
/* The signals of a call as an array behind a leading placeholder, and their number. */
#LOCALDEFINE KX_OUTPUT_LIST(...) \
  (SVartyp *[]){NULL, __VA_ARGS__}, (int)(sizeof((SVartyp *[]){NULL, __VA_ARGS__}) / sizeof(SVartyp *)) - 1
#LOCALDEFINE KX_INPUT_LIST(...) \
  (const SVartyp[]){0, __VA_ARGS__}, (int)(sizeof((const SVartyp[]){0, __VA_ARGS__}) / sizeof(SVartyp)) - 1
#LOCALDEFINE KX_ARRIVAL_SIZE 65536
#LOCALDEFINE KX_SEND_FLAGS MSG_NOSIGNAL
static char KX_Arrival[KX_ARRIVAL_SIZE + 1];

/* Letters a to z compared as upper case, as the simulator compares commands. */
MEM_ATTRIBUTE int KX_SameCommand(const char *a, const char *b)
{
  for (; *a && *b; ++a, ++b)
    if (toupper((unsigned char)*a) != toupper((unsigned char)*b) || ((*a & 0x80) && *a != *b)) return 0;
  return *a == *b;
}

#INSERTBLOCK /*signal and real*/

/* A number as the simulator reads one: leading blanks, an optional sign, digits with an
   optional "." (at least one digit), an optional exponent with at least one digit; the whole
   text. 0 when the text is no such number. */
MEM_ATTRIBUTE int KX_ParseReal(const char *s, size_t len, long double *v)
{
  char text[128];
  size_t i = 0, digits = 0;
  while (i < len && s[i] == ' ') ++i;
  if (len - i >= sizeof text) return 0;
  memcpy(text, s + i, len - i);
  text[len - i] = 0;
  len -= i;
  i = 0;
  if (i < len && (text[i] == '+' || text[i] == '-')) ++i;
  for (; i < len && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
  if (i < len && text[i] == '.')
    for (++i; i < len && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
  if (digits == 0) return 0;
  if (i < len && (text[i] == 'e' || text[i] == 'E'))
  {
    size_t expDigits = 0;
    ++i;
    if (i < len && (text[i] == '+' || text[i] == '-')) ++i;
    for (; i < len && text[i] >= '0' && text[i] <= '9'; ++i) ++expDigits;
    if (expDigits == 0) return 0;
  }
  if (i != len) return 0;
  errno = 0;
  *v = strtold(text, NULL);
  return errno != ERANGE || fabsl(*v) < 1;
}

/* A value line into values[0..n-1]: fields separated by ";", the last field repeated when the
   line has fewer, 0 for a field that is no number. */
MEM_ATTRIBUTE void KX_ReadValueLine(const char *text, SVartyp *values, int n)
{
  int i;
  for (i = 0; i < n && i < KX_TCP_MAX_PINS; ++i)
  {
    const char *semi = strchr(text, ';');
    const size_t len = semi ? (size_t)(semi - text) : strlen(text);
    long double v = 0;
    values[i] = KX_ParseReal(text, len, &v) ? KX_RealSignal(v) : KX_RealSignal(0);
    if (semi) text = semi + 1;
  }
}

/* The values joined by ";" in the general form of `digits` significant digits. */
MEM_ATTRIBUTE void KX_ValueLine(const SVartyp *values, int n, int digits, char *line)
{
  int i;
  line[0] = 0;
  for (i = 0; i < n && i < KX_TCP_MAX_PINS; ++i)
  {
    char number[64];
    KX_General(KX_SignalReal(values[i]), digits, number);
    if (i > 0) strcat(line, ";");
    strcat(line, number);
  }
}

MEM_ATTRIBUTE void KX_CloseSocket(int *fd)
{
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

MEM_ATTRIBUTE int KX_SendText(int fd, const char *text)
{
  size_t done = 0, len = strlen(text);
  while (done < len)
  {
    const ssize_t k = send(fd, text + done, len - done, KX_SEND_FLAGS);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return 0;
    done += (size_t)k;
  }
  return 1;
}

/* One arrival into KX_Arrival (NUL-terminated): its length, 0 when nothing came within
   `timeoutMs`, -1 when the peer closed or the connection broke. */
MEM_ATTRIBUTE int KX_Receive(int fd, int timeoutMs)
{
  struct pollfd p;
  ssize_t k;
  int ready;
  p.fd = fd;
  p.events = POLLIN;
  p.revents = 0;
  do
    ready = poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
  while (ready < 0 && errno == EINTR);
  if (ready < 0) return -1;
  if (ready == 0) return 0;
  k = recv(fd, KX_Arrival, KX_ARRIVAL_SIZE, 0);
  if (k <= 0) return -1;
  KX_Arrival[k] = 0;
  return (int)k;
}
/*END*/

/*TCP client*/
#INSERTBLOCK /*communication texts*/
/* The IPv4 address of a host: numeric, "localhost", or (with the POSIX interfaces) looked up. */
MEM_ATTRIBUTE int KX_HostAddress(const char *host, struct in_addr *address)
{
  if (strcmp(host, "localhost") == 0) host = "127.0.0.1";
  if (inet_pton(AF_INET, host, address) == 1) return 1;
#ifdef AI_PASSIVE
  {
    struct addrinfo hints, *found = NULL;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    if (getaddrinfo(host, NULL, &hints, &found) != 0 || found == NULL) return 0;
    *address = ((struct sockaddr_in *)found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return 1;
  }
#else
  return 0;
#endif
}

/* Connects within timeoutMs; the socket (blocking from then on) or -1. */
MEM_ATTRIBUTE int KX_TcpConnect(const char *host, int port, int timeoutMs)
{
  struct sockaddr_in a;
  struct pollfd p;
  int fd, error = 0, ready;
  socklen_t len = sizeof error;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons((unsigned short)port);
  if (port <= 0 || port > 65535 || !KX_HostAddress(host, &a.sin_addr)) return -1;
  fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  if (connect(fd, (struct sockaddr *)&a, sizeof a) != 0 && errno != EINPROGRESS)
  {
    close(fd);
    return -1;
  }
  p.fd = fd;
  p.events = POLLOUT;
  p.revents = 0;
  do
    ready = poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
  while (ready < 0 && errno == EINTR);
  if (ready <= 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0)
  {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

/* The connection stage of a client's step: connected or not. */
MEM_ATTRIBUTE int KX_ClientReady(int *fd, int *connected, const char *host, int port, int timeoutMs)
{
  if (*connected) return 1;
  KX_CloseSocket(fd);
  *fd = KX_TcpConnect(host, port, timeoutMs);
  *connected = *fd >= 0;
  return *connected;
}

MEM_ATTRIBUTE void KX_ClientBroken(int *fd, int *connected)
{
  KX_CloseSocket(fd);
  *connected = 0;
}
/*END*/

/*TCP server*/
#INSERTBLOCK /*communication texts*/
/* Listens on every interface; a port that cannot be had leaves the server without listener. */
MEM_ATTRIBUTE void KX_ServerListen(KX_TCPSERVERSockets *s, int port)
{
  struct sockaddr_in a;
  int i, on = 1;
  for (i = 0; i < KX_TCP_MAX_PEERS; ++i) s->Peers[i] = -1;
  s->Listener = socket(AF_INET, SOCK_STREAM, 0);
  if (s->Listener < 0) return;
  setsockopt(s->Listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  a.sin_port = htons((unsigned short)port);
  if (port <= 0 || port > 65535 || bind(s->Listener, (struct sockaddr *)&a, sizeof a) != 0 ||
      listen(s->Listener, KX_TCP_MAX_PEERS) != 0)
  {
    fprintf(stderr, "TCP: port %d cannot be used\n", port);
    KX_CloseSocket(&s->Listener);
    return;
  }
  fcntl(s->Listener, F_SETFL, fcntl(s->Listener, F_GETFL) | O_NONBLOCK);
}

/* Takes waiting connections and hands every arrival (one read each) to `arrived`, which may
   answer on the peer's socket; closed peers are dropped. Waits at most timeoutMs for the first
   event; returns the number of arrivals. */
MEM_ATTRIBUTE int KX_ServerPoll(KX_TCPSERVERSockets *s, int timeoutMs, void (*arrived)(void *, int, const char *),
                                void *block)
{
  struct pollfd p[KX_TCP_MAX_PEERS + 1];
  int i, count = 0, ready, arrivals = 0;
  if (s->Listener < 0) return 0;
  p[count].fd = s->Listener, p[count].events = POLLIN, p[count++].revents = 0;
  for (i = 0; i < KX_TCP_MAX_PEERS; ++i)
    if (s->Peers[i] >= 0) p[count].fd = s->Peers[i], p[count].events = POLLIN, p[count++].revents = 0;
  do
    ready = poll(p, (nfds_t)count, timeoutMs < 0 ? 0 : timeoutMs);
  while (ready < 0 && errno == EINTR);
  if (ready <= 0) return 0;
  for (i = 1; i < count; ++i)
  {
    int k, n;
    if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    for (k = 0; k < KX_TCP_MAX_PEERS && s->Peers[k] != p[i].fd; ++k) {}
    n = KX_Receive(p[i].fd, 0);
    if (n < 0) KX_CloseSocket(&s->Peers[k]);
    if (n <= 0) continue;
    ++arrivals;
    arrived(block, p[i].fd, KX_Arrival);
  }
  if (p[0].revents & POLLIN)
    for (;;)
    {
      const int fd = accept(s->Listener, NULL, NULL);
      if (fd < 0) break;
      for (i = 0; i < KX_TCP_MAX_PEERS && s->Peers[i] >= 0; ++i) {}
      if (i == KX_TCP_MAX_PEERS)
        close(fd);
      else
        s->Peers[i] = fd;
    }
  return arrivals;
}

MEM_ATTRIBUTE void KX_ServerClose(KX_TCPSERVERSockets *s)
{
  int i;
  for (i = 0; i < KX_TCP_MAX_PEERS; ++i) KX_CloseSocket(&s->Peers[i]);
  KX_CloseSocket(&s->Listener);
}
/*END*/

/*TCP-In-Client*/
#INSERTBLOCK /*TCP client*/
/* A step: asks with Command and reads the answer (waiting up to 2 s, as the simulator does)
   onto the outputs; without an answer the outputs keep their values. */
MEM_ATTRIBUTE void KX_TCPInClientStep(TCPINCLIENTStruct *p, SVartyp **outputs, int count)
{
  int i, n;
  if (KX_ClientReady(&p->fd, &p->Connected, p->RemoteHost, p->RemotePort, p->TimeOut))
  {
    if (!KX_SendText(p->fd, p->Command))
      KX_ClientBroken(&p->fd, &p->Connected);
    else if ((n = KX_Receive(p->fd, 2000)) < 0)
      KX_ClientBroken(&p->fd, &p->Connected);
    else if (n > 0)
      KX_ReadValueLine(KX_Arrival, p->Values, p->n);
  }
  for (i = 0; i < count && i < p->n && i < KX_TCP_MAX_PINS; ++i)
    if (outputs[i + 1]) *outputs[i + 1] = p->Values[i];
}
MEM_ATTRIBUTE void KX_TCPInClientInit(TCPINCLIENTStruct *p, SVartyp **outputs, int count)
{
  int i;
  p->fd = -1, p->Connected = 0;
  for (i = 0; i < KX_TCP_MAX_PINS; ++i) p->Values[i] = KX_RealSignal(0);
  KX_TCPInClientStep(p, outputs, count);
}
MEM_ATTRIBUTE void TCPInClient_free(TCPINCLIENTStruct *p) { KX_ClientBroken(&p->fd, &p->Connected); }
#LOCALDEFINE TCPInClient_init(p, ...) KX_TCPInClientInit(p, KX_OUTPUT_LIST(__VA_ARGS__))
#LOCALDEFINE TCPInClient_fct(p, ...) KX_TCPInClientStep(p, KX_OUTPUT_LIST(__VA_ARGS__))
/*END*/

/*TCP-Out-Client*/
#INSERTBLOCK /*TCP client*/
/* A step: RecCommand, the server's ReadyCommand (any letter case) within TimeOut, the value
   line, the server's confirmation. */
MEM_ATTRIBUTE void KX_TCPOutClientStep(TCPOUTCLIENTStruct *p, const SVartyp *inputs, int count)
{
  static char line[KX_TCP_MAX_PINS * 32];
  int n;
  if (!KX_ClientReady(&p->fd, &p->Connected, p->RemoteHost, p->RemotePort, p->TimeOut)) return;
  n = KX_SendText(p->fd, p->RecCommand) ? KX_Receive(p->fd, p->TimeOut) : -1;
  if (n < 0)
  {
    KX_ClientBroken(&p->fd, &p->Connected);
    return;
  }
  if (n == 0 || !KX_SameCommand(KX_Arrival, p->ReadyCommand)) return;
  KX_ValueLine(inputs + 1, count < p->n ? count : p->n, 12, line);
  if (!KX_SendText(p->fd, line) || KX_Receive(p->fd, p->TimeOut) < 0) KX_ClientBroken(&p->fd, &p->Connected);
}
MEM_ATTRIBUTE void KX_TCPOutClientInit(TCPOUTCLIENTStruct *p, const SVartyp *inputs, int count)
{
  p->fd = -1, p->Connected = 0;
  KX_TCPOutClientStep(p, inputs, count);
}
MEM_ATTRIBUTE void TCPOutClient_free(TCPOUTCLIENTStruct *p) { KX_ClientBroken(&p->fd, &p->Connected); }
#LOCALDEFINE TCPOutClient_init(p, ...) KX_TCPOutClientInit(p, KX_INPUT_LIST(__VA_ARGS__))
#LOCALDEFINE TCPOutClient_fct(p, ...) KX_TCPOutClientStep(p, KX_INPUT_LIST(__VA_ARGS__))
/*END*/

/*TCP-In-Server*/
#INSERTBLOCK /*TCP server*/
/* An arrival other than RecCommand (any letter case) is a value line; each is confirmed. */
MEM_ATTRIBUTE void KX_TCPInServerArrival(void *block, int fd, const char *text)
{
  TCPINSERVERStruct *p = (TCPINSERVERStruct *)block;
  if (!KX_SameCommand(text, p->RecCommand))
  {
    KX_ReadValueLine(text, p->Values, p->n);
    ++p->Received;
  }
  KX_SendText(fd, p->ReadyCommand);
}
/* A step: the arrivals since the last step, then the values onto the outputs. */
MEM_ATTRIBUTE void KX_TCPInServerStep(TCPINSERVERStruct *p, SVartyp **outputs, int count)
{
  int i, round;
  /* bounded, so a peer that never stops sending cannot hold the step */
  for (round = 0; round < 64 && KX_ServerPoll(&p->Sockets, 0, KX_TCPInServerArrival, p) > 0; ++round) {}
  for (i = 0; i < count && i < p->n && i < KX_TCP_MAX_PINS; ++i)
    if (outputs[i + 1]) *outputs[i + 1] = p->Values[i];
}
MEM_ATTRIBUTE void KX_TCPInServerInit(TCPINSERVERStruct *p, SVartyp **outputs, int count)
{
  int i;
  for (i = 0; i < KX_TCP_MAX_PINS; ++i) p->Values[i] = KX_RealSignal(0);
  p->Received = 0;
  KX_ServerListen(&p->Sockets, p->LocalPort);
  KX_TCPInServerStep(p, outputs, count);
}
/* Serves the peers for up to timeoutMs while the controller waits between steps. */
MEM_ATTRIBUTE void TCPInServer_poll(TCPINSERVERStruct *p, int timeoutMs)
{
  KX_ServerPoll(&p->Sockets, timeoutMs, KX_TCPInServerArrival, p);
}
MEM_ATTRIBUTE void TCPInServer_free(TCPINSERVERStruct *p) { KX_ServerClose(&p->Sockets); }
#LOCALDEFINE TCPInServer_init(p, ...) KX_TCPInServerInit(p, KX_OUTPUT_LIST(__VA_ARGS__))
#LOCALDEFINE TCPInServer_fct(p, ...) KX_TCPInServerStep(p, KX_OUTPUT_LIST(__VA_ARGS__))
/*END*/

/*TCP-Out-Server*/
#INSERTBLOCK /*TCP server*/
/* An arrival equal to Command (exactly) is answered with the value line of the last step. */
MEM_ATTRIBUTE void KX_TCPOutServerArrival(void *block, int fd, const char *text)
{
  TCPOUTSERVERStruct *p = (TCPOUTSERVERStruct *)block;
  if (strcmp(text, p->Command) != 0) return;
  if (KX_SendText(fd, p->Line)) ++p->Served;
}
/* A step: the value line of this step's inputs, then the requests waiting. */
MEM_ATTRIBUTE void KX_TCPOutServerStep(TCPOUTSERVERStruct *p, const SVartyp *inputs, int count)
{
  int round;
  KX_ValueLine(inputs + 1, count < p->n ? count : p->n, 15, p->Line);
  /* bounded, so a peer that never stops sending cannot hold the step */
  for (round = 0; round < 64 && KX_ServerPoll(&p->Sockets, 0, KX_TCPOutServerArrival, p) > 0; ++round) {}
}
MEM_ATTRIBUTE void KX_TCPOutServerInit(TCPOUTSERVERStruct *p, const SVartyp *inputs, int count)
{
  p->Served = 0;
  KX_ServerListen(&p->Sockets, p->LocalPort);
  KX_TCPOutServerStep(p, inputs, count);
}
/* Serves the peers for up to timeoutMs while the controller waits between steps. */
MEM_ATTRIBUTE void TCPOutServer_poll(TCPOUTSERVERStruct *p, int timeoutMs)
{
  KX_ServerPoll(&p->Sockets, timeoutMs, KX_TCPOutServerArrival, p);
}
MEM_ATTRIBUTE void TCPOutServer_free(TCPOUTSERVERStruct *p) { KX_ServerClose(&p->Sockets); }
#LOCALDEFINE TCPOutServer_init(p, ...) KX_TCPOutServerInit(p, KX_INPUT_LIST(__VA_ARGS__))
#LOCALDEFINE TCPOutServer_fct(p, ...) KX_TCPOutServerStep(p, KX_INPUT_LIST(__VA_ARGS__))
/*END*/

