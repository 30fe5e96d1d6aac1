/* Library blocks of the DDE blocks (structures in TCPIPDDE.h): a conversation with a DDE
   service over the Unix-domain protocol of docs/dde.md. The input block requests its item at
   every step and reads the answer as the simulator does; the output block pokes its value in
   the general form of 12 significant digits. A missing or broken conversation is opened again
   at the next step. */

/*DDE conversation*/
#INSERTBLOCK /*communication texts*/
/* The service's socket: "dde-<SERVICE>.sock" in the user's private folder ($XDG_RUNTIME_DIR
   when it is owned by the user with mode 0700, else /tmp/velix-<uid>). 0 for a service name
   holding "/" or a path too long. */
MEM_ATTRIBUTE int KX_DdeSocketPath(const char *service, char *path, size_t size)
{
  const char *folder = getenv("XDG_RUNTIME_DIR");
  struct stat st;
  char fallback[64];
  size_t k, at;
  if (strchr(service, '/') != NULL) return 0;
  if (folder == NULL || folder[0] == 0 || stat(folder, &st) != 0 || st.st_uid != getuid() ||
      (st.st_mode & 0777) != 0700)
  {
    snprintf(fallback, sizeof fallback, "/tmp/velix-%lu", (unsigned long)getuid());
    folder = fallback;
  }
  at = (size_t)snprintf(path, size, "%s/dde-", folder);
  if (at + strlen(service) + 6 > size) return 0;
  for (k = 0; service[k]; ++k)
    path[at++] = service[k] >= 'a' && service[k] <= 'z' ? (char)(service[k] - 'a' + 'A') : service[k];
  strcpy(path + at, ".sock");
  return 1;
}

/* One frame: kind, 32-bit little-endian length, payload (two parts, the second may be empty). */
MEM_ATTRIBUTE int KX_DdeSend(int fd, char kind, const char *a, size_t na, const char *b, size_t nb)
{
  unsigned char head[5];
  const size_t n = na + nb;
  head[0] = (unsigned char)kind;
  head[1] = (unsigned char)(n & 0xFF), head[2] = (unsigned char)((n >> 8) & 0xFF);
  head[3] = (unsigned char)((n >> 16) & 0xFF), head[4] = (unsigned char)((n >> 24) & 0xFF);
  return send(fd, head, 5, KX_SEND_FLAGS) == 5 && (na == 0 || send(fd, a, na, KX_SEND_FLAGS) == (ssize_t)na) &&
         (nb == 0 || send(fd, b, nb, KX_SEND_FLAGS) == (ssize_t)nb);
}

/* Reads exactly n bytes within timeoutMs per read; 0 on a time-out or a broken connection. */
MEM_ATTRIBUTE int KX_DdeRead(int fd, unsigned char *to, size_t n, int timeoutMs)
{
  size_t done = 0;
  while (done < n)
  {
    struct pollfd p;
    ssize_t k;
    p.fd = fd, p.events = POLLIN, p.revents = 0;
    if (poll(&p, 1, timeoutMs) <= 0) return 0;
    k = recv(fd, to + done, n - done, 0);
    if (k <= 0) return 0;
    done += (size_t)k;
  }
  return 1;
}

/* A frame's kind and payload (into KX_Arrival, cut at its size; longer payloads are read and
   dropped); 0 on a time-out, a broken connection or a payload above 1 MiB. */
MEM_ATTRIBUTE char KX_DdeFrame(int fd, int timeoutMs)
{
  unsigned char head[5], skip[256];
  size_t n, keep;
  if (!KX_DdeRead(fd, head, 5, timeoutMs)) return 0;
  n = (size_t)head[1] | (size_t)head[2] << 8 | (size_t)head[3] << 16 | (size_t)head[4] << 24;
  if (n > (1u << 20)) return 0;
  keep = n < KX_ARRIVAL_SIZE ? n : KX_ARRIVAL_SIZE;
  if (!KX_DdeRead(fd, (unsigned char *)KX_Arrival, keep, timeoutMs)) return 0;
  KX_Arrival[keep] = 0;
  for (n -= keep; n > 0; n -= n < sizeof skip ? n : sizeof skip)
    if (!KX_DdeRead(fd, skip, n < sizeof skip ? n : sizeof skip, timeoutMs)) return 0;
  return (char)head[0];
}

/* Opens the conversation on the service's socket (owned by the user) with the topic. */
MEM_ATTRIBUTE int KX_DdeOpen(const char *service, const char *topic)
{
  struct sockaddr_un a;
  struct stat st;
  int fd;
  memset(&a, 0, sizeof a);
  a.sun_family = AF_UNIX;
  if (!KX_DdeSocketPath(service, a.sun_path, sizeof a.sun_path)) return -1;
  if (stat(a.sun_path, &st) != 0 || st.st_uid != getuid()) return -1;
  fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  if (connect(fd, (struct sockaddr *)&a, sizeof a) != 0 || !KX_DdeSend(fd, 'C', topic, strlen(topic), "", 0) ||
      KX_DdeFrame(fd, 2000) != 'A')
  {
    close(fd);
    return -1;
  }
  return fd;
}

/* The item of this step: "{#n}" replaced by n plus the raised step counter. */
MEM_ATTRIBUTE void KX_DdeItem(const char *item, long long *counter, char *out, size_t size)
{
  const char *open = strchr(item, '{'), *close = strchr(item, '}'), *hash = strstr(item, "{#");
  char *end;
  long long n;
  snprintf(out, size, "%s", item);
  if (hash == NULL || open == NULL || close == NULL || close <= open) return;
  ++*counter;
  n = strtoll(hash + 2, &end, 10);
  if (end == hash + 2 || *end != '}') return;
  snprintf(out, size, "%.*s%lld%s", (int)(open - item), item, n + *counter, strchr(open, '}') + 1);
}
/*END*/

/*DDE-In*/
#INSERTBLOCK /*DDE conversation*/
/* A step: requests the item and reads the answer as the simulator does (trailing control
   characters dropped, the first "," read as ".", characters dropped from the end until the
   rest is a number; 0 when nothing is). */
MEM_ATTRIBUTE void DDEIn_fct(DDEINStruct *p, SVartyp *out)
{
  char item[KX_COMM_TEXT_SIZE + 16], *comma;
  size_t len;
  long double v = 0;
  KX_DdeItem(p->Item, &p->StepCounter, item, sizeof item);
  if (p->fd < 0) p->fd = KX_DdeOpen(p->ServerName, p->Topic);
  KX_Arrival[0] = 0;
  if (p->fd >= 0)
  {
    const char kind = KX_DdeSend(p->fd, 'R', item, strlen(item), "", 0) ? KX_DdeFrame(p->fd, 10000) : 0;
    if (kind == 0) KX_CloseSocket(&p->fd);
    if (kind != 'D') KX_Arrival[0] = 0;
  }
  len = strlen(KX_Arrival);
  while (len > 0 && (unsigned char)KX_Arrival[len - 1] < 32) KX_Arrival[--len] = 0;
  if ((comma = strchr(KX_Arrival, ',')) != NULL) *comma = '.';
  while (len > 0 && !KX_ParseReal(KX_Arrival, len, &v)) --len;
  *out = KX_RealSignal(len > 0 ? v : 0);
}
MEM_ATTRIBUTE void DDEIn_init(DDEINStruct *p, SVartyp *out)
{
  p->fd = -1, p->StepCounter = -1;
  DDEIn_fct(p, out);
}
MEM_ATTRIBUTE void DDEIn_free(DDEINStruct *p) { KX_CloseSocket(&p->fd); }
/*END*/

/*DDE-Out*/
#INSERTBLOCK /*DDE conversation*/
/* A step: pokes the value in the general form of 12 digits, DecSep as decimal separator. With a
   clock (Clocked) it sends only while the clock is above THRESHOLD (TriggerMode 1) or when it
   has just risen above it (TriggerMode 0); the item's step counter advances with the sends. */
MEM_ATTRIBUTE void DDEOut_fct(DDEOUTStruct *p, SVartyp in, SVartyp clock)
{
  char item[KX_COMM_TEXT_SIZE + 16], text[64], *point;
  unsigned char length[4];
  size_t n;
  const int high = p->Clocked && clock > THRESHOLD, send = !p->Clocked || (high && (p->TriggerMode || !p->ClockWasHigh));
  p->ClockWasHigh = high;
  if (!send) return;
  KX_DdeItem(p->Item, &p->StepCounter, item, sizeof item);
  KX_General(KX_SignalReal(in), 12, text);
  if (p->DecSep != '.' && (point = strchr(text, '.')) != NULL) *point = p->DecSep;
  if (p->fd < 0) p->fd = KX_DdeOpen(p->ServerName, p->Topic);
  if (p->fd < 0) return;
  n = strlen(item);
  length[0] = (unsigned char)(n & 0xFF), length[1] = (unsigned char)((n >> 8) & 0xFF);
  length[2] = (unsigned char)((n >> 16) & 0xFF), length[3] = (unsigned char)((n >> 24) & 0xFF);
  {
    char payload[sizeof item + 4];
    memcpy(payload, length, 4);
    memcpy(payload + 4, item, n);
    if (!KX_DdeSend(p->fd, 'P', payload, n + 4, text, strlen(text))) KX_CloseSocket(&p->fd);
  }
}
MEM_ATTRIBUTE void DDEOut_init(DDEOUTStruct *p, SVartyp in, SVartyp clock)
{
  p->fd = -1, p->StepCounter = -1;
  p->ClockWasHigh = p->Clocked && clock > THRESHOLD;
  DDEOut_fct(p, in, clock);
}
MEM_ATTRIBUTE void DDEOut_free(DDEOUTStruct *p) { KX_CloseSocket(&p->fd); }
/*END*/
