#pragma once
// The configuration designer "ANX-Konfigurierung": the element and property grids over the
// designer core, the five settings tabs, the tool bar, and the three companion windows (element
// palette, I/O window, bitmap library browser). It is shown beside the live picture window,
// which stays usable; OK keeps what was changed, Cancel puts the picture back.
#include "animation/designer/DesignerCore.h"
#include "animation/designer/DesignerSession.h"
#include "animation/designer/DesktopSettings.h"
#include "animation/designer/MoveRepeat.h"
#include "platform/Clock.h"

#include <QColor>
#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QToolButton;

namespace velix::ui {
class TIntegerSpinEdit;
class TRealEdit;
}  // namespace velix::ui

namespace velix::anx {

class TPictureWindow;
class TGridView;
class TElementForm;
class TANXIOForm;
class TANXBMPLibDialog;
class TForm2;

// The core as the picture window sees it: its popup menu reaches the designer's windows.
class TFormLink : public TDesignerCore {
 public:
  TFormLink(TPicture& picture, TUiServices& ui, TForm2& form);
  void ShowDesigner() override;
  void ShowElementPalette() override;
  void ShowIOWindow() override;
  void ElementGridKey(int32_t key) override;
  void PictureRepainted() override;
  std::optional<std::string> HelpFileText() const override;
  std::optional<std::string> TitleText() const override;
  void ShowMousePosition(const std::string& text) override;
  void PictureResized(int width, int height) override;
  TForm2& Form;
};

class TForm2 : public QDialog, public TDesignerView {
  Q_OBJECT
 public:
  TForm2(TPicture& picture, TPictureWindow* window, TUiServices& ui, TSettingsStore& store,
         QWidget* parent = nullptr);
  ~TForm2() override;

  // ---- TDesignerView
  void PostSelectErrorCell() override;
  void RepaintElementGrid() override;
  void RepaintPropertyGrid() override;
  void FocusPropertyGrid() override;
  void FocusElementGrid() override;
  // Focuses a control of the designer and makes the designer the active window.
  void FocusControl(QWidget* control);
  void GridsChanged() override;
  void ShowOutputs() override;
  void ShowElementsTab() override;

  // ---- tool bar
  void Button1Click();  // OK
  void Button7Click();  // Cancel
  void Button3Click();  // I/O window on and off
  void SpeedButton1Click();  // bitmap library browser
  void Button4Click();  // save
  void Button2Click();  // open
  // Writes the picture file; false (reported) when the file cannot be written.
  bool SaveTo(const QString& name);
  // Replaces the picture and the controls from a picture file; false (reported) on a bad file.
  bool OpenFrom(const QString& name);
  // The save and open dialogs; unset: the program's file dialogs.
  std::function<QString()> AskSaveName, AskOpenName;
  // The program's open dialog with `name` preset and `filter` ("text|pattern|...") from its
  // entry `index` (1-based); a name typed without extension gets the filter's. Empty: cancelled.
  QString ChooseOpenFile(const QString& name, const QString& filter, int index = 1);
  // The dialogs of the "..." buttons (file name and filter; colour; font family); unset: the
  // system's dialogs. An empty or invalid answer is a cancelled dialog.
  std::function<QString(const QString& name, const QString& filter)> AskFileName;
  std::function<QColor(const QColor&)> AskColor;
  std::function<QString(const QString&)> AskFont;
  // A "..." button pressed.
  void CellButtonClick(TCellButton button);
  void LoadDesktop();
  void SaveDesktop();
  // The mouse over a grid cell (viewport position): the full text of an overlong cell as a hint.
  void GridMouseMove(TGridView* grid, const QPoint& pos);
  // The hint timer's tick: the hint goes, at most 2500 ms after it came.
  void Timer1Timer();
  // Places the four "..." buttons at the current property cell.
  void PlaceCellButtons();

  TPicture& Picture;
  TPictureWindow* Window;
  TSettingsStore& Store;
  TUiServices& Ui;
  TFormLink Core;
  TDesignerSession Session;
  TSteadyClock Clock;
  TMoveRepeat Repeat;

  QTabWidget* PageControl1 = nullptr;
  TGridView* ElStringGrid = nullptr;
  TGridView* PropStringGrid = nullptr;
  QWidget* ElementsPage = nullptr;
  std::array<QToolButton*, kCellButtonCount> CellButtons{};
  QPushButton *DeleteButton = nullptr, *DeleteAllButton = nullptr, *UpButton = nullptr,
              *DownButton = nullptr, *CopyButton = nullptr, *PasteButton = nullptr;
  QSpinBox* UpDown3 = nullptr;
  std::array<QToolButton*, 4> MoveButtons{};  // by tag - 1: up, right, down, left
  QLineEdit* SearchEdit = nullptr;
  QToolButton *SoundOnButton = nullptr, *GridButton = nullptr, *LockButton = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* StatusPanel1 = nullptr;  // the second panel: the mouse position over the picture
  QLabel* HintWindow = nullptr;
  QTimer Timer1;
  QTimer MoveTimer;
  QTimer ScrollTimer;
  int ScrollDirection = 0;
  QPoint DragStartPos;
  bool HintAllowed = true;

  // ---- settings tabs
  ui::TIntegerSpinEdit *IntegerEdit1 = nullptr, *IntegerEdit4 = nullptr, *IntegerEdit2 = nullptr,
                       *IntegerEdit5 = nullptr, *IntegerEdit7 = nullptr, *IntegerEdit8 = nullptr,
                       *IntegerEdit6 = nullptr, *IntegerEdit9 = nullptr, *IntegerEdit10 = nullptr,
                       *IntegerEdit11 = nullptr, *IntegerEdit12 = nullptr;
  QLineEdit *InNameEdit = nullptr, *OutNameEdit = nullptr, *TitleEdit = nullptr, *HelpFileEdit = nullptr;
  ui::TRealEdit *FactorEdit = nullptr, *OffsetEdit = nullptr, *MinEdit = nullptr, *MaxEdit = nullptr;
  QRadioButton *RB1 = nullptr, *RB2 = nullptr, *RB3 = nullptr;
  QCheckBox *CenterWindowCB = nullptr, *AlwaysMaxWindowCB = nullptr, *OnTopCB = nullptr,
            *ANXManCB = nullptr, *HelpMenuCB = nullptr, *StaticCB = nullptr, *RefreshCtrlCB = nullptr,
            *VisCtrlCB = nullptr, *PreSimVisCB = nullptr, *PostSimVisCB = nullptr, *ActCtrlCB = nullptr,
            *FormActivateCB = nullptr, *KeyActivateCB = nullptr, *ExternIOCB = nullptr;
  QComboBox* PFComboBox = nullptr;
  std::array<ui::TRealEdit*, 3> CycleEdits{};
  std::array<QLineEdit*, 3> IncrementEdits{};
  std::array<ui::TRealEdit*, kConstantCount> ConstEdits{};
  std::array<QLineEdit*, kConstantCount> CommentEdits{};

  TElementForm* ElementForm = nullptr;
  TANXIOForm* IOForm = nullptr;
  TANXBMPLibDialog* BitmapLibraryDialog = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QWidget* BuildToolBar();
  QWidget* BuildElementsPage();
  QWidget* BuildPortsPage();
  QWidget* BuildWindowPage();
  QWidget* BuildCountersPage();
  QWidget* BuildConstantsPage();
  QWidget* BuildExternPage();
  void FillControls();
  void ReadControls();
  void ShowInput(int n);
  void ShowHelp(const QString& topic);
  void ShowElementHelp(const QString& keyword);
  bool Filling_ = false;
  bool Shown_ = false;
  bool StoredTop_ = false;
};

// Shows the designer for the picture and returns when it is closed with OK or Cancel; the
// picture window, the palette, the I/O window and the browser stay usable meanwhile, the
// host's other windows are disabled.
void RunDesigner(TPicture& picture, TPictureWindow* window);
// Called with the designer once it is shown (tests script it from here).
std::function<void(TForm2&)>& DesignerShownHook();
// The folder of ANX.TMP: $XDG_RUNTIME_DIR, else the per-user folder of the front end.
std::string DesignerClipboardFile();

}  // namespace velix::anx
