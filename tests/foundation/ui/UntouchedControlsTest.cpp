// The record dialogs' note of what their controls showed after the fill: OK takes a choice, flag
// or count only from a control the user changed, whether or not the dialog was ever shown.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <cstdint>

#include "foundation/ui/UntouchedControls.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui::test {
namespace {

// A record with values its controls cannot all show, and a dialog that fills from it.
struct TRecord {
  uint8_t Flag = 7;    // the box shows it checked
  int32_t Mode = 5;    // three radio buttons: 0, 1, 2 (the first shows anything else)
  int32_t Item = 9;    // a combo with items 0..2: none shown
  int32_t Count = 99;  // a spin box bounded at 10
};

class TRecordForm : public TRecordDialog {
 public:
  explicit TRecordForm(TRecord& r, bool note = true) : record_(r) {
    Box = new QCheckBox(this);
    for (QRadioButton*& b : Modes) b = new QRadioButton(this);
    Combo = new QComboBox(this);
    Combo->addItems({"a", "b", "c"});
    Spin = new QSpinBox(this);
    Spin->setRange(0, 10);
    Box->setChecked(r.Flag != 0);
    Modes[r.Mode >= 0 && r.Mode <= 2 ? r.Mode : 0]->setChecked(true);
    Combo->setCurrentIndex(r.Item >= 0 && r.Item <= 2 ? r.Item : -1);
    Spin->setValue(r.Count);
    if (note) NoteFilled();
  }
  void Ok() {
    TakeBox();
    TakeModeAndCount();
    Untouched.Take(record_.Item, Combo->currentIndex(), {Combo});
  }
  void TakeBox() { Untouched.Take(record_.Flag, Box->isChecked() ? 1 : 0, {Box}); }
  void TakeModeAndCount() {
    Untouched.Take(record_.Mode, Modes[1]->isChecked() ? 1 : Modes[2]->isChecked() ? 2 : 0, {Modes[0]});
    Untouched.Take(record_.Count, Spin->value(), {Spin});
  }
  QCheckBox* Box;
  QRadioButton* Modes[3];
  QComboBox* Combo;
  QSpinBox* Spin;

 private:
  TRecord& record_;
};

TEST(UntouchedControls, OkTakesOnlyWhatWasChangedAfterTheFill) {
  velix::test::TestApp();
  struct Case {
    const char* What;
    void (*Change)(TRecordForm&);
    TRecord Expected;
  } cases[] = {
      {"untouched", [](TRecordForm&) {}, {7, 5, 9, 99}},
      {"box unchecked", [](TRecordForm& f) { f.Box->setChecked(false); }, {0, 5, 9, 99}},
      {"box unchecked and checked again: as it was", [](TRecordForm& f) {
         f.Box->setChecked(false);
         f.Box->setChecked(true);
       }, {7, 5, 9, 99}},
      {"another radio button: the group changed", [](TRecordForm& f) { f.Modes[2]->setChecked(true); }, {7, 2, 9, 99}},
      {"the first radio button back after another", [](TRecordForm& f) {
         f.Modes[1]->setChecked(true);
         f.Modes[0]->setChecked(true);
       }, {7, 5, 9, 99}},
      {"an item chosen", [](TRecordForm& f) { f.Combo->setCurrentIndex(1); }, {7, 5, 1, 99}},
      {"spin stepped", [](TRecordForm& f) { f.Spin->stepDown(); }, {7, 5, 9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TRecord r;
    TRecordForm form(r);  // never shown: the note was taken by the fill
    c.Change(form);
    form.Ok();
    EXPECT_EQ(r.Flag, c.Expected.Flag);
    EXPECT_EQ(r.Mode, c.Expected.Mode);
    EXPECT_EQ(r.Item, c.Expected.Item);
    EXPECT_EQ(r.Count, c.Expected.Count);
  }
}

// Without a note every control counts as changed (OK writes what the controls show), and a
// control made after the note has no noted state either; the note shows no change until one is
// made.
TEST(UntouchedControls, WhatWasNotNotedCountsAsChanged) {
  velix::test::TestApp();
  TRecord r;
  TRecordForm unnoted(r, false);
  EXPECT_FALSE(unnoted.Untouched.Noted());
  unnoted.Ok();
  EXPECT_EQ(r.Flag, 1);
  EXPECT_EQ(r.Mode, 0);
  EXPECT_EQ(r.Count, 10);

  TRecord s;
  TRecordForm noted(s);
  EXPECT_FALSE(noted.Untouched.AnyChanged());
  noted.Spin->stepDown();
  EXPECT_TRUE(noted.Untouched.AnyChanged());
  delete noted.Box;
  noted.Box = new QCheckBox(&noted);
  noted.Box->setChecked(true);
  EXPECT_TRUE(noted.Untouched.Changed({noted.Box}));
}

// A dialog that writes its record and stays open (an OK whose check refuses, a preview): what it
// wrote is what the next OK compares with. A control set back to its state at the fill is
// written again, one left as written stays; a control no write looked at keeps comparing with
// the fill.
TEST(UntouchedControls, AWriteWhileTheDialogStaysOpenIsWhatTheNextOkComparesWith) {
  velix::test::TestApp();
  struct Case {
    const char* What;
    void (*BeforeWrite)(TRecordForm&);
    bool WriteRadioAndSpin;  // the write looks at the radio buttons and the spin box as well
    void (*AfterWrite)(TRecordForm&);
    TRecord Expected;
  } cases[] = {
      {"box set back", [](TRecordForm& f) { f.Box->setChecked(false); }, false,
       [](TRecordForm& f) { f.Box->setChecked(true); }, {1, 5, 9, 99}},
      {"box left as written", [](TRecordForm& f) { f.Box->setChecked(false); }, false, [](TRecordForm&) {},
       {0, 5, 9, 99}},
      {"first radio button back", [](TRecordForm& f) { f.Modes[2]->setChecked(true); }, true,
       [](TRecordForm& f) { f.Modes[0]->setChecked(true); }, {7, 0, 9, 99}},
      {"spin stepped back", [](TRecordForm& f) { f.Spin->stepDown(); }, true,
       [](TRecordForm& f) { f.Spin->stepUp(); }, {7, 5, 9, 10}},
      {"spin stepped back, not written before", [](TRecordForm& f) { f.Spin->stepDown(); }, false,
       [](TRecordForm& f) { f.Spin->stepUp(); }, {7, 5, 9, 99}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TRecord r;
    TRecordForm form(r);
    c.BeforeWrite(form);
    form.Untouched.Taking([&form, &c] {
      form.TakeBox();
      if (c.WriteRadioAndSpin) form.TakeModeAndCount();
    });
    c.AfterWrite(form);
    form.Ok();
    EXPECT_EQ(r.Flag, c.Expected.Flag);
    EXPECT_EQ(r.Mode, c.Expected.Mode);
    EXPECT_EQ(r.Item, c.Expected.Item);
    EXPECT_EQ(r.Count, c.Expected.Count);
  }
}

}  // namespace
}  // namespace velix::ui::test
