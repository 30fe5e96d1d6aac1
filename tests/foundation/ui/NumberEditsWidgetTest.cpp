// The number fields as widgets (offscreen): typed keys, leaving the field, the posted error box,
// the range box, the unit menu and the spin buttons. The boxes go to a scripted UI service.
#include "foundation/ui/NumberEdits.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QImage>

#include "foundation/ui/Led.h"
#include "platform/ui/QtUiServices.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

class NumberEditsWidget : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApp();
    SetAppUiServices(&ui_);
  }
  void TearDown() override { SetAppUiServices(nullptr); }

  static void Type(QWidget* w, const QString& text) {
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(w, &press);
    }
  }
  // Leaves the field by Tab and lets the posted handlers run.
  static void Leave(QWidget* w) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &out);
    QCoreApplication::processEvents();
  }
  static void RightClick(QWidget* w) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
  }

  TScriptedUiServices ui_;
};

// Typed (or pasted) texts against limits and the zero rule: the box shown on leaving, the text
// afterwards and the value a dialog reads.
TEST_F(NumberEditsWidget, LeavingTheFieldChecksTheText) {
  struct Case {
    bool real;
    double lo, hi;
    bool zero;
    const char* text;
    const char* box;  // nullptr: accepted
    const char* after;
    double value;
  };
  const Case cases[] = {
      {false, 1, 9, true, "7", nullptr, "7", 7},
      {false, 1, 9, true, "12", "Zahlenwert zu groß", "5", 5},
      {false, 1, 9, true, "0", "Zahlenwert zu klein", "5", 5},
      {false, 0, 0, false, "0", "Zahlenwert 0 nicht erlaubt", "5", 5},
      // Pasted into an integer field: the check passes, the value stays the last integer.
      {false, 0, 0, true, "2.5", nullptr, "2.5", 5},
      {false, 0, 0, true, "1e3", nullptr, "1e3", 5},
      {false, 0, 0, true, "-", "Falsches Zahlenformat", "5", 5},
      {true, 0, 10, true, "10", nullptr, "10", 10},
      {true, 0, 10, true, "10.0001", "Zahlenwert zu groß", "5", 5},
      {true, 0, 10, true, "-0.1", "Zahlenwert zu klein", "5", 5},
      {true, 5, 0, true, "3", "Zahlenwert zu klein", "5", 5},
      {true, 0, 0, false, "0.0", "Zahlenwert 0 nicht erlaubt", "5", 5},
      {true, 0, 0, true, "1.5E3", nullptr, "1.5E3", 1500},
  };
  for (const Case& c : cases) {
    ui_ = TScriptedUiServices();
    std::unique_ptr<TNumberEdit> edit;
    if (c.real) {
      auto* e = new TRealEdit;
      e->SetMinValue(c.lo);
      e->SetMaxValue(c.hi);
      edit.reset(e);
    } else {
      auto* e = new TIntegerEdit;
      e->SetMinValue(static_cast<int>(c.lo));
      e->SetMaxValue(static_cast<int>(c.hi));
      edit.reset(e);
    }
    edit->SetIsZeroAllowed(c.zero);
    if (c.real) {
      static_cast<TRealEdit*>(edit.get())->SetValue(5);
    } else {
      static_cast<TIntegerEdit*>(edit.get())->SetValue(5);
    }
    bool exited = false;
    edit->OnExit = [&] { exited = true; };
    edit->setText(c.text);
    Leave(edit.get());
    EXPECT_TRUE(exited) << c.text;
    if (c.box) {
      ASSERT_EQ(ui_.Boxes().size(), 1u) << c.text;
      EXPECT_EQ(ui_.Boxes()[0].Text, c.box) << c.text;
      EXPECT_EQ(ui_.Boxes()[0].Caption, "Fehler");
      EXPECT_EQ(ui_.Boxes()[0].Flags, MB_OK | MB_ICONWARNING);
    } else {
      EXPECT_TRUE(ui_.Boxes().empty()) << c.text;
    }
    EXPECT_EQ(edit->text().toStdString(), c.after) << c.text;
    const double v = c.real ? static_cast<double>(static_cast<TRealEdit*>(edit.get())->Value())
                            : static_cast<TIntegerEdit*>(edit.get())->Value();
    EXPECT_EQ(v, c.value) << c.text;
  }
}

// A field shows its value in its format (ten significant digits here); while the text is still
// the one the value put there, the field gives the value back with every digit, inside its limits
// or not; a text the user typed gives its own value, all its digits.
TEST_F(NumberEditsWidget, UntouchedFieldGivesItsValueWithEveryDigit) {
  TRealEdit f;
  f.SetFormat("%16.10g");
  f.SetMinValue(0);
  f.SetMaxValue(10);
  for (const long double v : {3.14159265358979L, 0.123456789012345L, 12.3456789012345L, 1e-300L}) {
    f.SetValue(v);
    EXPECT_EQ(f.Value(), v) << static_cast<double>(v);
    EXPECT_EQ(f.Value(), v) << "asking again gives the same";
  }
  f.SetValue(3.14159265358979L);
  f.setText("2.71828182845905");
  EXPECT_EQ(f.Value(), 2.71828182845905L);
  f.setText(f.text());  // the same typed text: still its own value
  EXPECT_EQ(f.Value(), 2.71828182845905L);
  TIntegerEdit i;
  i.SetFormat("%3d");
  i.SetValue(40000);
  EXPECT_EQ(i.Value(), 40000);
}

// A stored value the user did not change is not checked when the focus passes through the field,
// also one beyond the field's bounds (a file may hold it): no box, the text and the value stay,
// the user moves on. Changed and set back is untouched too; a typed text is still checked, and
// its refusal stays pending until its box has been shown (a click on OK comes in between).
TEST_F(NumberEditsWidget, UntouchedStoredValueIsNotCheckedOnLeaving) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
  };
  auto integer = [](int lo, int hi, int stored) {
    return [=] {
      auto e = std::make_unique<TIntegerEdit>();
      e->SetMinValue(lo);
      e->SetMaxValue(hi);
      e->SetValue(stored);
      return std::unique_ptr<QWidget>(std::move(e));
    };
  };
  auto real = [](long double lo, long double hi, bool zero, long double stored) {
    return [=] {
      auto e = std::make_unique<TRealEdit>();
      e->SetMinValue(lo);
      e->SetMaxValue(hi);
      e->SetIsZeroAllowed(zero);
      e->SetValue(stored);
      return std::unique_ptr<QWidget>(std::move(e));
    };
  };
  auto spin = [](int lo, int hi, int stored) {
    return [=] {
      auto e = std::make_unique<TIntegerSpinEdit>();
      e->SetFormat("%d");
      e->SetMinValue(lo);
      e->SetMaxValue(hi);
      e->SetValue(stored);
      return std::unique_ptr<QWidget>(std::move(e));
    };
  };
  const Case cases[] = {
      {"integer 1..9 holding 0", integer(1, 9, 0)},
      {"integer 1..9 holding 12", integer(1, 9, 12)},
      {"real 1e-20..1e20 holding 0", real(1e-20L, 1e20L, false, 0)},
      {"real 0..2.14 holding 5", real(0, 2.14L, true, 5)},
      {"spin 0..4 holding 99", spin(0, 4, 99)},
  };
  auto textOf = [](QWidget& w) {
    if (auto* e = dynamic_cast<TNumberEdit*>(&w)) return e->text();
    return dynamic_cast<TSpinNumberEdit&>(w).text();
  };
  auto setText = [](QWidget& w, const QString& t) {
    if (auto* e = dynamic_cast<TNumberEdit*>(&w)) e->setText(t);
    else dynamic_cast<TSpinNumberEdit&>(w).SetText(t);
  };
  auto pending = [](QWidget& w) {
    if (auto* e = dynamic_cast<TNumberEdit*>(&w)) return e->RefusalPending();
    return dynamic_cast<TSpinNumberEdit&>(w).RefusalPending();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_ = TScriptedUiServices();
    std::unique_ptr<QWidget> field = c.make();
    const QString stored = textOf(*field);
    Leave(field.get());
    EXPECT_TRUE(ui_.Boxes().empty()) << ui_.Boxes().front().Text;
    EXPECT_EQ(textOf(*field), stored);
    // Changed and set back before leaving: the stored text again.
    setText(*field, "1234567");
    setText(*field, stored);
    Leave(field.get());
    EXPECT_TRUE(ui_.Boxes().empty());
    EXPECT_EQ(textOf(*field), stored);
    // A typed text beyond the bounds is refused, and the refusal is pending until its box.
    setText(*field, "-99999999999");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field.get(), &out);
    EXPECT_TRUE(pending(*field));
    QCoreApplication::processEvents();
    EXPECT_FALSE(pending(*field));
    EXPECT_EQ(ui_.Boxes().size(), 1u);
    EXPECT_EQ(textOf(*field), stored) << "the stored value is put back";
  }
}

TEST_F(NumberEditsWidget, KeyFilterDropsOtherKeysWithABeep) {
  TIntegerEdit i;
  i.setText("");
  Type(&i, "1.5e-2x");
  EXPECT_EQ(i.text(), "15-2");
  EXPECT_EQ(ui_.Beeps(), 3);
  TRealEdit r;
  r.setText("");
  Type(&r, "1.5e-2x");
  EXPECT_EQ(r.text(), "1.5e-2");
  EXPECT_EQ(ui_.Beeps(), 4);
}

// Delete edits the field whether or not the platform attaches a text to the key (X11 and Wayland
// give it U+007F); it is never taken for a rejected character.
TEST_F(NumberEditsWidget, DeleteKeyEditsWithOrWithoutText) {
  const QString texts[] = {QString(), QString(QChar(0x7F))};
  for (const QString& keyText : texts) {
    TIntegerEdit i;
    TRealEdit r;
    for (QLineEdit* e : {static_cast<QLineEdit*>(&i), static_cast<QLineEdit*>(&r)}) {
      ui_ = TScriptedUiServices();
      e->setText("123");
      e->setCursorPosition(0);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, keyText);
      QCoreApplication::sendEvent(e, &press);
      EXPECT_EQ(e->text(), "23") << keyText.size();
      EXPECT_EQ(ui_.Beeps(), 0) << keyText.size();
    }
  }
}

TEST_F(NumberEditsWidget, ReadOnlyFieldIsAlwaysAccepted) {
  TRealEdit r;
  r.SetIsZeroAllowed(false);
  r.setReadOnly(true);
  r.setText("0");
  Leave(&r);
  EXPECT_TRUE(ui_.Boxes().empty());
  EXPECT_EQ(r.text(), "0");
}

TEST_F(NumberEditsWidget, RightButtonShowsRangeOrMenu) {
  TIntegerEdit i;
  i.SetMinValue(1);
  i.SetMaxValue(9);
  i.SetIsZeroAllowed(false);
  RightClick(&i);
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].Caption, "Zulässiger Wertebereich");
  EXPECT_EQ(ui_.Boxes()[0].Text, "Zulässiger Wertebereich:\n\rvon: 1\n\rbis: 9\r\n(Wert 0 nicht erlaubt)");
  i.SetTag(-1);
  RightClick(&i);
  EXPECT_EQ(ui_.Boxes().size(), 1u);  // a negative Tag: no right-click functions

  ConversionTable().Clear();
  ConversionTable().Add("mm", 1000);
  TRealEdit r;
  r.SetValue(1.5L);
  r.Loaded();
  ASSERT_NE(r.PopupMenu(), nullptr);
  RightClick(&r);
  QStringList items;
  QAction* toMm = nullptr;
  QAction* fromMm = nullptr;
  for (QAction* a : r.PopupMenu()->actions()) {
    items << (a->isSeparator() ? "-" : a->text());
    if (a->text() == QString::fromUtf8("« mm")) toMm = a;
    if (a->text() == QString::fromUtf8("» mm")) fromMm = a;
  }
  r.PopupMenu()->hide();
  EXPECT_EQ(items, (QStringList{"Wertebereich...", "Kopieren", "Einfügen", "-", "« mm", "-", "» mm"}));
  ASSERT_TRUE(toMm && fromMm);
  toMm->trigger();
  EXPECT_EQ(r.text(), "1500");
  fromMm->trigger();
  EXPECT_EQ(r.text(), "1.5");
  r.setText("x");
  fromMm->trigger();  // an invalid text is not converted
  EXPECT_EQ(r.text(), "x");
  ConversionTable().Clear();

  TRealEdit readOnly;
  readOnly.setReadOnly(true);
  readOnly.Loaded();
  EXPECT_EQ(readOnly.PopupMenu(), nullptr);
}

TEST_F(NumberEditsWidget, SpinFieldsStepAndReport) {
  TRealSpinEdit s;
  s.SetFormat("%16.10g");
  int ups = 0, spins = 0;
  s.OnUpClick = [&](QObject*) { ++ups; };
  s.OnSpinClick = [&](QObject*) { ++spins; };
  s.SetValue(0.25L);
  s.SpinUp();
  EXPECT_EQ(s.text(), "0.3");
  s.SetValue(-0.25L);
  s.SpinDown();
  EXPECT_EQ(s.text(), "-0.4");
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(spins, 2);
  s.SetMinValue(-1);
  s.SetMaxValue(1);
  s.SetValue(5);  // outside the limits: ignored
  EXPECT_EQ(s.text(), "-0.4");
  s.SetIsZeroAllowed(false);
  s.SetText("0");
  Leave(&s);
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].Text, "Zahlenwert 0 nicht erlaubt");
  EXPECT_EQ(s.text(), "-0.4");

  TIntegerSpinEdit n;
  EXPECT_EQ(n.text(), "0");
  n.SetValue(3);
  EXPECT_EQ(n.text(), "L6");  // the format text has no conversion until a form sets one
  n.SetFormat("%d");
  n.SetMinValue(0);
  n.SetMaxValue(4);
  n.SetIncrement(2);
  n.SetValue(3);
  n.SpinUp();
  EXPECT_EQ(n.text(), "4");
  n.setReadOnly(true);
  n.SpinUp();
  EXPECT_EQ(ui_.Beeps(), 1);
}

TEST_F(NumberEditsWidget, LedBlinksOnlyWhileOn) {
  TLED led;
  led.SetBlink(true);
  led.Tick();
  EXPECT_FALSE(led.Lit());  // blinking but off: stays dark
  led.SetLEDOn(true);
  EXPECT_TRUE(led.Lit());  // starts lit
  led.Tick();
  EXPECT_FALSE(led.Lit());
  EXPECT_EQ(led.BlinkInterval(), 500);
  EXPECT_NE(LedBitmap(LightGreen), LedBitmap(Green));
  TColorListbox list;
  EXPECT_EQ(list.AddColor("rot", clRed), 0);
  EXPECT_EQ(list.AddColor("blau", clBlue), 1);
  EXPECT_EQ(list.ItemColor(1), clBlue);
}

// The TAB after a message's time stamp goes to the next tab stop: the texts after stamps of
// different lengths start at the same place.
TEST_F(NumberEditsWidget, ColourListLinesUpTheTextsAfterTheTab) {
  TColorListbox list;
  QFont font(QStringLiteral("Courier New"));
  font.setPointSize(8);
  list.setFont(font);
  list.resize(400, 120);
  const QStringList lines = {"T = 0.5  \tAlarm", "T = 10.25  \tAlarm", "T = 100.125  \tAlarm"};
  for (const QString& line : lines) list.AddColor(line, clBlack);
  list.show();
  QCoreApplication::processEvents();
  const QImage shot = list.viewport()->grab().toImage();
  const int blank = QFontMetrics(font).averageCharWidth();
  ASSERT_GT(blank, 1);
  // The left edge of the last word: from its right end leftwards up to a gap of a blank's width.
  auto lastWordStart = [&](const QRect& row) {
    auto inked = [&](int x) {
      for (int y = row.top(); y <= row.bottom(); ++y)
        if (qGray(shot.pixel(x, y)) < 128) return true;
      return false;
    };
    int x = row.right();
    while (x >= row.left() && !inked(x)) --x;
    int start = x, gap = 0;
    for (; x >= row.left() && gap < blank; --x) {
      if (inked(x)) start = x, gap = 0;
      else ++gap;
    }
    return start;
  };
  std::vector<int> starts;
  for (int i = 0; i < lines.size(); ++i) starts.push_back(lastWordStart(list.visualItemRect(list.item(i))));
  EXPECT_GT(starts[0], 13 * blank) << "after the longest stamp";
  EXPECT_EQ(starts[1], starts[0]);
  EXPECT_EQ(starts[2], starts[0]);
}

}  // namespace
}  // namespace velix::ui
