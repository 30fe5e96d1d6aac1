#pragma once
// The bitmap library browser "Bitmap Library": every numbered bitmap of the standard or the
// user library as a thumbnail with its number and size; a double click shows one at full size.
#include <QDialog>
#include <QImage>

#include <functional>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace velix::anx {

// A bitmap of library 0 (standard) or 1 (user) by number; a null image when there is none.
using TLibraryBitmaps = std::function<QImage(int library, int id)>;

class TANXBMPLibDialog : public QDialog {
 public:
  TANXBMPLibDialog(TLibraryBitmaps libraries, QWidget* owner);
  void FillList();
  // The viewer for the selected item (nothing without a selection); null when none was made.
  void ListView1DblClick();
  QComboBox* ComboBox1;
  QComboBox* ComboBox2;
  QCheckBox* CheckBox1;
  QListWidget* ListView1;
  bool Filled = false;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  TLibraryBitmaps Libraries;
};

class TViewBMPDialog : public QDialog {
 public:
  explicit TViewBMPDialog(QWidget* owner);
  void SetBitmap(const QImage& bitmap, bool transparent);
  QImage Bitmap;
};

// The thumbnail of a bitmap (size x size, not transparent).
QImage ThumbnailImage(const QImage& bitmap, int size);

}  // namespace velix::anx
