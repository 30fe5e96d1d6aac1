#pragma once
// The one message window all soft-PLC blocks of the process share, and its mailslot: an
// in-process queue that blocks with hidden editors write their newest log line into while a
// simulation runs. The host polls it after every step.
#include <QDialog>

#include <deque>
#include <string>

#include "plc/engine/MessageLog.h"

class QListWidget;

namespace velix::plc::plugin {

class TMSGDlg : public QDialog, public IPlcMailslot {
  Q_OBJECT
 public:
  explicit TMSGDlg(QWidget* owner = nullptr);

  // ---- the mailslot: exists from the first block's start to the last block's end ----
  void OpenMailslot();
  void CloseMailslot();
  void PollMailslot();
  bool IsOpen() const override { return Open; }
  void Write(const std::string& message) override;
  int OpenCount() const { return Count; }

  void AddLine(const std::string& text);
  QListWidget& List() { return *ListBox1; }

 private:
  QListWidget* ListBox1;
  std::deque<std::string> Waiting;  // each message as sent: the text and its zero byte
  bool Open = false;
  int Count = 0;
};

}  // namespace velix::plc::plugin
