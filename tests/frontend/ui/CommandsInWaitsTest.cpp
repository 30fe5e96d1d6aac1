// Another system opened while a dialog of a plug-in or a block waits for the user: the program
// started on an animation system with its plug-in beside it, a dialog opened as the user opens
// it (a press on its picture element, the block's edit command), and the open command sent
// meanwhile by an outside program (the control socket) or from the icon's menu.
//
// dialog                                  | opened by
// ----------------------------------------+-------------------------------------------------
// y(t) analysis ("Auswertung")            | press on its button in the operator picture
// text file of a dialog button            | press on the dialog button (a .TXT file)
// bitmap file of a dialog button          | press on the dialog button (a .BMP file)
// password of a switch                    | press on a switch that has a password
// the animation block's own dialog        | the block's edit command
// x sender: the socket's "SC 97", the icon menu's "Datei öffnen..."
//
// Each row: the command is accepted, the open box is not asked for and the system stays the
// same while the dialog is open; once the user closes it the open box comes (with no wait open)
// and the other system is loaded, the plug-in's picture gone; the program lives on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "blocks/coupling/userdll/User1.h"
#include "blocks/coupling/userdll/ui/UserDLLDialog.h"
#include "shell/RemoteControl.h"
#include "tests/frontend/ui/RuntimeFixture.h"

namespace velix::ui {
namespace {

using namespace velix::ui::test;

enum class TSender { Socket, IconMenu };

struct TRow {
  const char* Dialog;
  const char* Example;                                     // under examples/
  std::vector<std::pair<std::string, std::string>> Edits;  // replaced in the system file
  QPoint Press;                       // in the picture window; none: the block's edit command
  std::function<bool(QDialog*)> Is;  // the dialog that waits
};

std::function<bool(QDialog*)> Titled(const QString& title) {
  return [title](QDialog* d) { return d->windowTitle() == title; };
}

// The window showing a file, titled with its path.
std::function<bool(QDialog*)> Showing(const std::string& file) {
  return [name = QString::fromStdString(fs::path(file).filename().string())](QDialog* d) {
    return d->windowTitle().endsWith(name);
  };
}

// The plug-in's picture window (a top-level window whose class name ends so), or null.
QWidget* PictureWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && std::string(w->metaObject()->className()).ends_with("TPictureWindow")) return w;
  return nullptr;
}

model::TBlock* AnimationBlock(TMainForm& f) {
  for (int k = 0; k < f.BlockList.Count(); ++k)
    if (f.BlockList.Get(k)->TypeId == coupling::TUser1::kTypeId) return f.BlockList.Get(k);
  return nullptr;
}

// A client of the control socket that sends one line and picks up its answer without blocking
// the program's loop (the answer comes from inside the dialog's wait).
class TSocketLine {
 public:
  TSocketLine(const std::string& path, const std::string& line) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
      Close();
  }
  ~TSocketLine() { Close(); }
  // The answer line once it is whole; empty before.
  std::string Answer() {
    char chunk[64];
    ssize_t n;
    while (fd_ >= 0 && (n = recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT)) > 0)
      text_.append(chunk, static_cast<size_t>(n));
    const size_t end = text_.find('\n');
    return end == std::string::npos ? std::string() : text_.substr(0, end);
  }

 private:
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
  std::string text_;
};

class CommandsInWaits : public RuntimeTest {
 protected:
  // The example with its edits, in the test's folder; its path.
  std::string System(const TRow& row) {
    std::ifstream in(std::string(VELIX_SOURCE_DIR) + "/examples/" + row.Example, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [from, to] : row.Edits) {
      const size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    const fs::path file = dir / row.Example;
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  // The program with a display, its plug-ins beside it, listening on the test's socket.
  TMainWindow& StartOn(const std::string& file) {
    return StartWithPlugIns(&clock, {file}, socket);
  }
  TFakeClock clock;
  std::string socket = sockets / "control.sock";
};

TEST_F(CommandsInWaits, AnotherSystemIsOpenedOnlyOnceThePlugInsDialogIsClosed) {
  // A bitmap for the dialog button to show.
  const std::string bitmap = (dir / "BILD.BMP").string();
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  ASSERT_TRUE(image.save(QString::fromStdString(bitmap), "BMP"));
  const std::string textFile = std::string(VELIX_SOURCE_DIR) + "/examples/ANX_BUTTONS.TXT";
  const std::string dialogButton = "Hilfe#Bedienung\t380\t45\t80\t25\t0\t*.BMP\t0\t8\tANX_BUTTONS.TXT";
  // The picture window shows the picture from its row 25 on.
  const std::vector<TRow> rows = {
      {"y(t) analysis", "ANX_OPERATOR.BSY", {}, QPoint(375, 344 - 25), Titled(QStringLiteral("Auswertung"))},
      {"text file of a dialog button",
       "ANX_BUTTONS.BSY",
       {{dialogButton, "Hilfe#Bedienung\t380\t45\t80\t25\t0\t*.BMP\t0\t8\t" + textFile}},
       QPoint(420, 57 - 25),
       Showing(textFile)},
      {"bitmap file of a dialog button",
       "ANX_BUTTONS.BSY",
       {{dialogButton, "Hilfe#Bedienung\t380\t45\t80\t25\t0\t*.BMP\t0\t8\t" + bitmap}},
       QPoint(420, 57 - 25),
       Showing(bitmap)},
      {"password of a switch",
       "ANX_BUTTONS.BSY",
       {{"Aus#Ein\t20\t95\t80\t25\t2.5\t3\t1\t*.BMP\t0\t8\t-1\t\t1",
         "Aus#Ein\t20\t95\t80\t25\t2.5\t3\t1\t*.BMP\t0\t8\t-1\tgeheim#geheim\t1"}},
       QPoint(60, 107 - 25),
       Titled(QStringLiteral("Passwortschutz"))},
      {"the animation block's dialog",
       "ANX_BUTTONS.BSY",
       {},
       QPoint(),
       [](QDialog* d) { return dynamic_cast<TUserDLLDialog*>(d) != nullptr; }},
  };
  const std::string other = std::string(VELIX_SOURCE_DIR) + "/examples/PT2.BSY";
  for (const TRow& row : rows) {
    for (const TSender sender : {TSender::Socket, TSender::IconMenu}) {
      SCOPED_TRACE(std::string(row.Dialog) + (sender == TSender::Socket ? ", socket SC 97" : ", icon menu"));
      const std::string file = System(row);
      TMainWindow& w = StartOn(file);
      TMainForm& f = w.Form();
      model::TBlock* animation = AnimationBlock(f);
      ASSERT_NE(animation, nullptr);
      const int blocks = f.BlockList.Count();
      // The open box: counted, and whether it came before the handler that opened the dialog
      // had returned (the dialog and the element under it would be freed while in use).
      int asked = 0;
      bool handlerReturned = false, askedInsideTheHandler = false;
      f.AskOpenFileName = [&](std::string& name, const std::string&, uint8_t&) {
        ++asked;
        askedInsideTheHandler = askedInsideTheHandler || !handlerReturned;
        name = other;
        return true;
      };
      // The user: once the dialog is up, the command comes; the dialog stays open for a number
      // of rounds of events in which the command could act, then the user closes it.
      bool seen = false, accepted = false, closed = false;
      int rounds = 0, askedWhileOpen = -1;
      std::string heldSystem;
      std::unique_ptr<TSocketLine> client;
      QTimer user;
      QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || closed || !row.Is(dialog)) return;
        if (!seen) {
          seen = true;
          if (sender == TSender::Socket)
            client = std::make_unique<TSocketLine>(socket, "SC 97\n");
          else
            accepted = w.HandleSystemCommand(shell::SC_OPEN_FILE);
          return;
        }
        if (client && !accepted) accepted = client->Answer() == "OK";
        if (++rounds < 50 || !accepted) return;
        askedWhileOpen = asked;
        heldSystem = f.SystemFileName;
        closed = true;
        dialog->reject();
      });
      user.start(1);
      if (row.Press.isNull()) {
        animation->GetParameter();
      } else {
        QPointer<QWidget> picture = PictureWindow();
        ASSERT_FALSE(picture.isNull());
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
          if (picture.isNull()) break;
          const QPointF at(row.Press);
          const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
          QMouseEvent e(type, at, picture->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
          QApplication::sendEvent(picture, &e);
        }
      }
      handlerReturned = true;
      ASSERT_TRUE(SpinUntil([&] { return closed && asked > 0 && QApplication::activeModalWidget() == nullptr; }, 20000))
          << "dialog seen " << seen << ", command accepted " << accepted << ", open asked " << asked;
      user.stop();
      EXPECT_TRUE(accepted);
      EXPECT_EQ(askedWhileOpen, 0) << "the open box came while the dialog waited";
      EXPECT_EQ(heldSystem, file) << "the system changed under the open dialog";
      EXPECT_EQ(asked, 1);
      EXPECT_FALSE(askedInsideTheHandler);
      // The other system is loaded, the plug-in's picture gone with the old one.
      EXPECT_EQ(f.SystemFileName, other);
      EXPECT_NE(f.BlockList.Count(), blocks);
      EXPECT_EQ(AnimationBlock(f), nullptr);
      EXPECT_EQ(PictureWindow(), nullptr);
      program.reset();
    }
  }
}

}  // namespace
}  // namespace velix::ui
