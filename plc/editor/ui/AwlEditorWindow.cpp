/*
 * Builds the editor and debugger window of one soft-PLC block and connects the Scintilla edit
 * control to the TAWLEditor core. The core is created with this window as its view, and it reaches
 * the window through the IAwlEditorView methods further down. The constructor first lays out the
 * edit control above the message panel, the four status labels and the menus. Only then does it
 * create the core and the tool windows, and it wires the edit control's signals last, so caret,
 * selection and mode changes refresh the status bar and ask the core to update the command states.
 * SetText raises Filling so that OnTextChanged ignores text that did not come from typing. Closing
 * goes through the core, and the window never lets Qt close it directly.
 */
#include "plc/editor/ui/AwlEditorWindow.h"

#include "platform/ui/UserWait.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/ui/ProjectInfoDialog.h"
#include "plc/editor/ui/AwlEdit.h"
#include "platform/ui/WindowPlacement.h"
#include "plc/editor/ui/EditorDialogs.h"
#include "plc/editor/ui/KlammerStackForm.h"
#include "plc/editor/ui/MemEditor.h"
#include "plc/editor/ui/WatchDlg.h"
#include "plc/engine/RelvoClass.h"
#include "platform/ui/QtUiServices.h"

namespace velix::plc::editor {

namespace {
// Converts with QString::fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }
// The program-file filter of the open and save dialogs; its pattern gives the default extension.
const char kFileFilter[] = "AWL-Programme (*.AWL)|*.AWL";
}  // namespace

AwlEditorWindow::AwlEditorWindow(const std::string& modulePath, const std::string& sideFileFolder, QWidget* parent)
    : QMainWindow(parent), EditControl(new AwlEdit), Messages(new QListWidget), MessagePanel(Messages), ModulePath(modulePath) {
  resize(739, 561);
  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(EditControl);
  split->addWidget(MessagePanel);
  // A 2:1 stretch keeps the split ratio of the initial sizes when the window is resized.
  split->setStretchFactor(0, 2);
  split->setStretchFactor(1, 1);
  split->setSizes({374, 187});  // the message panel takes a third
  setCentralWidget(split);
  // Minimum widths of the caret place, the selection mode, the edit mode and the version label, in
  // the order UpdateStatus and the next lines fill them.
  const int widths[] = {100, 70, 100, 50};
  for (int i = 0; i < 4; ++i) {
    Status[i] = new QLabel;
    Status[i]->setMinimumWidth(widths[i]);
    statusBar()->addWidget(Status[i]);
  }
  Status[3]->setText(QStringLiteral("Relvo für Kontrix ") + RelvoVersionText());
  BuildMenus();
  BuildMessageList();
  // Opens centred on the host's main window (a stored layout places it later).
  ui::CentreOnMainForm(*this);
  // The core is created after the menus but before BuildToolWindows, which takes the PLC, watches
  // and options from it. The signal lambdas below call Editor, so they are connected only after it
  // exists.
  Editor = std::make_unique<TAWLEditor>(*this, modulePath, sideFileFolder);
  BuildToolWindows();
  connect(EditControl, &QsciScintilla::textChanged, this, &AwlEditorWindow::OnTextChanged);
  connect(EditControl, &AwlEdit::caretStatusChanged, this, [this](int line, int index) {
    // A moved caret takes the error line's mark away; the notice of the move that showed the
    // message can come late (with the next paint), so that place keeps it.
    if (EditControl->ErrorLine() > 0 && std::make_pair(line, index) != ErrorCaret) EditControl->SetErrorLine(0);
    UpdateStatus();
    Editor->UpdateCommands();
  });
  connect(EditControl, &AwlEdit::selectionStatusChanged, this, [this] {
    UpdateStatus();
    Editor->UpdateCommands();
  });
  connect(EditControl, &AwlEdit::overwriteModeChanged, this, [this] {
    // A change of the insert mode takes the error line's mark away, as a caret move does.
    if (EditControl->ErrorLine() > 0) EditControl->SetErrorLine(0);
    UpdateStatus();
    Editor->UpdateCommands();
  });
  connect(EditControl, &AwlEdit::gutterClicked, this,
          [this](int line, bool left) { Editor->GutterClick(line, left); });
  // While paused, the hint shows the value of the symbol under the mouse.
  EditControl->HintHandler = [this](const std::string& word) { return Editor->HintFor(word); };
  UpdateStatus();
  Editor->UpdateCommands();
}

// Hover hints are switched on and off by the core through this view method.
void AwlEditorWindow::SetHintsEnabled(bool on) { EditControl->SetHintsActive(on); }

QString AwlEditorWindow::HintAt(QPoint at) const {
  // Returns no hint while the edit control's hint timer is not running, even when there is text
  // under the point.
  return EditControl->HintTimerActive() ? EditControl->HintTextAt(at) : QString();
}

AwlEditorWindow::~AwlEditorWindow() {
  // Cut off first, because the edit control's signals go to lambdas that dereference Editor, and
  // Editor is reset below while the control still exists.
  disconnect(EditControl, nullptr, this, nullptr);
  hide();  // while the window is whole: hiding activates other windows
  // The tool windows observe the PLC the editor owns: they let go of it first.
  Memory->Detach();
  Stack->Detach();
  Watch->Detach();
  // The history callback set in BuildToolWindows rebuilds this window's menus, so it must not
  // outlive the window.
  Editor->History().SetOnChange(nullptr);
  // The core was handed this window as its view, so it is destroyed here, while the window's
  // members are still whole.
  Editor.reset();
}

// Creates a menu item with an optional shortcut and records it under its command, so ApplyCommands
// can enable or disable it. Registering the same command again replaces the map entry.
QAction* AwlEditorWindow::AddAction(QMenu* menu, EditorCommand c, const QString& caption, const QKeySequence& key,
                                    void (AwlEditorWindow::*slot)()) {
  auto* a = menu->addAction(caption);
  if (!key.isEmpty()) a->setShortcut(key);
  connect(a, &QAction::triggered, this, slot);
  Actions[c] = a;
  return a;
}

// BuildMoreMenus and BuildToolBar run last because they add to these menus and reuse the actions
// registered here; the tool bar reads entries such as Run and Print from Actions.
void AwlEditorWindow::BuildMenus() {
  using C = EditorCommand;
  QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
  AddAction(file, C::New, QStringLiteral("Neu"), QKeySequence(Qt::CTRL | Qt::Key_N), &AwlEditorWindow::NewClicked);
  AddAction(file, C::Open, QStringLiteral("Ö&ffnen..."), QKeySequence(Qt::CTRL | Qt::Key_O), &AwlEditorWindow::OpenClicked);
  AddAction(file, C::Save, QStringLiteral("&Speichern"), QKeySequence(Qt::CTRL | Qt::Key_S), &AwlEditorWindow::SaveClicked);
  AddAction(file, C::SaveAs, QStringLiteral("Speichern &unter..."), {}, &AwlEditorWindow::SaveAsClicked);
  file->addSeparator();
  // Kept so RebuildHistoryMenus can insert and remove the history entries in this menu later.
  FileMenuPtr = file;

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
  struct EditItem {
    C command;
    const char* caption;
    QKeySequence key;
    void (QsciScintilla::*slot)();
  };
  const EditItem items[] = {
      {C::Undo, "&Rückgängig", QKeySequence(Qt::CTRL | Qt::Key_Z), &QsciScintilla::undo},
      {C::Redo, "&Wiederherstellen", QKeySequence(Qt::CTRL | Qt::Key_Y), &QsciScintilla::redo},
      {C::Cut, "&Ausschneiden", QKeySequence(Qt::CTRL | Qt::Key_X), &QsciScintilla::cut},
      {C::Copy, "&Kopieren", QKeySequence(Qt::CTRL | Qt::Key_C), &QsciScintilla::copy},
      {C::Paste, "Ein&fügen", QKeySequence(Qt::CTRL | Qt::Key_V), &QsciScintilla::paste},
  };
  for (const EditItem& it : items) {
    auto* a = edit->addAction(QString::fromUtf8(it.caption));
    a->setShortcut(it.key);
    // Narrower than Qt's default window-wide shortcut context.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The edit commands go straight to the Scintilla slots, not through the core.
    connect(a, &QAction::triggered, EditControl, it.slot);
    Actions[it.command] = a;
  }
  auto* all = edit->addAction(QStringLiteral("Alles &markieren"));
  all->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(all, &QAction::triggered, EditControl, [this] { EditControl->selectAll(true); });
  Actions[C::SelectAll] = all;

  QMenu* view = menuBar()->addMenu(QStringLiteral("&Ansicht"));
  // All four toggles share UpdateDockWindows, which reads every toggle's checked state, so one
  // slot is enough for each of them.
  MessagesAction = AddAction(view, C::ViewMessages, QStringLiteral("&Meldungsfenster"), QKeySequence(Qt::ALT | Qt::Key_1),
                             &AwlEditorWindow::UpdateDockWindows);
  StackAction = AddAction(view, C::ViewBracketStack, QStringLiteral("Ver&arbeitungsstapel"),
                          QKeySequence(Qt::ALT | Qt::Key_2), &AwlEditorWindow::UpdateDockWindows);
  WatchAction = AddAction(view, C::ViewWatch, QStringLiteral("&Variablenanzeige"), QKeySequence(Qt::ALT | Qt::Key_3),
                          &AwlEditorWindow::UpdateDockWindows);
  MemoryAction = AddAction(view, C::ViewMemory, QStringLiteral("M&erkerspeicher"), QKeySequence(Qt::ALT | Qt::Key_4),
                           &AwlEditorWindow::UpdateDockWindows);
  for (QAction* a : {MessagesAction, StackAction, WatchAction, MemoryAction}) a->setCheckable(true);
  // Only the message panel starts switched on; the tool windows stay off until the user or a
  // stored layout switches them on.
  MessagesAction->setChecked(true);

  QMenu* start = menuBar()->addMenu(QStringLiteral("&Start"));
  AddAction(start, C::Run, QStringLiteral("&Ausführen"), QKeySequence(Qt::Key_F5), &AwlEditorWindow::RunClicked);
  AddAction(start, C::Stop, QStringLiteral("Ausführung abbrechen"), QKeySequence(Qt::SHIFT | Qt::Key_F5),
            &AwlEditorWindow::StopClicked);
  AddAction(start, C::SingleInstruction, QStringLiteral("&Einzelne Anweisung"), QKeySequence(Qt::Key_F11),
            &AwlEditorWindow::StepClicked);
  AddAction(start, C::LeaveBracket, QStringLiteral("&Klammerebene verlassen"), QKeySequence(Qt::Key_F12),
            &AwlEditorWindow::LeaveClicked);
  BuildMoreMenus(file, edit, view, start);
  BuildToolBar();
}

void AwlEditorWindow::BuildMessageList() {
  Messages->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Messages->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Messages, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { Editor->ShowLogLine(Messages->row(item)); });
  connect(Messages, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu;
    auto* del = menu.addAction(QStringLiteral("&Löschen"));
    auto* clear = menu.addAction(QStringLiteral("&Alle Einträge löschen"));
    QAction* chosen = menu.exec(Messages->viewport()->mapToGlobal(at));
    if (chosen == del) {
      const auto rows = Messages->selectionModel()->selectedRows();
      std::vector<int> indices;
      for (const auto& r : rows) indices.push_back(r.row());
      // Deletes from the highest row down so the lower indices stay valid. With rows 1 and 3
      // selected, 3 goes first; deleting 1 first would move the old row 3 to row 2.
      std::sort(indices.rbegin(), indices.rend());
      for (int i : indices) Editor->DeleteMessage(i);
    } else if (chosen == clear) {
      Editor->ClearMessages();
    }
  });
}

QAction* AwlEditorWindow::Action(EditorCommand c) const {
  const auto it = Actions.find(c);
  // Gives nullptr for a command that was never registered.
  return it == Actions.end() ? nullptr : it->second;
}

// The panel index is not range-checked; the valid range is 0 to 3.
QString AwlEditorWindow::StatusText(int panel) const { return Status[panel]->text(); }

void AwlEditorWindow::UpdateStatus() {
  int line = 0, index = 0;
  EditControl->getCursorPosition(&line, &index);
  Status[0]->setText(QString::asprintf("Z:%5d  Sp:%5d", line + 1, index + 1));
  const long mode = EditControl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONMODE);
  // Line selection shows "Zeilen", rectangular and thin selections show "Spalten", and any other
  // mode shows "Normal".
  Status[1]->setText(mode == QsciScintillaBase::SC_SEL_LINES ? QStringLiteral("Zeilen")
                     : mode == QsciScintillaBase::SC_SEL_RECTANGLE || mode == QsciScintillaBase::SC_SEL_THIN
                         ? QStringLiteral("Spalten")
                         : QStringLiteral("Normal"));
  // Read-only takes precedence, so a read-only control never shows the overwrite state.
  Status[2]->setText(EditControl->isReadOnly() ? QStringLiteral("Nur Lesen")
                     : EditControl->overwriteMode() ? QStringLiteral("Überschreiben")
                                                    : QStringLiteral("Einfügen"));
}

void AwlEditorWindow::OnTextChanged() {
  // Text set by SetText is not an edit: the core is not told and no marks are moved.
  if (Filling) return;
  Editor->TextChanged();
  // Each gutter mark that moved with the edit is reported to the PLC's breakpoint list, so
  // breakpoints stay with the text they belong to.
  EditControl->FollowMarks([this](int from, int to) { Editor->RunPlc().Breakpoints().FollowMark(to, from); });
  if (EditControl->ErrorLine() > 0) EditControl->SetErrorLine(0);
}


// ---- IAwlEditorView ---------------------------------------------------------------------------

void AwlEditorWindow::ShowWindow() {
  // A window restored from minimised goes through ArrangeShownWindows, so the stored layout is
  // applied again; otherwise only the tool windows follow their toggles.
  if (isMinimized()) {
    showNormal();
    ArrangeShownWindows();
  } else {
    show();
    UpdateDockWindows();
  }
}

void AwlEditorWindow::ArrangeShownWindows() {
  UpdateDockWindows();
  Editor->LoadLayout(Editor->LayoutText());
}

void AwlEditorWindow::HideWindow() {
  // The tool windows are null until BuildToolWindows has run, hence the checks.
  for (QWidget* tool : std::initializer_list<QWidget*>{Memory, Stack, Watch})
    if (tool != nullptr) {
      tool->hide();
      ClearMinimized(*tool);  // hidden first: a minimised window would come up on the way
    }
  hide();
}

void AwlEditorWindow::ClearMinimized(QWidget& tool) {
  // Only the minimised flag is removed; any other state bits stay as they were.
  if (tool.windowState() & Qt::WindowMinimized) tool.setWindowState(tool.windowState() & ~Qt::WindowMinimized);
}

void AwlEditorWindow::BringToFront() {
  raise();
  activateWindow();
}

void AwlEditorWindow::SetCaptions(const std::string& editor, const std::string& toolPrefix) {
  setWindowTitle(Q(editor));
  ToolPrefix = Q(toolPrefix);
  ApplyToolCaptions();
}

void AwlEditorWindow::ApplyCommands(const EditorCommandStates& states) {
  // Every registered action follows its command's state. History entries are not in Actions, so
  // their state is kept in HistoryEnabled, and RebuildHistoryMenus applies it to the entries it
  // creates later.
  for (const auto& [c, a] : Actions) a->setEnabled(states.Enabled(c));
  HistoryEnabled = states.Enabled(EditorCommand::History);
  for (QAction* a : HistoryActions) a->setEnabled(HistoryEnabled);
  UpdateStatus();
}

void AwlEditorWindow::ProcessPendingEvents(bool wait) {
  // A waiting round is a round of the program's one wait: a stop of the run ends it, and the
  // block's owner, asked next, ends the pause.
  if (wait)
    ::velix::ui::WaitRound();
  else
    ::velix::ui::ServePendingEvents();
}

WindowLayout AwlEditorWindow::CurrentLayout() const {
  WindowLayout l;
  const QRect g = geometry();
  l.editor = {g.y(), g.x(), g.width(), g.height()};
  l.editorValid = true;
  // The message panel's toggle is stored as its shown state, and both parts are marked valid so
  // ApplyLayout uses them.
  l.messagesShown = MessagesAction->isChecked();
  l.messagesValid = true;
  ToolLayout(l);
  return l;
}

void AwlEditorWindow::ApplyLayout(const WindowLayout& l) {
  if (l.editorValid) setGeometry(l.editor.left, l.editor.top, l.editor.width, l.editor.height);
  // A stored layout only switches the message panel on; a stored hidden state does not hide a
  // panel that is currently shown.
  if (l.messagesShown) MessagesAction->setChecked(true);
  ApplyToolLayout(l);
  // Applying the toggles again makes the panel and the tool windows match the layout just loaded.
  UpdateDockWindows();
}

std::string AwlEditorWindow::Text() const { return EditControl->text().toStdString(); }

void AwlEditorWindow::SetText(const std::string& text) {
  // Raised around setText so that the resulting textChanged signal is ignored by OnTextChanged.
  Filling = true;
  EditControl->setText(Q(text));
  EditControl->RefreshProtectedMarks();
  Filling = false;
}

CaretPlace AwlEditorWindow::Caret() const {
  int line = 0, index = 0;
  EditControl->getCursorPosition(&line, &index);
  // All three values count from 1, as SetCaret expects.
  return {line + 1, index + 1, EditControl->firstVisibleLine() + 1};
}

void AwlEditorWindow::SetCaret(const CaretPlace& at) {
  // Out-of-range lines are clamped. A line of 0 becomes -1 and then the first line; a line past
  // the end becomes the last line. The max(0, …) keeps the upper bound from going below zero when
  // the control reports no lines.
  const int line = std::clamp(at.line - 1, 0, std::max(0, EditControl->lines() - 1));
  QString shown = EditControl->text(line);
  while (shown.endsWith(QLatin1Char('\n')) || shown.endsWith(QLatin1Char('\r'))) shown.chop(1);
  // A column beyond the line's end would run on into the next line.
  EditControl->setCursorPosition(line, std::clamp(at.column - 1, 0, static_cast<int>(shown.size())));
  EditControl->setFirstVisibleLine(std::max(0, at.topLine - 1));
}

bool AwlEditorWindow::IsModified() const { return EditControl->isModified(); }
void AwlEditorWindow::SetModified(bool on) { EditControl->setModified(on); }
int AwlEditorWindow::LineCount() const { return EditControl->lines(); }
int AwlEditorWindow::CaretLine() const { return EditControl->CaretLine(); }

void AwlEditorWindow::SetReadOnly(bool on) {
  if (on) EditControl->BeginRun();
  else EditControl->EndRun();
  UpdateStatus();
}

void AwlEditorWindow::FillEditState(EditorCommandInput& s) const {
  s.canUndo = EditControl->isUndoAvailable();
  s.canRedo = EditControl->isRedoAvailable();
  s.hasSelection = EditControl->hasSelectedText();
  // Paste is offered only while the clipboard holds non-empty text.
  s.clipboardHasText = !QGuiApplication::clipboard()->text().isEmpty();
}

int AwlEditorWindow::ProtectedLineCount() const { return EditControl->ProtectedLines(); }
void AwlEditorWindow::SetProtectedLineCount(int n) { EditControl->SetProtectedLines(n); }
void AwlEditorWindow::SetCurrentLine(int line) { EditControl->SetCurrentLine(line); }

void AwlEditorWindow::ShowErrorPosition(int line, int column) {
  // Compiler columns count Windows-1252 bytes with the line's first character at 2; the
  // control holds UTF-8, so go by characters.
  const QString text = EditControl->text(line - 1);
  // Column 2 gives 0 characters, the start of the line; column 7 gives 5. The value is clamped to
  // the line's length.
  const int chars = std::clamp(column - 2, 0, static_cast<int>(text.size()));
  // A message shown while the window is hidden leaves the user's caret where it is.
  if (EditControl->isVisible()) {
    // Scintilla positions count bytes, so the UTF-8 length of those characters is added to the
    // line's start. For example, "Größe" is 5 characters but 7 bytes.
    const long start = EditControl->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line - 1);
    EditControl->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                               static_cast<unsigned long>(start + text.left(chars).toUtf8().size()));
    // The caret handler in the constructor compares later caret notices with this place, so the
    // delayed notice of this move does not remove the error mark.
    EditControl->getCursorPosition(&ErrorCaret.first, &ErrorCaret.second);
    EditControl->setFocus();
  }
  // The message panel may just have come back: the control takes its smaller height first, or
  // the line would be centred in the old height and end up below the shrunk control.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  const int visible = static_cast<int>(EditControl->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
  EditControl->setFirstVisibleLine(std::max(0, line - 1 - visible / 2));
  // The mark stays until the caret moves elsewhere, the insert mode changes or the text is edited.
  EditControl->SetErrorLine(line);
}

void AwlEditorWindow::SetGutterMark(int line, int image) { EditControl->SetGutterMark(line, image); }

void AwlEditorWindow::MessagesChanged() {
  // The whole list is rebuilt from the core's messages, which clears the current selection.
  Messages->clear();
  for (const EditorMessage& m : Editor->Messages()) Messages->addItem(Q(m.text));
}

void AwlEditorWindow::SelectMessage(int index) {
  // The list is refreshed first, so the row index refers to the current messages.
  MessagesChanged();
  Messages->setCurrentRow(index);
}

bool AwlEditorWindow::IsMessagePanelShown() const { return MessagesAction->isChecked(); }

void AwlEditorWindow::ShowMessagePanel() {
  MessagesAction->setChecked(true);
  UpdateDockWindows();
}

// The plug-in's boxes go through the program's message services, so an unattended run answers
// them instead of waiting.
DialogAnswer AwlEditorWindow::Ask(const std::string& text, const std::string& caption, bool withCancel) {
  const int r = ui::AppUiServices().MessageBox(text, caption, (withCancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION);
  // Any answer other than yes or no, including a box closed some other way, counts as Cancel.
  return r == IDYES ? DialogAnswer::Yes : r == IDNO ? DialogAnswer::No : DialogAnswer::Cancel;
}

void AwlEditorWindow::Inform(const std::string& text, const std::string& caption) {
  ui::AppUiServices().MessageBox(text, caption, MB_OK | MB_ICONINFORMATION);
}

void AwlEditorWindow::InformError(const std::string& text, const std::string& caption) {
  ui::AppUiServices().MessageBox(text, caption, MB_OK | MB_ICONERROR);
}

std::optional<std::string> AwlEditorWindow::AskSaveFileName(const std::string& current) {
  const QString name = AskWriteFileName(QString(), Q(current), QString::fromUtf8(kFileFilter));
  // An empty name from the dialog means it was cancelled.
  if (name.isEmpty()) return std::nullopt;
  return WithDefaultExtension(name.toStdString(), "AWL");
}

std::optional<std::string> AwlEditorWindow::AskOpenFileName(const std::string& current, bool protectedLines) {
  ui::TKXOpenDialog dialog(this, 0);
  dialog.Panel()->hide();  // program files carry no project information
  if (protectedLines) {
    // Only the block's own program may be chosen: confirm or cancel.
    const QString own = QFileInfo(Q(current)).fileName();
    // Display text and pattern are both the block's own file name, so that file is the only one
    // the dialog lists.
    dialog.Filter = own + QLatin1Char('|') + own;
    dialog.FileName = Q(current);
    // The name field is found by its object name; if the dialog has no such field, the name stays
    // editable.
    if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setEnabled(false);
  } else {
    dialog.Filter = QString::fromUtf8(kFileFilter);
    dialog.FileName = QStringLiteral("*.AWL");
  }
  // A cancelled dialog gives no name.
  if (!dialog.Execute()) return std::nullopt;
  return dialog.FileName.toStdString();
}

void AwlEditorWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // Only minimising is handled, and only once the core exists; Editor is null until the
  // constructor creates it.
  if (e->type() != QEvent::WindowStateChange || !isMinimized() || Editor == nullptr) return;
  const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(e)->oldState();
  // The layout counts as savable only when the window was in its normal state before; minimising
  // from maximised gives false.
  const bool layoutSavable = !(before & (Qt::WindowMinimized | Qt::WindowMaximized));
  // While the PLC waits inside a cycle the debugger window stays up.
  if (!Editor->SystemMinimizeAllowed(layoutSavable)) setWindowState(before & ~Qt::WindowMinimized);
}

void AwlEditorWindow::closeEvent(QCloseEvent* e) {
  // If the core refuses, for example over unsaved changes, the window stays as it is.
  if (!Editor->CloseQuery()) {
    e->ignore();
    return;
  }
  Editor->CloseRequested();
  e->ignore();  // the window hides or minimises; the block owns it
}

}  // namespace velix::plc::editor
