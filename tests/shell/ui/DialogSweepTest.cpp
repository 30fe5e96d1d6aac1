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
//   cancelled  Esc and the close box change nothing, whatever was typed;
//   beyond     a real or an integer beyond its field's bounds, as a hand-made record may hold it,
//              stays as it came through an untouched OK;
//   stored     every integer of the record's own part (the stored choices of radio groups and
//              combo boxes, flags, counts) replaced in turn by values the dialog may not show
//              (7, -1, the value + 37; the full sweep adds 2), read back by a new block: an
//              untouched OK writes that record back byte for byte and is not refused (where a
//              stored value cannot run, the run refuses it). A stored value that brings up
//              number fields the new record did not (another mode) has those fields swept too;
//   shown      a record dialog shows what its constructor noted after filling it (a fill that ran
//              later would count as the user's change).
// The block types come from the factory's table, so a block or dialog added later is swept too;
// a type whose GetParameter shows no dialog is named in kWithoutDialog, and the types a new
// record leaves without a file their dialog accepts are swept once more with a file
// (kGivenFiles), the hardware block with a driver loaded. The time plot window's tolerance-band
// dialog is swept on its block's record, and the dialogs of the whole system on the system's body
// and the code settings, in the same cases.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

#include "foundation/ui/ProjectInfoDialog.h"
#include "model/ui/FrameDialog.h"
#include "model/ui/TextBlockDialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "blocks/coupling/tcp/TCPBlocks.h"
#include "blocks/display/FFTBlock.h"
#include "blocks/display/OutputBlock.h"
#include "blocks/display/RunControlBlocks.h"
#include "blocks/display/TimePlot.h"
#include "blocks/display/ui/MeasureDialogs.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Junction.h"
#include "blocks/static_logic/Quantizer.h"
#include "blocks/static_logic/ui/LevelDialog.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/ui/PIDDialog.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/UntouchedControls.h"
#include "model/Block.h"
#include "model/Frame.h"
#include "model/TextBlock.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "platform/rtl/Cp1252.h"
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
#include "tests/support/ui/PageTitles.h"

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
// false when the reader failed or refused the record.
bool ReadRecord(model::TBlock& b, const std::string& bytes) {
  rtl::TTextReader r;
  r.SetBytes(bytes);
  r.ReadLn();
  try {
    b.ReadFromFile(r);
  } catch (const std::exception&) {
    return false;
  }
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

// Whether a text lies beyond the field's bounds (a bound at the end of the number range leaves
// no room beyond it).
bool BeyondBounds(TNumberEdit& f, const std::string& text) {
  const TBounds b = BoundsOf(f);
  const long double v = std::strtold(text.c_str(), nullptr);
  return b.Bounded && (v < b.Min || v > b.Max);
}

QPushButton* OkButton(QDialog& d) {
  for (QPushButton* b : d.findChildren<QPushButton*>())
    if (b->text().remove('&').compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0) return b;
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
  // A record dialog whose controls show something else when it comes up than when its
  // constructor noted them: OK would take a fill that ran after the note as the user's change.
  bool FilledAfterNote = false;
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
      if (auto* r = dynamic_cast<TRecordDialog*>(d)) s.FilledAfterNote = r->Untouched.Noted() && r->Untouched.AnyChanged();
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
  // Where the target's window stands, when it has one (its window group: placement and state).
  std::function<std::string()> Window;
};

struct TRow {
  int32_t TypeId;
  std::string Target, Dialog, Case;
  int Field;  // -1: the whole dialog
  std::string Finding;
};

struct TSweep {
  std::vector<TRow> Rows;
  int Dialogs = 0, Fields = 0, Stored = 0;
  std::string Table() const {
    std::ostringstream table;
    for (const TRow& r : Rows)
      table << r.Target << " | " << r.Dialog << " | " << r.Case << " | " << r.Field << " | " << r.Finding << "\n";
    return table.str();
  }
};

// The indices (in NumberFields order) of the number fields the user reaches in the dialog.
std::set<int> ReachableFields(QDialog& d) {
  std::set<int> reachable;
  const std::vector<TNumberEdit*> fields = NumberFields(d);
  for (size_t i = 0; i < fields.size(); ++i)
    if (Reachable(*fields[i], d)) reachable.insert(static_cast<int>(i));
  return reachable;
}

// "OK refused", with the text of the box shown since `boxes` (none: refused without a word).
std::string Refused(TScriptedUiServices& ui, size_t boxes) {
  return ui.Boxes().size() > boxes ? "OK refused: " + ui.Boxes().back().Text : std::string("OK refused");
}

// The typed, focused and beyond-bounds cases on the number fields of a target, but those in
// `skip`; `prefix` begins each row's case (the stored value that brought the fields up).
void SweepFields(int32_t typeId, const std::string& name, const std::string& dialog, const std::string& prefix,
                 TTarget& target, const std::set<int>& skip, TSweep& sweep, TScriptedUiServices& ui) {
  auto finding = [&](const std::string& c, int field, const std::string& what) {
    sweep.Rows.push_back({typeId, name, dialog, prefix + c, field, what});
  };
  size_t fieldCount = 0;
  Show(target.Open, [&](QDialog& d, TShowing& s) {
    fieldCount = NumberFields(d).size();
    ClickOk(d, s);
  });
  for (size_t i = 0; i < fieldCount; ++i) {
    const int field = static_cast<int>(i);
    if (skip.count(field)) continue;
    // A typed valid value: into the record with every digit, read back the same.
    bool reachable = false;
    long double typed = 0;
    std::string text;
    size_t boxes = ui.Boxes().size();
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
      finding(c, field, Refused(ui, boxes));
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

    // A number beyond the field's bounds (a real or an integer), as a record written by hand
    // may hold it, stays as it came through an untouched OK.
    if (!bounded) continue;
    const std::string plain = copy.Record();
    Show(copy.Open, [&](QDialog& d, TShowing& s) {
      TNumberEdit* f = NumberFields(d)[i];
      const long double beyond = std::strtold(OutOfRangeText(*f).c_str(), nullptr);
      if (auto* integer = dynamic_cast<TIntegerEdit*>(f)) {
        integer->SetMinValue(0);
        integer->SetMaxValue(0);
        integer->SetValue(static_cast<int>(beyond));
      } else {
        auto* real = static_cast<TRealEdit*>(f);
        real->SetMinValue(0);
        real->SetMaxValue(0);
        real->SetValue(beyond);
      }
      ClickOk(d, s);
    });
    const std::string stored = copy.Record();
    if (stored == plain) continue;  // the dialog's own check kept it out
    boxes = ui.Boxes().size();
    const TShowing again = Show(copy.Open, [&](QDialog& d, TShowing& s) { ClickOk(d, s); });
    if (!again.Accepted) finding("beyond bounds, untouched", field, Refused(ui, boxes));
    if (copy.Record() != stored) finding("beyond bounds", field, "record changed by an untouched OK");
  }
}

// The integers of a record from its line `firstLine` on (counted from 0): where their texts
// stand and what they hold. Reals (with a point or an exponent) and texts are left out.
struct TStoredInteger {
  size_t Pos, Len;
  long long Value;
};
std::vector<TStoredInteger> StoredIntegers(const std::string& record, int firstLine) {
  std::vector<TStoredInteger> integers;
  int line = 0;
  size_t i = 0;
  // A settings line "Key=value" holds its value after the sign.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '='; };
  while (i < record.size()) {
    if (record[i] == '\n') {
      ++line, ++i;
      continue;
    }
    if (blank(record[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < record.size() && !blank(record[end])) ++end;
    const std::string word = record.substr(i, end - i);
    const size_t digits = word[0] == '-' ? 1 : 0;
    const bool integer = word.size() > digits && word.size() - digits <= 10 &&
                         word.find_first_not_of("0123456789", digits) == std::string::npos;
    if (line >= firstLine && integer) integers.push_back({i, end - i, std::stoll(word)});
    i = end;
  }
  return integers;
}

// The first line in which two records differ, as "<line a> -> <line b>".
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string la, lb;
  while (true) {
    const bool ha = static_cast<bool>(std::getline(x, la)), hb = static_cast<bool>(std::getline(y, lb));
    if (!ha && !hb) return "same";
    if (la != lb || ha != hb) {
      auto trim = [](std::string s) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
        return s.size() > 60 ? s.substr(0, 60) + "..." : s;
      };
      return "[" + trim(ha ? la : "") + "] -> [" + trim(hb ? lb : "") + "]";
    }
  }
}

// A record with its place line blanked when it is a block's (firstLine beyond it): the copies a
// sweep reads back stand on one place, and a face whose pins change is moved off its
// neighbours; where a block stands is no value of its dialog.
std::string WithoutPlace(const std::string& record, int firstLine) {
  if (firstLine <= 2) return record;
  size_t at = 0;
  for (int line = 0; line < 2 && at != std::string::npos; ++line) at = record.find('\n', at) + 1;
  const size_t end = record.find('\n', at);
  if (at == 0 || end == std::string::npos) return record;
  return record.substr(0, at) + record.substr(end);
}

// Stored values a dialog's choices, flags and counts may not show: a byte beyond 0/1, one
// beyond a radio group's or combo box's items, a negative one and one beyond any upper bound.
// The default run takes the first three; VELIX_FULL_SWEEP adds the fourth.
std::vector<long long> StoredVariants(long long value) {
  std::vector<long long> variants = {7, -1, value + 37};
  if (std::getenv("VELIX_FULL_SWEEP")) variants.insert(variants.begin(), 2);
  return variants;
}

// Every integer of the target's own record part replaced in turn by the stored variants, read
// back (a record the reader does not keep is left to the reader's rows), and the dialog opened
// and closed with OK untouched: the record must come back byte for byte, and the OK must not be
// refused. A stored value that brings up number fields the fresh record did not (another mode)
// has its fields swept as well.
void SweepStoredIntegers(int32_t typeId, const std::string& name, const std::string& dialog, TTarget& target,
                         int firstLine, const std::set<int>& swept, TSweep& sweep, TScriptedUiServices& ui) {
  if (!target.ReadBack) return;
  const std::string plain = target.Record();
  const std::vector<TStoredInteger> integers = StoredIntegers(plain, firstLine);
  std::set<std::set<int>> modes = {swept};
  bool plainRead = false;
  const TTarget plainCopy = target.ReadBack(plain, plainRead);
  const std::string plainWindow = plainRead && plainCopy.Window ? plainCopy.Window() : "";
  for (size_t k = 0; k < integers.size(); ++k) {
    const TStoredInteger& n = integers[k];
    for (long long v : StoredVariants(n.Value)) {
      if (v == n.Value) continue;
      std::string stored = plain;
      stored.replace(n.Pos, n.Len, std::to_string(v));
      bool read = false;
      TTarget copy = target.ReadBack(stored, read);
      if (!read || copy.Record() != stored) continue;
      // The window group is where the display window stands, which the window itself keeps
      // current (moved, minimised) with or without a dialog: left to the window rows.
      if (copy.Window && copy.Window() != plainWindow) continue;
      const size_t boxes = ui.Boxes().size();
      std::set<int> reachable;
      const TShowing s = Show(copy.Open, [&](QDialog& d, TShowing& sh) {
        reachable = ReachableFields(d);
        ClickOk(d, sh);
      });
      if (s.Dialog.empty()) continue;
      ++sweep.Stored;
      const std::string c = "stored " + plain.substr(n.Pos, n.Len) + " as " + std::to_string(v);
      if (s.FilledAfterNote)
        sweep.Rows.push_back({typeId, name, dialog, c + ", shown", static_cast<int>(k),
                              "controls changed between the fill and the showing"});
      if (!s.Accepted) sweep.Rows.push_back({typeId, name, dialog, c + ", untouched", static_cast<int>(k), Refused(ui, boxes)});
      else if (WithoutPlace(copy.Record(), firstLine) != WithoutPlace(stored, firstLine))
        sweep.Rows.push_back({typeId, name, dialog, c + ", untouched", static_cast<int>(k),
                              "record changed " + FirstDifference(stored, copy.Record())});
      if (!s.Accepted || modes.count(reachable)) continue;
      modes.insert(reachable);
      // Fields this stored value brings up: swept on a record that holds it.
      bool again = false;
      TTarget mode = target.ReadBack(stored, again);
      if (again) SweepFields(typeId, name, dialog, c + ": ", mode, swept, sweep, ui);
    }
  }
  bool read = false;
  target.ReadBack(plain, read);  // a target that holds its record in place gets it back
}

// The cases on one target; returns false when no dialog came up. `firstLine`: where the
// target's own part of its record begins (the integers from there on are varied).
bool SweepDialog(int32_t typeId, const std::string& name, TTarget& target, int firstLine, TSweep& sweep,
                 TScriptedUiServices& ui) {
  std::string dialog;
  auto finding = [&](const std::string& c, int field, const std::string& what) {
    sweep.Rows.push_back({typeId, name, dialog, c, field, what});
  };
  size_t boxes = ui.Boxes().size();
  const std::string fresh = target.Record();
  std::set<int> reachable;
  TShowing untouched = Show(target.Open, [&](QDialog& d, TShowing& s) {
    reachable = ReachableFields(d);
    ClickOk(d, s);
  });
  if (untouched.Dialog.empty()) return false;
  ++sweep.Dialogs;
  dialog = untouched.Dialog;
  if (!untouched.Accepted) finding("untouched", -1, untouched.Refused ? Refused(ui, boxes) : "no OK button");
  if (target.Record() != fresh) finding("untouched", -1, "record changed");
  if (untouched.FilledAfterNote) finding("shown", -1, "controls changed between the fill and the showing");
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

  SweepFields(typeId, name, dialog, "", target, {}, sweep, ui);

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
    if (!again.Accepted) finding("longer text, untouched", static_cast<int>(i), Refused(ui, boxes));
    if (target.Record() != stored) finding("longer text", static_cast<int>(i), "record changed by an untouched OK");
  }

  // Nothing reaches the record of a dialog that refuses its untouched OK (a block that names no
  // file yet): its stored values are swept where it has one.
  if (untouched.Accepted) SweepStoredIntegers(typeId, name, dialog, target, firstLine, reachable, sweep, ui);
  return true;
}

// A block's record as RecordOf gives it: its first six lines (type, name, place, pins, flags) are
// the part every block shares, which no parameter dialog edits.
constexpr int kBlockPartLine = 6;

// The blocks whose new record names no file their dialog accepts (a file pattern), and a file
// for each: copied from the suite's data, written here, or (Source empty and no Text) left for
// the block to create.
struct TGivenFile {
  int32_t TypeId;
  const char* Stored;  // the record's line that names the file
  const char* Name;    // the file's name in the test's folder
  const char* Source;  // a file of the suite's data to copy, or nullptr
  const char* Text;    // else the file's text, or nullptr
};
const char kModelFile[] = "inputs 1\noutputs 1\ngain 2\n";
const TGivenFile kGivenFiles[] = {
    {305, "*.SIM", "Eingang.SIM", "tests/data/sources/fileinput_fixture.sim", nullptr},
    {339, "*.FUZ", "Regler.FUZ", "tests/data/fuzzy/loop.FUZ", nullptr},
    {374, "*.XLS", "Tabelle.XLS", nullptr, nullptr},
    {393, "*.*", "Netz.NET", nullptr, kModelFile},
    {394, "*.*", "Regler.FTR", nullptr, kModelFile},
    {407, "*.*", "Modell.MDL", nullptr, kModelFile},
    {408, "*.FUZ", "Regler.FUZ", "tests/data/fuzzy/loop.FUZ", nullptr},
};

// Types of the factory's table whose GetParameter shows no dialog of its own: the hardware block
// shows its dialog only with the driver loader, which the factory sweep has not bound (it is
// swept once more with the loader and a driver).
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
    {338, "typed", 3, "OK refused: Die Arbeitspunkte", "the initial value must be y0, 0 or -y0"},
    {339, "untouched", -1, "OK refused: Die Datei kann nicht geöffnet werden", "a new fuzzy controller names no file yet"},
    {340, "typed", 0, "OK refused: Die x-Werte", "a point added at x = 0 behind the others"},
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
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  TMainForm& Form() { return main_->Form(); }
  // The given file in the test's own folder (made on first use); its full path.
  std::string GiveFile(const TGivenFile& given) {
    if (folder_.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "dialogsweepXXXXXX").string();
      EXPECT_NE(mkdtemp(pattern.data()), nullptr);
      folder_ = pattern;
    }
    const std::filesystem::path path = folder_ / given.Name;
    if (given.Source) {
      std::filesystem::copy_file(std::filesystem::path(VELIX_SOURCE_DIR) / given.Source, path,
                                 std::filesystem::copy_options::overwrite_existing);
    } else if (given.Text) {
      std::ofstream(path, std::ios::binary) << given.Text;
    }
    return path.string();
  }
  model::TBlock* Make(int32_t typeId) {
    model::TBlock* b = Form().CreateBlock(typeId, false, false, true, -1, false);
    if (b) b->BlockName = kName;
    return b;
  }
  // A block whose record names the given file (in the test's folder), its first OK taken (the pins
  // its file gives); null, with a failure, when the block's record names no file to replace.
  model::TBlock* MakeWithFile(const TGivenFile& given) {
    model::TBlock* fresh = Make(given.TypeId);
    if (fresh == nullptr) return nullptr;
    std::string record = RecordOf(*fresh);
    const std::string stored = std::string("\r\n") + given.Stored + "\r\n";
    const size_t at = record.find(stored);
    if (at == std::string::npos) {
      ADD_FAILURE() << given.TypeId << " names no " << given.Stored;
      return nullptr;
    }
    // A record is Windows-1252 text, the file's path in it too.
    const std::string path = rtl::Utf8ToCp1252(GiveFile(given));
    record.replace(at + 2, stored.size() - 4, path);
    model::TBlock* block = Make(given.TypeId);
    if (!ReadRecord(*block, record)) {
      ADD_FAILURE() << given.TypeId << ": the record with its file was not read";
      return nullptr;
    }
    Show([block] { block->GetParameter(); }, [](QDialog& d, TShowing& s) { ClickOk(d, s); });
    return block;
  }
  // Sweeps a block once more in a state a new block does not have (`what`); its rows' cases
  // begin with it.
  void SweepAgain(model::TBlock* block, const std::string& what, TSweep& sweep) {
    TTarget target = BlockTarget(block);
    const std::string name = std::to_string(block->TypeId) + " " + what;
    TSweep again;
    EXPECT_TRUE(SweepDialog(block->TypeId, name, target, kBlockPartLine, again, ui_)) << name;
    for (TRow& r : again.Rows) r.Case = what + ": " + r.Case;
    sweep.Rows.insert(sweep.Rows.end(), again.Rows.begin(), again.Rows.end());
    sweep.Dialogs += again.Dialogs, sweep.Fields += again.Fields, sweep.Stored += again.Stored;
  }
  TTarget BlockTarget(model::TBlock* b) {
    TTarget t;
    t.Open = [b] { b->GetParameter(); };
    t.Record = [b] { return RecordOf(*b); };
    t.Window = [b] {
      auto* o = dynamic_cast<display::TOutputBlock*>(b);
      if (!o) return std::string();
      const display::TWindowData& w = o->Window;
      return std::to_string(o->WindowMinimized) + " " + std::to_string(w.Minimized) + " " + std::to_string(w.Left) +
             " " + std::to_string(w.Top) + " " + std::to_string(w.Width) + " " + std::to_string(w.Height);
    };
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
  std::filesystem::path folder_;
};

TEST_F(DialogSweep, EveryBlockDialogChangesOnlyWhatTheUserChanged) {
  TSweep sweep;
  for (const shell::TBlockClassInfo& info : shell::BlockClassTable()) {
    if (!info.Create) continue;
    model::TBlock* block = Make(info.TypeId);
    ASSERT_NE(block, nullptr) << info.TypeId;
    TTarget target = BlockTarget(block);
    const std::string name = std::to_string(info.TypeId) + " " + info.TypeName;
    if (!SweepDialog(info.TypeId, name, target, kBlockPartLine, sweep, ui_) && !kWithoutDialog.count(info.TypeId))
      sweep.Rows.push_back({info.TypeId, name, "", "dialog", -1, "GetParameter showed no dialog"});
    Form().ClearModel();  // the copies read back
  }
  // The blocks a new record leaves without a file their dialog accepts, once more with a file
  // in the test's folder, so that their fields and stored values reach a record.
  for (const TGivenFile& given : kGivenFiles) {
    model::TBlock* block = MakeWithFile(given);
    ASSERT_NE(block, nullptr) << given.TypeId;
    SweepAgain(block, std::string("with ") + given.Name, sweep);
    Form().ClearModel();
  }
  // A display window's dialog that edits its block's record: the time plot's tolerance bands,
  // swept on the block's record as its own dialog is.
  {
    std::function<TTarget(model::TBlock*)> tolerance = [&](model::TBlock* b) {
      TTarget t = BlockTarget(b);
      t.Open = [this, b] {
        display::ui::TVeToleranceDlg(main_.get(), dynamic_cast<display::TZeitverlauf&>(*b).Plot).exec();
      };
      t.ReadBack = [this, &tolerance](const std::string& record, bool& read) {
        model::TBlock* copy = Make(display::TZeitverlauf::kTypeId);
        read = copy && ReadRecord(*copy, record);
        return copy ? tolerance(copy) : TTarget{};
      };
      return t;
    };
    TTarget target = tolerance(Make(display::TZeitverlauf::kTypeId));
    EXPECT_TRUE(SweepDialog(display::TZeitverlauf::kTypeId, "364 tolerance bands", target, kBlockPartLine, sweep, ui_));
    Form().ClearModel();
  }
  // The parameter blocks with a target present: a PT1 offers its parameters, and the block's
  // record names one of them (chosen in the dialog's list by a double click).
  for (int32_t type : {406, 412}) {
    auto* target = dynamic_cast<blocks::TPT1*>(Make(314));
    ASSERT_NE(target, nullptr);
    target->BlockName = "Ziel Größe €";
    target->Exported = true;
    model::TBlock* block = Make(type);
    ASSERT_NE(block, nullptr) << type;
    const std::string plain = RecordOf(*block);
    Show([block] { block->GetParameter(); }, [](QDialog& d, TShowing& s) {
      if (auto* grid = d.findChild<QTableWidget*>(); grid && grid->rowCount() > 0) emit grid->cellDoubleClicked(0, 0);
      ClickOk(d, s);
    });
    EXPECT_NE(RecordOf(*block), plain) << type << ": no target chosen";
    SweepAgain(block, "with a target", sweep);
    Form().ClearModel();
  }
  // The hardware block with the driver loader and a driver in the program folder: the dialog
  // that chooses its driver, on the record the driver writes (its pin counts and gain).
  {
    Form().ProgramDir = VELIX_SHELL_HW_DIR;
    Form().BindHardwareLoader();
    model::TBlock* block = Make(401);
    ASSERT_NE(block, nullptr);
    // A new block has no pins until a driver gives them in its dialog: its first OK, untouched,
    // takes the card's one input and one output. After that an untouched OK keeps the record.
    EXPECT_EQ(block->NumInputs, 0);
    EXPECT_EQ(block->NumOutputs, 0);
    Show([block] { block->GetParameter(); }, [](QDialog& d, TShowing& s) { ClickOk(d, s); });
    EXPECT_EQ(block->NumInputs, 1);
    EXPECT_EQ(block->NumOutputs, 1);
    SweepAgain(block, "with a driver", sweep);
    Form().ClearModel();
  }
  if (std::getenv("VELIX_SWEEP_TABLE"))
    std::cout << "dialogs " << sweep.Dialogs << ", fields " << sweep.Fields << ", stored " << sweep.Stored << "\n"
              << sweep.Table();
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

// Stored choices, flags and counts that the dialogs cannot show, each as a record written by hand
// or by another program may hold it, read into a block and closed with an untouched OK through
// the block's GetParameter: the record comes back byte for byte (a value that cannot run is the
// run's to refuse). The rows name what an OK that rebuilt every choice from its controls changed.
// Every block dialog with pages, as GetParameter shows it, shows every page title whole.
TEST_F(DialogSweep, EveryBlockDialogShowsItsPageTitlesWhole) {
  for (const shell::TBlockClassInfo& info : shell::BlockClassTable()) {
    if (!info.Create) continue;
    model::TBlock* block = Make(info.TypeId);
    ASSERT_NE(block, nullptr) << info.TypeId;
    Show([block] { block->GetParameter(); }, [&info](QDialog& d, TShowing&) {
      EXPECT_EQ(velix::test::PageTitlesCut(d), std::vector<std::string>{}) << info.TypeId << " " << info.TypeName;
    });
    Form().ClearModel();
  }
}

TEST_F(DialogSweep, StoredValuesNoControlShowsSurviveAnUntouchedOk) {
  struct Case {
    int32_t TypeId;
    const char* What;
    std::function<void(model::TBlock&)> Store;
  } cases[] = {
      {378, "run cancel mode 2 (does nothing; the OK made it single-step mode)",
       [](model::TBlock& b) { dynamic_cast<display::TSimCancel&>(b).CancelMode = 2; }},
      {418, "joystick id 2 (the combo offers 0 and 1)",
       [](model::TBlock& b) { dynamic_cast<display::TJoystick&>(b).JoystickId = 2; }},
      {418, "joystick normalised byte 7", [](model::TBlock& b) { dynamic_cast<display::TJoystick&>(b).Normalized = 7; }},
      {375, "FFT point count 16 (the combo starts at 64)",
       [](model::TBlock& b) { dynamic_cast<display::TFFT&>(b).PointCount = 16; }},
      {417, "quantizer bits 49", [](model::TBlock& b) { dynamic_cast<blocks::TQuantizer&>(b).Bits = 49; }},
      {417, "quantizer bits -1", [](model::TBlock& b) { dynamic_cast<blocks::TQuantizer&>(b).Bits = -1; }},
      {312, "clock alarm hour 49", [](model::TBlock& b) { dynamic_cast<blocks::TClock&>(b).AlarmHour = 49; }},
      {343, "junction operation 7", [](model::TBlock& b) { dynamic_cast<blocks::TJunction&>(b).Operation = 7; }},
      {343, "junction sign byte 2", [](model::TBlock& b) { dynamic_cast<blocks::TJunction&>(b).Negate[1] = 2; }},
      {397, "TCP port -1", [](model::TBlock& b) { dynamic_cast<coupling::TTCPBlock&>(b).Port = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    model::TBlock* block = Make(c.TypeId);
    ASSERT_NE(block, nullptr) << c.TypeId;
    c.Store(*block);
    const std::string stored = RecordOf(*block);
    model::TBlock* copy = Make(c.TypeId);
    ASSERT_TRUE(ReadRecord(*copy, stored));
    ASSERT_EQ(RecordOf(*copy), stored) << "the reader keeps the value";
    const TShowing s = Show([copy] { copy->GetParameter(); }, [](QDialog& d, TShowing& sh) { ClickOk(d, sh); });
    ASSERT_FALSE(s.Dialog.empty());
    EXPECT_TRUE(s.Accepted);
    EXPECT_EQ(RecordOf(*copy), stored) << FirstDifference(stored, RecordOf(*copy));
    Form().ClearModel();
  }
}

// The dialogs of the whole system: the simulation parameters and the optimisation control
// parameters (their record: the system file's body, read back into the main form), and the C
// code options (their record: the settings file's lines). The simulation parameters are shown
// with a counter of 10 MHz and with one of 1 GHz, whose real-time step is bounded at 2.14 s: a
// system saved where the bound lies higher keeps its longer real-time step through an untouched
// OK (the run paces in 64-bit ticks).
TEST_F(DialogSweep, SystemDialogsChangeOnlyWhatTheUserChanged) {
  Form().StepSize = 0.012345678901234L;
  Form().EndTime = 12.3456789012345L;
  Form().OptControlPars.Letalfaktor = 0.123456789012345L;
  codegen::TCCodeConfigObject config;
  config.Params.CFileName = "/tmp/Regler_ä.c", config.Params.ConstFileName = "/tmp/Regler_ä.h";
  config.Params.ParameterFileName = "/tmp/Größe €.par";
  std::function<TTarget(std::function<void()>)> body = [&](std::function<void()> open) {
    TTarget t;
    t.Open = open;
    t.Record = [this] {
      rtl::TTextWriter w;
      Form().WriteSystemBody(w);
      return w.Bytes();
    };
    t.ReadBack = [this, open, &body](const std::string& record, bool& read) {
      rtl::TTextReader r;
      r.SetBytes(record);
      try {
        Form().ReadSystemBody(r);
        read = !r.Failed();
      } catch (const std::exception&) {
        read = false;
      }
      return body(open);
    };
    return t;
  };
  std::function<TTarget()> options = [&] {
    TTarget t;
    t.Open = [&] { codegen::ui::TCCodeOptionsDlg(main_.get(), config).exec(); };
    t.Record = [&] { return config.WriteSettings(""); };
    t.ReadBack = [&](const std::string& record, bool& read) {
      std::vector<std::string> lines;
      std::istringstream in(record);
      for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
      }
      read = config.ReadSettings(lines).empty();
      return options();
    };
    return t;
  };
  struct TSystemDialog {
    const char* Name;
    TTarget Target;
    std::function<void()> Prepare;
  } dialogs[] = {
      {"simulation parameters", body([this] { TVeSimParaDialog(main_.get(), Form(), 10'000'000).exec(); }), nullptr},
      {"simulation parameters, 1 GHz counter, real-time step 5 s",
       body([this] { TVeSimParaDialog(main_.get(), Form(), 1'000'000'000).exec(); }),
       [this] {
         Form().RealTime = true;
         Form().StepSize = 5;
       }},
      {"optimisation control parameters",
       body([this] { TParOptCtrlParDialog(main_.get(), Form().OptControlPars).exec(); }), nullptr},
      {"logic levels", body([this] { TVeLevelDialog(main_.get(), Form()).exec(); }), nullptr},
      {"C code options", options(), nullptr},
      {"C code options, fixed point of 25 + 10 bits stored beside a 16-bit signal size", options(),
       [&] { config.Params.IntegerPart = 25, config.Params.FractionPart = 10, config.Params.SignalBitSize = 16; }},
  };
  TSweep sweep;
  for (TSystemDialog& d : dialogs) {
    if (d.Prepare) d.Prepare();
    EXPECT_TRUE(SweepDialog(-1, d.Name, d.Target, 0, sweep, ui_)) << d.Name;
  }
  if (std::getenv("VELIX_SWEEP_TABLE"))
    std::cout << "dialogs " << sweep.Dialogs << ", fields " << sweep.Fields << ", stored " << sweep.Stored << "\n"
              << sweep.Table();
  EXPECT_TRUE(sweep.Rows.empty()) << sweep.Table();
  EXPECT_GE(sweep.Fields, 15);
  EXPECT_GE(sweep.Stored, 90);
}

// ---- sequences ------------------------------------------------------------------------------------
//
// What a user does with a dialog one command after another, over every block dialog of the
// factory; each row asserts the record byte for byte and the modified mark between the commands.
//   ok twice          OK untouched, reopen, OK untouched: both close, the record as it came;
//   esc after change  a valid value typed into the first field the user reaches (the block name
//                     where there is none), Esc: closed, nothing taken, no modified mark; reopen,
//                     OK untouched: the record as it came;
//   change and back   a value typed into every field the user reaches and its shown text typed
//                     back, every check box the user reaches toggled twice, OK: the record as it
//                     came;
//   refused, cancel   a value beyond a bounded field typed, OK clicked: refused with the field's
//                     box, the dialog open; Cancel: no modified mark; reopen, OK untouched: closes
//                     (not refused), the record as the Cancel left it;
//   enter refused     the same value, Enter in the field: refused with its box, the dialog open;
//                     Cancel: nothing taken, no modified mark.
// A block whose new record names no file its dialog accepts is given one (kGivenFiles). Dialogs
// without a bounded field the user reaches skip the last two rows, counted. The PID family's own
// checks (reversed limits, every part off) are rows of their own: refused, Cancel (a refused OK leaves
// the values in the block), reopen, untouched OK accepted. The memos (annotation, project
// information) hold no-break spaces, tabs and line ends of every kind through an untouched OK, Esc
// and OK twice; project information leaves no modified mark on an untouched OK.

QAbstractButton* CancelButton(QDialog& d) {
  for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
    const QString t = b->text().remove('&');
    if ((t == QStringLiteral("Abbrechen") || t == QStringLiteral("Abbruch") || t == QStringLiteral("Cancel")) &&
        b->isVisible() && b->isEnabled())
      return b;
  }
  return nullptr;
}

void PressEscape(QDialog& d) {
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr || target->window() != &d) target = &d;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
  QCoreApplication::processEvents();
}

std::vector<QCheckBox*> ReachableCheckBoxes(QDialog& d) {
  std::vector<QCheckBox*> boxes;
  for (QCheckBox* b : d.findChildren<QCheckBox*>())
    if (b->isVisibleTo(&d) && b->isEnabled()) boxes.push_back(b);
  return boxes;
}

struct TSequenceTable {
  std::vector<std::string> Findings;
  std::map<std::string, int> Rows, Skipped;
  std::vector<std::pair<std::string, std::string>> Done;  // target, sequence
  void Row(const std::string& target, const std::string& sequence) {
    ++Rows[sequence];
    Done.emplace_back(target, sequence);
  }
  void Skip(const std::string& sequence) { ++Skipped[sequence]; }
  void Finding(const std::string& target, const std::string& sequence, const std::string& what) {
    Findings.push_back(target + " | " + sequence + " | " + what);
  }
  // "dialog | sequence | result" for every row run: "held", or its findings.
  std::string Table() const {
    std::ostringstream out;
    for (const auto& [target, sequence] : Done) {
      const std::string row = target + " | " + sequence + " | ";
      std::string result;
      for (const std::string& f : Findings)
        if (f.compare(0, row.size(), row) == 0) result += (result.empty() ? "" : "; ") + f.substr(row.size());
      out << row << (result.empty() ? "held" : result) << "\n";
    }
    return out.str();
  }
  // Counts printed; every finding but the stated ones (finding, reason) fails the test, and so does a
  // stated one that no longer comes up.
  void Check(int dialogs, const std::map<std::string, std::string>& stated = {}) const {
    std::ostringstream counts;
    for (const auto& [sequence, n] : Rows) counts << sequence << " " << n << "; ";
    for (const auto& [sequence, n] : Skipped)
      counts << "skipped " << sequence << (sequence.find('(') == std::string::npos ? " (no bounded field the user reaches)" : "")
             << " " << n << "; ";
    std::cout << "dialogs " << dialogs << ": " << counts.str() << "\n";
    if (std::getenv("VELIX_SWEEP_TABLE")) std::cout << Table();
    std::ostringstream findings;
    std::set<std::string> met;
    for (const std::string& f : Findings) {
      if (stated.count(f)) met.insert(f);
      else findings << f << "\n";
    }
    EXPECT_TRUE(findings.str().empty()) << findings.str();
    for (const auto& [f, reason] : stated) EXPECT_TRUE(met.count(f)) << f << ": stated for " << reason;
  }
};

// The four sequences on one target; `modified` reads the system's modified mark, `clear` takes it
// away before each sequence.
void RunSequences(const std::string& name, TTarget& t, const std::function<bool()>& modified,
                  const std::function<void()>& clear, TSequenceTable& table, TScriptedUiServices& ui) {
  const std::string record = t.Record();
  auto check = [&](const std::string& seq, const std::string& step, const std::string& expected) {
    const std::string now = t.Record();
    if (now != expected) table.Finding(name, seq, step + ": record changed, " + FirstDifference(expected, now));
  };
  auto ok = [&](const std::string& seq, const std::string& step) {
    const TShowing s = Show(t.Open, [](QDialog& d, TShowing& sh) { ClickOk(d, sh); });
    if (s.Dialog.empty()) table.Finding(name, seq, step + ": no dialog");
    else if (!s.Accepted) table.Finding(name, seq, step + ": untouched OK " + (s.Refused ? "refused" : "not taken"));
  };
  // ok twice
  clear();
  ok("ok twice", "first OK");
  check("ok twice", "first OK", record);
  ok("ok twice", "second OK");
  check("ok twice", "second OK", record);
  table.Row(name, "ok twice");

  // esc after change
  clear();
  bool escClosed = false;
  Show(t.Open, [&](QDialog& d, TShowing&) {
    bool changed = false;
    for (TNumberEdit* f : NumberFields(d))
      if (Reachable(*f, d)) {
        f->setFocus(Qt::TabFocusReason);
        f->setText(QString::fromStdString(ValidText(*f, ValueOf(*f))));
        changed = true;
        break;
      }
    if (!changed)
      for (QLineEdit* e : TextEdits(d))
        if (e->isEnabled() && !e->isReadOnly() && e->isVisibleTo(&d)) {
          e->setFocus(Qt::TabFocusReason);
          e->setText(e->text() + QStringLiteral("x"));
          break;
        }
    PressEscape(d);
    escClosed = !d.isVisible() && d.result() != QDialog::Accepted;
  });
  if (!escClosed) table.Finding(name, "esc after change", "Esc did not close the dialog");
  check("esc after change", "Esc", record);
  if (modified()) table.Finding(name, "esc after change", "Esc left the modified mark");
  ok("esc after change", "OK after reopening");
  check("esc after change", "OK after reopening", record);
  table.Row(name, "esc after change");

  // change and back
  clear();
  Show(t.Open, [&](QDialog& d, TShowing& sh) {
    for (TNumberEdit* f : NumberFields(d)) {
      if (!Reachable(*f, d)) continue;
      const QString shown = f->text();
      f->setText(QString::fromStdString(ValidText(*f, ValueOf(*f))));
      f->setText(shown);
    }
    for (QCheckBox* b : ReachableCheckBoxes(d)) {
      b->toggle();
      b->toggle();
    }
    ClickOk(d, sh);
    if (!sh.Accepted) table.Finding(name, "change and back", sh.Refused ? "OK refused" : "OK not taken");
  });
  check("change and back", "OK", record);
  table.Row(name, "change and back");

  // A value beyond the first bounded field the user reaches, given by `press` (Enter in the field
  // or a click on OK): refused with the field's box, the dialog open; Cancel. Returns the field
  // and text typed, empty when the dialog has no such field.
  auto refuse = [&](const std::string& seq, bool enter,
                    const std::function<void(QDialog&, TNumberEdit&, TShowing&)>& press) {
    clear();
    bool refused = false, defaultButton = false;
    size_t boxes = 0;
    std::string typed;
    Show(t.Open, [&](QDialog& d, TShowing& sh) {
      const std::vector<TNumberEdit*> fields = NumberFields(d);
      for (size_t i = 0; i < fields.size(); ++i) {
        TNumberEdit* f = fields[i];
        if (!Reachable(*f, d) || !BoundsOf(*f).Bounded || !BeyondBounds(*f, OutOfRangeText(*f))) continue;
        typed = "field " + std::to_string(i) + " " + OutOfRangeText(*f);
        f->setFocus(Qt::TabFocusReason);
        f->setText(QString::fromStdString(OutOfRangeText(*f)));
        boxes = ui.Boxes().size();
        for (QPushButton* b : d.findChildren<QPushButton*>())
          if (b->isDefault()) {
            defaultButton = true;
            typed += ", default button " + b->text().toStdString();
          }
        press(d, *f, sh);
        refused = d.isVisible();
        break;
      }
      if (!typed.empty() && d.isVisible()) {
        if (QAbstractButton* cancel = CancelButton(d)) cancel->click();
        else d.reject();
      }
    });
    if (typed.empty()) return typed;
    if (!refused) table.Finding(name, seq, "a typed value beyond the field closed the dialog (" + typed + ")");
    else if (ui.Boxes().size() == boxes && !(enter && !defaultButton)) table.Finding(name, seq, "refused without the field's box (" + typed + ")");
    if (modified()) table.Finding(name, seq, "Cancel left the modified mark");
    // A dialog without a default button takes no Enter at all: it stays open without a word.
    if (enter && !defaultButton) table.Skip("enter refused, box (Enter clicks no button)");
    return typed;
  };

  // refused by OK, cancel, reopen, untouched OK
  if (refuse("refused, cancel, reopen", false, [](QDialog& d, TNumberEdit&, TShowing& sh) { ClickOk(d, sh); }).empty()) {
    table.Skip("refused, cancel, reopen");
    table.Skip("enter refused");
    return;
  }
  const std::string afterCancel = t.Record();
  ok("refused, cancel, reopen", "untouched OK after reopening");
  check("refused, cancel, reopen", "untouched OK after reopening", afterCancel);
  table.Row(name, "refused, cancel, reopen");

  // refused by Enter in the field, cancel: nothing taken
  const std::string beforeEnter = t.Record();
  refuse("enter refused", true, [](QDialog&, TNumberEdit& f, TShowing&) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&f, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&f, &release);
    QCoreApplication::processEvents();
  });
  check("enter refused", "Cancel", beforeEnter);
  table.Row(name, "enter refused");
}

TEST_F(DialogSweep, SequencesOverEveryBlockDialogChangeOnlyWhatTheUserChanged) {
  TSequenceTable table;
  auto modified = [this] { return Form().Modified; };
  auto clear = [this] { Form().Modified = false; };
  int dialogs = 0;
  for (const shell::TBlockClassInfo& info : shell::BlockClassTable()) {
    if (!info.Create || kWithoutDialog.count(info.TypeId)) continue;
    // A block whose new record names no file its dialog accepts is given one.
    const TGivenFile* given = nullptr;
    for (const TGivenFile& g : kGivenFiles)
      if (g.TypeId == info.TypeId) given = &g;
    model::TBlock* block = given ? MakeWithFile(*given) : Make(info.TypeId);
    ASSERT_NE(block, nullptr) << info.TypeId;
    TTarget target = BlockTarget(block);
    const TShowing probe = Show(target.Open, [](QDialog& d, TShowing& s) { ClickOk(d, s); });
    if (probe.Dialog.empty()) continue;
    ++dialogs;
    RunSequences(std::to_string(info.TypeId) + " " + info.TypeName, target, modified, clear, table, ui_);
    Form().ClearModel();
  }
  table.Check(dialogs, {{"385 USER1 | esc after change | Esc left the modified mark",
                          "a plug-in writes the plug-in block's record and is called in the order of the block's "
                          "life only, so its record is not taken around the dialog, whose close marks as before"}});
  EXPECT_GT(dialogs, 100);
  EXPECT_GE(table.Rows["refused, cancel, reopen"], 59);
  EXPECT_EQ(table.Rows["enter refused"], table.Rows["refused, cancel, reopen"]);
}

// The same sequences over the dialogs that edit no block's parameters: the simulation and the
// optimisation control parameters and the logic levels (their record: the system file's body),
// the C code options (the settings' lines), the time plot window's tolerance bands (its block's
// record), the frame dialog (the frame's record) and the project information (its eight lines).
TEST_F(DialogSweep, SequencesOverTheSystemDialogsChangeOnlyWhatTheUserChanged) {
  TSequenceTable table;
  auto modified = [this] { return Form().Modified; };
  auto clear = [this] { Form().Modified = false; };
  Form().StepSize = 0.012345678901234L;
  Form().EndTime = 12.3456789012345L;
  auto body = [this](std::function<void()> open) {
    TTarget t;
    t.Open = std::move(open);
    t.Record = [this] {
      rtl::TTextWriter w;
      Form().WriteSystemBody(w);
      return w.Bytes();
    };
    return t;
  };
  codegen::TCCodeConfigObject config;
  config.Params.CFileName = "/tmp/Regler_ä.c";
  TTarget options;
  options.Open = [&] { codegen::ui::TCCodeOptionsDlg(main_.get(), config).exec(); };
  options.Record = [&] { return config.WriteSettings(""); };
  model::TBlock* plot = Make(display::TZeitverlauf::kTypeId);
  ASSERT_NE(plot, nullptr);
  TTarget tolerance = BlockTarget(plot);
  tolerance.Open = [this, plot] {
    display::ui::TVeToleranceDlg(main_.get(), dynamic_cast<display::TZeitverlauf&>(*plot).Plot).exec();
  };
  model::TFrame frame(&Form());
  frame.Rect = {10, 20, 300, 200};
  TTarget frameTarget;
  frameTarget.Open = [&] { TFrameDlg(main_.get(), frame).exec(); };
  frameTarget.Record = [&] {
    rtl::TTextWriter w;
    frame.WriteToFile(w);
    return w.Bytes();
  };
  for (int i = 1; i <= 8; ++i) Form().ProjectInfo.SetLine(i, "Zeile\xC2\xA0" + std::to_string(i) + "\tTab");
  TTarget info;
  info.Open = [this] {
    main_->UpdateControls();
    main_->RunCommand("Projekt-&Info...");
  };
  info.Record = [this] {
    std::string all;
    for (int i = 1; i <= 8; ++i) all += Form().ProjectInfo.Line(i) + "\n";
    return all;
  };
  struct TSystemDialog {
    const char* Name;
    TTarget Target;
  } dialogs[] = {
      {"simulation parameters", body([this] { TVeSimParaDialog(main_.get(), Form(), 10'000'000).exec(); })},
      {"optimisation control parameters",
       body([this] { TParOptCtrlParDialog(main_.get(), Form().OptControlPars).exec(); })},
      {"logic levels", body([this] { TVeLevelDialog(main_.get(), Form()).exec(); })},
      {"C code options", options},
      {"364 tolerance bands", tolerance},
      {"frame", frameTarget},
      {"project information", info},
  };
  for (TSystemDialog& d : dialogs) RunSequences(d.Name, d.Target, modified, clear, table, ui_);
  table.Check(static_cast<int>(std::size(dialogs)));
  EXPECT_EQ(table.Rows["ok twice"], static_cast<int>(std::size(dialogs)));
  EXPECT_GE(table.Rows["refused, cancel, reopen"], 5);
  EXPECT_EQ(table.Rows["enter refused"], table.Rows["refused, cancel, reopen"]);
}

// The PID family's own checks after a refused OK and Cancel: the values the refused OK left in the
// block (reversed limits, every part off) come back in the reopened dialog, whose untouched OK
// takes them as they are; a change of one of the checked fields is still checked.
TEST_F(DialogSweep, PidDialogsTakeTheirOwnRefusedValuesUntouchedAfterCancel) {
  struct TCase {
    const char* Name;
    std::function<void(TPIDDialog&)> Change;
    const char* Box;
  };
  const TCase cases[] = {
      {"reversed limits",
       [](TPIDDialog& d) {
         d.RBBegrOn->setChecked(true);
         d.yMinEdit->setText(QStringLiteral("5"));
         d.yMaxEdit->setText(QStringLiteral("1"));
       },
       "YMin darf nicht größer als YMax sein."},
      {"every part off",
       [](TPIDDialog& d) {
         d.RBPOn->setChecked(false);
         d.RBIOn->setChecked(false);
         d.RBDOn->setChecked(false);
       },
       nullptr},
  };
  for (const int32_t type : {321, 322, 382}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::to_string(type) + " " + c.Name);
      model::TBlock* block = Make(type);
      ASSERT_NE(block, nullptr);
      TTarget t = BlockTarget(block);
      Form().Modified = false;
      const size_t boxes = ui_.Boxes().size();
      bool refused = false;
      Show(t.Open, [&](QDialog& d, TShowing& s) {
        auto* pid = dynamic_cast<TPIDDialog*>(&d);
        ASSERT_NE(pid, nullptr);
        c.Change(*pid);
        ClickOk(d, s);
        refused = s.Refused;
        if (QAbstractButton* cancel = CancelButton(d)) cancel->click();
      });
      EXPECT_TRUE(refused);
      ASSERT_GT(ui_.Boxes().size(), boxes);
      if (c.Box) {
        EXPECT_EQ(ui_.Boxes().back().Text, c.Box);
      }
      const std::string afterCancel = t.Record();
      // Reopened: the untouched OK closes and writes the record as the Cancel left it.
      const size_t before = ui_.Boxes().size();
      const TShowing again = Show(t.Open, [](QDialog& d, TShowing& s) { ClickOk(d, s); });
      EXPECT_TRUE(again.Accepted) << (ui_.Boxes().size() > before ? ui_.Boxes().back().Text : std::string());
      EXPECT_EQ(t.Record(), afterCancel);
      // OK twice.
      EXPECT_TRUE(Show(t.Open, [](QDialog& d, TShowing& s) { ClickOk(d, s); }).Accepted);
      EXPECT_EQ(t.Record(), afterCancel);
      // The user touches a checked field: the check runs again.
      const TShowing touched = Show(t.Open, [&](QDialog& d, TShowing& s) {
        auto& pid = dynamic_cast<TPIDDialog&>(d);
        if (c.Box) {
          pid.yMinEdit->setText(QStringLiteral("6"));
        } else {
          pid.RBPOn->toggle();
          pid.RBPOn->toggle();
        }
        ClickOk(d, s);
      });
      if (c.Box) EXPECT_TRUE(touched.Refused) << "a changed limit is checked";
      else EXPECT_TRUE(touched.Accepted) << "toggled and back is untouched";
      Form().ClearModel();
    }
  }
}

// The memos of the annotation and the project information, with no-break spaces, tabs and line
// ends of every kind (CR LF, LF alone, CR alone): an untouched OK, OK twice and Esc after a change
// keep every byte; the project information's untouched OK leaves no modified mark.
TEST_F(DialogSweep, MemosKeepNoBreakSpacesTabsAndLineEndsThroughUntouchedOk) {
  const std::string texts[] = {
      "Druck 12\xC2\xA0" "bar \xE2\x82\xAC",
      "a\tb\xC2\xA0\tc\r\nZeile 2\nZeile 3\rZeile 4",
      "\xC2\xA0\xC2\xA0 eingerückt\r\n\r\n\tTab am Anfang \xC2\xA0",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // The annotation, opened as a double click opens it.
    auto* annotation = new model::TTextBlock(&Form(), -1, false);
    Form().BlockList.Add(annotation);
    annotation->Text = text;
    TTarget a;
    a.Open = [annotation] { annotation->GetParameter(); };
    a.Record = [annotation] { return RecordOf(*annotation) + "\n" + annotation->Text; };
    // The annotation's size follows its text: a first OK gives it the size a saved file holds;
    // its text must come through that OK as typed.
    Show(a.Open, [](QDialog& d, TShowing& sh) { ClickOk(d, sh); });
    EXPECT_EQ(annotation->Text, text) << "annotation, first OK";
    const std::string before = a.Record();
    for (int round = 0; round < 2; ++round) {
      const TShowing s = Show(a.Open, [](QDialog& d, TShowing& sh) { ClickOk(d, sh); });
      EXPECT_TRUE(s.Accepted);
      EXPECT_EQ(a.Record(), before) << "annotation, untouched OK " << round + 1;
    }
    Show(a.Open, [](QDialog& d, TShowing&) {
      auto& dlg = dynamic_cast<TTextBlockDialog&>(d);
      dlg.Memo1->setFocus();
      dlg.Memo1->appendPlainText(QStringLiteral("neu"));
      PressEscape(d);
    });
    EXPECT_EQ(a.Record(), before) << "annotation, Esc after a change";
    Form().ClearModel();

    // Project information: comment lines 1 to 5 and the three data lines.
    Form().Modified = false;
    std::vector<std::string> lines;
    {
      std::string line;
      for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
          lines.push_back(line);
          line.clear();
          if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        } else {
          line += text[i];
        }
      }
    }
    for (int i = 1; i <= 8; ++i) Form().ProjectInfo.SetLine(i, lines[static_cast<size_t>(i - 1) % lines.size()]);
    auto info = [this] {
      std::string all;
      for (int i = 1; i <= 8; ++i) all += Form().ProjectInfo.Line(i) + "|";
      return all;
    };
    const std::string infoBefore = info();
    auto command = [this] {
      main_->UpdateControls();
      main_->RunCommand("Projekt-&Info...");
    };
    for (int round = 0; round < 2; ++round) {
      const TShowing s = Show(command, [](QDialog& d, TShowing& sh) { ClickOk(d, sh); });
      EXPECT_TRUE(s.Accepted);
      EXPECT_EQ(info(), infoBefore) << "project information, untouched OK " << round + 1;
      EXPECT_FALSE(Form().Modified) << "project information, untouched OK " << round + 1;
    }
    Show(command, [](QDialog& d, TShowing&) {
      auto& dlg = dynamic_cast<TProjectInfoDialog&>(d);
      dlg.Edit1->setFocus();
      dlg.Edit1->setText(QStringLiteral("anders"));
      PressEscape(d);
    });
    EXPECT_EQ(info(), infoBefore) << "project information, Esc after a change";
    EXPECT_FALSE(Form().Modified);
    // Changed and back: still untouched.
    Show(command, [](QDialog& d, TShowing& sh) {
      auto& dlg = dynamic_cast<TProjectInfoDialog&>(d);
      const QString shown = dlg.Edit2->text();
      dlg.Edit2->setText(QStringLiteral("x"));
      dlg.Edit2->setText(shown);
      ClickOk(d, sh);
    });
    EXPECT_EQ(info(), infoBefore) << "project information, changed and back";
    EXPECT_FALSE(Form().Modified);
  }
}


// How a block's dialog closed reaches the system's modified mark, for every block type of the
// factory's table as its GetParameter shows the dialog (the display and operator blocks' dialogs
// through their hook, the others through the registered ones): an untouched OK takes the block's
// parameters and marks the system modified, changing no value of the record; Cancel, Esc and the
// close box leave the system unmarked. A dialog whose untouched OK is refused (a new block that
// names no file yet) has only its cancel rows.
TEST_F(DialogSweep, UntouchedOkMarksTheSystemModifiedAndACancelDoesNot) {
  enum class TClose { Ok, CancelButton, Esc, CloseBox };
  const std::pair<TClose, const char*> closes[] = {
      {TClose::Ok, "untouched OK"}, {TClose::CancelButton, "Abbrechen"}, {TClose::Esc, "Esc"}, {TClose::CloseBox, "close box"}};
  std::ostringstream faults;
  std::set<int32_t> noCancel;
  int rows = 0, displayRows = 0, refused = 0;
  for (const shell::TBlockClassInfo& info : shell::BlockClassTable()) {
    if (!info.Create || kWithoutDialog.count(info.TypeId)) continue;
    for (const auto& [close, how] : closes) {
      model::TBlock* block = Make(info.TypeId);
      ASSERT_NE(block, nullptr) << info.TypeId;
      const bool display = dynamic_cast<display::TOutputBlock*>(block) != nullptr;
      const std::string before = RecordOf(*block);
      Form().Modified = false;
      bool closedAsAsked = false;
      const TShowing s = Show([block] { block->GetParameter(); }, [&](QDialog& d, TShowing& sh) {
        switch (close) {
          case TClose::Ok: closedAsAsked = ClickOk(d, sh); break;
          case TClose::CancelButton:
            if (QAbstractButton* cancel = CancelButton(d)) {
              cancel->click();
              closedAsAsked = !d.isVisible();
            } else {
              noCancel.insert(info.TypeId);
            }
            break;
          case TClose::Esc:
            PressEscape(d);
            closedAsAsked = !d.isVisible();
            break;
          case TClose::CloseBox:
            closedAsAsked = d.close();
            break;
        }
      });
      const std::string row = std::to_string(info.TypeId) + " " + info.TypeName + " | " + how;
      if (s.Dialog.empty()) {
        faults << row << " | no dialog came up\n";
      } else if (close == TClose::Ok && s.Refused) {
        ++refused;  // a new block that names no file yet: its OK is refused with a box
      } else if (close == TClose::CancelButton && noCancel.count(info.TypeId)) {
        // no button of that name: Esc and the close box are its ways to cancel
      } else if (!closedAsAsked) {
        faults << row << " | the dialog did not close so\n";
      } else {
        ++rows;
        if (display) ++displayRows;
        const bool marked = Form().Modified;
        // The plug-in block's record is not taken around its dialog (the plug-in writes it and is
        // called only in the order of the block's life), so its close marks the system as before.
        const bool kept = info.TypeId == 385 && close != TClose::Ok && marked;
        if (marked != (close == TClose::Ok) && !kept) faults << row << " | modified " << marked << "\n";
        if (RecordOf(*block) != before) faults << row << " | record changed " << FirstDifference(before, RecordOf(*block)) << "\n";
      }
      Form().ClearModel();
    }
  }
  EXPECT_EQ(faults.str(), "");
  EXPECT_LE(noCancel.size(), 3u) << "dialogs without a cancel button";
  EXPECT_LE(refused, 8) << "untouched OKs refused (new blocks without their file)";
  EXPECT_GE(displayRows, 79) << "the display and operator blocks";
  EXPECT_GE(rows, 4 * 110);
}

}  // namespace
}  // namespace velix::ui::test
