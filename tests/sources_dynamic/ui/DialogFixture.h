#pragma once
// Shared set-up of the dialog tests: one application, the system's message texts, scripted
// boxes for the dialogs and for the blocks, and the formula messages captured as boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <string>

#include "blocks/sources_dynamic/SourceSupport.h"
#include "foundation/FormulaErrors.h"
#include "foundation/NumberEditRules.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/NumberEdits.h"
#include "model/ui/DialogServices.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "shell/MainForm.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/sources_dynamic/RunFixture.h"

namespace velix::ui::test {

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    velix::test::TestApp();
    static const bool loaded = LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    ASSERT_TRUE(loaded);
    SetAppUiServices(&ui_);
    blocks::SetSourceUi(&form_, &ui_);
    BlockDialogServices() = {};
    SetFormulaMessageSink([this](int32_t text, int32_t caption) {
      ui_.MessageBox(LoadResString(text), LoadResString(caption), MB_ICONERROR);
    });
  }
  void TearDown() override {
    SetFormulaMessageSink(nullptr);
    blocks::SetSourceUi(&form_, nullptr);
    SetAppUiServices(nullptr);
  }

  // Types a text into a field as the user would (the field keeps it until it is checked).
  static void Type(QLineEdit* field, const std::string& text) { field->setText(QString::fromStdString(text)); }

  // The text of the box a field shows for a refused text.
  static std::string FieldBoxText(int code) {
    TNumberEditBox box;
    NumberEditErrorBox(TNumberField::RealEdit, code, box);
    return box.Text;
  }

  std::string LastBox() const { return ui_.Boxes().empty() ? std::string() : ui_.Boxes().back().Text; }

  TScriptedUiServices ui_;
  TMainForm form_;
};

}  // namespace velix::ui::test
