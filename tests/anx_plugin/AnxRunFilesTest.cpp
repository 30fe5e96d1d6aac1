// The animation plug-in's files go through the program's writer the host hands it: the online
// message file of a message list is claimed with the run's files (a file another writer has, of
// this run or of another program, refuses the run before anything is written), is written where
// its name leads, and a failure is told naming the block and the file and ends the run on an
// error; a whole file the plug-in writes (the picture sequence) is held and told the same way.
// The files a picture reads during the run (an info text's file, a sound, a clip, the file a
// dialog button shows, the image files its bitmaps, metafiles and operator elements draw) are
// noted with the run's readers through the same service.
#undef VELIX_USERDLL_PLUGINS
#define VELIX_USERDLL_PLUGINS VELIX_BINARY_DIR  // the animation plug-in sits beside the program
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/ElementFactory.h"
#include "animation/elements/display/ImageGraph.h"
#include "animation/elements/display/InfoTextGraph.h"
#include "animation/elements/display/MsgListGraph.h"
#include "animation/elements/display/SoundGraph.h"
#include "animation/elements/display/VideoGraph.h"
#include "animation/elements/operator/BitmapButtonGraph.h"
#include "animation/elements/operator/BitmapSequenceGraph.h"
#include "animation/elements/operator/ButtonGraph.h"
#include "animation/elements/operator/DialogButtonGraph.h"
#include "animation/elements/operator/DynBitmapGraphs.h"
#include "animation/elements/operator/StateBitmapGraphs.h"
#include "animation/elements/operator/SwitchGraph.h"
#include "animation/elements/operator/YTAnalyzeGraph.h"
#include "blocks/display/FileOutput.h"
#include "foundation/FileClaims.h"
#include "platform/rtl/TextFile.h"
#include "blocks/coupling/userdll/PlugInFiles.h"
#include "platform/rtl/Cp1252.h"
#include "tests/support/OtherProgram.h"
#include "tests/userdll/UserDllFixture.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace velix::coupling::test {
namespace {

const std::string kAnx = std::string(VELIX_BINARY_DIR) + "/ANX.so";

struct TPrivateSettings {
  fs::path Root = fs::temp_directory_path() / ("velix_anxfiles_config_" + std::to_string(getpid()));
  TPrivateSettings() {
    fs::create_directories(Root);
    ::setenv("XDG_CONFIG_HOME", Root.c_str(), 1);
  }
  ~TPrivateSettings() {
    std::error_code ec;
    fs::remove_all(Root, ec);
  }
} gPrivateSettings;

template <class F>
F Export(const char* name) {
  void* handle = ::dlopen(kAnx.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) handle = ::dlopen(kAnx.c_str(), RTLD_NOW);
  return reinterpret_cast<F>(handle != nullptr ? ::dlsym(handle, name) : nullptr);
}

using TLoadAnx = void (*)(TPlugInParams*, const char*);

// Another program's run holding a file: an open file with the lock every run holds.
struct THeld {
  int Fd = -1;
  explicit THeld(const fs::path& file) {
    Fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd >= 0 && ::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(Fd);
      Fd = -1;
    }
  }
  ~THeld() {
    if (Fd >= 0) ::close(Fd);
  }
};

// A file-size limit for this process, its signal ignored (writes fail with EFBIG instead).
struct TSizeLimit {
  rlimit Old{};
  void (*OldHandler)(int) = nullptr;
  explicit TSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &Old);
    OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = Old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);
  }
};

class AnxRunFilesTest : public UserDllTest {
 protected:
  // A placed picture block whose one message list says "Alarm" in the first step and writes it
  // to `onlineFile`.
  TUser1* AddPicture(const std::string& blockName, const std::string& onlineFile) {
    return AddPicture(blockName, [&](anx::TPicture& picture) {
      auto& list = static_cast<anx::TMsgListGraph&>(
          picture.Add(std::make_unique<anx::TMsgListGraph>(picture, picture.Values)));
      list.Input = "1.0";  // a constant: a whole number would name an input
      list.Threshold = 0.5L;
      list.TimeMode = 0;
      list.MsgText = "Alarm";
      list.SaveOnlineFile = onlineFile;
    });
  }
  // A placed picture block with the elements `place` puts on its picture.
  TUser1* AddPicture(const std::string& blockName, const std::function<void(anx::TPicture&)>& place) {
    anx::TPicture picture;
    place(picture);
    const fs::path anxFile = dir / (blockName + ".anx");
    WriteAll(anxFile, anx::WritePictureFile(picture));
    TUser1* u = Add(blockName, "ANX.DLL");
    EXPECT_TRUE(u->Bound());
    const auto load = Export<TLoadAnx>("LoadANXFile");
    const auto ports = Export<TGetNumberOfInputsOutputs2>("GetNumberOfInputsOutputs2");
    if (!u->Bound() || !load || !ports) return u;
    load(&u->Params, rtl::Utf8ToCp1252(anxFile.string()).c_str());
    ports(&u->Port, u->Params.ParameterFile, u->Params.UserData, u->Params.Reserved);
    u->TakePortCounts();
    return u;
  }

  // The boxes shown since the last look.
  std::string Boxes() {
    std::string all;
    const std::vector<std::string> texts = BoxTexts();
    for (size_t k = seen_; k < texts.size(); ++k) all += texts[k] + "\n";
    seen_ = texts.size();
    return all;
  }

 private:
  size_t seen_ = 0;
};

enum class TOutcome { Written, Refused, Failed };

// Places an element of the keyword on a picture, set up by `set` with the file's name.
template <class T>
std::function<void(anx::TPicture&, const std::string&)> Placing(const char* keyword,
                                                                std::function<void(T&, const std::string&)> set) {
  return [=](anx::TPicture& p, const std::string& f) { set(static_cast<T&>(p.Add(anx::CreateElement(p, keyword))), f); };
}

// The message list's online file against every case of a file the run writes.
TEST_F(AnxRunFilesTest, TheOnlineFileIsClaimedWrittenThroughTheProgramAndItsFailuresTold) {
  struct TCase {
    const char* Name;
    // Prepares the folder; returns the name the picture stores.
    std::function<std::string(const fs::path&)> Setup;
    TOutcome Expected;
    const char* Told;  // a text of the message (empty: none)
    // The file the lines reach (relative to the case folder), when written.
    const char* Reached;
  };
  const std::string kOld = "FREMD\r\n";
  const TCase cases[] = {
      {"a free file, replaced",
       [&](const fs::path& d) {
         WriteAll(d / "online.txt", kOld);
         return (d / "online.txt").string();
       },
       TOutcome::Written, "", "online.txt"},
      {"held by another program's run",
       [&](const fs::path& d) {
         WriteAll(d / "online.txt", kOld);
         return (d / "online.txt").string();
       },
       TOutcome::Refused, "wird gerade von einem anderen Lauf geschrieben", nullptr},
      {"another writer of the same run", [&](const fs::path& d) { return (d / "online.txt").string(); },
       TOutcome::Refused, "schreibt schon der Block", nullptr},
      {"a folder in its place",
       [&](const fs::path& d) {
         fs::create_directories(d / "online.txt");
         return (d / "online.txt").string();
       },
       TOutcome::Refused, "kann nicht angelegt werden", nullptr},
      {"a missing folder", [&](const fs::path& d) { return (d / "fehlt" / "online.txt").string(); },
       TOutcome::Refused, "kann nicht angelegt werden", nullptr},
      {"a symbolic link, written through",
       [&](const fs::path& d) {
         fs::create_directories(d / "ziel");
         WriteAll(d / "ziel" / "echt.txt", kOld);
         fs::create_symlink(d / "ziel" / "echt.txt", d / "link.txt");
         return (d / "link.txt").string();
       },
       TOutcome::Written, "", "ziel/echt.txt"},
      {"a dangling link, its file made",
       [&](const fs::path& d) {
         fs::create_directories(d / "ziel");
         fs::create_symlink(d / "ziel" / "neu.txt", d / "link.txt");
         return (d / "link.txt").string();
       },
       TOutcome::Written, "", "ziel/neu.txt"},
      {"a Windows name that resolves into an existing folder",
       [&](const fs::path& d) {
         fs::create_directories(d / "ergebnis");
         return d.string() + "\\ERGEBNIS\\online.txt";
       },
       TOutcome::Written, "", "ergebnis/online.txt"},
      {"a size limit", [&](const fs::path& d) { return (d / "online.txt").string(); }, TOutcome::Failed,
       "kann nicht geschrieben werden", nullptr},
  };
  const auto held = std::string(cases[1].Name);
  const auto sameRun = std::string(cases[2].Name);
  const auto limited = std::string(cases[8].Name);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    b.Form.ClearModel();
    const fs::path d = dir / "case";
    fs::remove_all(d);
    fs::create_directories(d);
    const std::string stored = c.Setup(d);
    TUser1* picture = AddPicture("Bild", stored);
    if (c.Name == sameRun) AddPicture("Bild 2", stored);
    ASSERT_TRUE(picture->Bound());
    Boxes();
    std::unique_ptr<THeld> other;
    if (c.Name == held) {
      other = std::make_unique<THeld>(d / "online.txt");
      ASSERT_GE(other->Fd, 0);
    }
    bool started = false;
    {
      std::unique_ptr<TSizeLimit> limit;
      if (c.Name == limited) limit = std::make_unique<TSizeLimit>(3);
      started = b.Run.RunToEnd();
    }
    const std::string told = Boxes();
    switch (c.Expected) {
      case TOutcome::Written:
        EXPECT_TRUE(started) << told;
        EXPECT_FALSE(b.Form.RunFault) << told;
        EXPECT_EQ(told, "");
        EXPECT_EQ(ReadAll(d / c.Reached), "Alarm\r\n");
        break;
      case TOutcome::Refused:
        EXPECT_FALSE(started);
        EXPECT_NE(told.find(c.Told), std::string::npos) << told;
        EXPECT_NE(told.find("online.txt"), std::string::npos) << told;
        // Nothing of any file was written: the other writer's file keeps its bytes.
        if (fs::is_regular_file(d / "online.txt")) {
          EXPECT_EQ(ReadAll(d / "online.txt"), c.Name == held ? kOld : "");
        }
        break;
      case TOutcome::Failed:
        EXPECT_TRUE(b.Form.RunFault) << told;
        EXPECT_NE(told.find(c.Told), std::string::npos) << told;
        EXPECT_NE(told.find("Bild: "), std::string::npos) << told;
        EXPECT_NE(told.find("online.txt"), std::string::npos) << told;
        break;
    }
    // The run gave back every claim it took.
    EXPECT_EQ(b.Form.FileClaims.Count(), 0u);
    // A link the user named stays a link.
    if (c.Reached != nullptr && std::string(c.Reached).rfind("ziel/", 0) == 0) {
      EXPECT_TRUE(fs::is_symlink(d / "link.txt"));
    }
  }
}

// A whole file the plug-in writes (a picture of the sequence) through the block's service: a file
// another program's run holds is refused and kept, a failure is told naming block and file and,
// in a run, is the run's error; written, the file is whole and a link stays a link.
TEST_F(AnxRunFilesTest, AWholeFileOfThePlugInGoesThroughTheProgramsWriter) {
  TUser1* picture = AddPicture("Bild", "");
  ASSERT_TRUE(picture->Bound());
  std::unique_ptr<TFileService> service = MakeBlockFiles(*picture);
  const fs::path d = dir / "whole";
  fs::create_directories(d / "ziel");
  WriteAll(d / "held.bmp", "FREMD");
  fs::create_symlink(d / "ziel" / "neu.bmp", d / "link.bmp");
  fs::create_directories(d / "ordner.bmp");
  struct TCase {
    const char* Name;
    fs::path File;
    bool Running;
    bool Written;
    const char* Told;
  };
  const TCase cases[] = {
      {"a new file", d / "bild_0001.bmp", true, true, ""},
      {"held by another program's run", d / "held.bmp", true, false, "anderen Lauf"},
      {"a dangling link", d / "link.bmp", true, true, ""},
      {"a folder in its place", d / "ordner.bmp", true, false, "kann nicht geschrieben werden"},
      {"a missing folder", d / "fehlt" / "bild_0001.bmp", true, false, "kann nicht geschrieben werden"},
      {"a missing folder, outside a run", d / "fehlt" / "bild_0002.bmp", false, false,
       "kann nicht geschrieben werden"},
  };
  THeld other(d / "held.bmp");
  ASSERT_GE(other.Fd, 0);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Boxes();
    b.Form.RunFault = false;
    b.Form.Running = c.Running;
    const bool written = WritePlugInFile(service->Table(), c.File.string(), "BM-Bild");
    b.Form.Running = false;
    EXPECT_EQ(written, c.Written);
    const std::string told = Boxes();
    if (c.Written) {
      EXPECT_EQ(told, "");
      EXPECT_EQ(ReadAll(fs::is_symlink(c.File) ? d / "ziel" / "neu.bmp" : c.File), "BM-Bild");
      EXPECT_FALSE(b.Form.RunFault);
    } else {
      EXPECT_NE(told.find(c.Told), std::string::npos) << told;
      EXPECT_NE(told.find("Bild: "), std::string::npos) << told;
      EXPECT_NE(told.find(c.File.filename().string()), std::string::npos) << told;
      // In a run the failure is the run's error; outside one, the job's.
      EXPECT_EQ(b.Form.RunFault, c.Running);
      EXPECT_EQ(b.Form.SwitchJobStatus, c.Running ? 0 : 2);
    }
  }
  EXPECT_TRUE(fs::is_symlink(d / "link.bmp"));
  EXPECT_EQ(ReadAll(d / "held.bmp"), "FREMD");
}

// The files a picture reads during the run, each kind of element crossed with the cases of a
// reader's file: a writer of the same run on it refuses the run naming both blocks; another
// program writing it now refuses the run naming the picture's block and the file; during the run
// another program's writers (its run's claim, its writer outside a run) are refused the file and
// find it free once the run has ended. A program whose service lacks the reader's member (an
// older program) still runs the picture: it holds no readers. A file the run never reads from
// (a bitmap by library number, a missing file, a state no click reaches, the file a disabled
// dialog button would show) is held in none of the cases.
TEST_F(AnxRunFilesTest, TheFilesAPictureReadsInTheRunAreHeldWithTheRunsReaders) {
  struct TKind {
    const char* Name;
    const char* File;
    bool Read;  // the run may read the file
    std::function<void(anx::TPicture&, const std::string&)> Place;
  };
  const TKind kinds[] = {
      {"info text shown in the memo", "info.txt", true,
       [](anx::TPicture& p, const std::string& f) {
         auto& e = static_cast<anx::TInfoTextGraph&>(p.Add(anx::CreateElement(p, "INFOTEXT")));
         e.TextFile = f;
         e.OutputMode = 1;
         e.Text.clear();
       }},
      {"sound", "ton.wav", true,
       [](anx::TPicture& p, const std::string& f) {
         static_cast<anx::TSoundGraph&>(p.Add(anx::CreateElement(p, "SOUND"))).File = f;
       }},
      {"video", "film.avi", true,
       [](anx::TPicture& p, const std::string& f) {
         static_cast<anx::TAVIGraph&>(p.Add(anx::CreateElement(p, "AVI"))).File = f;
       }},
      {"dialog button", "zeige.txt", true,
       [](anx::TPicture& p, const std::string& f) {
         static_cast<anx::TDlgButtonGraph&>(p.Add(anx::CreateElement(p, "DLGBUTTON"))).DisplayedFile = f;
       }},
      {"bitmap", "bild.bmp", true,
       Placing<anx::TBitmapGraph>("BITMAP", [](auto& e, const std::string& f) { e.File = f; })},
      {"metafile", "bild.wmf", true,
       Placing<anx::TWMFGraph>("WMF", [](auto& e, const std::string& f) { e.File = f; })},
      {"button's bitmap", "taste.bmp", true,
       Placing<anx::TButtonGraph>("BUTTON", [](auto& e, const std::string& f) { e.BMP = f; })},
      {"switch's bitmap", "schalter.bmp", true,
       Placing<anx::TSwitchGraph>("SWITCH", [](auto& e, const std::string& f) { e.BMP = f; })},
      {"analysis button's bitmap", "analyse.bmp", true,
       Placing<anx::TYTAnalyzeGraph>("YTANALYZE", [](auto& e, const std::string& f) { e.BMP = f; })},
      {"dialog button's bitmap", "dialog.bmp", true,
       Placing<anx::TDlgButtonGraph>("DLGBUTTON", [](auto& e, const std::string& f) { e.BMP = f; })},
      {"dialog button the run disables, its bitmap", "dialog.bmp", true,
       Placing<anx::TDlgButtonGraph>("DLGBUTTON",
                                              [](auto& e, const std::string& f) {
                                                e.BMP = f;
                                                e.SimEnabled = 0;
                                              })},
      {"dynamic bitmap, its on state", "an.bmp", true,
       Placing<anx::TDynBMPGraph>("DYNBMP", [](auto& e, const std::string& f) { e.OnBMP = f; })},
      {"dynamic bitmap, its off state", "aus.bmp", true,
       Placing<anx::TDynBMPGraph>("DYNBMP", [](auto& e, const std::string& f) { e.OffBMP = f; })},
      {"state bitmap, its on state", "an.bmp", true,
       Placing<anx::TStateBMPGraph>("STATEBMP", [](auto& e, const std::string& f) { e.OnBMP = f; })},
      {"state bitmap, its off state", "aus.bmp", true,
       Placing<anx::TStateBMPGraph>("STATEBMP", [](auto& e, const std::string& f) { e.OffBMP = f; })},
      {"bitmap button, its last state", "zustand.bmp", true,
       Placing<anx::TBMPButtonGraph>("BMPBUTTON",
                                              [](auto& e, const std::string& f) {
                                                e.BMPCount = 3;
                                                e.BMP[2] = f;
                                              })},
      {"bitmap sequence, its last frame", "bild3.bmp", true,
       Placing<anx::TBMPSequenceGraph>("BMPSEQ",
                                                [](auto& e, const std::string& f) {
                                                  e.BMPCount = 3;
                                                  e.BMP[2] = f;
                                                })},
      // Files the run never reads.
      {"bitmap by library number", "7", false,
       Placing<anx::TBitmapGraph>("BITMAP", [](auto& e, const std::string&) { e.File = "7"; })},
      {"bitmap whose file is missing", "bild.bmp", false,
       Placing<anx::TBitmapGraph>("BITMAP",
                                           [](auto& e, const std::string& f) {
                                             e.File = (fs::path(f).parent_path() / "fehlt" / "bild.bmp").string();
                                           })},
      {"button's bitmap by library number", "7", false,
       Placing<anx::TButtonGraph>("BUTTON", [](auto& e, const std::string&) { e.BMP = "7"; })},
      {"bitmap button, a state beyond its count", "zustand.bmp", false,
       Placing<anx::TBMPButtonGraph>("BMPBUTTON",
                                              [](auto& e, const std::string& f) {
                                                e.BMPCount = 2;
                                                e.BMP[2] = f;
                                              })},
      {"bitmap sequence, a frame beyond its count", "bild3.bmp", false,
       Placing<anx::TBMPSequenceGraph>("BMPSEQ",
                                                [](auto& e, const std::string& f) {
                                                  e.BMPCount = 2;
                                                  e.BMP[2] = f;
                                                })},
      {"dialog button the run disables, the file it would show", "zeige.txt", false,
       Placing<anx::TDlgButtonGraph>("DLGBUTTON",
                                              [](auto& e, const std::string& f) {
                                                e.DisplayedFile = f;
                                                e.SimEnabled = 0;
                                              })},
  };
  enum class TCase { SameRunWriter, AnotherProgramWrites, AnotherProgramDuringTheRun, OlderProgram };
  const TCase cases[] = {TCase::SameRunWriter, TCase::AnotherProgramWrites, TCase::AnotherProgramDuringTheRun,
                         TCase::OlderProgram};
  const std::string clip = ReadAll(std::string(VELIX_TEST_DATA) + "/animation/clip_silent.avi");
  ASSERT_FALSE(clip.empty());
  // What a second program started now meets on the file: its run's claim and its writer outside
  // a run (the system save and the like).
  // One program asks both, one after the other (its claim given back before its writer comes).
  auto otherWriters = [](const std::string& file) {
    const int both = velix::test::InAnotherProgram([&] {
      int claim = 0;
      {
        TFileClaims claims;
        claims.BeginRun();
        claim = static_cast<int>(claims.Claim("der Block \"Fremd\"", file).Result);
      }
      rtl::TTextWriter out{fs::path(file)};
      return claim * 2 + (out.HeldElsewhere() ? 1 : 0);
    });
    return both < 0 ? std::make_pair(-1, -1) : std::make_pair(both / 2, both % 2);
  };
  std::unique_ptr<TFileService> olderService;
  TVelixFiles older{};
  for (const TKind& kind : kinds) {
    for (const TCase c : cases) {
      SCOPED_TRACE(std::string(kind.Name) + ", case " + std::to_string(static_cast<int>(c)));
      b.Form.ClearModel();
      b.Form.RunFault = false;
      const fs::path d = dir / "reads";
      fs::remove_all(d);
      fs::create_directories(d);
      const fs::path file = d / kind.File;
      const std::string old = file.extension() == ".avi" ? clip : "ALT\r\n";
      WriteAll(file, old);
      TUser1* picture = AddPicture("Bild", [&](anx::TPicture& p) { kind.Place(p, file.string()); });
      ASSERT_TRUE(picture->Bound());
      // A source whose steps look at the file from another program while the run goes.
      auto* source = b.Add("Quelle", 0, 1);
      std::pair<int, int> during{-1, -1};
      source->OnSimulate = [&](shell::test::TTestBlock&, long double) {
        if (during.first < 0) during = otherWriters(file.string());
      };
      if (c == TCase::SameRunWriter) {
        auto* out = new display::TFileOutput(&b.Form);
        b.Form.BlockList.Add(out);
        out->BlockName = "Ausgang";
        out->FileName = file.string();
        TRunBench::Wire(source, out);
      }
      if (c == TCase::OlderProgram) {
        // The service as a program built before readers were noted hands it: without the member.
        const auto hand = Export<TSetHostFilesDLL>("SetHostFilesDLL");
        ASSERT_NE(hand, nullptr);
        olderService = MakeBlockFiles(*picture);
        older = *olderService->Table();
        older.Size = offsetof(TVelixFiles, NoteRunReader);
        older.NoteRunReader = nullptr;
        hand(&picture->Params, &older);
      }
      std::unique_ptr<velix::test::TSecondProgramHolds> other;
      if (c == TCase::AnotherProgramWrites) {
        other = std::make_unique<velix::test::TSecondProgramHolds>(file);
        ASSERT_TRUE(other->Held);
      }
      Boxes();
      const bool started = b.Run.RunToEnd();
      other.reset();
      const std::string told = Boxes();
      if (!kind.Read) {
        // Nothing held: the run goes in every case, and another program finds the file free.
        EXPECT_TRUE(started) << told;
        EXPECT_EQ(told, "");
        if (c == TCase::AnotherProgramDuringTheRun || c == TCase::OlderProgram) {
          EXPECT_EQ(during, std::make_pair(static_cast<int>(TClaimResult::Granted), 0));
        }
        if (c != TCase::SameRunWriter) {
          EXPECT_EQ(ReadAll(file), old);
        }
        EXPECT_EQ(b.Form.FileClaims.Count(), 0u);
        continue;
      }
      switch (c) {
        case TCase::SameRunWriter:
          // Refused by whichever of the two the run asks first, naming both and the file.
          EXPECT_FALSE(started);
          EXPECT_TRUE(told.find("Ausgang: Die Ausgabedatei \"" + file.string() + "\" liest schon der Block \"Bild\".") !=
                          std::string::npos ||
                      told.find("Bild: Die Datei \"" + file.string() + "\" schreibt schon der Block \"Ausgang\".") !=
                          std::string::npos)
              << told;
          break;
        case TCase::AnotherProgramWrites:
          EXPECT_FALSE(started);
          EXPECT_NE(told.find("Bild: Die Datei \"" + file.string() + "\" wird gerade von einem anderen Lauf geschrieben."),
                    std::string::npos)
              << told;
          break;
        case TCase::AnotherProgramDuringTheRun:
          EXPECT_TRUE(started) << told;
          EXPECT_EQ(during.first, static_cast<int>(TClaimResult::HeldElsewhere));
          EXPECT_EQ(during.second, 1) << "another program's writer outside a run";
          break;
        case TCase::OlderProgram:
          EXPECT_TRUE(started) << told;
          EXPECT_EQ(during.first, static_cast<int>(TClaimResult::Granted));
          break;
      }
      // Whatever happened, the file is as it was and free again.
      EXPECT_EQ(ReadAll(file), old);
      EXPECT_EQ(b.Form.FileClaims.Count(), 0u);
      EXPECT_EQ(otherWriters(file.string()), std::make_pair(static_cast<int>(TClaimResult::Granted), 0));
    }
  }
}

}  // namespace
}  // namespace velix::coupling::test
