// Requests from an outside program (the python client in tools/) reach the editors of the
// built RELVO.so: the reply, renaming, protected declarations, the modal window, several
// editors on one socket and a foreign user's connection.
#include <Qsci/qsciscintilla.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <QEventLoop>
#include <QProcess>

#include "platform/PrivateSocket.h"
#include "tests/plc_plugin/ui/RelvoTestHost.h"

namespace velix::plc::plugin::test {
namespace {

// Declarations of inputs and outputs close on line 6; the local section after them stays free.
const char kInterfaceProgram[] =
    "[AWL]\r\n"
    "PROGRAM P\r\n"
    "VAR_INPUT\r\n"
    "    A : INT;\r\n"
    "END_VAR\r\n"
    "VAR_OUTPUT   Y : INT;\r\n"
    "END_VAR\r\n"
    "VAR\r\n"
    "    H : INT;\r\n"
    "END_VAR\r\n"
    "         LD    A\r\n"
    "         ST    Y\r\n"
    "[<<<END-OF-AWL>>>]\r\n";

struct Shown {
  QString title;
  bool modal = false;
  int protectedLines = 0;
};

class RequestSocket : public RelvoHost {
 protected:
  std::string SocketPath() const { return sockets / "Relvo.sock"; }

  // Runs the python client and plays the user: every editor that comes up is noted and closed.
  // Returns the client's output lines once it has ended and `expectedShows` editors were seen.
  QStringList Request(const QStringList& parts, int expectedShows, bool closeShown = true) {
    QProcess client;
    client.setProgram(QStringLiteral("/usr/bin/python3"));
    client.setArguments(QStringList{QString::fromStdString(std::string(VELIX_SOURCE_DIR) + "/tools/relvo_request.py"),
                                    QStringLiteral("--socket"), QString::fromStdString(SocketPath())} +
                        parts);
    bool ended = false;
    QEventLoop loop;
    QTimer user;
    user.setInterval(0);
    long rounds = 0;
    QObject::connect(&user, &QTimer::timeout, [&] {
      for (QWidget* w : EditorWindows()) {
        if (!closeShown || !w->isVisible()) continue;
        Shown s;
        s.title = w->windowTitle();
        s.modal = w->windowModality() == Qt::ApplicationModal;
        if (auto* edit = w->findChild<QsciScintilla*>())
          while (s.protectedLines < edit->lines() && (edit->markersAtLine(s.protectedLines) & (1 << 3))) ++s.protectedLines;
        shows.push_back(s);
        w->close();
      }
      if ((ended && static_cast<int>(shows.size()) >= expectedShows) || ++rounds > 20'000'000) loop.quit();
    });
    QObject::connect(&client, &QProcess::finished, [&] { ended = true; });
    user.start();
    client.start();
    loop.exec();
    EXPECT_TRUE(ended);
    return QString::fromLocal8Bit(client.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  }

  std::vector<Shown> shows;
};

const QStringList kDone = {"D", "O", "N", "E", "EOF"};

TEST_F(RequestSocket, ShowModalBringsTheEditorUpRenamedAndWithProtectedDeclarations) {
  std::ofstream(dir + "/pump.awl", std::ios::binary) << kInterfaceProgram;
  AddBlock("PLC1", dir + "/pump.awl\r\n[BRK-LIST]\r\n0\r\n[WATCHLIST]\r\n0\r\n" + kEnd + "\r\n");
  struct Case {
    QStringList request;
    int shows;
    QString titleStart;
    int protectedLines;
  };
  const Case cases[] = {
      {{"SHOWMODAL"}, 1, "PLC1 [", 0},
      {{"SHOWMODAL", "PLC7"}, 1, "PLC7 [", 0},
      {{"HELLO"}, 0, "", 0},  // no keyword: nothing happens, the last reply is given again
      {{"SHOWMODAL", "PLC7", "x"}, 1, "PLC7 [", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.join(' ').toStdString());
    shows.clear();
    EXPECT_EQ(Request(c.request, c.shows), kDone);
    ASSERT_EQ(static_cast<int>(shows.size()), c.shows);
    if (c.shows == 0) continue;
    EXPECT_TRUE(shows[0].title.startsWith(c.titleStart)) << shows[0].title.toStdString();
    EXPECT_TRUE(shows[0].modal);
    EXPECT_EQ(shows[0].protectedLines, c.protectedLines);
  }
}

// The first instruction stands on the line of the last END_VAR: that line is protected as well.
TEST_F(RequestSocket, ProtectionReachesAnEndVarOnTheLineOfTheFirstInstruction) {
  std::ofstream(dir + "/pump.awl", std::ios::binary) << "[AWL]\r\n"
                                                        "PROGRAM P\r\n"
                                                        "VAR_OUTPUT   Y : INT;\r\n"
                                                        "END_VAR\r\n"
                                                        "VAR_INPUT\r\n"
                                                        "    A : INT;\r\n"
                                                        "END_VAR  LD    A\r\n"
                                                        "         ST    Y\r\n"
                                                        "[<<<END-OF-AWL>>>]\r\n";
  AddBlock("PLC1", dir + "/pump.awl\r\n[BRK-LIST]\r\n0\r\n[WATCHLIST]\r\n0\r\n" + kEnd + "\r\n");
  EXPECT_EQ(Request({"SHOWMODAL", "PLC1", "x"}, 1), kDone);
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].protectedLines, 6);
}

TEST_F(RequestSocket, SocketIsPrivateAndEachRequestReachesOneOfSeveralEditors) {
  AddBlock("PLC1", BlockData(dir + "/pump.awl"));
  AddBlock("PLC2", BlockData(dir + "/mixer.awl"));
  struct stat st {};
  ASSERT_EQ(stat(SocketPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(sockets.Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(Request({"SHOWMODAL"}, i), kDone);
    EXPECT_EQ(static_cast<int>(shows.size()), i);  // one editor per request, never both
  }
}

TEST_F(RequestSocket, ConnectionOfAnotherUserIsClosedUnanswered) {
  if (geteuid() != 0) GTEST_SKIP() << "switching to another user needs root";
  AddBlock("PLC1", BlockData(dir + "/pump.awl"));
  // Let the other user reach the socket at all, so that the peer check is what refuses it.
  chmod(sockets.Path().c_str(), 0711);
  chmod(SocketPath().c_str(), 0666);
  const std::string path = SocketPath();
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    const int fd = platform::ConnectSocket(path, SOCK_SEQPACKET);
    if (fd < 0) _exit(2);
    const char request[] = "SHOWMODAL INTRUDER";
    // The server may close the connection before the request is even sent: that is a refusal too.
    [[maybe_unused]] const ssize_t sent = send(fd, request, sizeof request - 1, MSG_NOSIGNAL);
    char c;
    _exit(recv(fd, &c, 1, 0) > 0 ? 1 : 0);  // closed (or reset) without a byte of reply
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  chmod(sockets.Path().c_str(), 0700);
  chmod(SocketPath().c_str(), 0600);
  // The same user is still served, and the refused request changed nothing.
  EXPECT_EQ(Request({"SHOWMODAL"}, 1), kDone);
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_TRUE(shows[0].title.startsWith("PLC1 ["));
}

TEST_F(RequestSocket, RequestDuringARunSwitchesTheBlockToAsynchronousSteps) {
  Block& b = AddBlock("PLC1", BlockData(dir + "/pump.awl", "1\r\n12\r\n0\r\n"));
  b.in[0] = 10;
  b.in[1] = 2;
  b.out[0] = -1;
  // The first cycle stops at the breakpoint; the request arrives while the step waits.
  bool asked = false;
  QTimer user;
  user.setInterval(0);
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (asked || EditorWindows().empty() || !EditorWindows()[0]->isVisible()) return;
    asked = true;
    EXPECT_EQ(Request({"SHOWMODAL"}, 0, false), kDone);
    TriggerAction(EditorWindows()[0], QStringLiteral("&Ausführen"));
  });
  user.start();
  ASSERT_TRUE(Start(b));
  user.stop();
  EXPECT_TRUE(asked);
  EXPECT_EQ(b.out[0], 5);  // the step that waited still returned with its whole cycle
  EXPECT_EQ(b.out[1], 6);
  // From the next step on, the breakpoint pauses the cycle and each step does one action.
  b.out[0] = -1;
  Step(b, 0.01L);
  EXPECT_EQ(b.out[0], -1);
  for (int i = 0; i < 3; ++i) {  // ST Y, LD Y, ADD 1
    TriggerAction(EditorWindows()[0], QStringLiteral("&Einzelne Anweisung"));
    Step(b, 0.01L * (i + 2));
    EXPECT_EQ(b.out[0], -1);
  }
  TriggerAction(EditorWindows()[0], QStringLiteral("&Einzelne Anweisung"));  // ST Z ends the cycle
  Step(b, 0.05L);
  EXPECT_EQ(b.out[0], 5);
  EXPECT_EQ(b.out[1], 6);
  End(b);
}

// An editor already up (here minimised from the parameter dialog) comes back and to the front.
TEST_F(RequestSocket, ShowModalRestoresAnEditorThatIsAlreadyShown) {
  std::ofstream(dir + "/pump.awl", std::ios::binary) << kInterfaceProgram;
  AddBlock("PLC1", dir + "/pump.awl\r\n[BRK-LIST]\r\n0\r\n[WATCHLIST]\r\n0\r\n" + kEnd + "\r\n");
  ASSERT_EQ(EditorWindows().size(), 1u);
  QWidget* editor = EditorWindows()[0];
  editor->showMinimized();
  QApplication::processEvents();
  ASSERT_TRUE(editor->isMinimized());
  EXPECT_EQ(Request({"SHOWMODAL", "PLC1"}, 0, false), kDone);
  for (int i = 0; i < 1000 && editor->isMinimized(); ++i) QApplication::processEvents();
  EXPECT_FALSE(editor->isMinimized());
  EXPECT_TRUE(editor->isVisible());
  editor->hide();
}

}  // namespace
}  // namespace velix::plc::plugin::test
