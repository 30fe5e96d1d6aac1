// Every block's parameter dialog, reached as the user reaches it (the block's GetParameter: the
// dialog registered for its type, or the display blocks' dialog hook), swept through the cases in
// which a dialog may change only what the user changed:
//   untouched  OK without a change writes the record byte for byte as it came, for a new block
//              (named with German letters and the euro sign), for a record whose reals lie beyond
//              their fields' bounds, and after each typed value below;
//   typed      a valid value typed into a number field (fifteen significant digits for a real)
//              reaches the block and its record with every digit, and the record read back by a
//              new block opens the dialog with the same value;
//   focused    an out-of-range text typed into a bounded field that keeps the focus when OK is
//              clicked is refused with a box, or held within the bounds; never stored beyond them;
//   cancelled  Esc and the close box change nothing, whatever was typed.
// The block types come from the factory's table, so a block or dialog added later is swept too;
// a type whose GetParameter shows no dialog is named in kWithoutDialog.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/StringLibrary.h"
#include "foundation/ui/NumberEdits.h"
#include "model/Block.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/BlockFactory.h"
#include "shell/MainForm.h"
#include "shell/SystemFile.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/SimParaDialog.h"
#include "studies/ui/OptCtrlParDialog.h"
#include "codegen/CCodeConfig.h"
#include "codegen/ui/CCodeOptionsDlg.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui::test {
namespace {

// The name every swept block carries: German letters, the euro sign and a dash of Windows-1252.
const char kName[] = "Füllstand Behälter – Größe € Übersicht";

// A block's record without its first line ("[Block #<index>]": a block read back is another block
// of the list).
std::string RecordOf(model::TBlock& b) {
  rtl::TTextWriter w;
  b.WriteToFile(w);
  const std::string& bytes = w.Bytes();
  return bytes.substr(std::min(bytes.size(), bytes.find('\n') + 1));
}

// Reads a record written by RecordOf (its type line skipped, as the system-file reader does);
// false when the reader failed.
bool ReadRecord(model::TBlock& b, const std::string& bytes) {
  rtl::TTextReader r;
  r.SetBytes(bytes);
  r.ReadLn();
  b.ReadFromFile(r);
  return !r.Failed();
}

// The number fields of a dialog in the order the dialog made them; the user reaches a field
// that is enabled, not read-only and not hidden (a page of a stacked or tab widget counts).
std::vector<TNumberEdit*> NumberFields(QDialog& d) {
  std::vector<TNumberEdit*> fields;
  for (QLineEdit* e : d.findChildren<QLineEdit*>())
    if (auto* f = dynamic_cast<TNumberEdit*>(e)) fields.push_back(f);
  return fields;
}

// The plain text edits of a dialog (the block name's among them), in the order the dialog made them.
std::vector<QLineEdit*> TextEdits(QDialog& d) {
  std::vector<QLineEdit*> edits;
  for (QLineEdit* e : d.findChildren<QLineEdit*>())
    if (!dynamic_cast<TNumberEdit*>(e) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) &&
        !qobject_cast<QComboBox*>(e->parentWidget()))
      edits.push_back(e);
  return edits;
}

bool Reachable(TNumberEdit& f, QDialog& d) {
  if (!f.isEnabled() || f.isReadOnly()) return false;
  for (QWidget* w = &f; w && w != &d; w = w->parentWidget())
    if (w->isHidden() && !qobject_cast<QStackedWidget*>(w->parentWidget())) return false;
  return true;
}

long double ValueOf(TNumberEdit& f) {
  if (auto* i = dynamic_cast<TIntegerEdit*>(&f)) return i->Value();
  return dynamic_cast<TRealEdit&>(f).Value();
}

struct TBounds {
  bool Integer, Bounded;
  long double Min, Max;
};

TBounds BoundsOf(TNumberEdit& f) {
  if (auto* i = dynamic_cast<TIntegerEdit*>(&f))
    return {true, i->MinValue() != 0 || i->MaxValue() != 0, static_cast<long double>(i->MinValue()),
            static_cast<long double>(i->MaxValue())};
  auto& r = dynamic_cast<TRealEdit&>(f);
  return {false, r.MinValue() != 0 || r.MaxValue() != 0, r.MinValue(), r.MaxValue()};
}

// A valid text for the field near the value it shows (so that the dialog's checks between fields
// still hold): fifteen significant digits for a real, inside its bounds.
std::string ValidText(TNumberEdit& f, long double shown) {
  const TBounds b = BoundsOf(f);
  char text[64];
  if (b.Integer) {
    long long v = static_cast<long long>(shown) + 1;
    if (b.Bounded && v > b.Max) v = static_cast<long long>(shown) - 1;
    if (b.Bounded && v < b.Min) v = static_cast<long long>(b.Min);
    std::snprintf(text, sizeof text, "%lld", v);
    return text;
  }
  long double v = shown != 0 ? shown * 1.00000000012345L : 1.23456789012345e-3L;
  if (b.Bounded && (v < b.Min || v > b.Max)) v = shown != 0 ? shown * 0.99999999987655L : b.Min;
  if (b.Bounded && (v < b.Min || v > b.Max)) v = b.Min + (b.Max - b.Min) * 0.314159265358979L;
  std::snprintf(text, sizeof text, "%.15Lg", v);
  return text;
}

// A text beyond the field's bounds (above them where there is room).
std::string OutOfRangeText(TNumberEdit& f) {
  const TBounds b = BoundsOf(f);
  char text[64];
  if (b.Integer) {
    const long long v = b.Max < 2147483647.0L ? static_cast<long long>(b.Max) + 1 : static_cast<long long>(b.Min) - 1;
    std::snprintf(text, sizeof text, "%lld", v);
  } else {
    const long double v = b.Max < 1e4000L ? (b.Max > 0 ? b.Max * 10 : b.Max + 1) : b.Min - 1;
    std::snprintf(text, sizeof text, "%.6Lg", v);
  }
  return text;
}

QPushButton* OkButton(QDialog& d) {
  for (QPushButton* b : d.findChildren<QPushButton*>())
    if (b->text().remove('&') == QStringLiteral("OK")) return b;
  return nullptr;
}

// A click as the mouse gives it: the button takes the focus first, so the field that had it is
// checked on leaving it, then the button's click runs.
void Click(QPushButton* b) {
  b->setFocus(Qt::MouseFocusReason);  // what a press of the mouse does before the press itself
  const QPointF at(b->width() / 2.0, b->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(b, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(b, &release);
}

// What one showing of a dialog came to.
struct TShowing {
  std::string Dialog;  // the class of the first modal window; empty when none came up
  bool Accepted = false;
  bool Refused = false;  // OK left the dialog open
  int Nested = 0;        // further modal windows, cancelled
};

// Runs `open`, which shows a dialog modally and returns when it has closed; `act` gets the first
// modal dialog (what it leaves open is cancelled), any later modal window is cancelled. A first
// dialog that a cancel did not close either is closed after a number of event-loop rounds, by
// which anything it posted to itself has run: counted in rounds, not in time.
TShowing Show(const std::function<void()>& open, const std::function<void(QDialog&, TShowing&)>& act) {
  constexpr int kRoundsBeforeClosing = 1000;
  TShowing s;
  QPointer<QWidget> first;
  int roundsOpen = 0;
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    if (!first) {
      first = w;
      s.Dialog = typeid(*w).name();
      auto* d = qobject_cast<QDialog*>(w);
      if (!d) {
        w->close();
        return;
      }
      act(*d, s);
      if (first && first->isVisible()) d->reject();
      return;
    }
    if (w == first) {
      if (++roundsOpen > kRoundsBeforeClosing) w->close();
      return;
    }
    ++s.Nested;
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    else w->close();
  });
  timer.start();
  open();
  timer.stop();
  return s;
}

// Clicks OK; true when the dialog closed with OK, else it is cancelled.
bool ClickOk(QDialog& d, TShowing& s) {
  QPushButton* ok = OkButton(d);
  if (!ok) return false;
  Click(ok);
  QCoreApplication::processEvents();
  s.Accepted = d.result() == QDialog::Accepted && !d.isVisible();
  s.Refused = d.isVisible();
  return s.Accepted;
}

// What a dialog edits: shown modally by Open, written by Record as its file holds it; ReadBack,
// when set, gives a second target that read a record back (a new block of the same type).
struct TTarget {
  std::function<void()> Open;
  std::function<std::string()> Record;
  std::function<TTarget(const std::string& record, bool& read)> ReadBack;
};

struct TRow {
  int32_t TypeId;
  std::string Target, Dialog, Case;
  int Field;  // -1: the whole dialog
  std::string Finding;
};

struct TSweep {
  std::vector<TRow> Rows;
  int Dialogs = 0, Fields = 0;
  std::string Table() const {
    std::ostringstream table;
    for (const TRow& r : Rows)
      table << r.Target << " | " << r.Dialog << " | " << r.Case << " | " << r.Field << " | " << r.Finding << "\n";
    return table.str();
  }
};

// The four cases on one target; returns false when no dialog came up.
bool SweepDialog(int32_t typeId, const std::string& name, TTarget& target, TSweep& sweep, TScriptedUiServices& ui) {
  std::string dialog;
  auto finding = [&](const std::string& c, int field, const std::string& what) {
    sweep.Rows.push_back({typeId, name, dialog, c, field, what});
  };
  // "OK refused", with the text of the box shown since `boxes` (none: refused without a word).
  auto refused = [&](size_t boxes) {
    return ui.Boxes().size() > boxes ? "OK refused: " + ui.Boxes().back().Text : std::string("OK refused");
  };
  size_t boxes = ui.Boxes().size();
  const std::string fresh = target.Record();
  size_t fieldCount = 0;
  TShowing untouched = Show(target.Open, [&](QDialog& d, TShowing& s) {
    fieldCount = NumberFields(d).size();
    ClickOk(d, s);
  });
  if (untouched.Dialog.empty()) return false;
  ++sweep.Dialogs;
  dialog = untouched.Dialog;
  if (!untouched.Accepted) finding("untouched", -1, untouched.Refused ? refused(boxes) : "no OK button");
  if (target.Record() != fresh) finding("untouched", -1, "record changed");
  const std::string base = target.Record();

  // Esc and the close box after typing into every field.
  for (const char* how : {"esc", "close"}) {
    Show(target.Open, [&](QDialog& d, TShowing&) {
      for (TNumberEdit* f : NumberFields(d))
        if (Reachable(*f, d)) f->setText(QString::fromStdString(ValidText(*f, ValueOf(*f))));
      if (std::string(how) == "esc") {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &esc);
      } else {
        d.close();
      }
    });
    if (target.Record() != base) finding(how, -1, "record changed");
  }

  for (size_t i = 0; i < fieldCount; ++i) {
    const int field = static_cast<int>(i);
    // A typed valid value: into the record with every digit, read back the same.
    bool reachable = false;
    long double typed = 0;
    std::string text;
    boxes = ui.Boxes().size();
    TShowing t = Show(target.Open, [&](QDialog& d, TShowing& s) {
      TNumberEdit* f = NumberFields(d)[i];
      reachable = Reachable(*f, d);
      if (!reachable) return;
      text = ValidText(*f, ValueOf(*f));
      f->setFocus();
      f->setText(QString::fromStdString(text));
      typed = ValueOf(*f);
      ClickOk(d, s);
    });
    if (!reachable) continue;
    ++sweep.Fields;
    const std::string c = "typed " + text;
    if (!t.Accepted) {
      finding(c, field, refused(boxes));
      continue;
    }
    const std::string record = target.Record();
    TTarget copy = target;
    if (target.ReadBack) {
      bool read = false;
      copy = target.ReadBack(record, read);
      if (!read) {
        finding(c, field, "record not read back");
        continue;
      }
      if (copy.Record() != record) finding(c, field, "record reads back changed");
    }
    long double shown = 0;
    Show(copy.Open, [&](QDialog& d, TShowing& s) {
      shown = ValueOf(*NumberFields(d)[i]);
      ClickOk(d, s);
    });
    if (shown != typed) {
      std::ostringstream what;
      what.precision(18);
      what << "reopened with " << static_cast<double>(shown);
      finding(c, field, what.str());
    }
    if (copy.Record() != record) finding("untouched after " + c, field, "record changed");

    // An out-of-range text left in the field that has the focus when OK is clicked.
    std::string out;
    bool bounded = false;
    long double before = 0, after = 0;
    TBounds limits{};
    TShowing o = Show(copy.Open, [&](QDialog& d, TShowing& s) {
      TNumberEdit* f = NumberFields(d)[i];
      limits = BoundsOf(*f);
      bounded = limits.Bounded && Reachable(*f, d);
      if (!bounded) return;
      before = ValueOf(*f);
      out = OutOfRangeText(*f);
      f->setFocus();
      f->setText(QString::fromStdString(out));
      ClickOk(d, s);
    });
    if (bounded && o.Accepted) {
      Show(copy.Open, [&](QDialog& d, TShowing& s) {
        after = ValueOf(*NumberFields(d)[i]);
        ClickOk(d, s);
      });
      if (after != before && (after < limits.Min || after > limits.Max))
        finding("focused " + out, field, "stored beyond the bounds");
    }

    // A real beyond the field's bounds, as a record written by hand may hold it, stays as it
    // came through an untouched OK.
    if (!bounded || limits.Integer) continue;
    const std::string plain = copy.Record();
    Show(copy.Open, [&](QDialog& d, TShowing& s) {
      auto* f = static_cast<TRealEdit*>(NumberFields(d)[i]);
      const long double beyond = std::strtold(OutOfRangeText(*f).c_str(), nullptr);
      f->SetMinValue(0);
      f->SetMaxValue(0);
      f->SetValue(beyond);
      ClickOk(d, s);
    });
    const std::string stored = copy.Record();
    if (stored == plain) continue;  // the dialog's own check kept it out
    boxes = ui.Boxes().size();
    const TShowing again = Show(copy.Open, [&](QDialog& d, TShowing& s) { ClickOk(d, s); });
    if (!again.Accepted) finding("beyond bounds, untouched", field, refused(boxes));
    if (copy.Record() != stored) finding("beyond bounds", field, "record changed by an untouched OK");
  }

  // A text longer than its edit lets the user type, as a record written by hand or by another
  // program may hold it (the text repeated, so that a formula stays a formula), stays as it came
  // through an untouched OK.
  size_t textCount = 0;
  Show(target.Open, [&](QDialog& d, TShowing& s) {
    textCount = TextEdits(d).size();
    ClickOk(d, s);
  });
  for (size_t i = 0; i < textCount; ++i) {
    const std::string plain = target.Record();
    bool tried = false;
    Show(target.Open, [&](QDialog& d, TShowing& s) {
      QLineEdit* e = TextEdits(d)[i];
      const QString text = e->text();
      const int limit = e->maxLength();
      if (!e->isEnabled() || e->isReadOnly() || text.isEmpty() || limit >= 32767) return;
      QString longer = text;
      while (longer.size() <= limit) longer += '+' + text;
      e->setMaxLength(32767);
      e->setText(longer);
      tried = true;
      ClickOk(d, s);
    });
    const std::string stored = target.Record();
    if (!tried || stored == plain) continue;
    boxes = ui.Boxes().size();
    const TShowing again = Show(target.Open, [&](QDialog& d, TShowing& s) { ClickOk(d, s); });
    if (!again.Accepted) finding("longer text, untouched", static_cast<int>(i), refused(boxes));
    if (target.Record() != stored) finding("longer text", static_cast<int>(i), "record changed by an untouched OK");
  }
  return true;
}

// Types of the factory's table whose GetParameter shows no dialog of its own: the hardware block
// shows the dialog of its driver, and none is loaded here.
const std::set<int32_t> kWithoutDialog = {401};

// The differences the sweep meets and keeps, each for its reason: a row is stated when its type
// and field match and its case and finding begin with these texts. Any other row fails the sweep,
// and so does a stated difference that no longer comes up.
struct TStated {
  int32_t TypeId;
  const char* Case;
  int Field;
  const char* Finding;
  const char* Reason;
};
const TStated kStated[] = {
    {301, "typed", 9, "reopened with", "the preview's end time: filled from the run's end time, no value of the block"},
    {305, "untouched", -1, "OK refused: Die Datei kann nicht geöffnet werden", "a new file input names no file yet"},
    {328, "typed", 5, "reopened with 0", "a numerator degree raised over zero coefficients is lowered on OK"},
    {328, "typed", 11, "reopened with 1", "a denominator degree raised over zero coefficients is lowered on OK"},
    {331, "typed", 5, "reopened with 0", "as the continuous transfer function"},
    {331, "typed", 11, "reopened with 1", "as the continuous transfer function"},
    {329, "longer text, untouched", 1, "OK refused: Die Formel ist zu lang.", "longer than a formula compiles"},
    {329, "longer text, untouched", 2, "OK refused: Die Formel ist zu lang.", "longer than a formula compiles"},
    {329, "longer text, untouched", 9, "OK refused: Die Formel ist zu lang.", "longer than a formula compiles"},
    {338, "beyond bounds, untouched", 2, "OK refused: Die Arbeitspunkte",
     "the dialog's own check: the switching point below half the hysteresis"},
    {338, "typed", 3, "OK refused: Die Arbeitspunkte", "the initial value must be y0, 0 or -y0"},
    {339, "untouched", -1, "OK refused: Die Datei kann nicht geöffnet werden", "a new fuzzy controller names no file yet"},
    {340, "typed", 0, "OK refused: Die x-Werte", "a point added at x = 0 behind the others"},
    {346, "longer text, untouched", 1, "OK refused: Leere Formel", "the repeated text is no formula"},
    {364, "typed", 6, "reopened with", "the time axis is kept in single precision"},
    {364, "typed", 7, "reopened with", "the time axis is kept in single precision"},
    {374, "untouched", -1, "OK refused: ", "a new table output names no file it can create"},
    {374, "typed", 2, "OK refused: ", "a new table output names no file it can create"},
    {374, "typed", 3, "OK refused: ", "a new table output names no file it can create"},
    {375, "typed", 1, "reopened with", "the frequency axis end is kept in single precision"},
    {393, "untouched", -1, "OK refused: Die Datei wurde nicht gefunden.", "a new coupling block names no file yet"},
    {394, "untouched", -1, "OK refused: Die Datei wurde nicht gefunden.", "a new coupling block names no file yet"},
    {407, "untouched", -1, "OK refused: Die Datei wurde nicht gefunden.", "a new coupling block names no file yet"},
    {408, "untouched", -1, "OK refused: Die Datei kann nicht geöffnet werden", "a new fuzzy controller names no file yet"},
    {416, "typed", 4, "OK refused: Der Zellinhalt", "a raised map size adds empty cells"},
    {416, "typed", 5, "OK refused: Der Zellinhalt", "a raised map size adds empty cells"},
};

bool Matches(const TStated& s, int32_t typeId, const std::string& c, int field, const std::string& finding) {
  return s.TypeId == typeId && s.Field == field && c.rfind(s.Case, 0) == 0 && finding.rfind(s.Finding, 0) == 0;
}

class DialogSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    velix::test::TestApp();
    static const bool loaded = LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    ASSERT_TRUE(loaded);
    TMainWindow::TOptions o;
    o.ShowSplash = false;
    o.Ui = &ui_;
    o.ReadSettings = false;
    main_ = std::make_unique<TMainWindow>(o);
    // Records are read as a system file of this program's version holds them.
    Form().FileVersion = shell::VersionToBuildNumber(shell::kProgramFileVersion);
    SetAppUiServices(&ui_);
  }
  void TearDown() override {
    SetAppUiServices(nullptr);
    main_.reset();
  }
  TMainForm& Form() { return main_->Form(); }
  model::TBlock* Make(int32_t typeId) {
    model::TBlock* b = Form().CreateBlock(typeId, false, false, true, -1, false);
    if (b) b->BlockName = kName;
    return b;
  }
  TTarget BlockTarget(model::TBlock* b) {
    TTarget t;
    t.Open = [b] { b->GetParameter(); };
    t.Record = [b] { return RecordOf(*b); };
    const int32_t type = b->TypeId;
    t.ReadBack = [this, type](const std::string& record, bool& read) {
      model::TBlock* copy = Make(type);
      read = copy && ReadRecord(*copy, record);
      return copy ? BlockTarget(copy) : TTarget{};
    };
    return t;
  }

  TScriptedUiServices ui_;
  std::unique_ptr<TMainWindow> main_;
};

TEST_F(DialogSweep, EveryBlockDialogChangesOnlyWhatTheUserChanged) {
  TSweep sweep;
  for (const shell::TBlockClassInfo& info : shell::BlockClassTable()) {
    if (!info.Create) continue;
    model::TBlock* block = Make(info.TypeId);
    ASSERT_NE(block, nullptr) << info.TypeId;
    TTarget target = BlockTarget(block);
    const std::string name = std::to_string(info.TypeId) + " " + info.TypeName;
    if (!SweepDialog(info.TypeId, name, target, sweep, ui_) && !kWithoutDialog.count(info.TypeId))
      sweep.Rows.push_back({info.TypeId, name, "", "dialog", -1, "GetParameter showed no dialog"});
  }
  if (std::getenv("VELIX_SWEEP_TABLE"))
    std::cout << "dialogs " << sweep.Dialogs << ", fields " << sweep.Fields << "\n" << sweep.Table();
  std::vector<int> met(std::size(kStated));
  for (const TRow& r : sweep.Rows) {
    int stated = -1;
    for (size_t k = 0; k < std::size(kStated); ++k)
      if (Matches(kStated[k], r.TypeId, r.Case, r.Field, r.Finding)) stated = static_cast<int>(k);
    if (stated >= 0) ++met[stated];
    EXPECT_GE(stated, 0) << r.Target << " | " << r.Case << " | field " << r.Field << " | " << r.Finding;
  }
  for (size_t k = 0; k < std::size(kStated); ++k)
    EXPECT_EQ(met[k], 1) << kStated[k].TypeId << " " << kStated[k].Case << " field " << kStated[k].Field
                         << ": stated for " << kStated[k].Reason;
  EXPECT_GE(sweep.Dialogs, 115);
  EXPECT_GE(sweep.Fields, 230);
}

// The dialogs of the whole system: the simulation parameters and the optimisation control
// parameters (their record: the system file's body), and the C code options (their record: the
// settings file's lines). The counts of the optimisation are held within their up-down controls'
// bounds as the dialog fills them, so an untouched OK keeps the record of counts inside them.
TEST_F(DialogSweep, SystemDialogsChangeOnlyWhatTheUserChanged) {
  Form().StepSize = 0.012345678901234L;
  Form().EndTime = 12.3456789012345L;
  Form().OptControlPars.Letalfaktor = 0.123456789012345L;
  codegen::TCCodeConfigObject config;
  config.Params.CFileName = "/tmp/Regler_ä.c", config.Params.ConstFileName = "/tmp/Regler_ä.h";
  config.Params.ParameterFileName = "/tmp/Größe €.par";
  auto body = [this] {
    rtl::TTextWriter w;
    Form().WriteSystemBody(w);
    return w.Bytes();
  };
  struct TSystemDialog {
    const char* Name;
    TTarget Target;
  } dialogs[] = {
      {"simulation parameters", {[this] { TVeSimParaDialog(main_.get(), Form(), 10'000'000).exec(); }, body, nullptr}},
      {"optimisation control parameters",
       {[this] { TParOptCtrlParDialog(main_.get(), Form().OptControlPars).exec(); }, body, nullptr}},
      {"C code options",
       {[&] { codegen::ui::TCCodeOptionsDlg(main_.get(), config).exec(); }, [&] { return config.WriteSettings(""); },
        nullptr}},
  };
  TSweep sweep;
  for (TSystemDialog& d : dialogs) EXPECT_TRUE(SweepDialog(-1, d.Name, d.Target, sweep, ui_)) << d.Name;
  if (std::getenv("VELIX_SWEEP_TABLE"))
    std::cout << "dialogs " << sweep.Dialogs << ", fields " << sweep.Fields << "\n" << sweep.Table();
  EXPECT_TRUE(sweep.Rows.empty()) << sweep.Table();
  EXPECT_GE(sweep.Fields, 15);
}

}  // namespace
}  // namespace velix::ui::test
