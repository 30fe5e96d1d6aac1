#pragma once
// The files a run writes, each held by one writer. Every writer of a run (signal and table
// outputs, state outputs, the message log, the optimisation protocol around the runs), and the
// code generator for its files, claims its file before anything of it is written: a claim is refused when another writer of the same
// run or study has the same file (under whatever name: the files are compared by identity), or
// when another run, in this program or another one, holds it (an advisory lock, flock; the
// program's file writer, rtl::TTextWriter, honours the same lock). The
// claim holds the lock until the run ends, or until the study ends when a study holds its runs'
// claims, so that no other run can start writing in between.
//
// A claim opens the file without truncating it; a file the claim had to create is removed again
// when the claim ends before its run started and nobody wrote into it, so a refused run leaves
// no file behind.
//
// The blocks that read a file while the run goes (a recording played step by step, a table or a
// start state read at the run's start, after the message log and the outputs have begun to
// write, a sound played at a message, a plug-in's text, sound and video files) note it too: a
// writer of the same run on that file would cut it short under the reader. A writer's claim is
// refused when a reader of the run has the file, and a reader's note when a writer of the run
// has it, whichever comes first. A note holds the file under a shared lock until the run ends:
// a run of another program that would write it is refused as by a writer's claim (readers
// share the file), and a file another program writes now is refused to the reader. A writer
// that only puts a new file in place once the run has ended (the end state) leaves every reader
// of the run what it read and is no conflict; while a reader of this run holds the file, that
// reader's lock keeps it from other programs' writers, and the writer takes its own lock once
// the readers are gone.
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velix {

struct TClaimResult {
  enum Kind { Granted, SharedInRun, ReadInRun, HeldElsewhere, Unwritable };
  Kind Result = Granted;
  std::string Other;   // SharedInRun: the writer that has the file; ReadInRun: the reader
  std::string Reason;  // Unwritable: the system's reason
  explicit operator bool() const { return Result == Granted; }
};

class TFileClaims {
 public:
  TFileClaims() = default;
  ~TFileClaims() { ReleaseAll(); }
  TFileClaims(const TFileClaims&) = delete;
  TFileClaims& operator=(const TFileClaims&) = delete;

  // A run's claims start: the writers of this run claim anew (a writer held for a study keeps
  // its file without a conflict with itself).
  void BeginRun();
  // `writer` names the writer in a message ("der Block \"Ausgang\"", "das Optimierungsprotokoll")
  // and is its identity: two claims of one writer text in one run are two writers.
  // `afterRun`: the writer writes nothing before the run has ended and then puts a whole new file
  // in place, so a reader of the run is no conflict.
  TClaimResult Claim(const std::string& writer, const std::string& path, bool afterRun = false);
  // A reader of this run (named like a writer) reads `path`: refused when a writer of the run has
  // that file (SharedInRun) or another program writes it now (HeldElsewhere). A file that is not
  // there, cannot be read or is no regular file is the reader's own check.
  TClaimResult NoteReader(const std::string& reader, const std::string& path);
  // The writer replaced its file under the same name (a backup kept, a new file made): the lock
  // moves to the file now there. False when another run took that file first.
  bool Renew(const std::string& writer);
  // The run passed its checks and its writers start: the files the claims made are theirs now
  // and stay, written or not.
  void RunStarted();
  // The run ended (or was refused): its claims end, unless a study holds them.
  void EndRun();
  // Claims from now until EndStudy are kept across the study's runs.
  void BeginStudy();
  void EndStudy();

  // A writer outside a run (the code generator's files) is done, or was refused: its claims end,
  // the run's stay.
  void EndWriter(const std::string& writer);

  // Whether `writer` holds a claim (for the checks of a writer that claims lazily).
  bool Holds(const std::string& writer) const;
  // How many claims and reader notes are held now (none between commands).
  size_t Count() const { return claims_.size(); }

 private:
  struct TClaim {
    std::string Writer;
    std::string Path;
    int Fd = -1;
    dev_t Dev = 0;
    ino_t Ino = 0;
    bool Created = false;
    bool Study = false;
    uint64_t Run = 0;
    bool Reader = false;    // a reader's note: the file open for reading, a shared lock
    bool AfterRun = false;  // a writer that writes only once the run has ended
    // Whether the claim's own lock is held. Within one program a reader's shared lock and a
    // writer's exclusive one on a file would refuse each other, so the claim that comes second
    // where the two may meet (a reader and the end state) leans on the first one's lock.
    bool Locked = false;
  };
  void Release(TClaim& claim);
  // After claims on the file (dev, ino) ended: a claim there that leant on another's lock takes
  // its own when no held lock of this program is left on the file.
  void Relock(dev_t dev, ino_t ino);
  void ReleaseWhere(const std::function<bool(const TClaim&)>& drop);
  void ReleaseAll();

  std::vector<TClaim> claims_;
  uint64_t run_ = 0;
  int studies_ = 0;
};

// The message of a refused claim: "<subject>: Die <noun> "<path>" schreibt schon <other>." and the
// like; Unwritable gives `unwritable` when given, else the file and the system's reason.
// How a block names itself as a writer: der Block "<name>".
std::string BlockWriterName(const std::string& blockName);

std::string ClaimRefusalText(const std::string& subject, const std::string& noun, const std::string& path,
                             const TClaimResult& result, const std::string& unwritable = {});

}  // namespace velix
