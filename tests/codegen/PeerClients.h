#pragma once
// Peer clients of the TCP server blocks (tests/peers/tcp_peer.py in its client mode), the C
// text with which a compiled controller's test driver starts them and serves them, and the
// runtime folder in which a compiled controller finds a DDE service.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/codegen/CodegenFixture.h"

namespace velix::codegen::test {

inline std::string PeerScript() { return std::string(VELIX_SOURCE_DIR) + "/tests/peers/tcp_peer.py"; }

struct TClientPeer {
  std::string File;
  int Port;
  std::vector<std::string> Texts;
  std::vector<std::string> Args() const {
    std::vector<std::string> a = {"client", std::to_string(Port)};
    a.insert(a.end(), Texts.begin(), Texts.end());
    return a;
  }
};

// What the driver's file needs for ServeHook (its DriverPrelude).
inline constexpr const char* kServePrelude = "#include <time.h>\n";

// The driver's step 1: the same peers, started by the program, each served by polling the
// servers until its "done" line is in its file. The line decides; the minute only ends a hang
// (a time, not a count of rounds: a round whose poll finds an event returns at once).
inline std::string ServeHook(const TTempDir& dir, const std::vector<TClientPeer>& peers,
                             const std::vector<std::string>& polls) {
  std::string c = "time_t giveUp;\n    int done;\n    char line[512];\n    FILE *f;\n";
  for (const TClientPeer& p : peers) {
    // Output not yet written goes first, or the child would write it a second time.
    c += "    fflush(stdout);\n    if (fork() == 0)\n    {\n";
    c += "      if (freopen(\"" + dir / p.File + "\",\"w\",stdout) == NULL) _exit(126);\n";
    c += "      execl(\"/usr/bin/python3\",\"python3\",\"" + PeerScript() + "\"";
    for (const std::string& a : p.Args()) c += ",\"" + a + "\"";
    c += ",(char *)0);\n      _exit(127);\n    }\n";
    c += "    for (giveUp = time(NULL) + 60, done = 0; !done && time(NULL) < giveUp;)\n    {\n";
    for (const std::string& poll : polls) c += "      " + poll + "\n";
    c += "      if ((f = fopen(\"" + dir / p.File + "\",\"r\")) == NULL) continue;\n";
    c += "      while (fgets(line, sizeof line, f) != NULL) if (strncmp(line, \"done\", 4) == 0) done = 1;\n";
    c += "      fclose(f);\n    }\n";
  }
  return c;
}

// The compiled program finds the service in $XDG_RUNTIME_DIR, set here for its run only.
class TRuntimeFolder {
 public:
  explicit TRuntimeFolder(const std::string& dir) {
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  ~TRuntimeFolder() {
    if (old_) setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }

 private:
  std::optional<std::string> old_;
};

}  // namespace velix::codegen::test
