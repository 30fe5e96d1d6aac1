/*
 * Builds the find dialog and the find-and-replace dialog from a SearchState and turns their
 * controls back into a new SearchState. It also builds a confirmation dialog with four answers.
 * The search and replace fields are combos filled from the stored histories. Result copies the
 * starting state and overwrites the texts, histories and options from the controls, so any field
 * without a control passes through. ConfirmReplaceDialog ends through done with the answer code of
 * the button clicked, which exec then returns.
 */
#include "plc/editor/ui/SearchDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/StringLibrary.h"
#include "foundation/ui/TypedTextCombo.h"
#include "platform/ui/WindowPlacement.h"

namespace velix::plc::editor {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The items are the history, and the edit text is the given text.
QComboBox* HistoryCombo(const std::vector<std::string>& history, const std::string& text) {
  auto* c = new QComboBox;
  ui::KeepTypedText(*c);  // a case-sensitive search or a replace that changes only the case
  for (const std::string& h : history) c->addItem(Q(h));
  c->setEditText(Q(text));
  return c;
}

// Collects every item of the combo in order, for the history.
std::vector<std::string> Items(const QComboBox* c) {
  std::vector<std::string> out;
  for (int i = 0; i < c->count(); ++i) out.push_back(c->itemText(i).toStdString());
  return out;
}
}  // namespace

TextSearchDialog::TextSearchDialog(QWidget* owner, bool replace, const SearchState& state, const std::string& proposed)
    : QDialog(owner), Start(state) {
  setWindowTitle(replace ? QStringLiteral("Suchen und Ersetzen") : QStringLiteral("Suchen"));
  auto* form = new QFormLayout;
  // The search field starts with the proposed text, not the stored search text.
  cbSearchText = HistoryCombo(state.searchHistory, proposed);
  form->addRow(QStringLiteral("&Suchen nach:"), cbSearchText);
  // Only the replace dialog builds the replace combo, and Result checks for it.
  if (replace) {
    cbReplaceText = HistoryCombo(state.replaceHistory, state.replaceText);
    form->addRow(QStringLiteral("&Ersetzen durch:"), cbReplaceText);
  }
  auto* options = new QGroupBox(QStringLiteral("Optionen"));
  auto* ol = new QVBoxLayout(options);
  cbSearchCaseSensitive = new QCheckBox(QStringLiteral("Groß-/&Kleinschreibung"));
  cbSearchWholeWords = new QCheckBox(QStringLiteral("&Nur ganze Wörter"));
  cbSearchFromCursor = new QCheckBox(QStringLiteral("Ab &Cursor"));
  cbSearchSelectedOnly = new QCheckBox(QStringLiteral("&Markierter Text"));
  for (QCheckBox* b : {cbSearchCaseSensitive, cbSearchWholeWords, cbSearchFromCursor, cbSearchSelectedOnly}) ol->addWidget(b);
  cbSearchCaseSensitive->setChecked(state.caseSensitive);
  cbSearchWholeWords->setChecked(state.wholeWords);
  cbSearchFromCursor->setChecked(state.fromCaret);
  cbSearchSelectedOnly->setChecked(state.selectionOnly);
  auto* direction = new QGroupBox(QStringLiteral("Richtung"));
  auto* dl = new QVBoxLayout(direction);
  Forward = new QRadioButton(QStringLiteral("&Vorwärts"));
  Backward = new QRadioButton(QStringLiteral("&Rückwärts"));
  dl->addWidget(Forward);
  dl->addWidget(Backward);
  (state.backwards ? Backward : Forward)->setChecked(true);
  auto* groups = new QHBoxLayout;
  groups->addWidget(options);
  groups->addWidget(direction);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Laid out tightly, so that the dialog keeps its client size of 332 x 180 (210 with the
  // replace field).
  form->setVerticalSpacing(4);
  for (QVBoxLayout* group : {ol, dl}) {
    group->setSpacing(0);
    // The smaller bottom margin in the replace dialog is one of the pixel adjustments behind its
    // fixed height.
    group->setContentsMargins(6, 0, 6, replace ? 0 : 2);
  }
  dl->addStretch();
  auto* layout = new QVBoxLayout(this);
  // The replace dialog's groups stand at 70 and its buttons at 179.
  layout->setContentsMargins(8, 8, 8, replace ? 9 : 8);
  layout->setSpacing(6);
  layout->addLayout(form);
  if (replace) layout->addSpacing(8);
  layout->addLayout(groups);
  layout->addWidget(buttons);
  // Fixed, so the tight layout above cannot grow.
  setFixedSize(332, replace ? 210 : 180);
  ui::CentreOnMainForm(*this);
}

SearchState TextSearchDialog::Result() const {
  SearchState s = Start;
  s.searchText = cbSearchText->currentText().toStdString();
  s.searchHistory = Items(cbSearchText);
  PushHistory(s.searchHistory, s.searchText);  // OK puts the entered text on top, also an empty one
  // Only the replace dialog has a replace text and history to take over.
  if (cbReplaceText != nullptr) {
    s.replaceText = cbReplaceText->currentText().toStdString();
    s.replaceHistory = Items(cbReplaceText);
    PushHistory(s.replaceHistory, s.replaceText);
  }
  s.caseSensitive = cbSearchCaseSensitive->isChecked();
  s.wholeWords = cbSearchWholeWords->isChecked();
  s.fromCaret = cbSearchFromCursor->isChecked();
  s.selectionOnly = cbSearchSelectedOnly->isChecked();
  s.backwards = Backward->isChecked();
  return s;
}

ConfirmReplaceDialog::ConfirmReplaceDialog(QWidget* owner, const QString& searchText) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Bestätigung"));
  auto* icon = new QLabel;
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  // When the resource text is empty, the built-in question is used instead. Every "%s" in it
  // becomes the search text.
  QString text = QString::fromStdString(LoadResString(1630));
  if (text.isEmpty()) text = QStringLiteral("Dieses Vorkommen von \"%s\" ersetzen?");
  Label = new QLabel(text.replace(QStringLiteral("%s"), searchText));
  Label->setWordWrap(true);
  // Four narrow buttons, so that the dialog keeps its client size of 328 x 98.
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  const std::pair<const char*, int> answers[] = {{"&Ja", kYes}, {"&Nein", kNo}, {"Abbrechen", kCancel}, {"&Alle", kAll}};
  for (const auto& [caption, answer] : answers) {
    auto* b = new QPushButton(QString::fromUtf8(caption));
    b->setFixedWidth(75);
    // "Ja" is the default, so Enter answers yes.
    if (answer == kYes) b->setDefault(true);
    // done ends the dialog, and exec returns the clicked button's answer code.
    connect(b, &QPushButton::clicked, this, [this, a = answer] { done(a); });
    buttons->addWidget(b);
  }
  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addWidget(Label, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addLayout(top);
  layout->addLayout(buttons);
  // Fixed at the designed client size.
  setFixedSize(328, 98);
}

QString ConfirmReplaceDialog::Question() const { return Label->text(); }

}  // namespace velix::plc::editor
