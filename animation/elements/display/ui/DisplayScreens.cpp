#include "animation/elements/display/ui/DisplayScreens.h"

#include "animation/Picture.h"
#include "animation/elements/display/InfoTextServices.h"
#include "animation/ui/PictureWindow.h"
#include "animation/ui/SmallDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QToolTip>

namespace velix::anx {

namespace {

QWidget* WindowOf(TPicture& picture) { return dynamic_cast<QWidget*>(picture.Effects); }

class TQtInfoTextScreen : public TInfoTextServices {
 public:
  void ShowHint(TPicture& window, int x, int y, const std::string& text) override {
    QWidget* w = WindowOf(window);
    if (w == nullptr) return;
    QToolTip::showText(w->mapToGlobal(QPoint(x, y)), QString::fromStdString(text), w);
  }
  void HideHint(TPicture&) override { QToolTip::hideText(); }
  void Beep() override { QApplication::beep(); }
  void ShowMemo(TPicture& window, const std::vector<std::string>& lines) override {
    TMemoDialog dialog(WindowOf(window));
    for (const std::string& line : lines) dialog.Memo1->appendPlainText(QString::fromStdString(line));
    dialog.exec();
  }
  void OpenWithViewer(TPicture& window, const std::string& file) override {
    OpenWithRegisteredViewer(WindowOf(window), QString::fromStdString(file));
  }
  void ShowError(const std::string& text) override {
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Fehler"),
                          QString::fromStdString(text));
  }
  std::string PlugInFolder() const override { return (anx::PlugInFolder() + "/").toStdString(); }
};

}  // namespace

void InstallDisplayScreens() {
  static TQtInfoTextScreen screen;
  SetInfoTextServices(&screen);
}

}  // namespace velix::anx
