/*
 * Runs the shared message window's mailslot: OpenMailslot and CloseMailslot count the started
 * blocks, and the first open clears both the queue and the list. Write queues a message only while
 * the mailslot is open, and PollMailslot moves the queue into the list, showing the window when it
 * is hidden.
 */
#include "plc/plugin/ui/MessageWindow.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace velix::plc::plugin {

TMSGDlg::TMSGDlg(QWidget* owner) : QDialog(owner, Qt::Window | Qt::WindowStaysOnTopHint), ListBox1(new QListWidget) {
  setObjectName(QStringLiteral("MSGDlg"));
  setWindowTitle(QStringLiteral("Meldungen der Relvo-Blöcke"));
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ListBox1);
  resize(512, 179);
}

void TMSGDlg::OpenMailslot() {
  if (Count == 0) {
    Open = true;
    Waiting.clear();
    ListBox1->clear();
  }
  ++Count;
}

void TMSGDlg::CloseMailslot() {
  if (Count <= 0) return;
  if (--Count == 0) {
    // The mailslot goes with the last block's end: what waits unread goes with it.
    Open = false;
    Waiting.clear();
  }
}

void TMSGDlg::Write(const std::string& message) {
  if (Open) Waiting.push_back(message + '\0');
}

void TMSGDlg::PollMailslot() {
  while (Open && !Waiting.empty()) {
    const std::string message = std::move(Waiting.front());
    Waiting.pop_front();
    // A message is cut at its first zero byte, so text written after an embedded zero is not
    // shown.
    AddLine(message.substr(0, message.find('\0')));
  }
}

void TMSGDlg::AddLine(const std::string& text) {
  if (!isVisible()) show();
  ListBox1->addItem(QString::fromStdString(text));
}

}  // namespace velix::plc::plugin
