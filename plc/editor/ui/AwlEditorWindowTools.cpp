// The editor window's tool windows, desktops, file history, dialogs, help, completion and
// output commands.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QStyle>
#include <QTextStream>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <Qsci/qscilexer.h>
#include <Qsci/qsciprinter.h>

#include <filesystem>

#include "foundation/ui/PrintJobReport.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "foundation/ui/TypedTextCombo.h"
#include "plc/editor/Completion.h"
#include "plc/editor/EditorWords.h"
#include "plc/editor/RtfExport.h"
#include "plc/editor/MemoryView.h"
#include "plc/editor/ui/AwlEdit.h"
#include "plc/editor/ui/AwlEditorWindow.h"
#include "plc/editor/ui/EditorDialogs.h"
#include "plc/editor/ui/KlammerStackForm.h"
#include "plc/editor/ui/MemEditor.h"
#include "plc/editor/ui/WatchDlg.h"
#include "plc/engine/RelvoClass.h"
#include "platform/ui/FileViewer.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/UserWait.h"

namespace velix::plc::editor {

namespace {

// Cut, copy and paste have no picture among the style's: the icon theme's, else the letter of
// their key, so that each shows as a button of its own size and not as its caption.
QIcon EditIcon(const char* theme, QChar key) {
  QIcon icon = QIcon::fromTheme(QString::fromLatin1(theme));
  if (!icon.isNull()) return icon;
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(12);
  p.setFont(font);
  p.drawText(picture.rect(), Qt::AlignCenter, QString(key));
  return QIcon(picture);
}
QString Q(const std::string& s) { return QString::fromStdString(s); }
const char kNoDesktop[] = "<kein>";
}  // namespace

void AwlEditorWindow::BuildMoreMenus(QMenu* file, QMenu* edit, QMenu* view, QMenu* start) {
  using C = EditorCommand;
  AddAction(file, C::RtfExport, QStringLiteral("&RTF-Export..."), {}, &AwlEditorWindow::RtfClicked);
  AddAction(file, C::Print, QStringLiteral("&Drucken..."), QKeySequence(Qt::CTRL | Qt::Key_P), &AwlEditorWindow::PrintClicked);
  HistoryAnchor = file->addSeparator();  // the history entries go above it
  AddAction(file, C::Close, QStringLiteral("&Schließen"), {}, &AwlEditorWindow::CloseClicked);

  AddAction(edit, C::Find, QStringLiteral("&Suchen..."), QKeySequence(Qt::CTRL | Qt::Key_F), &AwlEditorWindow::FindClicked);
  AddAction(edit, C::FindNext, QStringLiteral("S&uche wiederholen"), QKeySequence(Qt::Key_F3), &AwlEditorWindow::FindNextClicked);
  AddAction(edit, C::Replace, QStringLiteral("Erset&zen..."), QKeySequence(Qt::CTRL | Qt::Key_H), &AwlEditorWindow::ReplaceClicked);
  AddAction(edit, C::ToggleBreakpoint, QStringLiteral("Haltepun&kt setzen/löschen"), QKeySequence(Qt::CTRL | Qt::Key_B),
            &AwlEditorWindow::BreakpointClicked);
  AddAction(edit, C::Breakpoints, QStringLiteral("&Haltepunkte..."), {}, &AwlEditorWindow::BreakpointsClicked);
  AddAction(edit, C::Format, QStringLiteral("Formatieren"), {}, &AwlEditorWindow::FormatClicked);

  AddAction(view, C::SaveDesktop, QStringLiteral("&Speichern der momentanen SPS-Ansicht..."), {},
            &AwlEditorWindow::SaveDesktopClicked);
  AddAction(view, C::DeleteDesktop, QStringLiteral("&Löschen der aktuell eingestellten SPS-Ansicht..."), {},
            &AwlEditorWindow::DeleteDesktopClicked);

  AddAction(start, C::Properties, QStringLiteral("&Eigenschaften..."), {}, &AwlEditorWindow::PropertiesClicked);

  QMenu* options = menuBar()->addMenu(QStringLiteral("&Optionen"));
  AddAction(options, C::EditorOptions, QStringLiteral("&Editor..."), {}, &AwlEditorWindow::EditorFontClicked);
  AddAction(options, C::SearchFolders, QStringLiteral("Suchverzeichnisse..."), {}, &AwlEditorWindow::SearchFoldersClicked);
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Hilfe"));
  AddAction(help, C::Help, QStringLiteral("&Relvo Hilfe..."), {}, &AwlEditorWindow::HelpClicked);
  AddAction(help, C::Info, QStringLiteral("I&nfo über Relvo..."), {}, &AwlEditorWindow::InfoClicked);

  HistoryPopupPtr = new QMenu(this);
  ExecModal = [](QDialog& d) { return ::velix::ui::ExecModal(d); };
  AskWriteFileName = [this](const QString& caption, const QString& proposed, const QString& filter) {
    // The program's save dialog adds the filter's extension before it asks about overwriting.
    ui::TKXSaveDialog dialog(this);
    if (!caption.isEmpty()) dialog.setWindowTitle(caption);
    dialog.FileName = proposed;
    dialog.Filter = filter;
    return dialog.Execute() ? dialog.FileName : QString();
  };
  AskDesktopName = [this]() -> std::optional<QString> {
    QDialog d(this);
    d.setWindowTitle(QStringLiteral("Desktop speichern"));
    auto* combo = new QComboBox;
    ui::KeepTypedText(*combo);  // only the name as typed (letter case included) takes the layout
    for (const std::string& n : Editor->Desktops().Names()) combo->addItem(Q(n));
    combo->setCurrentIndex(Desktops->currentIndex() < combo->count() ? Desktops->currentIndex() : -1);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto* layout = new QVBoxLayout(&d);
    auto* label = new QLabel(QStringLiteral("Aktuellen &Desktop speichern unter:"));
    label->setBuddy(combo);
    layout->addWidget(label);
    layout->addWidget(combo);
    layout->addWidget(buttons);
    if (ExecModal(d) != QDialog::Accepted) return std::nullopt;  // OK saves under any text, also an empty one
    return combo->currentText();
  };
  HelpViewer = [this](const QString&) {
    // The help file sits beside the plug-in under its name with ".chm"; it opens in the viewer
    // the desktop registers for it, which starts at its contents (an outside viewer cannot be
    // handed a keyword).
    const QString help = HelpFilePath();
    if (!QFileInfo::exists(help)) {
      ui::AppUiServices().MessageBox("Die Hilfedatei \"" + help.toStdString() + "\" wurde nicht gefunden!", "Fehler",
                                     MB_OK | MB_ICONERROR);
      return;
    }
    ui::OpenInViewer(help, [help](const std::string& reason) {
      ui::AppUiServices().MessageBox("Die Hilfedatei \"" + help.toStdString() + "\" kann nicht angezeigt werden: " + reason + ".",
                                     "Fehler", MB_OK | MB_ICONERROR);
    });
  };
}

void AwlEditorWindow::BuildToolBar() {
  using C = EditorCommand;
  QToolBar* bar = addToolBar(QStringLiteral("FileToolbar"));
  bar->setObjectName(QStringLiteral("FileToolbar"));
  bar->setIconSize(QSize(16, 16));
  // The buttons stand side by side as the platform's tool bar sets them, without a grip, so the
  // window at its first size shows them all.
  bar->setMovable(false);
  if (bar->layout() != nullptr) bar->layout()->setSpacing(0);
  auto icon = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
  auto button = [&](C c, QStyle::StandardPixmap p, const QString& hint, void (AwlEditorWindow::*slot)()) {
    auto* a = bar->addAction(icon(p), hint);
    a->setToolTip(hint);
    connect(a, &QAction::triggered, this, slot);
    Actions[c] = a;
    return a;
  };
  auto mirror = [&](C c, QStyle::StandardPixmap p, const QString& hint) {
    QAction* a = Actions[c];
    a->setIcon(icon(p));
    a->setToolTip(hint);
    bar->addAction(a);
  };
  bar->addAction(Actions[C::New]);
  Actions[C::New]->setIcon(icon(QStyle::SP_FileIcon));
  auto* open = new QToolButton;
  open->setDefaultAction(Actions[C::Open]);
  Actions[C::Open]->setIcon(icon(QStyle::SP_DialogOpenButton));
  Actions[C::Open]->setToolTip(QString::fromUtf8("Öffnen..."));  // Qt's own hint drops the dots
  open->setMenu(HistoryPopupPtr);
  open->setPopupMode(QToolButton::MenuButtonPopup);
  bar->addWidget(open);
  button(C::SaveButton, QStyle::SP_DialogSaveButton, QStringLiteral("Speichern"), &AwlEditorWindow::SaveClicked);
  mirror(C::Print, QStyle::SP_FileDialogDetailedView, QStringLiteral("Drucken"));
  bar->addSeparator();
  Actions[C::Cut]->setIcon(EditIcon("edit-cut", u'X'));
  Actions[C::Copy]->setIcon(EditIcon("edit-copy", u'C'));
  Actions[C::Paste]->setIcon(EditIcon("edit-paste", u'V'));
  for (C c : {C::Cut, C::Copy, C::Paste}) bar->addAction(Actions[c]);
  bar->addSeparator();
  button(C::Compile, QStyle::SP_BrowserReload, QStringLiteral("Übersetzen der AWL"), &AwlEditorWindow::CompileClicked);
  bar->addSeparator();
  mirror(C::Run, QStyle::SP_MediaPlay, QStringLiteral("Ausführen"));
  mirror(C::Stop, QStyle::SP_MediaStop, QStringLiteral("Ausführung beenden "));
  mirror(C::SingleInstruction, QStyle::SP_MediaSeekForward, QStringLiteral("Einzelne Anweisung"));
  mirror(C::LeaveBracket, QStyle::SP_ArrowUp, QStringLiteral("Klammerebene verlassen "));
  mirror(C::ToggleBreakpoint, QStyle::SP_DialogNoButton, QStringLiteral("Haltepunkt umschalten"));
  bar->addSeparator();
  mirror(C::ViewMessages, QStyle::SP_MessageBoxInformation, QStringLiteral("Meldungsfenster ein-/ausblenden"));
  mirror(C::ViewMemory, QStyle::SP_DriveHDIcon, QStringLiteral("Fenster des Merkerspeichers ein-/ausblenden"));
  mirror(C::ViewBracketStack, QStyle::SP_FileDialogListView, QStringLiteral("Fenster des Verarbeitungsstapels ein-/ausblenden"));
  mirror(C::ViewWatch, QStyle::SP_FileDialogContentsView, QStringLiteral("Beobachtungfenster für Variablen ein-/ausblenden"));
  bar->addSeparator();
  Desktops = new QComboBox;
  Desktops->setToolTip(QStringLiteral("Auswahl einer SPS-Ansicht"));
  Desktops->setMinimumContentsLength(10);
  connect(Desktops, &QComboBox::activated, this, &AwlEditorWindow::DesktopChosen);
  bar->addWidget(Desktops);
  mirror(C::SaveDesktop, QStyle::SP_DialogApplyButton, QStringLiteral("Speichern der momentanen SPS-Ansicht"));
  mirror(C::DeleteDesktop, QStyle::SP_TrashIcon, QStringLiteral("Löschen der aktuell eingestellten SPS-Ansicht..."));
  bar->addSeparator();
  button(C::CloseButton, QStyle::SP_DialogCloseButton, QStringLiteral("Schließen"), &AwlEditorWindow::CloseClicked);
  // The platform's button size (23 x 22; the drop-down button with its arrow beside).
  for (QAction* a : bar->actions())
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
      b->setFixedSize(b->popupMode() == QToolButton::MenuButtonPopup ? 35 : 23, 22);
}

void AwlEditorWindow::BuildToolWindows() {
  TRelvo_Class& plc = Editor->RunPlc();
  TSPS_Memory_Class& markers = plc.Memories().GetMarkerArea();
  Memory = new MemEditor(this, MemoryLabelFormat(markers.Size()), QStringLiteral("Merker"), markers);
  Stack = new KlammerStackForm(this, plc.Alu());
  Watch = new WatchDlg(this, Editor->Watches(), plc.AllSymbols());
  const std::pair<DockForm*, QAction*> pairs[] = {{Memory, MemoryAction}, {Stack, StackAction}, {Watch, WatchAction}};
  for (const auto& [form, action] : pairs)
    connect(form, &DockForm::closedByUser, this, [action = action] { action->setChecked(false); });
  // Tool windows start beside the editor's right edge.
  Memory->move(geometry().right() + 1, geometry().top());
  Stack->move(geometry().right() + 1, geometry().top() + Memory->height());
  Watch->move(geometry().left(), geometry().bottom() + 1);
  connect(EditControl, &AwlEdit::completionRequested, this, &AwlEditorWindow::GuessCompletions);
  connect(EditControl, &AwlEdit::wordHelpRequested, this, &AwlEditorWindow::ShowKeywordHelp);
  Messages->installEventFilter(this);
  // The stored name and height become the edit control's font; a height of 0 keeps its size.
  const EditorConfig& options = Editor->Options();
  QFont font = EditControl->lexer() != nullptr ? EditControl->lexer()->defaultFont() : EditControl->font();
  if (!options.fontName.empty()) font.setFamily(Q(options.fontName));
  const EditorFontSize size = FontSizeOfHeight(options.fontHeight);
  if (size.points > 0) font.setPointSize(size.points);
  else if (size.pixels > 0) font.setPixelSize(size.pixels);
  EditControl->SetEditorFont(font);
  ApplyToolCaptions();
  FillDesktopCombo(Editor->Desktops().Selected() >= 0 ? std::optional(Editor->Desktops().SelectedName()) : std::nullopt);
  // The menus follow every change of the list at once (an open, a save under a new name, an
  // entry chosen, a new filter): a menu built before the change would open another file than
  // its caption names.
  Editor->History().SetOnChange([this] { RebuildHistoryMenus(); });
  RebuildHistoryMenus();
  UpdateDockWindows();
}

void AwlEditorWindow::ApplyToolCaptions() {
  // Without a block name the tool windows keep the captions they were made with.
  if (ToolPrefix.isEmpty()) return;
  for (DockForm* form : std::initializer_list<DockForm*>{Memory, Stack, Watch})
    if (form != nullptr) form->SetBlockName(ToolPrefix);
}

void AwlEditorWindow::UpdateDockWindows() {
  if (Memory == nullptr) return;
  const bool shown = isVisible();
  const std::pair<DockForm*, QAction*> tools[] = {{Memory, MemoryAction}, {Stack, StackAction}, {Watch, WatchAction}};
  for (const auto& [form, action] : tools) {
    const bool visible = shown && action->isChecked();
    // A tool window iconified along with the editor keeps that state while it is hidden; shown
    // so, the window manager would iconify the editor again (the user did not ask for that).
    if (visible) ClearMinimized(*form);
    form->setVisible(visible);
  }
  MessagePanel->setVisible(MessagesAction->isChecked());
  // The editor window takes the focus back from a tool window that came up (the window system
  // gives a new window the focus): the next key, the same toggle again, reaches its menus.
  if (shown) {
    activateWindow();
    EditControl->setFocus();
  }
}

void AwlEditorWindow::ToolLayout(WindowLayout& l) const {
  if (Memory == nullptr) return;
  l.memory = Memory->Layout();
  l.memory.shown = MemoryAction->isChecked();
  l.memoryDisplayMode = Memory->DisplayMode();
  l.bracketStack = Stack->Layout();
  l.bracketStack.shown = StackAction->isChecked();
  l.watch = Watch->Layout();
  l.watch.shown = WatchAction->isChecked();
  l.watchColumns = Watch->ColumnWidths();
}

void AwlEditorWindow::ApplyToolLayout(const WindowLayout& l) {
  if (Memory == nullptr) return;
  if (l.memory.valid) Memory->ApplyLayout(l.memory);
  if (l.memoryModeValid) Memory->SetDisplayMode(l.memoryDisplayMode);
  Stack->ApplyLayout(l.bracketStack);
  if (l.watch.valid) {
    Watch->ApplyLayout(l.watch);
    Watch->SetColumnWidths(l.watchColumns);
  }
  // A stored layout only switches tool windows on.
  if (l.memory.shown) MemoryAction->setChecked(true);
  if (l.bracketStack.shown) StackAction->setChecked(true);
  if (l.watch.shown) WatchAction->setChecked(true);
}

void AwlEditorWindow::FollowEditor() {
  if (Memory == nullptr) return;
  for (DockForm* form : std::initializer_list<DockForm*>{Memory, Stack, Watch}) form->FollowOwner(frameGeometry());
  EditControl->ClosePopups();
}

void AwlEditorWindow::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  FollowEditor();
}

void AwlEditorWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  FollowEditor();
}

// ---- desktops and history ------------------------------------------------------------------------

void AwlEditorWindow::FillDesktopCombo(const std::optional<std::string>& selected) {
  Desktops->clear();
  for (const std::string& n : Editor->Desktops().Names()) Desktops->addItem(Q(n));
  Desktops->addItem(QString::fromUtf8(kNoDesktop));
  Desktops->setCurrentIndex(selected ? Editor->Desktops().IndexOf(*selected) : -1);
}

void AwlEditorWindow::DesktopChosen(int index) {
  if (index < 0 || index >= Desktops->count() - 1) return;  // "<kein>" changes nothing
  Editor->LoadDesktop(Desktops->itemText(index).toStdString());
  UpdateDockWindows();
}

void AwlEditorWindow::SaveDesktopClicked() {
  const auto name = AskDesktopName();
  if (!name) return;
  if (!Editor->SaveDesktop(name->toStdString())) ReportWriteFailure(Q(Editor->DesktopFilePath()));
  const int at = Editor->Desktops().IndexOf(name->toStdString());
  FillDesktopCombo(at >= 0 ? Editor->Desktops().Names()[static_cast<size_t>(at)] : name->toStdString());
}

void AwlEditorWindow::DeleteDesktopClicked() {
  const int index = Desktops->currentIndex();
  if (index < 0 || index >= Desktops->count() - 1) return;
  const std::string name = Desktops->itemText(index).toStdString();
  if (Ask("Möchten Sie die Desktopeinstellung \"" + name + "\" dauerhaft löschen?", "Frage", false) != DialogAnswer::Yes)
    return;
  if (!Editor->DeleteDesktop(name)) ReportWriteFailure(Q(Editor->DesktopFilePath()));
  FillDesktopCombo(std::nullopt);
}

void AwlEditorWindow::RebuildHistoryMenus() {
  // The chosen entry's own item may be the one triggering this rebuild: the old items go later.
  for (QAction* a : HistoryActions) {
    FileMenuPtr->removeAction(a);
    a->deleteLater();
  }
  HistoryActions.clear();
  for (QAction* a : HistoryPopupPtr->actions()) {
    HistoryPopupPtr->removeAction(a);
    a->deleteLater();
  }
  THistoryList& history = Editor->History();
  for (const HistoryMenuItem& item : history.InlineMenuPlan()) {
    // A separator keeps no caption: the menu would show it as a heading on the line.
    auto* a = new QAction(item.index < 0 ? QString() : Q(item.caption), FileMenuPtr);
    if (item.index < 0) a->setSeparator(true);
    else connect(a, &QAction::triggered, this, [this, i = item.index] { HistoryChosen(i); });
    a->setEnabled(HistoryEnabled);
    FileMenuPtr->insertAction(HistoryAnchor, a);
    HistoryActions.push_back(a);
  }
  for (const HistoryMenuItem& item : history.PopupPlan())
    HistoryPopupPtr->addAction(Q(item.caption), this, [this, i = item.index] { HistoryChosen(i); });
}

void AwlEditorWindow::HistoryChosen(int index) {
  if (index < 0 || index >= Editor->History().Count()) return;
  const std::string path = Editor->History().Get(index);
  Editor->OpenFromHistory(path);
}

// ---- dialogs ---------------------------------------------------------------------------------------

void AwlEditorWindow::BreakpointsClicked() {
  BreakPointDlg dialog(this, *EditControl, Editor->RunPlc());
  ExecModal(dialog);
}

void AwlEditorWindow::PropertiesClicked() {
  Editor->Compile();
  PropertiesDlg dialog(this, Editor->RunPlc());
  ExecModal(dialog);
}

void AwlEditorWindow::EditorFontClicked() {
  // The options go in before the start font: the dialog builds its family list from the
  // options in force when the font is set, and only fixed-pitch families are offered. The
  // platform's own dialog may not honour that limit.
  QFontDialog picker(this);
  picker.setOptions(QFontDialog::MonospacedFonts | QFontDialog::DontUseNativeDialog);
  picker.setCurrentFont(EditControl->EditorFont());
  // The dialog shows the nearest font it lists (another family, the first style of it, which
  // may be oblique); that is what an untouched OK hands back, and it leaves the font as it was.
  const QFont shown = picker.currentFont();
  if (ExecModal(picker) != QDialog::Accepted) return;
  if (const QFont chosen = picker.selectedFont(); chosen != shown) {
    const bool modified = EditControl->isModified();
    EditControl->SetEditorFont(chosen);
    EditControl->setModified(modified);
    Editor->Options().fontName = chosen.family().toStdString();
    Editor->Options().fontHeight = HeightOfFont(chosen.pointSize(), chosen.pixelSize());  // the height at 96 dpi
  }
  if (!Editor->SaveConfig()) ReportWriteFailure(Q(Editor->ConfigFilePath()));
}

void AwlEditorWindow::SearchFoldersClicked() {
  SearchPathDlg dialog(this, Editor->Options().searchFolders);
  if (ExecModal(dialog) == QDialog::Accepted) Editor->Options().searchFolders = dialog.Folders();
  if (!Editor->SaveConfig()) ReportWriteFailure(Q(Editor->ConfigFilePath()));
}

void AwlEditorWindow::InfoClicked() {
  SPSInfoDialog dialog(this);
  ExecModal(dialog);
}

QString AwlEditorWindow::HelpFilePath() const {
  const QFileInfo module(Q(ModulePath));
  return module.absolutePath() + QLatin1Char('/') + module.completeBaseName() + QStringLiteral(".chm");
}

void AwlEditorWindow::HelpClicked() { HelpViewer(QString()); }

void AwlEditorWindow::ShowKeywordHelp(const QString& word) { HelpViewer(Q(HelpTopicOf(word.toStdString()))); }

// ---- search, completion, output ----------------------------------------------------------------

void AwlEditorWindow::FindClicked() { EditControl->ShowSearchDialog(false); }
void AwlEditorWindow::FindNextClicked() { EditControl->FindNext(); }
void AwlEditorWindow::ReplaceClicked() { EditControl->ShowSearchDialog(true); }

void AwlEditorWindow::GuessCompletions() {
  EditControl->ShowGuess(Editor->GuessCompletions(EditControl->CaretLine(), EditControl->CaretColumn()));
}

void AwlEditorWindow::PrintClicked() {
  const QString file = Q(Editor->CurrentFile());
  const std::unique_ptr<QsciPrinter> printer = EditControl->SourcePrinter(file);
  if (QPrinterInfo::defaultPrinter().isNull()) {
    // Without a printer the listing goes into a PDF file beside the program.
    const QFileInfo program(file);
    const QString folder = file.contains(QLatin1Char('*')) ? QDir::homePath() : program.absolutePath();
    const QString base = file.contains(QLatin1Char('*')) ? QStringLiteral("AWL-Editor") : program.completeBaseName();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(ui::UnusedFileName(folder + QLatin1Char('/') + base + QStringLiteral(".pdf")));
  } else {
    QPrintDialog dialog(printer.get(), this);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    if (ExecModal(dialog) != QDialog::Accepted) return;
  }
  ui::PdfThroughWriter(*printer);
  ui::ReportPrintJob(ui::AppUiServices(), *printer, EditControl->PrintSource(*printer));
}

void AwlEditorWindow::ReportWriteFailure(const QString& path) {
  InformError(WriteFailureText(path.toStdString()), "Fehler");
}

bool AwlEditorWindow::ExportRtf(const QString& path) {
  const QFont f = EditControl->EditorFont();
  // A size given in pixels is taken at 96 dots per inch, as the stored height is.
  const int points = f.pointSize() > 0 ? f.pointSize() : f.pixelSize() > 0 ? (f.pixelSize() * 72 + 48) / 96 : 10;
  return ExportAwlRtf(path.toStdString(), Text(), f.family().toStdString(), points);
}

void AwlEditorWindow::RtfClicked() {
  const QString proposed = Q(RtfFileProposal(Editor->CurrentFile()));
  const QString chosen = AskWriteFileName(QString(), proposed, QStringLiteral("Rich Text Format (*.RTF)|*.RTF"));
  if (chosen.isEmpty()) return;
  const QString name = Q(WithDefaultExtension(chosen.toStdString(), "RTF"));
  if (!ExportRtf(name)) ReportWriteFailure(name);
}

bool AwlEditorWindow::eventFilter(QObject* watched, QEvent* e) {
  // F1 on a message asks help for its number: "[Fehler: 1005] ..." gives "1005".
  if (watched == Messages && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
    if (QListWidgetItem* item = Messages->currentItem()) {
      const std::string keyword = TAWLEditor::MessageHelpKeyword(item->text().toStdString());
      if (!keyword.empty()) HelpViewer(Q(keyword));
    }
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

}  // namespace velix::plc::editor
