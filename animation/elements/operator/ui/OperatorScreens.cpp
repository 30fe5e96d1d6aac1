/*
 * Qt side of the operator services: beep, plug-in folder, key state, the y(t) analysis dialog and
 * error messages. InstallOperatorScreens registers the widget kinds and the button screens on
 * every call, but it creates the key tracker and the services only once while that tracker lives.
 * The tracker is parented to the application. When the tracker is destroyed, the services object
 * is deleted, and it is unregistered if it is still the current one.
 */
#include "animation/elements/operator/ui/OperatorScreens.h"

#include "animation/elements/operator/OperatorServices.h"
#include "animation/elements/operator/ui/ButtonScreens.h"
#include "animation/elements/operator/ui/KeyStateTracker.h"
#include "animation/elements/operator/ui/OperatorWidgets.h"
#include "animation/elements/operator/ui/YTAnalyzeDialog.h"
#include "animation/Picture.h"
#include "animation/WindowEffects.h"
#include "animation/ui/PictureWindow.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/UserWait.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

namespace velix::anx {

namespace {

class TQtOperatorScreens : public TOperatorServices {
 public:
  explicit TQtOperatorScreens(TKeyStateTracker* keys) : Keys_(keys) {}
  void Beep() override { QApplication::beep(); }
  std::string PlugInFolder() const override { return (anx::PlugInFolder() + "/").toStdString(); }
  // The QPointer becomes null once the tracker is destroyed, and this then answers false for every
  // key.
  bool IsKeyDown(int32_t keyCode) override { return Keys_ != nullptr && Keys_->IsKeyDown(keyCode); }
  void ShowAnalysis(TPicture& window, TGraph& plot, bool printEnabled, bool saveEnabled) override {
    // owned by the picture window, so it stays in front of it
    auto* owner = dynamic_cast<QWidget*>(window.Effects);
    // The dialog is modal and lives on this stack frame; the print and save buttons follow the
    // element's settings.
    TYTAnalyzeDialog dialog(window, plot, owner != nullptr ? owner : QApplication::activeWindow());
    dialog.PrintButton()->setEnabled(printEnabled);
    dialog.SaveButton()->setEnabled(saveEnabled);
    ::velix::ui::ExecModal(dialog);
  }
  void ShowError(const std::string& text) override {
    velix::ui::AppUiServices().MessageBox(text, "Fehler", MB_OK | MB_ICONERROR);
  }

 private:
  QPointer<TKeyStateTracker> Keys_;
};

}  // namespace

void InstallOperatorScreens() {
  RegisterOperatorWidgets();
  InstallButtonScreens();
  static QPointer<QObject> owner;
  // A live tracker means the services are already in place; after the tracker has been destroyed,
  // a later call installs a fresh pair.
  if (owner) return;
  // Owned by the application, so the filter ends with it.
  auto* keys = new TKeyStateTracker(QCoreApplication::instance());
  owner = keys;
  auto* screens = new TQtOperatorScreens(keys);
  // The deleter runs when the tracker goes away, so the services never keep calling a tracker that
  // no longer exists.
  QObject::connect(keys, &QObject::destroyed, [screens] {
    if (OperatorServices() == screens) SetOperatorServices(nullptr);
    delete screens;
  });
  SetOperatorServices(screens);
}

}  // namespace velix::anx
