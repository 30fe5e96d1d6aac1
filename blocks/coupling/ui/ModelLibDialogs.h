#pragma once
// The dialogs of the model-library blocks: the model file with its search button and the pins
// the library read from it; the ALASKA dialog adds the integration settings and two switches.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "blocks/coupling/modellib/ModelLibrary.h"
#include "foundation/ui/NumberEdits.h"
#include "model/ui/BlockDialog.h"

namespace velix::coupling::ui {

class TModelLibDialog : public velix::ui::TVeBlockDialog {
 public:
  TModelLibDialog(QWidget* owner, TModelLibraryBlock& block, const char* caption, const char* fileGroup);

  // The model-file group: FilenameEdit and Button1 in its first row.
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* FilenameEdit = nullptr;
  QPushButton* Button1 = nullptr;
  QListWidget* Inputs = nullptr;
  QListWidget* Outputs = nullptr;

  // What follows the choice of a file in the search dialog (name in lower case, loaded with
  // messages, block name from the file name).
  void FileChosen(const std::string& path);
  void CancelBtnClick();
  // Every way of cancelling (the button, Esc, the close box) restores the model file first.
  void reject() override;
  // Refills the two pin lists from the port record.
  void FillLists();
  // OK: false (the dialog stays open) when the model file cannot be found.
  bool OKBtnClickChecked();

 protected:
  virtual void TakeControls() {}
  virtual void AfterLoad() { FillLists(); }
  // The block name a chosen file gives.
  virtual std::string NameOfFile(const std::string& path) const;
  void Button1Click();
  bool Load(bool report);

  TModelLibraryBlock& lib_;
  std::string openingName_, lastLoaded_;
  QWidget* body_ = nullptr;
};

class TAlaskaDialog : public TModelLibDialog {
 public:
  TAlaskaDialog(QWidget* owner, TAlaska& block);

  QCheckBox* IntegratorCtrlCB = nullptr;
  QComboBox* IntegratorTypeCB = nullptr;
  QLabel *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
  velix::ui::TRealEdit *StepSizeEdit = nullptr, *RelPrecEdit = nullptr, *AbsPrecEdit = nullptr;
  QCheckBox* StateFileCB = nullptr;
  QCheckBox* HasDelayCB = nullptr;

  void Change();

 protected:
  void TakeControls() override;
  void AfterLoad() override { Change(); }
};

class TNeuroModelDialog : public TModelLibDialog {
 public:
  TNeuroModelDialog(QWidget* owner, TNeuroModel& block);
  QCheckBox* CB1 = nullptr;

 protected:
  void TakeControls() override;
};

class TFuzzyTECHDialog : public TModelLibDialog {
 public:
  TFuzzyTECHDialog(QWidget* owner, TFuzzyTECH& block);

 protected:
  std::string NameOfFile(const std::string& path) const override;
};

}  // namespace velix::coupling::ui
