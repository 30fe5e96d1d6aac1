#pragma once
// The program's application object. Qt does not let an exception pass through its event
// dispatch, so one that escapes an event handler (a button, a menu item, a timer, a socket
// notifier) would end the program. Here it ends at the dispatch instead: the error is shown
// with its text and the program keeps running. Its dispatch also keeps the conventions of the
// platform's controls (ControlConventions.h) for every window of the program and its plug-ins.
#include <QApplication>

#include <functional>
#include <string>

namespace velix::ui {

class TGuardedApplication : public QApplication {
 public:
  TGuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // How a caught error is reported; the program's message box when not set.
  void SetFaultReporter(std::function<void(const std::string&)> report) { report_ = std::move(report); }
  int CaughtFaults() const { return caught_; }

 private:
  void Report(const std::string& text);
  std::function<void(const std::string&)> report_;
  int caught_ = 0;
};

}  // namespace velix::ui
