#pragma once
// "RTF-Viewer": shows an RTF file through our own reader in a rich-text control; status panel 1
// says "Geändert" once the text was edited.
#include <QMainWindow>

#include <functional>

class QLabel;
class QTextEdit;

namespace velix::ui {

class TRichEditForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TRichEditForm(QWidget* parent = nullptr);
  // Loads the file; false (the window unchanged) when it cannot be read.
  bool LoadRtfViewerFile(const QString& fileName);
  void SetRtfViewerFileName(const QString& fileName);
  void ShowRtfViewerModified();

  QTextEdit* Editor;
  QLabel* StatusPanel0;
  QLabel* StatusPanel1;
  QString FileName;
  // Called with the new visibility whenever the window is shown or hidden.
  std::function<void(bool)> OnVisibilityChanged;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

}  // namespace velix::ui
