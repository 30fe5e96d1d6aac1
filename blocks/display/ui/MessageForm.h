#pragma once
// "Meldungen / Alarme": the list of all message entries with its options and the message log
// name; one window per program, bound to the message list of the core.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "blocks/display/MessageList.h"

class QPrinter;

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace velix::display::ui {

class TMessageForm : public QWidget {
 public:
  TMessageForm(TMessageList& list, QWidget* parent = nullptr);
  ~TMessageForm() override;

  // The operations the shell calls around loading and runs.
  void ShowMessageFileName();
  void ClearMessages();
  void LockFileOptions();
  void UnlockFileOptions();

  QTreeWidget* ListView() const { return list_; }
  QCheckBox* CB(int i) const { return cb_[i - 1]; }
  QLineEdit* MsgFileNameEdit() const { return fileEdit_; }
  QPushButton* FileButton() const { return fileButton_; }
  // "Meldungen &speichern..." with the name given (the dialog's answer); a file that cannot be
  // written is reported in an error box.
  bool SaveTo(const QString& fileName);
  // Called when the user closes (hides) the window; the main menu unchecks its item.
  std::function<void()> OnClosed;
  // The printout of a run: one message line per row in Courier New 10, on the default printer,
  // or, when no printer is installed, into a PDF "Meldungen.pdf" in the start folder (an earlier
  // one kept, see UseDefaultPrinterOrPdf), named in a box. The failure text when the job failed.
  static std::string PrintRunMessages(const std::vector<std::string>& lines);
  // The same lines as PDF into pdfName; false when the file cannot be written.
  static bool PrintMessageLines(const std::vector<std::string>& lines, const QString& pdfName);
  static bool PrintMessageLinesOn(QPrinter& printer, const std::vector<std::string>& lines);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void Change();
  // The controls from the options (the window's creation).
  void ShowOptions();
  void Refill();
  void EnableFileOptions(bool enabled);
  TMessageList& messages_;
  QTreeWidget* list_;
  QCheckBox* cb_[5];
  QRadioButton* rb_[3];
  QLineEdit* fileEdit_;
  QPushButton* fileButton_;
  bool guard_ = false;
  // The full width and bottom third of the screen's work area, frame included once the window
  // manager has framed the window (before that, the client area).
  void PlaceBottomThird();
  bool framedPlacement_ = false;
};

}  // namespace velix::display::ui
