/* Structures of the TCP and DDE coupling blocks in generated controller code. The functions live
   in the library blocks of tcpipdde.c and speak the simulator's protocols (docs/tcp.md,
   docs/dde.md): TCP on POSIX sockets, DDE over the Unix-domain conversation service.

   The generator fills the settings (host, ports, command texts, n) before the init call; the
   remaining members are the connection state. The TCP blocks' calls take the signals as a list
   of arguments after the structure: the addresses of the outputs of the input blocks, the values
   of the inputs of the output blocks; at most n of them are used.

   Host names other than numeric addresses and "localhost" are looked up only when the program
   is compiled with the POSIX interfaces (for example -D_POSIX_C_SOURCE=200809L). */
#ifndef TCPIPDDE_H
#define TCPIPDDE_H

#define KX_COMM_TEXT_SIZE 256
#define KX_TCP_MAX_PINS 50
#define KX_TCP_MAX_PEERS 8

typedef struct
{
  char RemoteHost[KX_COMM_TEXT_SIZE];
  int RemotePort, TimeOut;
  char Command[KX_COMM_TEXT_SIZE];
  int n;
  int fd, Connected;
  SVartyp Values[KX_TCP_MAX_PINS];
} TCPINCLIENTStruct;

typedef struct
{
  char RemoteHost[KX_COMM_TEXT_SIZE];
  int RemotePort, TimeOut;
  char RecCommand[KX_COMM_TEXT_SIZE], ReadyCommand[KX_COMM_TEXT_SIZE];
  int n;
  int fd, Connected;
} TCPOUTCLIENTStruct;

/* A server's listening socket and its connected peers (-1: none). */
typedef struct
{
  int Listener;
  int Peers[KX_TCP_MAX_PEERS];
} KX_TCPSERVERSockets;

typedef struct
{
  int LocalPort;
  char RecCommand[KX_COMM_TEXT_SIZE], ReadyCommand[KX_COMM_TEXT_SIZE];
  int n;
  KX_TCPSERVERSockets Sockets;
  SVartyp Values[KX_TCP_MAX_PINS];
  long long Received; /* value lines taken */
} TCPINSERVERStruct;

typedef struct
{
  int LocalPort;
  char Command[KX_COMM_TEXT_SIZE];
  int n;
  KX_TCPSERVERSockets Sockets;
  char Line[KX_TCP_MAX_PINS * 32];
  long long Served; /* requests answered */
} TCPOUTSERVERStruct;

typedef struct
{
  char ServerName[KX_COMM_TEXT_SIZE], Topic[KX_COMM_TEXT_SIZE], Item[KX_COMM_TEXT_SIZE];
  int fd;
  long long StepCounter;
} DDEINStruct;

typedef struct
{
  char ServerName[KX_COMM_TEXT_SIZE], Topic[KX_COMM_TEXT_SIZE], Item[KX_COMM_TEXT_SIZE];
  char DecSep;
  int TriggerMode, Clocked;
  int fd, ClockWasHigh;
  long long StepCounter;
} DDEOUTStruct;

#endif
