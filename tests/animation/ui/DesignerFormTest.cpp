// The designer window offscreen on a live picture window: tabs, palette click, grids drawn from
// the core, the "..." buttons, Cancel restoring the picture and the window, OK applying the
// tabs, the desktop settings, the I/O window and the library browser. With VELIX_SCREENSHOT_DIR
// set the windows are saved as PNG files (under xvfb-run with QT_QPA_PLATFORM=xcb).
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/designer/GridRules.h"
#include "animation/designer/PaletteTable.h"
#include "animation/ui/PictureWindow.h"
#include "animation/ui/designer/BitmapLibrary.h"
#include "animation/ui/designer/DesignerForm.h"
#include "animation/ui/designer/ElementPalette.h"
#include "animation/ui/designer/GridView.h"
#include "animation/ui/designer/IOForm.h"
#include "foundation/ui/NumberEdits.h"
#include "platform/SettingsStore.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/FileViewer.h"
#include "animation/designer/HelpPages.h"
#include "platform/ui/UserWait.h"
#include "tests/support/ui/WindowManager.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QProcess>
#include <QWindow>
#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QDropEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace velix::anx {
namespace {

namespace fs = std::filesystem;

QApplication& App() {
  static int argc = 1;
  static char name[] = "test_animation_ui";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() != nullptr
                                 ? static_cast<QApplication*>(QApplication::instance())
                                 : new QApplication(argc, argv);
  return *app;
}

void Shoot(QWidget& w, const char* name) {
  const char* dir = std::getenv("VELIX_SCREENSHOT_DIR");
  if (dir == nullptr) return;
  QApplication::processEvents();
  w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// The whole screen (designer, palette, I/O window and the live picture side by side).
void ShootScreen(const char* name) {
  const char* dir = std::getenv("VELIX_SCREENSHOT_DIR");
  if (dir == nullptr) return;
  for (int k = 0; k < 20; ++k) QApplication::processEvents();
  QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

void AddElement(TPicture& p, const char* keyword, const char* comment) {
  auto e = CreateElement(p, keyword);
  e->Comment = comment;
  p.Elements.push_back(std::move(e));
}

class DesignerForm : public ::testing::Test {
 protected:
  DesignerForm()
      : Folder(fs::temp_directory_path() / ("anx-form-" + std::to_string(::getpid()))),
        Store((fs::create_directories(Folder), Folder.string())) {
    App();
    AddElement(Picture, "RECT", "Kessel");
    AddElement(Picture, "LABEL", "Titel");
    AddElement(Picture, "SEPARATOR", "=== Anzeigen ===");
    AddElement(Picture, "NUMBER", "Temperatur");
    Picture.Settings.Caption = "Anlage";
    Picture.Settings.InCount = 2;
    Window = std::make_unique<TPictureWindow>(Picture);
    Window->resize(300, 220);
    Window->show();
    Picture.DesignMode = true;
  }
  ~DesignerForm() override { fs::remove_all(Folder); }
  std::unique_ptr<TForm2> Open() {
    auto form = std::make_unique<TForm2>(Picture, Window.get(), Ui, Store);
    Picture.Designer = &form->Core;
    form->show();
    QApplication::processEvents();
    return form;
  }
  fs::path Folder;
  TSettingsStore Store;
  TPicture Picture;
  TScriptedUiServices Ui;
  std::unique_ptr<TPictureWindow> Window;
};

TEST_F(DesignerForm, OpensOnTheElementsTabWithTheGridsFilled) {
  auto form = Open();
  EXPECT_EQ(form->windowTitle(), "ANX-Konfigurierung");
  ASSERT_EQ(form->PageControl1->count(), 6);
  EXPECT_EQ(form->PageControl1->tabText(2), "Grafik- und Bedienelemente");
  EXPECT_EQ(form->PageControl1->currentIndex(), 2);
  EXPECT_EQ(form->ElStringGrid->model()->data(form->ElStringGrid->model()->index(0, 0)).toString(), "RECT");
  EXPECT_EQ(form->ElStringGrid->model()->headerData(1, Qt::Horizontal).toString(), "Comment");
  EXPECT_EQ(form->ElStringGrid->columnWidth(0), 70);
  EXPECT_EQ(form->PropStringGrid->columnWidth(1), 230);
  // Row 1 (RECT) current: the colour button sits on the value cell of property row 1.
  EXPECT_TRUE(form->CellButtons[0]->isVisible());
  EXPECT_FALSE(form->CellButtons[3]->isVisible());
  const QRect cell = form->PropStringGrid->CellRectInParent(1, form->Core.Properties.Row);
  EXPECT_EQ(form->CellButtons[0]->geometry().right(), cell.right());
  EXPECT_TRUE(form->ElementForm->isVisible());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(form->x(), screen.left());  // nothing stored: bottom left
  EXPECT_EQ(form->y() + form->frameGeometry().height(), screen.top() + screen.height());
  EXPECT_FALSE(form->IOForm->isVisible());  // nothing stored: hidden
  EXPECT_EQ(form->ElementForm->ActivePage(), 0);
  EXPECT_TRUE(form->SoundOnButton->isChecked());
  EXPECT_TRUE(form->GridButton->isChecked());
  EXPECT_FALSE(form->LockButton->isChecked());
  Shoot(*form, "designer-elements");
  form->IOForm->show();
  ShootScreen("desktop");
  form->IOForm->hide();
  Shoot(*form->ElementForm, "palette");
  Shoot(*Window, "picture-design");
  for (int page : {0, 1, 3, 4, 5}) {
    form->PageControl1->setCurrentIndex(page);
    Shoot(*form, ("designer-tab" + std::to_string(page)).c_str());
  }
  form->Button7Click();
}

TEST_F(DesignerForm, DropsFromThePaletteAndRowDragsLandWhereTheMouseIs) {
  auto form = Open();
  TGridView* grid = form->ElStringGrid;
  auto dropAt = [&](const char* format, int value, int row) {
    QMimeData mime;
    mime.setData(format, QByteArray::number(value));
    const QPoint at = grid->visualRect(grid->model()->index(row - 1, 0)).center();
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    ElementDrop(*form, &drop);
  };
  dropAt("application/x-anx-palette-tag", 37, 1);  // "Separator" on row 1: drawn first
  ASSERT_EQ(Picture.Elements.size(), 5u);
  EXPECT_EQ(Picture.Elements[0]->Keyword, "SEPARATOR");
  EXPECT_EQ(Picture.Elements[1]->Comment, "Kessel");
  dropAt("application/x-anx-element-row", 2, 6);  // "Kessel" onto the first empty row: last
  EXPECT_EQ(Picture.Elements.back()->Comment, "Kessel");
  EXPECT_EQ(grid->currentIndex().row(), 4);
  // The value spinner writes the current value cell and previews.
  form->Core.SelectElementCell(0, 5);
  form->Core.SelectPropertyRow(7);
  form->PropStringGrid->ShowGridCell();
  ASSERT_TRUE(form->UpDown3->isEnabled());
  form->UpDown3->setValue(form->UpDown3->value() + 1);
  EXPECT_EQ(form->Core.Properties.Cell(1, 7), "41");
  EXPECT_EQ(Picture.Elements.back()->Comment, "Kessel");
  form->Button7Click();
}

TEST_F(DesignerForm, ChoosingCellsInTheViewsSelectsInTheCore) {
  auto form = Open();
  TGridView* el = form->ElStringGrid;
  el->setCurrentIndex(el->model()->index(2, 1));  // "SEPARATOR", comment column
  EXPECT_EQ(form->Core.Elements.Row, 3);
  EXPECT_TRUE(form->Core.CommentEditable());
  EXPECT_TRUE(el->model()->flags(el->model()->index(2, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(el->model()->flags(el->model()->index(2, 0)) & Qt::ItemIsEditable);
  el->model()->setData(el->model()->index(2, 1), "neu\tname", Qt::EditRole);
  el->setCurrentIndex(el->model()->index(0, 0));  // leaving the row takes the comment
  EXPECT_EQ(Picture.Elements[2]->Comment, "neu name");
  EXPECT_EQ(form->Core.Elements.Row, 1);
  TGridView* props = form->PropStringGrid;
  props->setCurrentIndex(props->model()->index(7, 1));  // RECT row 8 "y"
  EXPECT_EQ(form->Core.Properties.Row, 8);
  EXPECT_TRUE(props->model()->flags(props->model()->index(7, 1)) & Qt::ItemIsEditable);
  props->setCurrentIndex(props->model()->index(3, 0));  // the label column stays fixed
  EXPECT_EQ(props->currentIndex().column(), 1);
  EXPECT_EQ(form->Core.Properties.Row, 8);
  form->Button7Click();
}

// A typed value that passes no conversion keeps its element's row current in the view too, so
// the row clicked keeps its own values.
TEST_F(DesignerForm, LeavingARowWhoseValueIsRefusedKeepsTheRowInTheView) {
  AddElement(Picture, "LED", "Lampe");
  auto form = Open();
  TGridView* el = form->ElStringGrid;
  TGridView* props = form->PropStringGrid;
  std::string rectLine;
  Picture.Elements[0]->WriteLine(rectLine);
  el->setCurrentIndex(el->model()->index(4, 0));  // the LED
  props->setCurrentIndex(props->model()->index(9, 1));  // OffAtSimEnd
  ASSERT_EQ(form->Core.Properties.Row, 10);
  props->model()->setData(props->model()->index(9, 1), "1.5", Qt::EditRole);
  el->setCurrentIndex(el->model()->index(0, 0));  // the RECT: the LED's take is refused
  QApplication::processEvents();
  ASSERT_EQ(Ui.Boxes().size(), 1u);
  EXPECT_EQ(el->currentIndex().row(), 4);
  EXPECT_EQ(form->Core.Elements.Row, 5);
  // The refused cell shows the last accepted value again, which the next take accepts.
  EXPECT_EQ(props->model()->data(props->model()->index(9, 1)).toString(), "0");
  EXPECT_TRUE(form->Core.TakeCurrent());
  std::string after;
  Picture.Elements[0]->WriteLine(after);
  EXPECT_EQ(after, rectLine);
  form->Button7Click();
}

// A key pressed on the picture in design mode shows its code in the picture's caption; letting
// it go puts back the title as the designer's title edit holds it, typed changes included.
TEST_F(DesignerForm, KeyCodeInThePictureCaptionGivesWayToTheDesignersTitle) {
  auto form = Open();
  form->TitleEdit->setText(QStringLiteral("K\u00fchlung 5 \u20ac"));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(Window.get(), &press);
  EXPECT_EQ(Window->windowTitle(), "Tastencode: 65");
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(Window.get(), &release);
  EXPECT_EQ(Window->windowTitle(), QStringLiteral("K\u00fchlung 5 \u20ac"));
  form->Button7Click();
  EXPECT_EQ(Window->windowTitle(), "Anlage");
}

TEST_F(DesignerForm, OverlongCellsShowTheirTextOnceForAtMost2500Ms) {
  Picture.Elements[0]->Comment = std::string(80, 'x');
  auto form = Open();
  TGridView* grid = form->ElStringGrid;
  const QPoint longCell = grid->visualRect(grid->model()->index(0, 1)).center();
  const QPoint shortCell = grid->visualRect(grid->model()->index(1, 1)).center();
  form->GridMouseMove(grid, longCell);
  EXPECT_TRUE(form->HintWindow->isVisible());
  EXPECT_EQ(form->HintWindow->text(), QString(80, 'x'));
  EXPECT_TRUE(form->Timer1.isActive());
  EXPECT_EQ(form->Timer1.interval(), 2500);
  form->Timer1Timer();  // the 2500 ms are over
  EXPECT_FALSE(form->HintWindow->isVisible());
  form->GridMouseMove(grid, longCell);  // still the same entry: no second hint
  EXPECT_FALSE(form->HintWindow->isVisible());
  form->GridMouseMove(grid, shortCell);
  form->GridMouseMove(grid, longCell);
  EXPECT_TRUE(form->HintWindow->isVisible());
  form->GridMouseMove(grid, shortCell);
  EXPECT_FALSE(form->HintWindow->isVisible());
  EXPECT_FALSE(form->Timer1.isActive());
  form->Button7Click();
}

// With the left button held on an element row a drag is on its way: an overlong cell shows no
// hint; released, the same move shows it.
TEST_F(DesignerForm, APendingRowDragShowsNoCellHint) {
  Picture.Elements[0]->Comment = std::string(80, 'x');
  auto form = Open();
  TGridView* grid = form->ElStringGrid;
  QWidget* port = grid->viewport();
  const QPointF at = grid->visualRect(grid->model()->index(0, 1)).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, port->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(port, &press);
  ASSERT_EQ(form->Core.DragStartRow, 1);
  QMouseEvent held(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(port, &held);
  EXPECT_FALSE(form->HintWindow->isVisible());
  QMouseEvent release(QEvent::MouseButtonRelease, at, port->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(port, &release);
  QMouseEvent free(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(port, &free);
  EXPECT_TRUE(form->HintWindow->isVisible());
  form->Button7Click();
}

// The element grid's current cell is navy whether or not the grid has the focus; the other cell
// of the current row is light blue.
TEST_F(DesignerForm, TheCurrentElementCellIsNavyWithoutTheFocus) {
  auto form = Open();
  form->PropStringGrid->setFocus();
  QApplication::processEvents();
  ASSERT_FALSE(form->ElStringGrid->hasFocus());
  const TCellPaint current = form->ElStringGrid->Paint(1, 1, true);  // the comment cell current
  EXPECT_EQ(current.Background, kNavy);
  EXPECT_EQ(current.Text, kWhite);
  EXPECT_EQ(form->ElStringGrid->Paint(1, 1, false).Background, kCurrentRowColor);  // the keyword cell current
  form->Button7Click();
}

TEST_F(DesignerForm, PaletteClickAppendsAndShowsTheElementsTab) {
  auto form = Open();
  form->PageControl1->setCurrentIndex(3);
  QToolButton* separator = form->ElementForm->Button(37);
  ASSERT_NE(separator, nullptr);
  EXPECT_TRUE(separator->isEnabled());
  separator->click();
  ASSERT_EQ(Picture.Elements.size(), 5u);
  EXPECT_EQ(Picture.Elements[4]->Keyword, "SEPARATOR");
  EXPECT_EQ(form->PageControl1->currentIndex(), 2);
  EXPECT_EQ(form->ElStringGrid->currentIndex().row(), 4);
  EXPECT_EQ(form->ElStringGrid->currentIndex().column(), 1);
  for (const TPaletteEntry& e : PaletteEntries())
    EXPECT_EQ(form->ElementForm->Button(e.Tag)->isEnabled(), PaletteEntryBuilt(e.Tag)) << e.Tag;
  form->ElementForm->SetActivePage(3);
  Shoot(*form->ElementForm, "palette-process");
  form->Button7Click();
}

// The palette's page tabs wrap into rows, so the window stays about as wide as a row of six
// buttons; a tab chooses its page, and a page chosen otherwise marks its tab.
TEST_F(DesignerForm, PaletteTabsWrapIntoRowsAsWideAsTheButtons) {
  auto form = Open();
  TElementForm& palette = *form->ElementForm;
  QApplication::processEvents();
  std::map<QString, QAbstractButton*> tabs;
  for (QAbstractButton* b : palette.findChildren<QAbstractButton*>())
    if (b->isVisible() && palette.PageControl1->indexOf(b) < 0 && b->objectName().startsWith("PageTab")) tabs[b->text()] = b;
  ASSERT_EQ(tabs.size(), 6u);
  std::set<int> rows;
  for (const auto& [text, b] : tabs) rows.insert(b->mapTo(&palette, QPoint(0, 0)).y());
  EXPECT_GE(rows.size(), 2u);
  const int buttonRow = palette.Button(0)->width() * 6;
  EXPECT_LE(palette.width(), buttonRow + 40) << "palette " << palette.width() << " for buttons " << buttonRow;
  tabs.at("Process")->click();
  EXPECT_EQ(palette.ActivePage(), 3);
  palette.SetActivePage(5);
  EXPECT_TRUE(tabs.at("Animation")->isChecked());
  EXPECT_FALSE(tabs.at("Process")->isChecked());
  Shoot(palette, "palette-tab-rows");
  form->Button7Click();
}

TEST_F(DesignerForm, CancelRestoresPictureWindowAndColour) {
  const std::string before = WriteHostRecord(Picture);
  Window->move(40, 50);
  QApplication::processEvents();
  const QPoint place = Window->pos();
  auto form = Open();
  form->ElementForm->Button(37)->click();
  form->ConstEdits[2]->setText("7.5");
  EXPECT_EQ(Picture.Values[kFirstConstant + 2], 7.5L);
  Picture.Settings.BackColor = 0x00FF00;
  form->IntegerEdit7->SetValue(500);
  form->IntegerEdit7->OnSpinClick(form->IntegerEdit7);
  EXPECT_EQ(Window->width(), 500);
  form->Button7Click();
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(WriteHostRecord(Picture), before);
  EXPECT_EQ(Window->width(), 300);
  EXPECT_EQ(Window->pos(), place);
}

TEST_F(DesignerForm, OkAppliesTheTabsAndStoresTheDesktop) {
  auto form = Open();
  form->TitleEdit->setText("Neue Anlage");
  form->IntegerEdit1->SetValue(5);
  form->IncrementEdits[0]->setText("2+");
  form->Button1Click();
  EXPECT_TRUE(form->isVisible());  // refused: stays open
  ASSERT_EQ(Ui.Boxes().size(), 1u);
  EXPECT_EQ(Ui.Boxes()[0].Text, "Ausdruck kann nicht interpretiert werden!");
  form->IncrementEdits[0]->setText("I1/2");
  form->ElementForm->SetActivePage(3);
  form->Button1Click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(Picture.Settings.Caption, "Neue Anlage");
  EXPECT_EQ(Picture.Settings.InCount, 5);
  EXPECT_EQ(Window->windowTitle(), "Neue Anlage");
  EXPECT_EQ(Store.ReadString(kDesktopKey, "LastActiveElPage"), "3");
  form.reset();
  auto again = Open();  // the stored page 3 opens "Process"
  EXPECT_EQ(again->ElementForm->PageControl1->tabText(again->ElementForm->ActivePage()), "Process");
  again->Button7Click();
}

// OK on an untouched designer keeps every control number as the picture stores it, also one the
// fields' ranges do not hold: a new picture's "window active" output 0, numbers read from a file
// beyond 1..50, a repaint count of 0, a pixel format the list lacks. A number the user changes
// is taken, within its field's range.
TEST_F(DesignerForm, UntouchedOkKeepsTheStoredControlNumbers) {
  struct TStored {
    int Refresh, Repaint, Vis, Act, Active, PixelFormat;
  };
  const TStored cases[] = {
      {1, 1, 1, 1, 0, 0},        // a new picture's
      {51, 0, 326, 0, -3, 9},    // from a file, outside the fields' ranges
      {-1, 40000, 0, 400, 51, -1},
  };
  for (const TStored& c : cases) {
    SCOPED_TRACE(c.Active);
    TPictureSettings& s = Picture.Settings;
    s.RefreshCtrlVar = c.Refresh, s.RepaintEvery = c.Repaint, s.VisCtrlVar = c.Vis;
    s.ActCtrlVar = c.Act, s.ActiveSignalOutput = c.Active, s.PixelFormatIndex = c.PixelFormat;
    const std::string before = WriteHostRecord(Picture);
    auto form = Open();
    EXPECT_EQ(form->IntegerEdit12->Value(), c.Active);
    form->Button1Click();
    ASSERT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(WriteHostRecord(Picture), before);
  }
  // Typed numbers are taken; a spin from a stored number outside the range lands inside it.
  auto form = Open();
  form->IntegerEdit12->SetText("7");
  form->IntegerEdit6->SetText("250");
  form->IntegerEdit9->SpinUp();
  form->PFComboBox->setCurrentIndex(2);
  form->Button1Click();
  ASSERT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(Picture.Settings.ActiveSignalOutput, 7);
  EXPECT_EQ(Picture.Settings.RepaintEvery, 250);
  EXPECT_GE(Picture.Settings.VisCtrlVar, 1);
  EXPECT_LE(Picture.Settings.VisCtrlVar, 50);
  EXPECT_EQ(Picture.Settings.PixelFormatIndex, 2);
  EXPECT_EQ(Picture.Settings.ActCtrlVar, 400);  // untouched
}

// The client-size arrows size the client at once; OK keeps that client, also below the "Hilfe"
// menu, and gives the window the border style of the radio.
TEST_F(DesignerForm, OkKeepsTheClientSizeAndAppliesTheStyleRadio) {
  for (const bool help : {false, true}) {
    SCOPED_TRACE(help);
    Picture.Settings.HelpMenu = help;
    Window->SetHelpMenuVisible(help);
    auto form = Open();
    form->RB3->setChecked(true);
    form->IntegerEdit7->SetValue(400);
    form->IntegerEdit8->SetValue(250);
    form->IntegerEdit7->OnSpinClick(form->IntegerEdit7);
    EXPECT_EQ(Window->ClientRect().size(), QSize(400, 250));
    form->Button1Click();
    ASSERT_EQ(form->result(), QDialog::Accepted);
    QApplication::processEvents();
    EXPECT_EQ(Window->ClientRect().size(), QSize(400, 250));
    EXPECT_TRUE(Window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Window->minimumSize(), Window->maximumSize());
    auto again = Open();
    again->RB2->setChecked(true);
    again->Button1Click();
    QApplication::processEvents();
    EXPECT_EQ(Window->ClientRect().size(), QSize(400, 250));
    EXPECT_FALSE(Window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_NE(Window->minimumSize(), Window->maximumSize());
  }
}

// The desktop settings are written at OK; a store that cannot be written is told (its file
// named) and the designer still closes with OK.
TEST_F(DesignerForm, OkTellsADesktopThatCannotBeStored) {
  const fs::path blocked = Folder / "blocked";
  std::ofstream(blocked) << "a file where the settings folder should be";
  TSettingsStore unwritable(blocked.string());
  TForm2 form(Picture, Window.get(), Ui, unwritable);
  Picture.Designer = &form.Core;
  form.show();
  QApplication::processEvents();
  form.Button1Click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  ASSERT_EQ(Ui.Boxes().size(), 1u);
  EXPECT_NE(Ui.Boxes()[0].Text.find(unwritable.FileName()), std::string::npos) << Ui.Boxes()[0].Text;
  EXPECT_EQ(Ui.Boxes()[0].Flags & MB_ICONMASK, MB_ICONERROR);
  Picture.Designer = nullptr;
}

// Resized in design mode, the picture window hands its client size to the size arrows, so an
// arrow click starts from it; a move shows the mouse position in the status bar.
TEST_F(DesignerForm, PictureWindowReportsItsSizeAndTheMouseToTheDesigner) {
  auto form = Open();
  Window->resize(350, 260);
  QApplication::processEvents();
  EXPECT_EQ(form->IntegerEdit7->Value(), 350);
  EXPECT_EQ(form->IntegerEdit8->Value(), 260);
  Picture.MouseMove(12, 34);
  EXPECT_EQ(form->StatusPanel1->text(), QStringLiteral("12, 34"));
  form->Button7Click();
}

TEST_F(DesignerForm, IOWindowTakesTypedInputs) {
  auto form = Open();
  form->Button3Click();
  ASSERT_TRUE(form->IOForm->isVisible());
  EXPECT_EQ(form->IOForm->width(), 208);
  form->IOForm->SwitchButton->click();
  EXPECT_EQ(form->IOForm->width(), 528);
  QApplication::processEvents();
  Shoot(*form->IOForm, "io-expanded");
  form->IOForm->SwitchButton->click();
  EXPECT_EQ(form->IOForm->width(), 208);
  auto* model = form->IOForm->IOStringGrid->model();
  model->setData(model->index(0, 1), "5", Qt::EditRole);
  EXPECT_EQ(Picture.Values[kFirstInput], 5.0L);
  // Typed into an open cell editor, the value takes effect before the edit is committed.
  TGridView* grid = form->IOForm->IOStringGrid;
  const QModelIndex second = model->index(1, 1);
  grid->setCurrentIndex(second);
  grid->edit(second);
  auto* editor = grid->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  for (const char* key : {"7", "5"}) {
    QKeyEvent press(QEvent::KeyPress, key[0], Qt::NoModifier, QString::fromLatin1(key));
    QApplication::sendEvent(editor, &press);
  }
  EXPECT_EQ(Picture.Values[kFirstInput + 1], 75.0L);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(editor, &enter);
  QApplication::processEvents();
  EXPECT_EQ(Picture.Values[kFirstInput + 1], 75.0L);
  form->Button7Click();
}

// A switch's password row: drawn masked, kept as typed.
class TSwitchProbe : public TGraph {
 public:
  TSwitchProbe(TPicture& w, TVariableValues& v) : TGraph(w, v) { Keyword = "SWITCH"; }
  std::string Password = "geheim";
  void InitPropertyGrid(TStringGrid& e, TStringGrid& p, int row, bool defaults) override {
    TGraph::InitPropertyGrid(e, p, row, defaults);
    p.RowCount = 8;
    p.SetCell(0, 7, "Password");
  }
  void ShowProperties(TStringGrid& e, TStringGrid& p, int row) override {
    TGraph::ShowProperties(e, p, row);
    p.SetCell(1, 7, Password);
  }
  void TakeProperties(TStringGrid& e, TStringGrid& p, int row) override {
    TGraph::TakeProperties(e, p, row);
    Password = p.Cell(1, 7);
  }
};

TEST_F(DesignerForm, SaveWritesThePictureFileAndOpenReplacesPictureAndControls) {
  auto form = Open();
  int asked = 0;
  const QString file = QString::fromStdString((Folder / "saved.anx").string());
  form->AskSaveName = [&] {
    ++asked;
    return file;
  };
  form->Core.SelectPropertyRow(7);
  form->Core.SetValueText("1+");  // refused: no dialog, nothing written
  form->Button4Click();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(Ui.Boxes().size(), 1u);
  EXPECT_FALSE(fs::exists(Folder / "saved.anx"));
  form->Core.SetValueText("77");
  form->TitleEdit->setText("Neue Anlage");  // a setting of the tabs, not yet taken by OK
  form->Button4Click();
  ASSERT_EQ(asked, 1);
  std::ifstream in(Folder / "saved.anx", std::ios::binary);
  const std::string saved{std::istreambuf_iterator<char>(in), {}};
  TPicture written;
  ASSERT_TRUE(ReadPictureFile(written, saved));
  EXPECT_EQ(written.Settings.Caption, "Neue Anlage");
  EXPECT_EQ(Picture.Settings.Caption, "Anlage");
  ASSERT_EQ(written.Elements.size(), Picture.Elements.size());
  for (std::size_t k = 0; k < written.Elements.size(); ++k) {
    std::string a, b;
    written.Elements[k]->WriteLine(a);
    Picture.Elements[k]->WriteLine(b);
    EXPECT_EQ(a, b) << k;
  }
  EXPECT_NE(saved.find("\t77\t"), std::string::npos);

  TPicture other;
  AddElement(other, "SEPARATOR", "nur eins");
  other.Settings.Caption = "Andere";
  other.Settings.InCount = 7;
  std::ofstream(Folder / "other.anx", std::ios::binary) << WritePictureFile(other);
  form->AskOpenName = [&] { return QString::fromStdString((Folder / "other.anx").string()); };
  form->Button2Click();
  ASSERT_EQ(Picture.Elements.size(), 1u);
  EXPECT_EQ(form->TitleEdit->text(), "Andere");
  EXPECT_EQ(form->IntegerEdit1->Value(), 7);
  EXPECT_EQ(form->Core.Elements.Cell(1, 1), "nur eins");
  EXPECT_FALSE(form->OpenFrom(QString::fromStdString((Folder / "missing.anx").string())));
  EXPECT_EQ(Ui.Boxes().back().Text, "Fehler beim Öffnen der Datei!");
  form->Button7Click();
}

// An element of any keyword with `rows` property rows, each holding its row number as text.
class TRowsProbe : public TGraph {
 public:
  TRowsProbe(TPicture& w, TVariableValues& v, const char* keyword, int rows) : TGraph(w, v), Rows(rows) {
    Keyword = keyword;
    for (int r = 7; r < rows; ++r) Values[r] = std::to_string(r);
  }
  int Rows;
  std::map<int, std::string> Values;
  void InitPropertyGrid(TStringGrid& e, TStringGrid& p, int row, bool defaults) override {
    TGraph::InitPropertyGrid(e, p, row, defaults);
    p.RowCount = Rows;
    for (int r = 7; r < Rows; ++r) p.SetCell(0, r, "r" + std::to_string(r));
  }
  void ShowProperties(TStringGrid& e, TStringGrid& p, int row) override {
    TGraph::ShowProperties(e, p, row);
    for (auto& [r, v] : Values) p.SetCell(1, r, v);
  }
  void TakeProperties(TStringGrid& e, TStringGrid& p, int row) override {
    TGraph::TakeProperties(e, p, row);
    for (auto& [r, v] : Values) v = p.Cell(1, r);
  }
};

TEST_F(DesignerForm, CellButtonsEnterWhatTheirDialogsChose) {
  fs::create_directories(Folder);
  QImage bitmap(33, 21, QImage::Format_RGB32);
  bitmap.fill(Qt::red);
  const QString bmp = QString::fromStdString((Folder / "bild.bmp").string());
  ASSERT_TRUE(bitmap.save(bmp, "BMP"));
  struct Case {
    const char* Keyword;
    int Rows, Row;
    TCellButton Button;
    std::map<int, std::string> Expected;
    const char* Filter;
  };
  const std::string bmpName = bmp.toStdString();
  const Case cases[] = {
      {"BITMAP", 13, 12, TCellButton::File, {{12, bmpName}, {9, "33"}, {10, "21"}}, "Windows-Bitmaps (*.bmp)|*.bmp"},
      {"WMF", 13, 12, TCellButton::File, {{12, bmpName}, {7, "0"}, {8, "CH"}, {9, "CW"}, {10, "CH"}}, "Windows-Metafiles (*.wmf)|*.wmf"},
      {"DLGBUTTON", 16, 13, TCellButton::File, {{13, bmpName}}, "Windows-Bitmaps (*.bmp)|*.bmp|Textdateien (*.txt)|*.txt"},
      {"SOUND", 12, 9, TCellButton::AVIFile, {{9, bmpName}}, "Windows-Sound (*.wav)|*.wav"},
      {"AVI", 13, 11, TCellButton::AVIFile, {{11, bmpName}}, "Video für Windows (*.avi)|*.avi"},
      {"LABEL", 12, 10, TCellButton::Font, {{10, "Courier"}}, nullptr},
      {"RECT", 12, 2, TCellButton::Color, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keyword);
    Picture.Elements.clear();
    Picture.Elements.push_back(std::make_unique<TRowsProbe>(Picture, Picture.Values, c.Keyword, c.Rows));
    auto form = Open();
    form->Core.SelectElementCell(0, 1);
    form->Core.SelectPropertyRow(c.Row);
    EXPECT_TRUE(form->CellButtons[static_cast<std::size_t>(c.Button)]->isVisible());
    QString filter;
    form->AskFileName = [&](const QString&, const QString& f) {
      filter = f;
      return bmp;
    };
    form->AskFont = [](const QString&) { return QString("Courier"); };
    QColor from;
    form->AskColor = [&](const QColor& start) {
      from = start;
      return QColor(1, 2, 3);
    };
    form->Core.Properties.SetCell(1, 2, "c1*0+255");  // evaluates to red
    form->CellButtonClick(c.Button);
    for (const auto& [row, text] : c.Expected) EXPECT_EQ(form->Core.Properties.Cell(1, row), text) << row;
    if (c.Filter != nullptr) {
      EXPECT_EQ(filter, QString::fromUtf8(c.Filter));
    }
    if (c.Button == TCellButton::Color) {
      EXPECT_EQ(from, QColor(255, 0, 0));
      EXPECT_EQ(form->Core.Properties.Cell(1, 2), std::to_string(1 + 2 * 256 + 3 * 65536));
    }
    form->Button7Click();
  }
}

// The colour dialog starts at the cell's value rounded (halves to even); a value beyond 32 bits
// starts it at black.
TEST_F(DesignerForm, ColourDialogStartsAtTheRoundedCellValue) {
  const struct {
    const char* Text;
    QColor Start;
  } cases[] = {
      {"255.7", QColor(0, 1, 0)}, {"2.5", QColor(2, 0, 0)}, {"-0.6", QColor(255, 255, 255)}, {"1e12", QColor(0, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    Picture.Elements.clear();
    Picture.Elements.push_back(std::make_unique<TRowsProbe>(Picture, Picture.Values, "RECT", 12));
    auto form = Open();
    form->Core.SelectElementCell(0, 1);
    form->Core.SelectPropertyRow(2);
    form->Core.Properties.SetCell(1, 2, c.Text);
    QColor from;
    form->AskColor = [&](const QColor& start) {
      from = start;
      return QColor();  // cancelled
    };
    form->CellButtonClick(TCellButton::Color);
    EXPECT_EQ(from, c.Start);
    EXPECT_EQ(form->Core.Properties.Cell(1, 2), c.Text);
    form->Button7Click();
  }
}

// A file that is no bitmap, chosen for a BITMAP element: its name is entered, one box tells the
// failure, the size rows stay and the preview is left out.
TEST_F(DesignerForm, BitmapFileThatCannotBeLoadedIsToldAndSkipsThePreview) {
  fs::create_directories(Folder);
  const std::string text = (Folder / "notes.txt").string();
  std::ofstream(text) << "no bitmap";
  Picture.Elements.clear();
  auto* probe = new TRowsProbe(Picture, Picture.Values, "BITMAP", 13);
  Picture.Elements.emplace_back(probe);
  auto form = Open();
  form->Core.SelectElementCell(0, 1);
  form->Core.SelectPropertyRow(12);
  form->Core.Properties.SetCell(1, 9, "40");
  form->Core.Properties.SetCell(1, 10, "30");
  form->AskFileName = [&](const QString&, const QString&) { return QString::fromStdString(text); };
  form->CellButtonClick(TCellButton::File);
  EXPECT_EQ(form->Core.Properties.Cell(1, 12), text);
  EXPECT_EQ(form->Core.Properties.Cell(1, 9), "40");
  EXPECT_EQ(form->Core.Properties.Cell(1, 10), "30");
  ASSERT_EQ(Ui.Boxes().size(), 1u);
  EXPECT_NE(Ui.Boxes()[0].Text.find(text), std::string::npos);
  EXPECT_EQ(Ui.Boxes()[0].Flags & MB_ICONMASK, MB_ICONERROR);
  EXPECT_EQ(probe->Values[12], "12");  // no preview: the element did not take the rows
  form->Button7Click();
}

// A cancelled file dialog still runs the preview: values typed into other rows are taken.
TEST_F(DesignerForm, CancelledFileDialogStillPreviews) {
  Picture.Elements.clear();
  auto* probe = new TRowsProbe(Picture, Picture.Values, "WMF", 13);
  Picture.Elements.emplace_back(probe);
  auto form = Open();
  form->Core.SelectElementCell(0, 1);
  form->Core.SelectPropertyRow(12);
  form->Core.Properties.SetCell(1, 9, "77");
  form->AskFileName = [](const QString&, const QString&) { return QString(); };  // cancelled
  form->CellButtonClick(TCellButton::File);
  EXPECT_EQ(form->Core.Properties.Cell(1, 12), "12");  // no file entered
  EXPECT_EQ(probe->Values[9], "77");                   // the preview took the rows
  EXPECT_TRUE(Ui.Boxes().empty());
  form->Button7Click();
}

// The designer's grids and the I/O window's grid have rows 16 pixels high, or as high as the
// font needs: an element's comment keeps its underscore and the tails of g and y inside its
// row (the ink of the text in its cell is all the ink the text has), for the font the grid
// opens with and for larger ones set later.
// The dark pixels of the first `width` columns, rows that are dark almost all along (a grid
// line) left out.
int Ink(const QImage& image, int width) {
  int n = 0;
  width = std::min(width, image.width());
  for (int y = 0; y < image.height(); ++y) {
    int row = 0;
    for (int x = 0; x < width; ++x) row += qGray(image.pixel(x, y)) < 128;
    if (10 * row < 8 * width) n += row;
  }
  return n;
}

TEST_F(DesignerForm, GridRowsShowTheirWholeTextLine) {
  const char* const comments[] = {"Tank_1 gy", "Tank 1 gy"};
  Picture.Elements[0]->Comment = comments[0];
  Picture.Elements[1]->Comment = comments[1];
  auto form = Open();
  form->Button3Click();  // the I/O window
  QApplication::processEvents();
  TGridView* el = form->ElStringGrid;
  form->Core.SelectElementCell(0, 4);  // the two comments away from the current row's colours
  el->setColumnWidth(1, 400);  // the row's height is looked at, not the column's width
  const QFont opened = el->font();
  for (const int pixels : {0, 15, 19}) {
    QFont font = opened;
    if (pixels > 0) font.setPixelSize(pixels);
    for (TGridView* grid : {form->ElStringGrid, form->PropStringGrid, form->IOForm->IOStringGrid}) {
      grid->setFont(font);
      QApplication::processEvents();
      EXPECT_GE(grid->rowHeight(0), 16) << pixels;
      EXPECT_GE(grid->rowHeight(0), grid->fontMetrics().height() + 3) << pixels;
    }
    const QImage shot = el->viewport()->grab().toImage();
    Shoot(*el, ("designer_grid_font_" + std::to_string(pixels)).c_str());
    const qreal ratio = shot.devicePixelRatio();
    for (int row : {0, 1}) {
      const QRect r = el->visualRect(el->model()->index(row, 1));
      const QImage cell = shot.copy(QRect(r.topLeft() * ratio, r.size() * ratio));
      // The same text drawn with the same font where nothing clips it.
      QImage free(cell.width() + 40, 3 * cell.height() + 40, QImage::Format_RGB32);
      free.fill(Qt::white);
      {
        QPainter p(&free);
        p.setFont(el->font());
        // in the cell's own colour, so that the edges of the letters count alike
        const TCellPaint look = el->Paint ? el->Paint(1, row + 1, false) : TCellPaint{};
        p.setPen(look.Custom ? QColor(GetRValue(look.Text), GetGValue(look.Text), GetBValue(look.Text)) : QColor(Qt::black));
        p.drawText(QRect(2, 20, free.width() - 4, free.height() - 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QString::fromUtf8(comments[row]));
      }
      const int width = el->fontMetrics().horizontalAdvance(QString::fromUtf8(comments[row])) + 8;
      EXPECT_GE(Ink(cell, width) * 100, Ink(free, width) * 98)
          << comments[row] << " at " << pixels << " px: the row cuts the text (row " << el->rowHeight(row) << ")";
    }
  }
  form->Button7Click();
}

// "ANX-Datei speichern" writes the size the user gave the picture window, as the system's save
// does; "ANX-Datei öffnen" puts the file's title into the title edit only, and the window
// takes it at OK.
TEST_F(DesignerForm, SaveWritesTheWindowsSizeAndOpenLeavesTheTitleToOk) {
  auto form = Open();
  Window->resize(Window->width() + 123, Window->height() + 45);  // as a drag of the frame
  QApplication::processEvents();
  const QSize size = Window->size();
  const QString file = QString::fromStdString((Folder / "groesse.anx").string());
  form->AskSaveName = [&] { return file; };
  form->Button4Click();
  std::ifstream in(Folder / "groesse.anx", std::ios::binary);
  const std::string saved{std::istreambuf_iterator<char>(in), {}};
  TPicture written;
  ASSERT_TRUE(ReadPictureFile(written, saved));
  EXPECT_EQ(written.Settings.Width, size.width());
  EXPECT_EQ(written.Settings.Height, size.height());

  TPicture other;
  AddElement(other, "SEPARATOR", "nur eins");
  other.Settings.Caption = "Prüfstand €";
  other.Settings.Width = size.width(), other.Settings.Height = size.height();
  std::ofstream(Folder / "titel.anx", std::ios::binary) << WritePictureFile(other);
  const QString before = Window->windowTitle();
  ASSERT_TRUE(form->OpenFrom(QString::fromStdString((Folder / "titel.anx").string())));
  EXPECT_EQ(form->TitleEdit->text(), QStringLiteral("Prüfstand €"));
  EXPECT_EQ(Window->windowTitle(), before);
  form->Button1Click();
  EXPECT_EQ(Window->windowTitle(), QStringLiteral("Prüfstand €"));
}

// F1 on an element row opens the keyword's page where there is one; a missing page and a viewer
// that fails are passed over without a box.
TEST_F(DesignerForm, F1OnARowPassesOverAMissingPageAndAFailingViewer) {
  const fs::path pages = fs::path(PlugInFolder().toStdString()) / "ANX.HLP";
  const fs::path page = pages / HelpPageFileName("RECT");
  const bool madePage = !fs::exists(page);
  if (madePage) {
    fs::create_directories(pages);
    std::ofstream(page) << "<html></html>";
  }
  std::vector<QString> opened;
  const auto saved = velix::ui::ViewerStarter();
  velix::ui::ViewerStarter() = [&](const QString& file, velix::ui::TViewerFailure failed) {
    opened.push_back(file);
    if (failed) failed("kein Programm zum Anzeigen gefunden");
  };
  TScriptedUiServices boxes;
  velix::ui::SetAppUiServices(&boxes);
  Picture.Elements.push_back(std::make_unique<TPlaceholderGraph>(Picture, Picture.Values, "NEUESELEMENT"));
  auto form = Open();
  TGridView* el = form->ElStringGrid;
  for (const int row : {1, 5, 9}) {  // RECT, a keyword without a page, an empty row
    form->Core.SelectElementCell(0, row);
    el->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(el, &press);
    for (int k = 0; k < 5; ++k) QApplication::processEvents();
  }
  velix::ui::SetAppUiServices(nullptr);
  velix::ui::ViewerStarter() = saved;
  if (madePage) fs::remove(page);
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().Text;
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(fs::path(opened[0].toStdString()), fs::absolute(page));
  form->Button7Click();
}

TEST_F(DesignerForm, PasswordCellIsDrawnMasked) {
  Picture.Elements.insert(Picture.Elements.begin(), std::make_unique<TSwitchProbe>(Picture, Picture.Values));
  auto form = Open();
  auto* model = form->PropStringGrid->model();
  EXPECT_EQ(model->data(model->index(6, 1), Qt::DisplayRole).toString(), "******");
  EXPECT_EQ(model->data(model->index(6, 1), Qt::EditRole).toString(), "geheim");
  EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), "0");
  form->Button7Click();
}

TEST_F(DesignerForm, RunsBesideTheLivePictureAndDisablesOtherWindows) {
  QWidget host;
  host.show();
  bool hostEnabledMeanwhile = true, pictureEnabledMeanwhile = false;
  DesignerShownHook() = [&](TForm2& form) {
    QTimer::singleShot(0, &form, [&] {
      hostEnabledMeanwhile = host.isEnabled();
      pictureEnabledMeanwhile = Window->isEnabled() && form.ElementForm->isEnabled();
      EXPECT_EQ(Picture.Designer, &form.Core);
      form.close();  // a close request is ignored
      EXPECT_TRUE(form.isVisible());
      form.Button7Click();
    });
  };
  RunDesigner(Picture, Window.get());
  DesignerShownHook() = nullptr;
  EXPECT_FALSE(hostEnabledMeanwhile);
  EXPECT_TRUE(pictureEnabledMeanwhile);
  EXPECT_TRUE(host.isEnabled());
  EXPECT_EQ(Picture.Designer, nullptr);
}

// The designer's one way in is "Dialog..." of the host's block dialog, a modal dialog: the designer
// and the picture window must take input while it runs (a window the modal dialog blocks takes no
// click and no key, and the designer could never be closed), and the host's dialog waits.
TEST_F(DesignerForm, OpenedFromTheHostsModalDialogItAndThePictureTakeInput) {
  // The last blocked state Qt gave each window (it tells a window when a modal one blocks it).
  struct TBlockWatch : QObject {
    std::map<const QObject*, bool> Blocked;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::WindowBlocked) Blocked[o] = true;
      if (e->type() == QEvent::WindowUnblocked) Blocked[o] = false;
      return false;
    }
    bool Of(const QWindow* w) const {
      const auto it = Blocked.find(w);
      return it != Blocked.end() && it->second;
    }
  } watch;
  qApp->installEventFilter(&watch);
  Window->show();
  QDialog host;  // stands for the host's block dialog
  host.setWindowTitle("Block");
  bool seen = false, designerBlocked = true, pictureBlocked = true, hostBlocked = false;
  DesignerShownHook() = [&](TForm2& form) {
    QTimer::singleShot(0, &form, [&] {
      seen = true;
      designerBlocked = watch.Of(form.windowHandle());
      pictureBlocked = watch.Of(Window->windowHandle());
      hostBlocked = watch.Of(host.windowHandle());
      form.Button7Click();
    });
  };
  QTimer::singleShot(0, &host, [&] {
    RunDesigner(Picture, Window.get());
    host.accept();
  });
  EXPECT_EQ(::velix::ui::ExecModal(host), QDialog::Accepted);
  DesignerShownHook() = nullptr;
  qApp->removeEventFilter(&watch);
  ASSERT_TRUE(seen);
  EXPECT_FALSE(designerBlocked) << "the host's modal dialog blocks the designer";
  EXPECT_FALSE(pictureBlocked) << "the host's modal dialog blocks the picture window";
  EXPECT_TRUE(hostBlocked) << "the host's dialog takes input while the designer runs";
  EXPECT_EQ(Picture.Designer, nullptr);
}

// ---- under a window manager, with real pointer and key events (run on a private virtual display)

QString N(int v) { return QString::number(v); }

// The global centre of a cell of a grid.
QPoint CellCentre(TGridView* grid, int row, int col) {
  return grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(row - 1, col)).center());
}

// Waits until the window manager has shown `w` (framed and exposed).
bool Framed(QWidget& w) {
  return velix::test::WaitUntil([&] {
    return w.windowHandle() != nullptr && w.windowHandle()->isExposed() && w.frameGeometry().size() != w.size();
  });
}

// Gives one xdotool command line without waiting for it: a drag runs its own event loop inside
// the move that starts it, so the whole gesture is queued at the server at once.
void XDoToolLater(QProcess& p, const QStringList& args) { p.start(QStringLiteral("xdotool"), args); }

// A row dragged onto the first empty row moves its element to the end, and the moved
// element's row is current afterwards, wherever the drag began.
TEST_F(DesignerForm, RowDraggedWithTheMouseStaysCurrentInItsNewRow) {
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
  {
    auto form = Open();
    ASSERT_TRUE(Framed(*form));
    ASSERT_TRUE(velix::test::ClickInto(form.get()));
    TGridView* grid = form->ElStringGrid;
    const QPoint from = CellCentre(grid, 2, 1);  // "Titel"
    const QPoint to = CellCentre(grid, 5, 1);    // the first empty row
    // The drag starts 14 px down, over row 3: that row must not end up current.
    QStringList gesture = {"mousemove", N(from.x()), N(from.y()), "mousedown", "1", "sleep", "0.2"};
    for (int dy : {3, 7, 14, 20})
      gesture << "mousemove" << N(from.x()) << N(from.y() + dy) << "sleep" << "0.1";
    gesture << "mousemove" << N(to.x()) << N(to.y() - 4) << "sleep" << "0.1" << "mousemove" << N(to.x())
            << N(to.y()) << "sleep" << "0.3" << "mouseup" << "1";
    QProcess pointer;
    XDoToolLater(pointer, gesture);
    ASSERT_TRUE(velix::test::WaitUntil([&] { return pointer.state() == QProcess::NotRunning; }));
    ASSERT_TRUE(velix::test::WaitUntil([&] { return Picture.Elements.back()->Comment == "Titel"; }))
        << "the drop did not move the element";
    for (int k = 0; k < 10; ++k) QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::string order;
    for (const auto& e : Picture.Elements) order += e->Comment + "|";
    EXPECT_EQ(order, "Kessel|=== Anzeigen ===|Temperatur|Titel|");
    EXPECT_EQ(form->Core.Elements.Row, 4);
    EXPECT_EQ(form->Core.CurrentRow, 4);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    EXPECT_EQ(form->Core.Elements.Cell(0, form->Core.Elements.Row), "LABEL");
    form->Button7Click();
  }
  velix::test::StopWindowManager(manager);
}

TEST(DesignerFormOnX11, RowDraggedWithTheMouseStaysCurrentInItsNewRow) {
  App();
  velix::test::RunUnderVirtualDisplay("DesignerForm.RowDraggedWithTheMouseStaysCurrentInItsNewRow");
}

// A click in the palette appends the element with its comment cell current: what is typed next
// goes into that comment, though the click made the palette the active window.
TEST_F(DesignerForm, TypingAfterAPaletteClickWritesTheNewElementsComment) {
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
  {
    auto form = Open();
    ASSERT_TRUE(Framed(*form));
    ASSERT_TRUE(Framed(*form->ElementForm));
    QToolButton* button = nullptr;
    for (const TPaletteEntry& e : PaletteEntries())
      if (QToolButton* b = form->ElementForm->Button(e.Tag); button == nullptr && b->isVisible() && b->isEnabled())
        button = b;
    ASSERT_NE(button, nullptr);
    const QPoint at = button->mapToGlobal(button->rect().center());
    ASSERT_TRUE(velix::test::XDoTool({"mousemove", N(at.x()), N(at.y()), "click", "1"}));
    ASSERT_TRUE(velix::test::WaitUntil([&] { return Picture.Elements.size() == 5; })) << "the click added nothing";
    ASSERT_TRUE(velix::test::XDoTool({"type", "Abc"}));
    ASSERT_TRUE(velix::test::XDoTool({"key", "Return"}));
    EXPECT_TRUE(velix::test::WaitUntil([&] { return form->Core.Elements.Cell(1, 5) == "Abc"; }, 10000))
        << "typed into " << (QApplication::activeWindow() != nullptr
                                 ? QApplication::activeWindow()->windowTitle().toStdString()
                                 : std::string("no window"));
    EXPECT_TRUE(form->isActiveWindow());
    ShootScreen("designer-typed-after-palette-click");
    form->Button7Click();
  }
  velix::test::StopWindowManager(manager);
}

TEST(DesignerFormOnX11, TypingAfterAPaletteClickWritesTheNewElementsComment) {
  App();
  velix::test::RunUnderVirtualDisplay("DesignerForm.TypingAfterAPaletteClickWritesTheNewElementsComment");
}

// The designer's way in: "Dialog..." of the host's block dialog, a modal dialog that stays on
// top. The palette takes real clicks while the designer runs, and after OK the host's dialog is
// the active window again, above the picture window.
TEST_F(DesignerForm, OpenedFromTheHostsDialogThePaletteTakesClicksAndTheDialogComesBack) {
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
  {
    ASSERT_TRUE(Framed(*Window));
    QDialog host;  // stands for the host's block dialog
    host.setWindowTitle("Block");
    host.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    host.resize(380, 320);
    // Where the palette opens beside the designer: a dialog that stays on top must not cover it.
    host.move(700, 300);
    bool added = false;
    DesignerShownHook() = [&](TForm2& form) {
      QTimer::singleShot(0, &form, [&] {
        if (Framed(form) && Framed(*form.ElementForm)) {
          QToolButton* button = nullptr;
          for (const TPaletteEntry& e : PaletteEntries())
            if (QToolButton* b = form.ElementForm->Button(e.Tag); button == nullptr && b->isVisible() && b->isEnabled())
              button = b;
          const QPoint at = button->mapToGlobal(button->rect().center());
          velix::test::XDoTool({"mousemove", N(at.x()), N(at.y()), "click", "1"});
          added = velix::test::WaitUntil([&] { return Picture.Elements.size() == 5; }, 10000);
        }
        form.Button1Click();
      });
    };
    bool back = false, above = false;
    QTimer::singleShot(0, &host, [&] {
      ASSERT_TRUE(Framed(host));
      ASSERT_TRUE(velix::test::ClickInto(&host));
      RunDesigner(Picture, Window.get());
      back = velix::test::WaitUntil([&] { return host.isActiveWindow(); }, 10000);
      above = velix::test::WaitUntil([&] { return velix::test::StackedAbove(&host, {Window.get()}); }, 10000);
      host.accept();
    });
    ::velix::ui::ExecModal(host);
    DesignerShownHook() = nullptr;
    EXPECT_TRUE(added) << "the palette took no click";
    EXPECT_TRUE(back) << "the host's dialog is not active after the designer";
    EXPECT_TRUE(above) << "the host's dialog lies under the picture window";
  }
  velix::test::StopWindowManager(manager);
}

TEST(DesignerFormOnX11, OpenedFromTheHostsDialogThePaletteTakesClicksAndTheDialogComesBack) {
  App();
  velix::test::RunUnderVirtualDisplay("DesignerForm.OpenedFromTheHostsDialogThePaletteTakesClicksAndTheDialogComesBack");
}

// With no stored desktop the designer opens bottom left with its whole frame on the screen (the
// status bar at the bottom visible), the library browser with its title bar at the top, and the
// bitmap viewer in the middle.
TEST_F(DesignerForm, DesignerBrowserAndViewerFramesLieOnTheScreen) {
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
  {
    auto form = Open();
    ASSERT_TRUE(Framed(*form));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(velix::test::WaitUntil([&] { return form->frameGeometry().bottom() == screen.bottom(); }, 10000))
        << "frame " << form->frameGeometry().top() << ".." << form->frameGeometry().bottom() << " on a screen to "
        << screen.bottom();
    EXPECT_TRUE(screen.contains(form->frameGeometry()));
    form->SpeedButton1Click();
    QWidget& browser = *form->BitmapLibraryDialog;
    ASSERT_TRUE(Framed(browser));
    EXPECT_TRUE(velix::test::WaitUntil([&] { return browser.frameGeometry().top() == screen.top(); }, 10000))
        << "title bar from " << browser.frameGeometry().top();
    EXPECT_TRUE(screen.contains(browser.frameGeometry()));
    ShootScreen("designer-and-browser-framed");
    // The bitmap viewer stands in the middle of the screen by its outer size.
    TViewBMPDialog viewer(&browser);
    viewer.show();
    ASSERT_TRUE(Framed(viewer));
    EXPECT_TRUE(velix::test::WaitUntil(
        [&] { return (viewer.frameGeometry().center() - screen.center()).manhattanLength() <= 2; }, 10000))
        << "frame centre " << viewer.frameGeometry().center().x() << "," << viewer.frameGeometry().center().y();
    viewer.close();
    form->Button7Click();
  }
  velix::test::StopWindowManager(manager);
}

TEST(DesignerFormOnX11, DesignerBrowserAndViewerFramesLieOnTheScreen) {
  App();
  velix::test::RunUnderVirtualDisplay("DesignerForm.DesignerBrowserAndViewerFramesLieOnTheScreen");
}

TEST(BitmapLibraryBrowser, ThumbnailsOfEitherLibraryCentredOrStretched) {
  App();
  // The standard library holds 3 (10 x 10 red) and 17 (40 x 20 blue), the user library 5 and 9000.
  auto bitmaps = [](int library, int id) {
    QImage b;
    if (library == 0 && id == 3) (b = QImage(10, 10, QImage::Format_RGB32)).fill(Qt::red);
    if (library == 0 && id == 17) (b = QImage(40, 20, QImage::Format_RGB32)).fill(Qt::blue);
    if (library == 1 && (id == 5 || id == 9000)) (b = QImage(8, 8, QImage::Format_RGB32)).fill(Qt::green);
    return b;
  };
  TANXBMPLibDialog browser(bitmaps, nullptr);
  browser.CheckBox1->setChecked(false);
  browser.show();
  EXPECT_TRUE(browser.Filled);
  ASSERT_EQ(browser.ListView1->count(), 2);
  EXPECT_EQ(browser.ListView1->item(0)->text(), "ID: 3 (10x10)");
  EXPECT_EQ(browser.ListView1->item(1)->text(), "ID: 17 (40x20)");
  const QImage a = browser.ListView1->item(0)->icon().pixmap(25, 25).toImage();
  EXPECT_EQ(a.pixelColor(7, 7), QColor(Qt::red));
  EXPECT_EQ(a.pixelColor(16, 16), QColor(Qt::red));
  EXPECT_EQ(a.pixelColor(6, 6), QColor(Qt::white));
  EXPECT_EQ(a.pixelColor(17, 17), QColor(Qt::white));
  const QImage b = browser.ListView1->item(1)->icon().pixmap(25, 25).toImage();
  EXPECT_EQ(b.pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(b.pixelColor(24, 24), QColor(Qt::blue));
  browser.ListView1->clearSelection();
  browser.ListView1->setCurrentItem(nullptr);
  browser.ListView1DblClick();  // no selection: nothing happens
  browser.ComboBox1->setCurrentIndex(1);
  ASSERT_EQ(browser.ListView1->count(), 2);
  EXPECT_EQ(browser.ListView1->item(1)->text(), "ID: 9000 (8x8)");
  Shoot(browser, "browser");
}

}  // namespace
}  // namespace velix::anx
