/* A preload library that records every call of a traced program that makes, opens for writing,
 * truncates, renames, links or removes a file (or makes a folder), and whether the program's
 * writer door was on the calling thread's stack then: the door counts itself in the program's
 * thread-local `velix_write_door_depth`, found here by its name.
 *
 * Switched on by VELIX_WRITE_TRACE, the Unix datagram socket the records are sent to, one a
 * datagram (a socket, not a file: a file-size limit of the traced program must not touch its trace,
 * and no write of the trace is one of the program's). A process records when
 * its program's file name is one of VELIX_WRITE_TRACE_PROGRAMS (names separated by ':') or when
 * an ancestor recorded (VELIX_WRITE_TRACE_ACTIVE=1, set here for the children); the shells and
 * tools of a test around the program are left alone.
 *
 * One line a call, fields separated by tabs:
 *   pid  program  call  door(0/1)  result(0 or errno)  flags  path  second-path  frames
 * paths made absolute; frames are the calling code as "module+0xoffset" (return addresses), the
 * system's own libraries left out, innermost first. Each process starts with a line of call
 * "#folders" whose path fields are its settings, runtime and cache folders and its control
 * socket's folder, and whose door field says whether the program has the door's count. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#define EXPORT __attribute__((visibility("default")))

static int trace_fd = -1;
static int active;
static __thread int busy;
static __thread int* door_depth;
static __thread int door_looked;

static const char* program_name(void) {
  static char name[256];
  if (!name[0]) {
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "?";
    exe[n] = 0;
    const char* slash = strrchr(exe, '/');
    const char* base = slash ? slash + 1 : exe;
    const size_t len = strnlen(base, sizeof name - 1);
    memcpy(name, base, len);
    name[len] = 0;
  }
  return name;
}

static int announced_pid, start_pid;
/* Whether the program has the door's count at all (looked up once, at the start). */
static int door_found;

/* The process's own folders, where the program keeps what is its own (settings, runtime files,
 * caches, the control socket): one line before its calls, and again in a child the program forked
 * (its calls come under a pid of their own). */
static void announce(void) {
  announced_pid = (int)getpid();
  char line[4 * PATH_MAX + 128], config[PATH_MAX] = "", cache[PATH_MAX] = "", control[PATH_MAX] = "";
  const char* home = getenv("HOME");
  const char* xc = getenv("XDG_CONFIG_HOME");
  const char* xk = getenv("XDG_CACHE_HOME");
  const char* run = getenv("XDG_RUNTIME_DIR");
  const char* socket_path = getenv("VELIX_CONTROL_SOCKET");
  if (socket_path && *socket_path) {
    snprintf(control, sizeof control, "%s", socket_path);
    char* slash = strrchr(control, '/');
    if (slash) *slash = 0;
  }
  if (xc && *xc) snprintf(config, sizeof config, "%s", xc);
  else if (home && *home) snprintf(config, sizeof config, "%s/.config", home);
  if (xk && *xk) snprintf(cache, sizeof cache, "%s", xk);
  else if (home && *home) snprintf(cache, sizeof cache, "%s/.cache", home);
  const int n = snprintf(line, sizeof line, "%d\t%s\t#folders\t%d\t0\t-\t%s\t%s\t%s\t%s\n", (int)getpid(),
                         program_name(), door_found, config, run ? run : "", cache, control);
  if (n > 0 && (size_t)n < sizeof line) send(trace_fd, line, (size_t)n, MSG_NOSIGNAL);
}

__attribute__((constructor)) static void start_trace(void) {
  const char* file = getenv("VELIX_WRITE_TRACE");
  if (!file || !*file) return;
  const char* inherited = getenv("VELIX_WRITE_TRACE_ACTIVE");
  if (inherited && strcmp(inherited, "1") == 0) {
    active = 1;
  } else {
    const char* programs = getenv("VELIX_WRITE_TRACE_PROGRAMS");
    const char* me = program_name();
    const size_t len = strlen(me);
    for (const char* p = programs; p && *p;) {
      const char* end = strchr(p, ':');
      const size_t n = end ? (size_t)(end - p) : strlen(p);
      if (n == len && strncmp(p, me, n) == 0) active = 1;
      p = end ? end + 1 : p + n;
    }
  }
  if (!active) return;
  setenv("VELIX_WRITE_TRACE_ACTIVE", "1", 1);
  start_pid = (int)getpid();
  door_found = dlsym(RTLD_DEFAULT, "velix_write_door_depth") != NULL;
  struct sockaddr_un to;
  memset(&to, 0, sizeof to);
  to.sun_family = AF_UNIX;
  if (strlen(file) >= sizeof to.sun_path) {
    active = 0;
    return;
  }
  memcpy(to.sun_path, file, strlen(file));
  trace_fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (trace_fd < 0 || connect(trace_fd, (struct sockaddr*)&to, sizeof to) != 0) {
    active = 0;
    return;
  }
  announce();
  /* backtrace() loads its unwinder on its first call: done now, outside every traced call. */
  void* frames[2];
  busy = 1;
  backtrace(frames, 2);
  busy = 0;
}

static int door_on_stack(void) {
  if (!door_looked) {
    door_looked = 1;
    door_depth = (int*)dlsym(RTLD_DEFAULT, "velix_write_door_depth");
  }
  return door_depth && *door_depth > 0;
}

/* Appends a field separator. */
static size_t tab(char* out, size_t at, size_t size) {
  if (at + 1 < size) out[at++] = '\t';
  return at;
}

/* Appends `text` to `out` (of `size`), tabs and line ends replaced. */
static size_t put(char* out, size_t at, size_t size, const char* text) {
  for (; text && *text && at + 1 < size; ++text) out[at++] = (*text == '\t' || *text == '\n') ? '?' : *text;
  return at;
}

/* The absolute name of `path` as seen from `dirfd`. */
static void absolute(char* out, size_t size, int dirfd, const char* path) {
  out[0] = 0;
  if (!path) return;
  if (path[0] == '/') {
    snprintf(out, size, "%s", path);
    return;
  }
  char base[PATH_MAX] = "";
  if (dirfd == AT_FDCWD) {
    if (!getcwd(base, sizeof base)) strcpy(base, "?");
  } else {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
    const ssize_t n = readlink(link, base, sizeof base - 1);
    base[n > 0 ? n : 0] = 0;
  }
  snprintf(out, size, "%s/%s", base, path);
}

static void fd_name(char* out, size_t size, int fd) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, out, size - 1);
  out[n > 0 ? n : 0] = 0;
}

static int system_library(const char* module) {
  return strncmp(module, "/lib/", 5) == 0 || strncmp(module, "/lib64/", 7) == 0 || strncmp(module, "/usr/lib", 8) == 0 ||
         strstr(module, "velix_write_trace") != NULL;
}

static void record(const char* call, int result, const char* flags, const char* path1, const char* path2) {
  if ((int)getpid() != announced_pid) announce();
  const int door = door_on_stack();
  char line[8192];
  size_t at = (size_t)snprintf(line, sizeof line, "%d\t%s\t%s\t%d\t%d\t%s\t", (int)getpid(), program_name(), call, door,
                               result, flags);
  at = put(line, at, sizeof line, path1);
  at = tab(line, at, sizeof line);
  at = put(line, at, sizeof line, path2);
  at = tab(line, at, sizeof line);
  /* A child the program forked and that has not exec'd yet may run between fork and exec, where
   * the unwinder and dladdr could wait on a lock another thread held at the fork: no frames. */
  if (!door && (int)getpid() == start_pid) {
    void* frames[48];
    const int n = backtrace(frames, 48);
    int kept = 0;
    for (int i = 1; i < n && kept < 8; ++i) {
      Dl_info info;
      if (!dladdr(frames[i], &info) || !info.dli_fname) continue;
      if (system_library(info.dli_fname)) continue;
      /* The program itself may be known by the name it was started under: its file instead. */
      const char* module = info.dli_fname;
      char exe[PATH_MAX];
      if (module[0] != '/') {
        const ssize_t k = readlink("/proc/self/exe", exe, sizeof exe - 1);
        exe[k > 0 ? k : 0] = 0;
        module = exe;
      }
      char frame[PATH_MAX + 40];
      snprintf(frame, sizeof frame, "%s%s+0x%lx", kept ? ";" : "", module,
               (unsigned long)((char*)frames[i] - (char*)info.dli_fbase));
      at = put(line, at, sizeof line, frame);
      ++kept;
    }
  }
  if (at + 1 >= sizeof line) at = sizeof line - 2;
  line[at++] = '\n';
  send(trace_fd, line, at, MSG_NOSIGNAL);
}

/* Entering and leaving a traced call: errno is kept for the caller. */
#define ENTER() (active && !busy ? (busy = 1) : 0)
#define LEAVE(on) \
  do {             \
    if (on) busy = 0; \
  } while (0)

static void* real(const char* name) {
  void* f = dlsym(RTLD_NEXT, name);
  if (!f) abort();
  return f;
}

static int opens_for_writing(int flags) {
  return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC | O_APPEND)) != 0
#ifdef __O_TMPFILE
         || (flags & __O_TMPFILE) == __O_TMPFILE
#endif
      ;
}

static int has_mode(int flags) {
  return (flags & O_CREAT) != 0
#ifdef __O_TMPFILE
         || (flags & __O_TMPFILE) == __O_TMPFILE
#endif
      ;
}

static int traced_openat(const char* call, int (*f)(int, const char*, int, ...), int dirfd, const char* path,
                         int flags, mode_t mode) {
  const int on = opens_for_writing(flags) ? ENTER() : 0;
  const int fd = f(dirfd, path, flags, mode);
  if (on) {
    const int error = fd < 0 ? errno : 0;
    char name[PATH_MAX], fl[32];
    absolute(name, sizeof name, dirfd, path);
    snprintf(fl, sizeof fl, "0x%x", flags);
    record(call, error, fl, name, "");
    LEAVE(on);
    errno = error ? error : errno;
  }
  return fd;
}

#define OPEN_LIKE(name)                                                             \
  EXPORT int name(const char* path, int flags, ...) {                               \
    static int (*f)(int, const char*, int, ...);                                    \
    if (!f) f = (int (*)(int, const char*, int, ...))real("openat");                \
    mode_t mode = 0;                                                                \
    if (has_mode(flags)) {                                                          \
      va_list ap;                                                                   \
      va_start(ap, flags);                                                          \
      mode = va_arg(ap, mode_t);                                                    \
      va_end(ap);                                                                   \
    }                                                                               \
    return traced_openat(#name, f, AT_FDCWD, path, flags, mode);                    \
  }
OPEN_LIKE(open)
OPEN_LIKE(open64)

#define OPENAT_LIKE(name)                                                           \
  EXPORT int name(int dirfd, const char* path, int flags, ...) {                    \
    static int (*f)(int, const char*, int, ...);                                    \
    if (!f) f = (int (*)(int, const char*, int, ...))real("openat");                \
    mode_t mode = 0;                                                                \
    if (has_mode(flags)) {                                                          \
      va_list ap;                                                                   \
      va_start(ap, flags);                                                          \
      mode = va_arg(ap, mode_t);                                                    \
      va_end(ap);                                                                   \
    }                                                                               \
    return traced_openat(#name, f, dirfd, path, flags, mode);                       \
  }
OPENAT_LIKE(openat)
OPENAT_LIKE(openat64)

/* The checked forms a fortified build calls (no mode: O_CREAT is refused there). */
EXPORT int __open_2(const char* path, int flags) { return open(path, flags); }
EXPORT int __open64_2(const char* path, int flags) { return open(path, flags); }
EXPORT int __openat_2(int dirfd, const char* path, int flags) { return openat(dirfd, path, flags); }
EXPORT int __openat64_2(int dirfd, const char* path, int flags) { return openat(dirfd, path, flags); }

EXPORT int creat(const char* path, mode_t mode) { return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode); }
EXPORT int creat64(const char* path, mode_t mode) { return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode); }

static int writes_mode(const char* mode) { return mode && strpbrk(mode, "wa+") != NULL; }

#define FOPEN_LIKE(name)                                                            \
  EXPORT FILE* name(const char* path, const char* mode) {                           \
    static FILE* (*f)(const char*, const char*);                                    \
    if (!f) f = (FILE * (*)(const char*, const char*)) real(#name);                 \
    const int on = writes_mode(mode) ? ENTER() : 0;                                 \
    FILE* file = f(path, mode);                                                     \
    if (on) {                                                                       \
      const int error = file ? 0 : errno;                                           \
      char abs[PATH_MAX];                                                           \
      absolute(abs, sizeof abs, AT_FDCWD, path);                                    \
      record(#name, error, mode, abs, "");                                          \
      LEAVE(on);                                                                    \
      errno = error ? error : errno;                                                \
    }                                                                               \
    return file;                                                                    \
  }
FOPEN_LIKE(fopen)
FOPEN_LIKE(fopen64)

#define FREOPEN_LIKE(name)                                                          \
  EXPORT FILE* name(const char* path, const char* mode, FILE* stream) {             \
    static FILE* (*f)(const char*, const char*, FILE*);                             \
    if (!f) f = (FILE * (*)(const char*, const char*, FILE*)) real(#name);          \
    const int on = writes_mode(mode) ? ENTER() : 0;                                 \
    FILE* file = f(path, mode, stream);                                             \
    if (on) {                                                                       \
      const int error = file ? 0 : errno;                                           \
      char abs[PATH_MAX];                                                           \
      absolute(abs, sizeof abs, AT_FDCWD, path);                                    \
      record(#name, error, mode, abs, "");                                          \
      LEAVE(on);                                                                    \
      errno = error ? error : errno;                                                \
    }                                                                               \
    return file;                                                                    \
  }
FREOPEN_LIKE(freopen)
FREOPEN_LIKE(freopen64)

/* A call on names: `dir1`/`p1` and `dir2`/`p2` (p2 may be NULL). */
#define DONE(call, result, dir1, p1, dir2, p2)                                      \
  do {                                                                              \
    const int error = (result) < 0 ? errno : 0;                                     \
    char a[PATH_MAX], b[PATH_MAX];                                                  \
    absolute(a, sizeof a, dir1, p1);                                                \
    absolute(b, sizeof b, dir2, p2);                                                \
    record(call, error, "-", a, b);                                                 \
    LEAVE(on);                                                                      \
    errno = error ? error : errno;                                                  \
  } while (0)

EXPORT int truncate(const char* path, off_t length) {
  static int (*f)(const char*, off_t);
  if (!f) f = (int (*)(const char*, off_t))real("truncate");
  const int on = ENTER();
  const int r = f(path, length);
  if (on) DONE("truncate", r, AT_FDCWD, path, AT_FDCWD, NULL);
  return r;
}
EXPORT int truncate64(const char* path, off_t length) { return truncate(path, length); }

EXPORT int ftruncate(int fd, off_t length) {
  static int (*f)(int, off_t);
  if (!f) f = (int (*)(int, off_t))real("ftruncate");
  const int on = ENTER();
  const int r = f(fd, length);
  if (on) {
    const int error = r < 0 ? errno : 0;
    char name[PATH_MAX];
    fd_name(name, sizeof name, fd);
    record("ftruncate", error, "-", name, "");
    LEAVE(on);
    errno = error ? error : errno;
  }
  return r;
}
EXPORT int ftruncate64(int fd, off_t length) { return ftruncate(fd, length); }

EXPORT int rename(const char* from, const char* to) {
  static int (*f)(const char*, const char*);
  if (!f) f = (int (*)(const char*, const char*))real("rename");
  const int on = ENTER();
  const int r = f(from, to);
  if (on) DONE("rename", r, AT_FDCWD, from, AT_FDCWD, to);
  return r;
}

EXPORT int renameat(int d1, const char* from, int d2, const char* to) {
  static int (*f)(int, const char*, int, const char*);
  if (!f) f = (int (*)(int, const char*, int, const char*))real("renameat");
  const int on = ENTER();
  const int r = f(d1, from, d2, to);
  if (on) DONE("renameat", r, d1, from, d2, to);
  return r;
}

EXPORT int renameat2(int d1, const char* from, int d2, const char* to, unsigned flags) {
  static int (*f)(int, const char*, int, const char*, unsigned);
  if (!f) f = (int (*)(int, const char*, int, const char*, unsigned))real("renameat2");
  const int on = ENTER();
  const int r = f(d1, from, d2, to, flags);
  if (on) DONE("renameat2", r, d1, from, d2, to);
  return r;
}

EXPORT int link(const char* from, const char* to) {
  static int (*f)(const char*, const char*);
  if (!f) f = (int (*)(const char*, const char*))real("link");
  const int on = ENTER();
  const int r = f(from, to);
  if (on) DONE("link", r, AT_FDCWD, from, AT_FDCWD, to);
  return r;
}

EXPORT int linkat(int d1, const char* from, int d2, const char* to, int flags) {
  static int (*f)(int, const char*, int, const char*, int);
  if (!f) f = (int (*)(int, const char*, int, const char*, int))real("linkat");
  const int on = ENTER();
  const int r = f(d1, from, d2, to, flags);
  if (on) DONE("linkat", r, d1, from, d2, to);
  return r;
}

/* A link's text is no file of the call: only the link's own name is recorded. */
EXPORT int symlink(const char* target, const char* name) {
  static int (*f)(const char*, const char*);
  if (!f) f = (int (*)(const char*, const char*))real("symlink");
  const int on = ENTER();
  const int r = f(target, name);
  if (on) DONE("symlink", r, AT_FDCWD, name, AT_FDCWD, NULL);
  return r;
}

EXPORT int symlinkat(const char* target, int dirfd, const char* name) {
  static int (*f)(const char*, int, const char*);
  if (!f) f = (int (*)(const char*, int, const char*))real("symlinkat");
  const int on = ENTER();
  const int r = f(target, dirfd, name);
  if (on) DONE("symlinkat", r, dirfd, name, AT_FDCWD, NULL);
  return r;
}

#define ON_NAME(name, fn)                                                           \
  EXPORT int name(const char* path) {                                               \
    static int (*f)(const char*);                                                   \
    if (!f) f = (int (*)(const char*))real(fn);                                     \
    const int on = ENTER();                                                         \
    const int r = f(path);                                                          \
    if (on) DONE(#name, r, AT_FDCWD, path, AT_FDCWD, NULL);                         \
    return r;                                                                       \
  }
ON_NAME(unlink, "unlink")
ON_NAME(remove, "remove")
ON_NAME(rmdir, "rmdir")

EXPORT int unlinkat(int dirfd, const char* path, int flags) {
  static int (*f)(int, const char*, int);
  if (!f) f = (int (*)(int, const char*, int))real("unlinkat");
  const int on = ENTER();
  const int r = f(dirfd, path, flags);
  if (on) DONE("unlinkat", r, dirfd, path, AT_FDCWD, NULL);
  return r;
}

EXPORT int mkdir(const char* path, mode_t mode) {
  static int (*f)(const char*, mode_t);
  if (!f) f = (int (*)(const char*, mode_t))real("mkdir");
  const int on = ENTER();
  const int r = f(path, mode);
  if (on) DONE("mkdir", r, AT_FDCWD, path, AT_FDCWD, NULL);
  return r;
}

EXPORT int mkdirat(int dirfd, const char* path, mode_t mode) {
  static int (*f)(int, const char*, mode_t);
  if (!f) f = (int (*)(int, const char*, mode_t))real("mkdirat");
  const int on = ENTER();
  const int r = f(dirfd, path, mode);
  if (on) DONE("mkdirat", r, dirfd, path, AT_FDCWD, NULL);
  return r;
}

/* The temporary-name makers open their file inside the C library, where no call is seen. */
#define TEMP_LIKE(name, params, args)                                               \
  EXPORT int name params {                                                          \
    static int(*f) params;                                                          \
    if (!f) f = (int(*) params)real(#name);                                         \
    const int on = ENTER();                                                         \
    const int r = f args;                                                           \
    if (on) DONE(#name, r, AT_FDCWD, pattern, AT_FDCWD, NULL);                      \
    return r;                                                                       \
  }
TEMP_LIKE(mkstemp, (char* pattern), (pattern))
TEMP_LIKE(mkstemp64, (char* pattern), (pattern))
TEMP_LIKE(mkostemp, (char* pattern, int flags), (pattern, flags))
TEMP_LIKE(mkostemp64, (char* pattern, int flags), (pattern, flags))
TEMP_LIKE(mkstemps, (char* pattern, int suffix), (pattern, suffix))
TEMP_LIKE(mkstemps64, (char* pattern, int suffix), (pattern, suffix))
TEMP_LIKE(mkostemps, (char* pattern, int suffix, int flags), (pattern, suffix, flags))
TEMP_LIKE(mkostemps64, (char* pattern, int suffix, int flags), (pattern, suffix, flags))

EXPORT char* mkdtemp(char* pattern) {
  static char* (*f)(char*);
  if (!f) f = (char* (*)(char*))real("mkdtemp");
  const int on = ENTER();
  char* r = f(pattern);
  if (on) DONE("mkdtemp", r ? 0 : -1, AT_FDCWD, pattern, AT_FDCWD, NULL);
  return r;
}
