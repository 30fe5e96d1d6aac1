#include "animation/ui/designer/DesignerForm.h"

#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "platform/ui/UserWait.h"
#include "animation/designer/HelpPages.h"
#include "animation/manager/AnxManager.h"
#include "animation/ui/KeyCodes.h"
#include "animation/ui/PictureWindow.h"
#include "animation/ui/SmallDialogs.h"
#include "animation/ui/designer/BitmapLibrary.h"
#include "animation/ui/designer/ElementPalette.h"
#include "animation/ui/FramePlacement.h"
#include "animation/ui/designer/GridView.h"
#include "animation/ui/designer/IOForm.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "model/ui/DialogServices.h"
#include "platform/PrivateSocket.h"
#include "platform/ui/FileViewer.h"
#include "platform/ui/QtUiServices.h"
#include "velix/userdll.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QWindow>
#include <QToolTip>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <fstream>
#include <iterator>

namespace velix::anx {

namespace {

// The whole screen, as the picture window's centring on reading uses it.
QRect ScreenRect() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s != nullptr ? s->geometry() : QRect(0, 0, 1024, 768);
}

// OK's messages to the window manager and the picture window.
class TFormSink : public TTabTransferSink {
 public:
  explicit TFormSink(TForm2& f) : Form(f) {}
  void CaptionChanged() override {
    if (Form.Window != nullptr) {
      Form.Window->setWindowTitle(QString::fromStdString(Form.Picture.Settings.Caption));
      SetANXFormCaption(static_cast<QWidget*>(Form.Window));
    }
  }
  void AddToManager() override {
    const ::TVelixHost* host = Form.Picture.Host;
    InitANXManager(host != nullptr ? host->OwnerWindow : nullptr);
    if (Form.Window != nullptr) AddANXFormMan(static_cast<QWidget*>(Form.Window));
  }
  void RemoveFromManager() override {
    if (Form.Window != nullptr) RemoveANXFormMan(static_cast<QWidget*>(Form.Window));
  }
  void HelpMenuVisible(bool visible) override {
    if (Form.Window != nullptr) Form.Window->SetHelpMenuVisible(visible);
  }
  void FocusIncrement(int k) override { Form.FocusControl(Form.IncrementEdits[static_cast<std::size_t>(k)]); }
  TForm2& Form;
};

const QString kPictureFileFilter = QStringLiteral("ANX-Konfigurationsdateien (*.anx)|*.anx");

}  // namespace

std::string DesignerClipboardFile() {
  const std::string folder = platform::PrivateRuntimeFolder();
  return folder.empty() ? std::string() : folder + "/" + kClipboardFileName;
}

TFormLink::TFormLink(TPicture& picture, TUiServices& ui, TForm2& form)
    : TDesignerCore(picture, ui, form), Form(form) {}

void TFormLink::ShowDesigner() {
  Form.showNormal();
  Form.raise();
}
void TFormLink::ShowElementPalette() {
  if (Form.ElementForm == nullptr) return;
  Form.ElementForm->show();
  Form.ElementForm->raise();
}
void TFormLink::ShowIOWindow() {
  if (Form.IOForm == nullptr) return;
  Form.IOForm->show();
  Form.IOForm->raise();
}
void TFormLink::ShowMousePosition(const std::string& text) {
  if (Form.StatusPanel1 != nullptr) Form.StatusPanel1->setText(QString::fromStdString(text));
}
void TFormLink::PictureResized(int width, int height) {
  if (Form.IntegerEdit7 == nullptr || Form.IntegerEdit8 == nullptr) return;
  Form.IntegerEdit7->SetValue(width);
  Form.IntegerEdit8->SetValue(height);
}
void TFormLink::PictureRepainted() { Form.ShowOutputs(); }
std::optional<std::string> TFormLink::HelpFileText() const {
  if (Form.HelpFileEdit == nullptr) return std::nullopt;
  return Form.HelpFileEdit->text().toStdString();
}
std::optional<std::string> TFormLink::TitleText() const {
  if (Form.TitleEdit == nullptr) return std::nullopt;
  return Form.TitleEdit->text().toStdString();
}

void TFormLink::ElementGridKey(int32_t key) {
  // Only F1 does something; Delete and every other key are ignored.
  if (key == WindowsKeyCode(Qt::Key_F1))
    QApplication::postEvent(&Form, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
}

TForm2::TForm2(TPicture& picture, TPictureWindow* window, TUiServices& ui, TSettingsStore& store,
               QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint),
      Picture(picture), Window(window), Store(store), Ui(ui), Core(picture, ui, *this), Session(Core), Repeat(Clock) {
  setWindowTitle(QStringLiteral("ANX-Konfigurierung"));
  setObjectName(QStringLiteral("TForm2"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(BuildToolBar());
  PageControl1 = new QTabWidget(this);
  PageControl1->addTab(BuildPortsPage(), QStringLiteral("Blockein-/ausgänge"));
  PageControl1->addTab(BuildWindowPage(), QStringLiteral("Visualisierungsfenster"));
  PageControl1->addTab(ElementsPage = BuildElementsPage(), QStringLiteral("Grafik- und Bedienelemente"));
  PageControl1->addTab(BuildCountersPage(), QStringLiteral("Zähler"));
  PageControl1->addTab(BuildConstantsPage(), QStringLiteral("Konstanten"));
  PageControl1->addTab(BuildExternPage(), QStringLiteral("Externe I/Os"));
  PageControl1->setCurrentWidget(ElementsPage);
  layout->addWidget(PageControl1, 1);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->addWidget(new QLabel(QStringLiteral("Hilfe zu Element mit <F1>")), 1);
  StatusPanel1 = new QLabel(QStringLiteral("<Shift>-Taste drücken für schnelles Scrollen mit Navi-Tasten     "));
  StatusBar1->addWidget(StatusPanel1, 2);
  layout->addWidget(StatusBar1);
  resize(620, 560);

  IOForm = new TANXIOForm(*this);
  IOForm->hide();
  HintWindow = new QLabel(this, Qt::ToolTip);
  HintWindow->setAutoFillBackground(true);
  HintWindow->setPalette(QToolTip::palette());
  HintWindow->hide();
  Timer1.setInterval(2500);
  Timer1.setSingleShot(true);
  connect(&Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);

  const QRect screen = ScreenRect();
  const int clientW = Window != nullptr ? Window->width() : Picture.Settings.Width;
  const int clientH = Window != nullptr ? Window->ClientRect().height() : Picture.Settings.Height;
  Core.ClipboardFile = DesignerClipboardFile();
  Session.Open(Window != nullptr ? Window->x() : Picture.Settings.Left,
               Window != nullptr ? Window->y() : Picture.Settings.Top, clientW, clientH);
  FillControls();
  layout->activate();
  resize(size().expandedTo(minimumSizeHint()));
  const TWindowPos at = DesignerStartPos(screen.height(), frameGeometry().height());
  move(screen.left() + at.Left, screen.top() + at.Top);
  if (Window != nullptr) {
    const TWindowPos p = PictureDesignPos(screen.width(), Window->frameGeometry().width());
    Window->move(screen.left() + p.Left, screen.top() + p.Top);
  }
  ElementForm = new TElementForm(*this);
  // Unless the desktop settings say otherwise: the palette beside the designer, the I/O window
  // below the palette.
  ElementForm->move(x() + frameGeometry().width() + 8, y());
  IOForm->move(ElementForm->x(), y() + ElementForm->frameGeometry().height() + 30);
  HideANXManForm();
  LoadDesktop();
  PlaceCellButtons();
  TLibraryBitmaps bitmaps;
  if (Window != nullptr)
    bitmaps = [w = Window](int library, int id) { return w->Libraries().Bitmap(library, id); };
  BitmapLibraryDialog = new TANXBMPLibDialog(bitmaps, this);
  ElementForm->show();
}

TForm2::~TForm2() {
  ShowANXManForm();
  if (Picture.Designer == &Core) Picture.Designer = nullptr;
}

void TForm2::Timer1Timer() {
  HintWindow->hide();
  Timer1.stop();
}

void TForm2::PostSelectErrorCell() {
  QMetaObject::invokeMethod(this, [this] { Core.SelectErrorCell(); }, Qt::QueuedConnection);
}

void TForm2::RepaintElementGrid() { ElStringGrid->viewport()->update(); }
void TForm2::RepaintPropertyGrid() {
  PropStringGrid->Model->Refresh();
  PropStringGrid->ShowGridCell();
}
// The keyboard goes to the control and to its window: a click in the palette or another
// companion window leaves the designer inactive, and keys would go there instead. Asked for even
// where the designer seems active still: the window manager may not yet have told the click's
// own activation of the palette.
void TForm2::FocusControl(QWidget* control) {
  activateWindow();
  control->setFocus();
}
void TForm2::FocusPropertyGrid() { FocusControl(PropStringGrid); }
void TForm2::FocusElementGrid() { FocusControl(ElStringGrid); }

void TForm2::GridsChanged() {
  ElStringGrid->ShowGridCell();
  PropStringGrid->ShowGridCell();
  const TCellButtonState& b = Core.Buttons();
  DeleteButton->setEnabled(b.DeleteEnabled);
  CopyButton->setEnabled(b.CopyEnabled);
  UpButton->setEnabled(b.UpEnabled);
  DownButton->setEnabled(b.DownEnabled);
  UpDown3->setEnabled(b.SpinnerEnabled);
  if (b.SpinnerEnabled) {
    const QSignalBlocker block(UpDown3);
    UpDown3->setValue(b.SpinnerPosition);
  }
  PlaceCellButtons();
}

void TForm2::ShowOutputs() {
  if (IOForm != nullptr) IOForm->ShowOutputs();
}

void TForm2::ShowElementsTab() { PageControl1->setCurrentWidget(ElementsPage); }

void TForm2::Button1Click() {
  ReadControls();
  TFormSink sink(*this);
  if (!Session.Ok(sink)) return;
  if (Window != nullptr) {
    Window->ApplyPictureFileSettings();
    const QRect screen = ScreenRect();
    const TWindowPos p = Session.PictureCloseOkPos(screen.width(), screen.height(),
                                                   Window->frameGeometry().width(), Window->frameGeometry().height());
    Window->move(p.Left, p.Top);
  }
  SaveDesktop();
  accept();
}

void TForm2::Button7Click() {
  Session.Cancel();
  if (Window != nullptr) {
    Window->ApplyPictureFileSettings();
    Window->ResizeClient(Session.SavedClientWidth, Session.SavedClientHeight);
    Window->move(Session.SavedPictureLeft, Session.SavedPictureTop);
  }
  FillControls();
  Picture.UpdateOutputs();
  Picture.Repaint();
  reject();
}

void TForm2::Button3Click() { IOForm->setVisible(!IOForm->isVisible()); }

void TForm2::SpeedButton1Click() { BitmapLibraryDialog->show(); }

QString TForm2::ChooseOpenFile(const QString& name, const QString& filter, int index) {
  velix::ui::TKXOpenDialog dialog(this, 0);
  dialog.FileName = name;
  dialog.Filter = filter;
  dialog.FilterIndex = index;
  return dialog.Execute() ? dialog.FileName : QString();
}

void TForm2::Button4Click() {
  if (!Core.TakeCurrent()) return;  // a refused value stops the save before the dialog
  QString name;
  if (AskSaveName) {
    name = AskSaveName();
  } else {
    velix::ui::TKXSaveDialog dialog(this);
    dialog.FileName = QStringLiteral("*.anx");
    dialog.Filter = kPictureFileFilter;
    if (dialog.Execute()) name = dialog.FileName;
  }
  if (!name.isEmpty()) SaveTo(name);
}

bool TForm2::SaveTo(const QString& name) {
  ReadControls();  // the settings as the tabs hold them now
  if (Window != nullptr) {
    // The size the user gave the window, as the system's save writes it.
    Picture.Settings.Width = Window->width();
    Picture.Settings.Height = Window->height();
  }
  return Session.SaveTo(name.toStdString(), Ui);
}

void TForm2::Button2Click() {
  const QString name = AskOpenName ? AskOpenName() : ChooseOpenFile(QStringLiteral("*.anx"), kPictureFileFilter);
  if (!name.isEmpty()) OpenFrom(name);
}

bool TForm2::OpenFrom(const QString& name) {
  std::ifstream in(name.toStdString(), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (!in.is_open()) {
    Ui.MessageBox("Fehler beim Öffnen der Datei!", "ANX", MB_OK | MB_ICONERROR);
    return false;
  }
  // A file that fails part way leaves what was read before the failure, shown like a whole one.
  const bool read = ReadPictureFile(Picture, bytes);
  if (!read) Ui.MessageBox("Fehler beim Öffnen der Datei!", "ANX", MB_OK | MB_ICONERROR);
  // The file's title goes into the title edit only; the window takes it at OK.
  if (Window != nullptr) Window->ApplyPictureFileSettings(false);
  Session.Tabs = FillTabs(Picture, Window != nullptr ? Window->width() : Picture.Settings.Width,
                          Window != nullptr ? Window->ClientRect().height() : Picture.Settings.Height);
  FillControls();
  Core.CurrentRow = Core.Elements.Row = 1;
  Core.RefillElementGrid();
  Core.Preview();
  return read;
}

void TForm2::LoadDesktop() {
  const TDesktopSettings d = anx::LoadDesktop(Store);
  if (TDesktopSettings::Stored(d.LastLeftDlg)) move(d.LastLeftDlg, y());
  if (TDesktopSettings::Stored(d.LastTopDlg)) move(x(), d.LastTopDlg);
  StoredTop_ = TDesktopSettings::Stored(d.LastTopDlg);
  if (TDesktopSettings::Stored(d.LastWidthDlg)) resize(d.LastWidthDlg, height());
  if (TDesktopSettings::Stored(d.LastHeightDlg)) resize(width(), d.LastHeightDlg);
  if (TDesktopSettings::Stored(d.LastLeftElForm)) ElementForm->move(d.LastLeftElForm, ElementForm->y());
  if (TDesktopSettings::Stored(d.LastTopElForm)) ElementForm->move(ElementForm->x(), d.LastTopElForm);
  if (TDesktopSettings::Stored(d.LastLeftIOForm)) IOForm->move(d.LastLeftIOForm, IOForm->y());
  if (TDesktopSettings::Stored(d.LastTopIOForm)) IOForm->move(IOForm->x(), d.LastTopIOForm);
  if (TDesktopSettings::Stored(d.LastHeightIOForm)) IOForm->resize(IOForm->width(), d.LastHeightIOForm);
  IOForm->setVisible(d.IOWindowVisible());
  ElementForm->SetActivePage(d.LastActiveElPage);
  LockButton->setChecked(d.Locked);
  SoundOnButton->setChecked(d.Sound);
  GridButton->setChecked(d.Grid);
  Core.Locked = d.Locked;
  Picture.ShowGrid = d.Grid;
  Picture.SoundOff = !d.Sound;
}

void TForm2::SaveDesktop() {
  TDesktopSettings d;
  d.LastLeftDlg = x();
  d.LastTopDlg = y();
  d.LastWidthDlg = width();
  d.LastHeightDlg = height();
  d.LastLeftElForm = ElementForm->x();
  d.LastTopElForm = ElementForm->y();
  d.LastLeftIOForm = IOForm->x();
  d.LastTopIOForm = IOForm->y();
  d.LastHeightIOForm = IOForm->height();
  d.LastStateIOForm = IOForm->isVisible() ? 1 : 0;
  d.LastActiveElPage = ElementForm->ActivePage();
  d.Locked = LockButton->isChecked();
  d.Sound = SoundOnButton->isChecked();
  d.Grid = GridButton->isChecked();
  if (!anx::SaveDesktop(Store, d))
    Ui.MessageBox("Die Einstellungen des Konfigurierungsdialogs können nicht in " + Store.FileName() +
                      " gespeichert werden: " + Store.LastError(),
                  "ANX", MB_OK | MB_ICONERROR);
}

void TForm2::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (Shown_) return;
  Shown_ = true;
  // The bottom edge on the screen's bottom, with the outer height the window really has.
  if (!StoredTop_)
    PlaceByOuterSize(*this, [this] {
      const QRect screen = ScreenRect();
      move(x(), screen.top() + DesignerStartPos(screen.height(), frameGeometry().height()).Top);
    });
}

void TForm2::closeEvent(QCloseEvent* e) { e->ignore(); }  // only OK and Cancel close

void TForm2::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  // Whenever the user turns to another window the picture is up to date.
  if (e->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) Core.Preview();
}

void TForm2::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  PlaceCellButtons();
}

void TForm2::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    const std::string keyword = Core.Elements.Cell(0, Core.Elements.Row);
    if (!keyword.empty()) ShowElementHelp(QString::fromStdString(keyword));
    return;
  }
  if (e->key() == Qt::Key_Escape) return;  // no closing by Escape either
  QDialog::keyPressEvent(e);
}

void TForm2::ShowHelp(const QString& topic) {
  const QString folder = PlugInFolder() + QStringLiteral("/ANX.HLP");
  const QString page = folder + "/" +
                       (topic.isEmpty() ? QStringLiteral("index.html")
                                        : QString::fromStdString(HelpPageFileName(topic.toStdString())));
  ui::OpenHelpPageFile(page, topic.isEmpty() ? std::string("Inhalt") : topic.toStdString());
}

void TForm2::ShowElementHelp(const QString& keyword) {
  // The element's page where there is one; a missing page or a viewer that fails is passed over
  // without a word, so F1 on a row never interrupts the editing.
  const QString page = PlugInFolder() + QStringLiteral("/ANX.HLP/") +
                       QString::fromStdString(HelpPageFileName(keyword.toStdString()));
  if (QFileInfo(page).isFile()) ui::OpenInViewer(QFileInfo(page).absoluteFilePath());
}

std::function<void(TForm2&)>& DesignerShownHook() {
  static std::function<void(TForm2&)> hook;
  return hook;
}

namespace {
bool BelongsTo(QWidget* w, const QWidget* owner) {
  for (; w != nullptr; w = w->parentWidget())
    if (w == owner) return true;
  return false;
}
}  // namespace

void RunDesigner(TPicture& picture, TPictureWindow* window) {
  if (QApplication::instance() == nullptr) return;
  const QPointer<QWidget> previous = QApplication::activeWindow();
  TUiServices& ui = ui::AppUiServices();
  TSettingsStore store;
  TForm2 form(picture, window, ui, store);
  picture.Designer = &form.Core;
  // The picture window (dragging, popup menu) and the companions stay usable; the host's other
  // windows wait. The designer is opened from the host's block dialog, which is modal and
  // blocks every window that is not its own: so the designer is modal itself (the topmost modal
  // window decides), and the picture window is made its transient child while it runs, which
  // keeps it out of the block.
  std::vector<QPointer<QWidget>> disabled;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isEnabled() && !BelongsTo(w, &form) && w != window && !BelongsTo(w, window)) {
      w->setEnabled(false);
      disabled.emplace_back(w);
    }
  if (window != nullptr) window->Repaint();
  form.setWindowModality(Qt::ApplicationModal);
  form.show();
  // The companions (palette, I/O window) were shown while the designer was built, when the host's
  // dialog was still the topmost modal window: it blocked them, and a window once blocked stays
  // blocked when another modal window comes up. Made the designer's transient children again now
  // that the designer is modal, they are looked at once more and take input.
  for (QWidget* w : form.findChildren<QWidget*>())
    if (w->isWindow() && w->windowHandle() != nullptr && form.windowHandle() != nullptr)
      w->windowHandle()->setTransientParent(form.windowHandle());
  QPointer<QWindow> pictureHandle = window != nullptr ? window->windowHandle() : nullptr;
  QPointer<QWindow> pictureOwner = pictureHandle ? pictureHandle->transientParent() : nullptr;
  if (pictureHandle && form.windowHandle()) pictureHandle->setTransientParent(form.windowHandle());
  bool finished = false;
  QObject::connect(&form, &QDialog::finished, &form, [&finished] { finished = true; });
  if (auto& hook = DesignerShownHook()) hook(form);
  // The program's one wait: until the designer is closed, or the program's end ends it.
  if (form.isVisible()) ::velix::ui::WaitUntil([&finished] { return finished; });
  if (pictureHandle) pictureHandle->setTransientParent(pictureOwner);
  for (auto& w : disabled)
    if (w) w->setEnabled(true);
  picture.Designer = nullptr;
  if (previous) previous->activateWindow();  // back to where the user came from
}

}  // namespace velix::anx
