#pragma once
// "Suchen", "Suchen und Ersetzen" and the per-occurrence question "Bestätigung". The dialogs
// only show and collect the remembered search state; the edit control searches.
#include <QDialog>

#include "plc/editor/SearchState.h"

class QComboBox;
class QCheckBox;
class QRadioButton;
class QLabel;

namespace velix::plc::editor {

class TextSearchDialog : public QDialog {
  Q_OBJECT
 public:
  TextSearchDialog(QWidget* owner, bool replace, const SearchState& state, const std::string& proposed);
  // The state after OK: the entered texts moved to the top of their histories.
  SearchState Result() const;
  QComboBox* cbSearchText;
  QComboBox* cbReplaceText = nullptr;
  QCheckBox* cbSearchCaseSensitive;
  QCheckBox* cbSearchWholeWords;
  QCheckBox* cbSearchFromCursor;
  QCheckBox* cbSearchSelectedOnly;
  QRadioButton* Forward;
  QRadioButton* Backward;

 private:
  SearchState Start;
};

class ConfirmReplaceDialog : public QDialog {
  Q_OBJECT
 public:
  enum Answer { kYes = 10, kNo, kCancel, kAll };
  ConfirmReplaceDialog(QWidget* owner, const QString& searchText);
  QString Question() const;

 private:
  QLabel* Label;
};

}  // namespace velix::plc::editor
