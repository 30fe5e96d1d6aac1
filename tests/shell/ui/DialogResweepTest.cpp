// Untouched OK, swept over stored records: every block type of the factory is read from a record
// in which one value was replaced by one a dialog cannot show (a choice beyond its items, a flag
// byte 2, a count beyond its bounds, a real beyond its limits or with more digits than an edit
// shows, a text with letters beyond Windows-1252 or with bytes that are no UTF-8, a text no
// formula parser takes in every mode, reals that differ where a field shows one value for
// several, also in a block grown to three channels, a file that exists under a name its dialog
// would not give it: another extension, a lower-case one, none), then its
// dialog is opened the way the program opens it (GetParameter in the started program) and
// closed with OK untouched. The record written afterwards must be the record written before,
// byte for byte, and the OK must not be refused. The same for the system's own dialogs over the
// sections of a system file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "blocks/coupling/fuzzy/ui/FuzzyDialogs.h"
#include "blocks/display/TimePlot.h"
#include "blocks/display/ui/MeasureDialogs.h"
#include "blocks/display/ui/PidDesignDialog.h"
#include "blocks/display/ui/PlotBlockDialogs.h"
#include "foundation/StringLibrary.h"
#include "model/Block.h"
#include "model/ReadingBlocks.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/BlockFactory.h"
#include "shell/EditCommands.h"
#include "shell/MainForm.h"
#include "shell/SystemFile.h"
#include "shell/ui/RuntimeProgram.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/BlockRecords.h"
#include "tests/support/TestFolder.h"

namespace velix::ui::test {
namespace {

using velix::test::RecordOf;

// ---- the record and its stored variants ---------------------------------------------------------

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// A token of a record line: where it stands and what kind of value it is.
struct TToken {
  size_t Begin = 0, End = 0;
  enum Kind { Integer, Real, Text } What = Text;
};

bool IsInteger(const std::string& t) {
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  return i < t.size() && std::all_of(t.begin() + static_cast<long>(i), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsReal(const std::string& t) {
  if (t.find_first_of(".Ee") == std::string::npos) return false;
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i >= t.size() || !(t[i] >= '0' && t[i] <= '9')) return false;
  return std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'E' || c == 'e' || c == '-' || c == '+'; });
}

// A line of numbers only is split into its numbers; any other line is one text.
std::vector<TToken> Tokens(const std::string& line) {
  std::vector<TToken> tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    const std::string t = line.substr(i, j - i);
    if (IsInteger(t))
      tokens.push_back({i, j, TToken::Integer});
    else if (IsReal(t))
      tokens.push_back({i, j, TToken::Real});
    else
      return {{0, line.size(), TToken::Text}};
    i = j;
  }
  if (tokens.empty()) return {{0, line.size(), TToken::Text}};
  return tokens;
}

struct TVariant {
  const char* Name;
  const char* Value;  // the stored bytes
};

// The stored variants of a value of each kind.
//   integers  choices beyond the items, flag bytes beyond 0 and 1, counts beyond the spin bounds,
//             and values inside the usual ranges, since a mode chosen by the record shows other
//             fields;
//   reals     one beyond any limit, one below any lower limit, one with more digits than an edit
//             shows, and zero;
//   texts     letters of the code page beyond ASCII, letters beyond the code page (as a file
//             written with them stores their UTF-8 bytes), and bytes the code page leaves
//             undefined (no UTF-8 either), and no-break spaces with a tab (German texts put one
//             between a number and its unit).
const std::vector<TVariant>& VariantsOf(TToken::Kind kind) {
  static const std::vector<TVariant> integers{{"0", "0"}, {"1", "1"},   {"2", "2"},        {"3", "3"},
                                              {"7", "7"}, {"-1", "-1"}, {"99999", "99999"}};
  static const std::vector<TVariant> reals{{"1e30", " 1.00000000000000000E+0030"},
                                           {"-2.5e-7", "-2.50000000000000000E-0007"},
                                           {"1.23456789012345678", " 1.23456789012345678E+0000"},
                                           {"0", " 0.00000000000000000E+0000"}};
  static const std::vector<TVariant> texts{{"cp1252 letters", "M\xE4\xDF \x80 x"},
                                           {"letters beyond cp1252", "\xCE\xA9\xE2\x86\x92\xC5\x81 y"},
                                           {"bytes no UTF-8", "\x81\x8D\x8F\x90\x9D z"},
                                           {"no-break spaces and a tab", "12\xA0" "bar\t\xA0x"}};
  switch (kind) {
    case TToken::Integer: return integers;
    case TToken::Real: return reals;
    default: return texts;
  }
}

std::string Replaced(const std::string& line, const TToken& t, const std::string& value) {
  return line.substr(0, t.Begin) + value + line.substr(t.End);
}

// A text no formula parser takes and no file is named by (Windows-1252 bytes).
const char* const kNoParserText = "\xE4(\xA7 X";

// The n-th of a row of reals that differ from each other, each with more digits than an edit shows.
std::string DistinctReal(int n) {
  const std::string two = std::to_string(10 + n % 90);
  return " 1." + two + "3456789012345678E+0000";
}

// ---- the started program and an untouched OK ----------------------------------------------------

// What happened to the dialogs an action opened: the first modal dialog gets its OK clicked
// (nothing else touched); a dialog that stays open after its OK was refused; every other
// modal window that comes up is named and cancelled.
struct TOkSeen {
  bool Shown = false;
  bool NoOkButton = false;
  bool Refused = false;
  size_t BoxesBeforeOk = 0;  // the boxes shown before the OK (opening the dialog may show one)
  std::vector<std::string> Others;  // class names of further modal windows
};

struct TOkPresser {
  std::shared_ptr<TOkSeen> Seen;
  std::shared_ptr<bool> Active;
  std::shared_ptr<QPointer<QWidget>> First;
  std::shared_ptr<int> Passes;
  std::function<size_t()> BoxCount;

  static QAbstractButton* OkButton(QWidget& dialog) {
    for (auto* b : dialog.findChildren<QAbstractButton*>()) {
      QString text = b->text();
      text.remove('&');
      if (text.compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0 && b->isVisible() && b->isEnabled()) return b;
    }
    return nullptr;
  }

  static void Dismiss(QWidget& modal) {
    if (auto* d = qobject_cast<QDialog*>(&modal)) {
      d->reject();
    } else {
      modal.close();
    }
  }

  void Again() const { QTimer::singleShot(0, *this); }

  void operator()() const {
    if (!*Active) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      if (++*Passes < 100000) Again();
      return;
    }
    if (!Seen->Shown) {
      Seen->Shown = true;
      *First = modal;
      Seen->BoxesBeforeOk = BoxCount();
      if (QAbstractButton* ok = OkButton(*modal)) {
        ok->click();
      } else {
        Seen->NoOkButton = true;
        Dismiss(*modal);
      }
      Again();
      return;
    }
    if (modal == First->data()) {
      // Still up after its OK: refused.
      Seen->Refused = true;
      Dismiss(*modal);
    } else {
      Seen->Others.push_back(modal->metaObject()->className());
      Dismiss(*modal);
    }
    Again();
  }
};

// Runs `open` with a user who clicks OK on the dialog it opens and touches nothing else.
TOkSeen PressOkUntouched(const TScriptedUiServices& ui, const std::function<void()>& open) {
  const TOkPresser presser{std::make_shared<TOkSeen>(), std::make_shared<bool>(true),
                           std::make_shared<QPointer<QWidget>>(), std::make_shared<int>(0),
                           [&ui] { return ui.Boxes().size(); }};
  QTimer::singleShot(0, presser);
  open();
  *presser.Active = false;
  return *presser.Seen;
}

class TStartedProgram {
 public:
  TStartedProgram() {
    velix::test::TestApp();
    static const bool loaded = LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    EXPECT_TRUE(loaded);
    SetAppUiServices(&ui_);
    TMainWindow::TOptions options;
    options.ShowSplash = false;
    options.Ui = &ui_;
    options.ReadSettings = false;
    options.ProgramDir = std::string(VELIX_BINARY_DIR) + "/";
    program_.Start(options, {}, "-");
  }
  ~TStartedProgram() { SetAppUiServices(nullptr); }

  TMainForm& Form() { return program_.Main->Form(); }
  TMainWindow& Window() { return *program_.Main; }
  TScriptedUiServices& Ui() { return ui_; }

 private:
  TScriptedUiServices ui_;
  TRuntimeProgram program_;
};

// The record read as the system file's block section reads it, in a file of this program's
// version; null when the reader refuses it.
model::TBlock* ReadRecord(TMainForm& form, const std::string& bytes) {
  form.FileVersion = shell::VersionToBuildNumber(shell::kProgramFileVersion);
  const model::TReadingBlocks reading(form);
  return velix::test::ReadBlockRecord(form, bytes);
}

// ---- one row of the table ---------------------------------------------------------------------

struct TRow {
  int32_t TypeId = 0;
  std::string Class;
  int Line = 0, Token = 0;
  std::string Variant;
  enum Outcome { Kept, Changed, Refused, Boxed, NoDialog, ReaderRefused } What = Kept;
  std::string Detail;
};

const char* OutcomeName(TRow::Outcome o) {
  switch (o) {
    case TRow::Kept: return "kept";
    case TRow::Changed: return "changed";
    case TRow::Refused: return "refused";
    case TRow::Boxed: return "box";
    case TRow::NoDialog: return "no dialog";
    default: return "reader refused";
  }
}

std::string FirstDifference(const std::string& before, const std::string& after) {
  const auto a = Lines(before), b = Lines(after);
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "<none>", y = i < b.size() ? b[i] : "<none>";
    if (x != y) return "line " + std::to_string(i) + ": '" + x + "' -> '" + y + "'";
  }
  return {};
}

// The row's outcome from what the untouched OK met and the record before and after it; the
// last box shown (since `boxes` for a dialog that did not close with OK, since the OK for one
// that did) is the row's detail.
void Judge(TRow& row, const TOkSeen& seen, const TScriptedUiServices& ui, size_t boxes, const std::string& before,
           const std::string& after) {
  if (!seen.Shown || seen.NoOkButton) {
    row.What = TRow::NoDialog;
  } else if (seen.Refused) {
    row.What = TRow::Refused;
  } else if (before != after) {
    row.What = TRow::Changed;
    row.Detail = FirstDifference(before, after);
  } else if (ui.Boxes().size() > seen.BoxesBeforeOk) {
    row.What = TRow::Boxed;
  }
  const bool closed = row.What == TRow::Kept || row.What == TRow::Boxed;
  if (row.What != TRow::Changed && ui.Boxes().size() > (closed ? seen.BoxesBeforeOk : boxes))
    row.Detail = ui.Boxes().back().Text;
  if (!seen.Others.empty()) row.Detail += " [then " + seen.Others.front() + "]";
}

// How a row opens its dialog on the block read from the row's record.
using TOpen = std::function<void(TStartedProgram&, model::TBlock&)>;

void OpenParameterDialog(TStartedProgram&, model::TBlock& block) { block.GetParameter(); }

TRow RunRow(TStartedProgram& p, const std::string& record, TRow row, const TOpen& open = OpenParameterDialog) {
  TMainForm& form = p.Form();
  model::TBlock* block = ReadRecord(form, record);
  if (block == nullptr) {
    row.What = TRow::ReaderRefused;
    return row;
  }
  // The program serves its events after a file opened, before the user can open a dialog: the
  // display windows take their places then.
  QCoreApplication::processEvents();
  const std::string before = RecordOf(*block);
  const size_t boxes = p.Ui().Boxes().size();
  const TOkSeen seen = PressOkUntouched(p.Ui(), [&p, &open, block] { open(p, *block); });
  const int index = form.BlockList.IndexOf(block);
  const std::string after = index >= 0 ? RecordOf(*block) : std::string("<block gone>");
  Judge(row, seen, p.Ui(), boxes, before, after);
  if (index >= 0) form.BlockList.DeleteAndFree(index);
  return row;
}

// The record of a fresh block of the type as the diagram holds it.
std::optional<std::string> FreshRecord(TMainForm& form, const shell::TBlockClassInfo& info) {
  model::TBlock* block = form.CreateBlock(info.TypeId, false, true, false, -1, false);
  if (block == nullptr) return std::nullopt;
  const std::string record = RecordOf(*block);
  form.BlockList.DeleteAndFree(form.BlockList.IndexOf(block));
  return record;
}

// The record of a fresh block of one input and one output with both counts raised to three, when
// the block reads it back as it wrote it; none otherwise.
struct TGrownCount {
  int Grown = 0, NotOneAndOne = 0, NotReadBack = 0;
};
TGrownCount& GrownCount() {
  static TGrownCount count;
  return count;
}

std::optional<std::string> GrownRecord(TMainForm& form, const shell::TBlockClassInfo& info) {
  model::TBlock* block = form.CreateBlock(info.TypeId, false, true, false, -1, false);
  if (block == nullptr) return std::nullopt;
  std::optional<std::string> record;
  if (block->NumInputs == 1 && block->NumOutputs == 1) {
    block->NumInputs = block->NumOutputs = 3;
    block->UpdateSize();
    record = RecordOf(*block);
  }
  form.BlockList.DeleteAndFree(form.BlockList.IndexOf(block));
  if (!record) {
    ++GrownCount().NotOneAndOne;
    return std::nullopt;
  }
  model::TBlock* read = ReadRecord(form, *record);
  const bool same = read != nullptr && RecordOf(*read) == *record;
  if (read != nullptr) form.BlockList.DeleteAndFree(form.BlockList.IndexOf(read));
  ++(same ? GrownCount().Grown : GrownCount().NotReadBack);
  return same ? record : std::nullopt;
}

// Rows of one block type: every token of every line after the type line, each stored variant;
// and for each number of the record, the modes 0 to 3 with every real of the record carrying
// more digits than an edit shows (the fields a mode hides).
std::vector<TRow> TypeRows(TStartedProgram& p, const shell::TBlockClassInfo& info,
                           const TOpen& open = OpenParameterDialog,
                           std::optional<std::string> fresh = std::nullopt) {
  std::vector<TRow> rows;
  const bool ownRecord = !fresh;
  if (!fresh) fresh = FreshRecord(p.Form(), info);
  if (!fresh) return rows;
  const auto lines = Lines(*fresh);
  auto add = [&](const std::vector<std::string>& changed, int line, int token, const std::string& variant) {
    TRow row;
    row.TypeId = info.TypeId;
    row.Class = info.ClassName;
    row.Line = line, row.Token = token, row.Variant = variant;
    rows.push_back(RunRow(p, Joined(changed), row, open));
  };
  add(lines, -1, -1, "as a fresh block stores it");
  for (size_t i = 2; i < lines.size(); ++i) {
    const auto tokens = Tokens(lines[i]);
    for (size_t k = 0; k < tokens.size(); ++k) {
      for (const TVariant& v : VariantsOf(tokens[k].What)) {
        auto changed = lines;
        changed[i] = Replaced(lines[i], tokens[k], v.Value);
        if (changed[i] == lines[i]) continue;
        add(changed, static_cast<int>(i), static_cast<int>(k), v.Name);
      }
    }
  }
  // Modes: each integer of the block's own part set to 0..3, all reals with extra digits.
  auto withLongReals = lines;
  for (size_t i = 7; i < lines.size(); ++i) {
    const auto tokens = Tokens(lines[i]);
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it)
      if (it->What == TToken::Real) withLongReals[i] = Replaced(withLongReals[i], *it, " 1.23456789012345678E+0000");
  }
  // The same with every text of the block's own part, and every line of one real alone (a
  // formula reads so), replaced by a text no parser takes and no file has.
  auto withBadTexts = withLongReals;
  for (size_t i = 7; i < lines.size(); ++i) {
    const auto tokens = Tokens(lines[i]);
    if (tokens.size() == 1 && tokens[0].What != TToken::Integer) withBadTexts[i] = kNoParserText;
  }
  for (const auto& [modeLines, kind] : {std::pair{&withLongReals, ", long reals"},
                                        std::pair{&withBadTexts, ", long reals, texts no parser takes"}}) {
    if (kind != std::string(", long reals") && withBadTexts == withLongReals) continue;
    for (size_t i = 7; i < lines.size(); ++i) {
      const auto tokens = Tokens((*modeLines)[i]);
      for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].What != TToken::Integer) continue;
        for (const char* mode : {"0", "1", "2", "3"}) {
          auto changed = *modeLines;
          changed[i] = Replaced((*modeLines)[i], tokens[k], mode);
          add(changed, static_cast<int>(i), static_cast<int>(k), std::string("mode ") + mode + kind);
        }
      }
    }
  }
  // Every real of the block's own part a value of its own, with more digits than an edit shows: a
  // field that shows one value for several (one initial value for every channel) must leave each.
  auto distinct = lines;
  int n = 0;
  for (size_t i = 7; i < lines.size(); ++i) {
    const auto tokens = Tokens(lines[i]);
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it)
      if (it->What == TToken::Real) distinct[i] = Replaced(distinct[i], *it, DistinctReal(++n));
  }
  if (n > 1) add(distinct, -1, -1, "every real a value of its own");
  // A block of one input and one output grown to three channels, where its record follows them
  // (a channel count of its dialog), each real a value of its own.
  if (const auto grown = ownRecord ? GrownRecord(p.Form(), info) : std::nullopt) {
    auto three = Lines(*grown);
    int m = 0;
    for (size_t i = 7; i < three.size(); ++i) {
      const auto tokens = Tokens(three[i]);
      for (auto it = tokens.rbegin(); it != tokens.rend(); ++it)
        if (it->What == TToken::Real) three[i] = Replaced(three[i], *it, DistinctReal(++m));
    }
    add(three, -1, -1, "three channels, every real a value of its own");
  }
  return rows;
}

// The hardware block's driver rows belong to its own sweep.
bool SweptHere(int32_t typeId) { return typeId != 401; }

// Blocks whose record names a file that their dialog opens on OK: with the file missing (every
// row here names none that exists), OK is refused or tells that the file cannot be read, as
// their dialogs do for a new block. Their rows are kept in the table and counted, not failed;
// the sweep with their files given is the block-dialog sweep's.
const std::map<int32_t, const char*> kNamesAMissingFile = {
    {305, "Die Datei kann nicht geöffnet werden"},  {339, "Die Datei kann nicht geöffnet werden"},
    {374, ""},                                      {383, "die Superblock-Datei"},
    {393, "Die Datei wurde nicht gefunden."},       {394, "Die Datei wurde nicht gefunden."},
    {407, "Die Datei wurde nicht gefunden."},       {408, "Die Datei kann nicht geöffnet werden"},
    {422, "E/A-Fehler: Datei"},
};

bool MissingFile(const TRow& r) {
  const auto it = kNamesAMissingFile.find(r.TypeId);
  if (it == kNamesAMissingFile.end() || (r.What != TRow::Refused && r.What != TRow::Boxed)) return false;
  // The table output names its file in its message ("<name>: Dateifehler"), or none at all.
  if (r.TypeId == 374) return r.Detail.empty() || r.Detail.find("Dateifehler") != std::string::npos;
  return r.Detail.find(it->second) != std::string::npos;
}

std::string Describe(const TRow& r) {
  std::ostringstream s;
  s << r.TypeId << " " << r.Class << " | line " << r.Line << " token " << r.Token << " | " << r.Variant << " | "
    << OutcomeName(r.What) << " | " << r.Detail;
  return s.str();
}

// The factory's table in three parts, each a test of its own, so that the suite's shards share
// the sweep.
constexpr int kBlockParts = 3;

class DialogResweepBlocks : public ::testing::TestWithParam<int> {};

TEST_P(DialogResweepBlocks, EveryBlockDialogKeepsTheStoredRecordOnAnUntouchedOk) {
  TStartedProgram p;
  const auto& table = shell::BlockClassTable();
  const size_t begin = table.size() * static_cast<size_t>(GetParam()) / kBlockParts;
  const size_t end = table.size() * static_cast<size_t>(GetParam() + 1) / kBlockParts;
  std::vector<TRow> all;
  GrownCount() = {};
  for (size_t i = begin; i < end; ++i) {
    if (!SweptHere(table[i].TypeId)) continue;
    auto rows = TypeRows(p, table[i]);
    all.insert(all.end(), rows.begin(), rows.end());
  }
  std::map<TRow::Outcome, int> counts;
  std::set<int32_t> withoutDialog;
  int missingFile = 0;
  for (const auto& r : all) {
    ++counts[r.What];
    missingFile += MissingFile(r) ? 1 : 0;
    if (r.What == TRow::NoDialog && r.Line == -1) withoutDialog.insert(r.TypeId);
  }
  std::ofstream rowsFile(std::string(VELIX_BINARY_DIR) + "/dialog_resweep_rows_" + std::to_string(GetParam()) + ".txt",
                         std::ios::binary);
  for (const auto& r : all) rowsFile << Describe(r) << "\n";
  std::cout << "types " << table[begin].TypeId << " to " << table[end - 1].TypeId << ": rows " << all.size();
  for (const auto& [o, n] : counts) std::cout << ", " << OutcomeName(o) << " " << n;
  std::cout << " (of them naming a missing file " << missingFile << ")\n";
  std::cout << "grown to three channels: " << GrownCount().Grown << " types; not grown: "
            << GrownCount().NotOneAndOne << " without one input and one output, " << GrownCount().NotReadBack
            << " whose record does not read back with three\n";
  for (const auto& r : all) {
    if (r.Line == -1) {
      EXPECT_NE(r.What, TRow::ReaderRefused) << "a fresh block's own record: " << Describe(r);
    }
    if (r.What == TRow::Changed || ((r.What == TRow::Refused || r.What == TRow::Boxed) && !MissingFile(r)))
      ADD_FAILURE() << Describe(r);
  }
  // Every type showed its dialog, and the rows reached the dialogs (a reader that refused every
  // record would leave nothing to check).
  EXPECT_TRUE(withoutDialog.empty()) << *withoutDialog.begin();
  EXPECT_GT(counts[TRow::Kept], 2500);
}

INSTANTIATE_TEST_SUITE_P(Parts, DialogResweepBlocks, ::testing::Range(0, kBlockParts));

// ---- the blocks that read their file, with the file given ---------------------------------------

struct TGivenFile {
  int32_t TypeId;
  const char* Pattern;  // the line a new block's record names its file with
  const char* Data;     // a file of the suite's data, or nullptr: a file the block writes
};

// Known open: the blocks that read a file take from it, on every OK, their pin counts (the
// fuzzy controllers, the superblock, the table input) and the names of their signals (the online
// fuzzy coupling), whatever the record stored; the table input tells with a box that a stored
// layout (first line, time column) does not read its file. The record then holds what the file
// gives, not what it held.
bool FollowsItsFile(const TRow& r) {
  const auto changedLine = [&r](std::initializer_list<const char*> lines) {
    if (r.What != TRow::Changed) return false;
    for (const char* l : lines)
      if (r.Detail.rfind(std::string("line ") + l + ":", 0) == 0) return true;
    return false;
  };
  switch (r.TypeId) {
    case 339: case 383: return changedLine({"4", "5"});
    case 408: return changedLine({"4", "5", "8", "9", "10"});
    case 422: return changedLine({"4", "5"}) || (r.What == TRow::Boxed && r.Detail == "Achtung");
    default: return false;
  }
}

// Each block's record naming an existing file (after the first OK has taken what the file gives,
// the pins of its signals or variables), swept as above; a variant of the file's own line names a
// file that does not exist. The fuzzy controller's output-variable dialog (of its debugger
// window) is swept on its record too.
TEST(DialogResweep, FileBlockDialogsWithTheirFilesKeepTheStoredRecordOnAnUntouchedOk) {
  TStartedProgram p;
  TMainForm& form = p.Form();
  const std::filesystem::path folder = velix::test::TestFolder("resweep");
  std::filesystem::create_directories(folder);
  const TGivenFile given[] = {
      {305, "*.SIM", "tests/data/sources/fileinput_fixture.sim"},
      {339, "*.FUZ", "tests/data/fuzzy/loop.FUZ"},
      {374, "*.XLS", nullptr},
      {383, "*.SBL", "tests/data/superblocks/inner.sbl"},
      {408, "*.FUZ", "tests/data/fuzzy/loop.FUZ"},
      {422, "*.txt", "tests/data/table_input/one_row.txt"},
  };
  auto outputVariable = [](TStartedProgram& prog, model::TBlock& b) {
    fuzzy::ui::TFCOutVarDialog(&prog.Window(), dynamic_cast<fuzzy::TFC&>(b)).exec();
  };
  std::vector<TRow> rows;
  for (const TGivenFile& g : given) {
    SCOPED_TRACE(g.TypeId);
    const shell::TBlockClassInfo* info = shell::FindBlockClass(g.TypeId);
    ASSERT_NE(info, nullptr);
    auto lines = Lines(*FreshRecord(form, *info));
    const auto line = std::find(lines.begin(), lines.end(), g.Pattern);
    ASSERT_NE(line, lines.end());
    // A system file holds its file names in Windows-1252.
    *line = rtl::Utf8ToCp1252(g.Data ? std::string(VELIX_SOURCE_DIR) + "/" + g.Data : (folder / "Tabelle.XLS").string());
    model::TBlock* block = ReadRecord(form, Joined(lines));
    ASSERT_NE(block, nullptr);
    const TOkSeen first = PressOkUntouched(p.Ui(), [block] { block->GetParameter(); });
    ASSERT_TRUE(first.Shown && !first.Refused) << "the block takes its file";
    const std::string record = RecordOf(*block);
    form.BlockList.DeleteAndFree(form.BlockList.IndexOf(block));
    auto typeRows = TypeRows(p, *info, OpenParameterDialog, record);
    if (g.TypeId == 339) {
      auto more = TypeRows(p, *info, outputVariable, record);
      for (TRow& r : more) r.Class += " output variable";
      typeRows.insert(typeRows.end(), more.begin(), more.end());
    }
    EXPECT_EQ(typeRows.front().What, TRow::Kept) << Describe(typeRows.front());
    rows.insert(rows.end(), typeRows.begin(), typeRows.end());
    if (!g.Data) continue;
    // The same file under a name its dialog would not give it: another extension, its own in
    // lower case, none. The file exists, so the dialog reads it, and its name stays as stored.
    const std::filesystem::path data = std::filesystem::path(VELIX_SOURCE_DIR) / g.Data;
    std::string lower = data.extension().string();
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& name : {std::string("Datei.dat"), "Datei" + lower, std::string("Datei")}) {
      SCOPED_TRACE(name);
      const std::filesystem::path copy = folder / std::to_string(g.TypeId) / name;
      std::filesystem::create_directories(copy.parent_path());
      std::filesystem::copy_file(data, copy, std::filesystem::copy_options::overwrite_existing);
      auto named = Lines(*FreshRecord(form, *info));
      *std::find(named.begin(), named.end(), g.Pattern) = rtl::Utf8ToCp1252(copy.string());
      model::TBlock* b = ReadRecord(form, Joined(named));
      ASSERT_NE(b, nullptr);
      const size_t boxes = p.Ui().Boxes().size();
      const TOkSeen taking = PressOkUntouched(p.Ui(), [b] { b->GetParameter(); });
      const std::string taken = RecordOf(*b);
      form.BlockList.DeleteAndFree(form.BlockList.IndexOf(b));
      TRow row;
      row.TypeId = g.TypeId;
      row.Class = info->ClassName;
      row.Variant = "its file named " + name;
      Judge(row, taking, p.Ui(), boxes, taken, taken);
      const auto takenLines = Lines(taken);
      if (std::find(takenLines.begin(), takenLines.end(), rtl::Utf8ToCp1252(copy.string())) == takenLines.end()) {
        row.What = TRow::Changed;
        row.Detail = "the name became another: " + FirstDifference(Joined(named), taken);
      }
      rows.push_back(row.What == TRow::Kept ? RunRow(p, taken, row) : row);
    }
  }
  std::filesystem::remove_all(folder);
  std::map<TRow::Outcome, int> counts;
  int open = 0;
  for (const TRow& r : rows) {
    ++counts[r.What];
    if (FollowsItsFile(r)) {
      ++open;
      continue;
    }
    // A row whose file exists under another name has no missing file to tell.
    const bool named = r.Variant.rfind("its file named", 0) == 0;
    if (r.What == TRow::Changed || r.What == TRow::NoDialog ||
        ((r.What == TRow::Refused || r.What == TRow::Boxed) && (named || !MissingFile(r))))
      ADD_FAILURE() << Describe(r);
  }
  std::cout << "rows with files " << rows.size() << " (known open, following the file: " << open << ")";
  for (const auto& [o, n] : counts) std::cout << ", " << OutcomeName(o) << " " << n;
  std::cout << "\n";
  EXPECT_GT(counts[TRow::Kept], 500);
}

// ---- a plug-in's parameter dialog with its library loaded ------------------------------------------

// The plug-in host block bound to the sample plug-in of the program folder (a first-order lag
// with limiter: four parameters, a switch and data lines of its own): its dialog shows the
// fields the plug-in enables, over every stored variant of the record the bound block writes.
TEST(DialogResweep, PlugInDialogWithItsLibraryKeepsTheStoredRecordOnAnUntouchedOk) {
  TStartedProgram p;
  TMainForm& form = p.Form();
  const shell::TBlockClassInfo* info = shell::FindBlockClass(385);
  ASSERT_NE(info, nullptr);
  const auto fresh = FreshRecord(form, *info);
  ASSERT_TRUE(fresh);
  auto lines = Lines(*fresh);
  const auto library = std::find(lines.begin(), lines.end(), "*.DLL");
  ASSERT_NE(library, lines.end());
  *library = "PT1LIM.DLL";
  model::TBlock* bound = ReadRecord(form, Joined(lines));
  ASSERT_NE(bound, nullptr);
  const std::string record = RecordOf(*bound);
  form.BlockList.DeleteAndFree(form.BlockList.IndexOf(bound));
  ASSERT_NE(record.find("PT1LIM"), std::string::npos);
  ASSERT_GT(Lines(record).size(), lines.size()) << "the bound block writes the plug-in's lines";

  std::vector<TRow> rows = TypeRows(p, *info, OpenParameterDialog, record);
  std::map<TRow::Outcome, int> counts;
  for (const TRow& r : rows) {
    ++counts[r.What];
    if (r.What == TRow::Changed || r.What == TRow::Refused || r.What == TRow::Boxed || r.What == TRow::NoDialog)
      ADD_FAILURE() << Describe(r);
  }
  std::cout << "plug-in rows " << rows.size();
  for (const auto& [o, n] : counts) std::cout << ", " << OutcomeName(o) << " " << n;
  std::cout << "\n";
  EXPECT_GT(counts[TRow::Kept], 100);
}

// ---- the display windows' dialogs ---------------------------------------------------------------

std::string PlantText(const std::array<long double, 3>& v) {
  std::string text;
  for (long double x : v) text += rtl::ExactRealText(x) + " ";
  return text;
}

// The time plot window's tolerance bands (the block's record) over every stored variant of the
// time plot's record; the PID design, whose OK keeps the plant parameters it shows; the multi-
// plot window's curve title.
TEST(DialogResweep, DisplayWindowDialogsKeepWhatTheyShowOnAnUntouchedOk) {
  TStartedProgram p;
  const shell::TBlockClassInfo* info = shell::FindBlockClass(display::TZeitverlauf::kTypeId);
  ASSERT_NE(info, nullptr);
  auto tolerance = [](TStartedProgram& prog, model::TBlock& b) {
    display::ui::TVeToleranceDlg(&prog.Window(), dynamic_cast<display::TZeitverlauf&>(b).Plot).exec();
  };
  std::vector<TRow> rows = TypeRows(p, *info, tolerance);
  for (TRow& r : rows) r.Class += " tolerance bands";
  size_t failures = 0;
  for (const TRow& r : rows)
    if (r.What == TRow::Changed || r.What == TRow::Refused || r.What == TRow::Boxed || r.What == TRow::NoDialog) {
      ++failures;
      ADD_FAILURE() << Describe(r);
    }
  EXPECT_GT(rows.size(), 100u);

  // The plant parameters the PID design shows and its OK stores: inside the fields' bounds, with
  // more digits than a field shows, beyond the upper bound and below the lower one.
  TMainForm& form = p.Form();
  model::TBlock* plot = form.CreateBlock(display::TZeitverlauf::kTypeId, false, false, true, -1, false);
  ASSERT_NE(plot, nullptr);
  const std::array<long double, 3> plants[] = {
      {2.5L, 0.5L, 10.0L},
      {1.23456789012345678L, 0.123456789012345678L, 12.3456789012345678L},
      {1e31L, 5e30L, 1e32L},
      {-2.5e-7L, 0.0L, 1e-25L},
  };
  for (const auto& plant : plants) {
    form.PlantParameters = plant;
    const std::string record = RecordOf(*plot);
    const TOkSeen seen = PressOkUntouched(p.Ui(), [&] {
      display::ui::OpenPidDesign(&p.Window(), dynamic_cast<display::TZeitverlauf&>(*plot));
    });
    EXPECT_TRUE(seen.Shown && !seen.NoOkButton && !seen.Refused) << PlantText(plant);
    EXPECT_EQ(PlantText(form.PlantParameters), PlantText(plant)) << "PID design, untouched OK";
    EXPECT_EQ(RecordOf(*plot), record);
  }

  // Curve titles: letters of the code page, letters beyond it, bytes that are no UTF-8, and a
  // title longer than any the edit was given.
  const std::string titles[] = {"Füllstand € – Behälter", "Ω → Ł", std::string("\x81\x8D\xFF Kurve"),
                                std::string(400, 'T')};
  for (const std::string& title : titles) {
    std::string kept = title;
    TOkSeen seen = PressOkUntouched(p.Ui(), [&] {
      display::ui::TCurveTitleDlg dialog(&p.Window(), kept);
      if (dialog.exec() == QDialog::Accepted) dialog.TakeTitle(kept);
    });
    EXPECT_TRUE(seen.Shown && !seen.NoOkButton && !seen.Refused);
    EXPECT_EQ(kept, title) << "curve title, untouched OK";
  }
  std::cout << "tolerance rows " << rows.size() << ", findings " << failures << "; plant rows " << std::size(plants)
            << "; title rows " << std::size(titles) << "\n";
}

// ---- the system's own dialogs --------------------------------------------------------------------

std::string BodyOf(TMainForm& form) {
  rtl::TTextWriter w;
  form.WriteSystemBody(w);
  return w.Bytes();
}

// The body read into the form as a system file's body is read; false when the reader refuses it.
bool ReadBody(TMainForm& form, const std::string& bytes) {
  rtl::TTextReader r;
  r.SetBytes(bytes);
  try {
    form.ReadSystemBody(r);
  } catch (const std::exception&) {
    return false;
  }
  return !r.Failed();
}

// The menu commands that open a dialog on the system's own record (the body of the system file
// after its blocks and connections): simulation parameters, logic levels, the optimisation's
// control parameters and parameter list, the batch table, and the frame around the selected
// block.
const char* const kSystemCommands[] = {
    "&Parameter...", "&Pegel...", "&Steuerparameter...", "&Optimierungsparameter...", "&Parameter-Tabelle...",
    "Rahmen &bearbeiten",
};

// The simulation parameters refuse an OK whose step count cannot be formed (a step of 0, an end
// time of 1e30 over the step), whoever typed it: the dialog's own example in its description.
bool StepCountRefused(const TRow& r) {
  return r.What == TRow::Refused && r.Class == "&Parameter..." &&
         r.Detail == "Schrittweite zu klein oder Endzeit zu groß!";
}

TEST(DialogResweep, SystemDialogsKeepTheStoredBodyOnAnUntouchedOk) {
  TStartedProgram p;
  TMainForm& form = p.Form();
  form.FileVersion = shell::VersionToBuildNumber(shell::kProgramFileVersion);
  // One exported block in a frame: the frame command finds the frame of the selection, the
  // optimisation and the batch table offer the block's parameters.
  model::TBlock* block = form.CreateBlock(314, false, false, true, -1, false);
  ASSERT_NE(block, nullptr);
  block->Selected = true;
  block->Exported = true;
  shell::InsertFrame(form);
  ASSERT_EQ(form.FrameList.Count(), 1);
  const std::string base = BodyOf(form);
  const auto lines = Lines(base);
  const auto first = std::find(lines.begin(), lines.end(), "[Simulation Parameters]");
  ASSERT_NE(first, lines.end());

  std::vector<TRow> rows;
  auto run = [&](const std::vector<std::string>& body, int line, int token, const std::string& variant) {
    for (const char* command : kSystemCommands) {
      TRow row;
      row.Class = command;
      row.Line = line, row.Token = token, row.Variant = variant;
      if (!ReadBody(form, Joined(body))) {
        row.What = TRow::ReaderRefused;
        rows.push_back(row);
        continue;
      }
      for (int i = 0; i < form.BlockList.Count(); ++i) form.BlockList.Get(i)->Selected = true;
      QCoreApplication::processEvents();
      const std::string before = BodyOf(form);
      const size_t boxes = p.Ui().Boxes().size();
      bool ran = false;
      const TOkSeen seen = PressOkUntouched(p.Ui(), [&] {
        p.Window().UpdateControls();
        ran = p.Window().RunCommand(command);
      });
      Judge(row, seen, p.Ui(), boxes, before, BodyOf(form));
      if (!ran) row.Detail = "not enabled";
      rows.push_back(row);
    }
  };
  run(lines, -1, -1, "as the system stores it");
  for (size_t i = static_cast<size_t>(first - lines.begin()) + 1; i < lines.size(); ++i) {
    if (lines[i].empty() || lines[i][0] == '[') continue;
    const auto tokens = Tokens(lines[i]);
    for (size_t k = 0; k < tokens.size(); ++k)
      for (const TVariant& v : VariantsOf(tokens[k].What)) {
        auto changed = lines;
        changed[i] = Replaced(lines[i], tokens[k], v.Value);
        if (changed[i] != lines[i]) run(changed, static_cast<int>(i), static_cast<int>(k), v.Name);
      }
  }
  std::map<TRow::Outcome, int> counts;
  std::set<std::string> withoutDialog;
  std::ofstream table(std::string(VELIX_BINARY_DIR) + "/dialog_resweep_system_rows.txt", std::ios::binary);
  for (const auto& r : rows) {
    ++counts[r.What];
    table << Describe(r) << "\n";
    if (r.Line == -1 && r.What != TRow::Kept) withoutDialog.insert(r.Class + ": " + OutcomeName(r.What));
    if ((r.What == TRow::Changed || r.What == TRow::Refused || r.What == TRow::Boxed) && !StepCountRefused(r))
      ADD_FAILURE() << Describe(r);
  }
  std::cout << "rows " << rows.size();
  for (const auto& [o, n] : counts) std::cout << ", " << OutcomeName(o) << " " << n;
  std::cout << "\n";
  EXPECT_TRUE(withoutDialog.empty()) << *withoutDialog.begin();
  EXPECT_GT(counts[TRow::Kept], 300);
}

}  // namespace
}  // namespace velix::ui::test
