#pragma once
// The dialog of the characteristic map: ranges, counts, interpolation, the 101 x 101 grid
// (editable only inside the active table), *.fwm load and save and the 3-D preview. The block
// changes only through a successful OK.
#include <memory>

#include <QWidget>

#include "blocks/sources_dynamic/ui/ParamDialog.h"
#include "blocks/static_logic/KennfeldPreview.h"

class QCheckBox;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace velix {
class TDataFileDialogs;
}
namespace velix::blocks {
class TKennfeld;
}

namespace velix::ui {

class TUpDown;
class TKennfeldDialog;

// The white preview area: the core painting blitted from an off-screen image.
class TKennfeldPreviewBox : public QWidget {
 public:
  TKennfeldPreviewBox(TKennfeldDialog& dialog, QWidget* parent);
  // The picture the box shows, at its size.
  QImage Render();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  TKennfeldDialog& dialog_;
};

class TKennfeldDialog : public TParamDialog {
 public:
  static constexpr int kGridSize = 101;
  TKennfeldDialog(QWidget* owner, blocks::TKennfeld& block, TDataFileDialogs* files = nullptr);
  ~TKennfeldDialog() override;

  TRealEdit *xMinEdit, *xMaxEdit, *yMinEdit, *yMaxEdit;
  TIntegerEdit *nxEdit, *nyEdit;
  TUpDown *UpDown1, *UpDown2;
  QCheckBox* InterpolCB;
  QTableWidget* StringGrid;
  QPushButton *Button1, *Button2, *Button3;
  QScrollArea* ScrollBox1;
  TKennfeldPreviewBox* PaintBox;

  // Ranges not empty and every active cell a number; with messages 1109 or 1616 (the bad cell
  // made current), caption 1002.
  bool CheckInput(bool showMessages);
  // The grid as the preview draws it (valid only after CheckInput passed).
  blocks::TKennfeldSurface Surface() const;
  void StringGridSelectCell(int row, int column);
  void Button1Click();
  void Button2Click();
  void Repaint();

 protected:
  bool Check() override { return CheckInput(true); }
  void Apply() override;

 private:
  bool CellValue(int row, int column, long double& v) const;
  blocks::TKennfeld& block_;
  TDataFileDialogs* files_;
  std::unique_ptr<TDataFileDialogs> ownFiles_;
};

}  // namespace velix::ui
