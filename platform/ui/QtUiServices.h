#pragma once
// The user-interface services on Qt: modal message boxes with German buttons that answer the
// classic button ids, the system beep and a progress window. When the program runs without a
// display (the "offscreen" or "minimal" platform) or unattended, every box is written to a log
// stream and answered with its default button, so such a run never waits for a click.
#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/UiServices.h"

class QAbstractButton;
class QMessageBox;
class QProgressDialog;
class QWidget;

namespace velix::ui {

class TQtUiServices : public TUiServices {
 public:
  // Boxes belong to `owner` when given, else to the active window; the log receives the boxes
  // answered without a user (std::cerr when none is given).
  explicit TQtUiServices(QWidget* owner = nullptr, std::ostream* log = nullptr);
  ~TQtUiServices() override;

  // Unattended runs (command-line batch runs) never show a box.
  void SetUnattended(bool unattended) { unattended_ = unattended; }
  // True when boxes are shown to a user: attended, and a real display is present.
  bool Interactive() const;

  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  void Beep() override;
  void ProgressStart(const std::string& text, int total) override;
  void ProgressStep(int done) override;
  void ProgressEnd() override;
  // The wait cursor over the whole application while busy (nothing unattended); a box shown
  // meanwhile gets the ordinary arrow, since it waits for a click.
  void BeginBusy() override;
  void EndBusy() override;

  // The box MessageBox shows, built but not shown: buttons left to right with their ids, the
  // MB_DEFBUTTONn button as default, the icon by the flags. `ids` maps each button to its id.
  std::unique_ptr<QMessageBox> BuildBox(const std::string& text, const std::string& caption, unsigned flags,
                                        std::map<QAbstractButton*, int>& ids) const;

  // False without a GUI application or on the "offscreen"/"minimal" platforms.
  static bool HasDisplay();
  // Line ends as the classic boxes accept them (CR LF, LF CR, lone CR) turned into "\n".
  static QString BoxText(const std::string& text);

 private:
  QPointer<QWidget> owner_;
  std::ostream* log_;
  bool unattended_ = false;
  TUnattendedUiServices fallback_;
  std::unique_ptr<QProgressDialog> progress_;
  std::vector<bool> busy_;  // per open busy call: whether it set the wait cursor
};

// The services every window and control of the program uses; a TQtUiServices made on first use
// unless one was set (tests install a scripted one). Pass nullptr to go back to the default.
//
// Plug-ins (ANX.so, RELVO.so) link their own copy of this library. Setting the services also
// hands them to every such copy in the process through the application object, so a plug-in's
// box is shown, logged to stderr or answered by a script exactly like the program's own: an
// unattended run never waits for a plug-in. A copy whose host set nothing uses its own default.
TUiServices& AppUiServices();
void SetAppUiServices(TUiServices* services);

}  // namespace velix::ui
