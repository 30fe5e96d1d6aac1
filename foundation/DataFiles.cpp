/*
 * Writes and reads the small text data files behind the blocks' save and load buttons. Every
 * writer goes through WriteDataFile, which puts the project-information head first, lets a lambda
 * write the body and commits or raises. The readers open the file, take the head into info and
 * read whitespace-separated numbers, refusing anything that is not a finite number. The Save and
 * Load functions wrap these with the dialogs, the name and info dialogs coming first; any
 * writability check runs before any dialog.
 */
#include "foundation/DataFiles.h"

#include "foundation/FileServices.h"
#include "foundation/MessageBoxes.h"
#include "foundation/RunTimeErrors.h"
#include "foundation/StringLibrary.h"
#include "platform/LostLetters.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextFile.h"

#include <cmath>
#include <type_traits>

namespace velix {

namespace {

// ---- writing -------------------------------------------------------------------------------

template <class WriteBody>
void WriteDataFile(const std::string& fileName, const TProjectInfo& info, std::string* lacking, WriteBody body) {
    // A new file every time: no backup of the previous one.
    std::unique_ptr<rtl::TTextWriter> file = RewriteWithBackup(fileName, false);
    // The head always comes first, so each reader can take it back with ReadProjectInfo before the
    // numbers.
    WriteProjectInfoHead(*file, info);
    body(*file);
    // Nothing of a failed write replaces the old file; CommitOrRaise turns the failure into an
    // exception.
    CommitOrRaise(*file, fileName);
    // Only reached after a successful commit, so letters are reported only for a file that exists.
    if (lacking != nullptr) rtl::AddLetters(*lacking, file->Lacking());
}

// Widens each stored value to long double, so every column goes through the writer's long double
// form.
long double Widened(const TSingleList& list, int32_t i) { return list.GetValue(i); }

// ---- reading -------------------------------------------------------------------------------

rtl::TTextReader OpenForReading(const std::string& fileName) {
    rtl::TTextReader reader;
    // The reader comes back by value, already open; callers never see a closed one.
    if (!reader.Open(fileName)) throw EInOutError("E/A-Fehler: Datei \"" + fileName + "\" kann nicht gelesen werden");
    return reader;
}

[[noreturn]] void RaiseBadNumber(int line, const std::string& fileName) {
    throw EInOutError("E/A-Fehler: ungültige Zahl in Zeile " + std::to_string(line) + " der Datei \"" + fileName +
                      "\"");
}

// The next number item; 0 when only blanks and line ends remain. The data files hold numbers
// only: the texts a block record keeps for the special values ("NAN", "INF") are refused like
// any other text that is no number.
template <class T>
T ReadNumber(rtl::TTextReader& reader, const std::string& fileName) {
    T value = 0;
    if (reader.SeekEof()) return 0;
    // A failed read reports ErrorLine, while the finiteness checks below report Line, the line the
    // position stands on.
    if (!reader.Read(value)) RaiseBadNumber(reader.ErrorLine(), fileName);
    if constexpr (std::is_floating_point_v<T>) {
        // The position stands right behind the item, on its line.
        if (!std::isfinite(value)) RaiseBadNumber(reader.Line(), fileName);
    }
    return value;
}

// A curve point's coordinate, held in single precision: a number beyond that range is refused
// (it would be held as infinity); one too small for it reads as zero.
float ReadSingle(rtl::TTextReader& reader, const std::string& fileName) {
    // Narrowing to float turns 1e39 into infinity, which is then refused, while 1e-50 silently
    // becomes 0.
    const float value = static_cast<float>(ReadNumber<long double>(reader, fileName));
    if (std::isinf(value)) RaiseBadNumber(reader.Line(), fileName);
    return value;
}

// The same, then the rest of the line passed over.
template <class T>
T ReadNumberLn(rtl::TTextReader& reader, const std::string& fileName) {
    const T value = ReadNumber<T>(reader, fileName);
    // Skipping the rest of the line means "3 degree" reads as 3; the text behind the number is
    // never looked at.
    if (!reader.Eof()) reader.ReadLn();
    return value;
}

// Asks for a name to save under and, when the settings say so, for the project information.
bool AskSaveName(TDataFileDialogs& dialogs, std::string& fileName, TProjectInfo& info, const std::string& filter) {
    // A copy, so a cancelled dialog leaves the caller's fileName as it was.
    std::string chosen = fileName;
    if (!dialogs.ExecuteSave(chosen, filter)) return false;
    fileName = chosen;
    // The info dialog's answer is ignored: cancelling it still saves, with info as before.
    if (GeneralSettings().AutoInfoSave) dialogs.EditProjectInfo(info);
    return true;
}

bool AskOpenName(TDataFileDialogs& dialogs, std::string& fileName, const char* start, const std::string& filter) {
    // The open dialog starts from the given pattern, not from the previous file name.
    std::string chosen = start;
    if (!dialogs.ExecuteOpen(chosen, filter)) return false;
    fileName = chosen;
    return true;
}

}  // namespace

// The resource text names the kind; the pattern after "|" is the filter, e.g. "<text>
// (*.sim)|*.SIM".
std::string SimFileFilter() { return LoadResString(1494) + " (*.sim)|*.SIM"; }
std::string TransferFunctionFileFilter() { return LoadResString(1520) + " (*.ufk)|*.UFK"; }
std::string XYFileFilter() { return LoadResString(1497) + " (*.xy)|*.XY"; }
std::string BodeFileFilter() { return LoadResString(1496) + " (*.bd)|*.BD"; }
std::string NyquistFileFilter() { return LoadResString(1495) + " (*.ok)|*.OK"; }

void WriteSimFile(const std::string& fileName, const TSingleList& times, const TSingleList& values,
                  const TProjectInfo& info, std::string* lacking) {
    WriteDataFile(fileName, info, lacking, [&](rtl::TTextWriter& f) {
        // The line count follows times; values is indexed by the same i, so it must hold at least
        // times.Count() items.
        for (int32_t i = 0; i < times.Count(); ++i) f.Write(Widened(times, i)).Write(" ").WriteLn(Widened(values, i));
    });
}

void CheckTransferFunctionWritable(const TTransFctData& data) {
    // Checked first, so the loops below only index coefficients within the degrees the arrays
    // allow.
    if (!data.DegreesFit()) throw EInOutError("E/A-Fehler: ungültiger Grad der Übertragungsfunktion");
    const auto check = [](long double value, const std::string& what) {
        if (!std::isfinite(value))
            throw EInOutError("E/A-Fehler: " + what + " der Übertragungsfunktion ist keine endliche Zahl");
    };
    for (int32_t i = 0; i <= data.m; ++i) check(data.b[static_cast<size_t>(i)], "b(" + std::to_string(i) + ")");
    for (int32_t i = 0; i <= data.n; ++i) check(data.a[static_cast<size_t>(i)], "a(" + std::to_string(i) + ")");
    // The first non-finite value in the order b, a, extra value names the error.
    check(data.Extra, "der Zusatzwert");
}

void WriteTransferFunctionFile(const std::string& fileName, const TTransFctData& data, const TProjectInfo& info,
                               std::string* lacking) {
    // Checked again here because this function can be called without SaveTransferFunctionFile;
    // nothing is opened for a refused function.
    CheckTransferFunctionWritable(data);
    WriteDataFile(fileName, info, lacking, [&](rtl::TTextWriter& f) {
        // Layout: m, n, b(0..m), a(0..n), extra value, one number per line. For m=1 and n=2 that
        // is 2+2+3+1 = 8 lines after the head.
        f.WriteLn(data.m).WriteLn(data.n);
        for (int32_t i = 0; i <= data.m; ++i) f.WriteLn(data.b[static_cast<size_t>(i)]);
        for (int32_t i = 0; i <= data.n; ++i) f.WriteLn(data.a[static_cast<size_t>(i)]);
        f.WriteLn(data.Extra);
    });
}

void CheckXYWritable(const TSingleList& xs, const TSingleList& ys) {
    for (int32_t i = 0; i < xs.Count(); ++i) {
        // The x of a point is tested before its y; the point number in the message counts from 1.
        const char* bad = !std::isfinite(xs.GetValue(i)) ? "x" : !std::isfinite(ys.GetValue(i)) ? "y" : nullptr;
        if (bad != nullptr)
            throw EInOutError("E/A-Fehler: " + std::string(bad) + " des Punktes " + std::to_string(i + 1) +
                              " ist keine endliche Zahl");
    }
}

void WriteXYFile(const std::string& fileName, const TSingleList& xs, const TSingleList& ys, const TProjectInfo& info,
                 std::string* lacking) {
    CheckXYWritable(xs, ys);
    WriteDataFile(fileName, info, lacking, [&](rtl::TTextWriter& f) {
        // Three blanks between x and y; the reader only needs whitespace, so any spacing reads
        // back.
        for (int32_t i = 0; i < xs.Count(); ++i) f.Write(Widened(xs, i)).Write("   ").WriteLn(Widened(ys, i));
    });
}

void WriteThreeColumnFile(const std::string& fileName, const TSingleList& first, const TSingleList& second,
                          const TSingleList& third, const TProjectInfo& info, std::string* lacking) {
    WriteDataFile(fileName, info, lacking, [&](rtl::TTextWriter& f) {
        // first sets the line count; second and third need at least as many items.
        for (int32_t i = 0; i < first.Count(); ++i)
            f.Write(Widened(first, i)).Write(" ").Write(Widened(second, i)).Write(" ").WriteLn(Widened(third, i));
    });
}

TTransferFunctionRead ReadTransferFunctionFile(const std::string& fileName, TTransFctData& data, TProjectInfo& info) {
    rtl::TTextReader reader = OpenForReading(fileName);
    ReadProjectInfo(reader, &info, true);
    // Everything is read into a local copy, so a refusal or an exception leaves data untouched.
    TTransFctData read;
    read.m = ReadNumberLn<int>(reader, fileName);
    read.n = ReadNumberLn<int>(reader, fileName);
    // Only a degree above 20 is refused; a negative one reads no coefficient.
    if (read.m > TTransFctData::kMaxDegree || read.n > TTransFctData::kMaxDegree)
        return TTransferFunctionRead::DegreeRefused;
    // Each coefficient on its own line; when only blanks remain, ReadNumber gives 0, so a
    // truncated file pads the missing coefficients with 0.
    for (int32_t i = 0; i <= read.m; ++i) read.b[static_cast<size_t>(i)] = ReadNumberLn<long double>(reader, fileName);
    for (int32_t i = 0; i <= read.n; ++i) read.a[static_cast<size_t>(i)] = ReadNumberLn<long double>(reader, fileName);
    // A file that ends right after the coefficients gives an extra value of 0 instead of an error.
    read.Extra = reader.Eof() ? 0 : ReadNumberLn<long double>(reader, fileName);
    data = read;
    return TTransferFunctionRead::Ok;
}

void ReadXYFile(const std::string& fileName, TSingleList& xs, TSingleList& ys, TProjectInfo& info) {
    rtl::TTextReader reader = OpenForReading(fileName);
    ReadProjectInfo(reader, &info, true);
    // Cleared before reading, so after a failure the lists hold just the points read up to it.
    xs.Clear();
    ys.Clear();
    // SeekEof skips blank lines, so trailing empty lines add no point.
    while (!reader.SeekEof()) {
        const float x = ReadSingle(reader, fileName);
        const float y = ReadSingle(reader, fileName);
        // Anything after y on the line, such as a third column, is passed over.
        if (!reader.Eof()) reader.ReadLn();
        // Both values are added only after both were read, so xs and ys always keep the same
        // length.
        xs.AddValue(x);
        ys.AddValue(y);
    }
}

bool SaveSimFile(TDataFileDialogs& dialogs, const TSingleList& times, const TSingleList& values,
                 std::string& fileName, TProjectInfo& info, bool askName) {
    if (askName && !AskSaveName(dialogs, fileName, info, SimFileFilter())) return false;
    std::string lacking;
    // Reached only when a name is known, either given or chosen; lacking starts empty for each
    // save.
    WriteSimFile(fileName, times, values, info, &lacking);
    // The report comes after the write, so it names a file that was really written.
    ReportLostLetters(dialogs.Messages(), fileName, lacking);
    return true;
}

bool SaveTransferFunctionFile(TDataFileDialogs& dialogs, const TTransFctData& data, std::string& fileName,
                              TProjectInfo& info, bool askName) {
    // What cannot be written is refused before a name is asked for.
    CheckTransferFunctionWritable(data);
    // The writability check precedes this, so a function that cannot be written never opens a
    // dialog.
    if (askName && !AskSaveName(dialogs, fileName, info, TransferFunctionFileFilter())) return false;
    std::string lacking;
    WriteTransferFunctionFile(fileName, data, info, &lacking);
    ReportLostLetters(dialogs.Messages(), fileName, lacking);
    return true;
}

bool SaveXYFile(TDataFileDialogs& dialogs, const TSingleList& xs, const TSingleList& ys, std::string& fileName,
                TProjectInfo& info, bool askName) {
    // What cannot be read back is refused before a name is asked for.
    CheckXYWritable(xs, ys);
    if (askName && !AskSaveName(dialogs, fileName, info, XYFileFilter())) return false;
    std::string lacking;
    WriteXYFile(fileName, xs, ys, info, &lacking);
    ReportLostLetters(dialogs.Messages(), fileName, lacking);
    return true;
}

bool SaveBodeFile(TDataFileDialogs& dialogs, const TSingleList& frequencies, const TSingleList& gains,
                  const TSingleList& phases, std::string& fileName, TProjectInfo& info, bool askName) {
    if (askName && !AskSaveName(dialogs, fileName, info, BodeFileFilter())) return false;
    std::string lacking;
    // frequencies set the line count; gains and phases follow by index.
    WriteThreeColumnFile(fileName, frequencies, gains, phases, info, &lacking);
    ReportLostLetters(dialogs.Messages(), fileName, lacking);
    return true;
}

bool SaveNyquistFile(TDataFileDialogs& dialogs, const TSingleList& frequencies, const TSingleList& reals,
                     const TSingleList& imaginaries, std::string& fileName, TProjectInfo& info, bool askName) {
    if (askName && !AskSaveName(dialogs, fileName, info, NyquistFileFilter())) return false;
    std::string lacking;
    // Same three-column layout as a Bode file, with real and imaginary parts in place of gain and
    // phase.
    WriteThreeColumnFile(fileName, frequencies, reals, imaginaries, info, &lacking);
    ReportLostLetters(dialogs.Messages(), fileName, lacking);
    return true;
}

bool LoadTransferFunctionFile(TDataFileDialogs& dialogs, TUiServices& ui, TTransFctData& data,
                              std::string& fileName, TProjectInfo& info) {
    // fileName takes the chosen name here, before reading, so it stays changed even when the read
    // fails or is refused.
    if (!AskOpenName(dialogs, fileName, "*.UFK", TransferFunctionFileFilter())) return false;
    if (ReadTransferFunctionFile(fileName, data, info) == TTransferFunctionRead::DegreeRefused) {
        // The degree refusal is shown as error message 1146, and the caller gets false as for
        // Cancel.
        MsgBoxIds(ui, 1146, 1002, MB_ICONERROR);
        return false;
    }
    return true;
}

bool LoadXYFile(TDataFileDialogs& dialogs, TSingleList& xs, TSingleList& ys, std::string& fileName,
                TProjectInfo& info) {
    if (!AskOpenName(dialogs, fileName, "*.XY", XYFileFilter())) return false;
    // Read errors propagate as EInOutError; the lists are already cleared by then.
    ReadXYFile(fileName, xs, ys, info);
    return true;
}

}  // namespace velix
