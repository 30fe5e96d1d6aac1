#pragma once
// The small data text files of the system: time series (*.sim), transfer functions (*.ufk),
// characteristic curves (*.xy), frequency responses (*.bd) and loci (*.ok). Every file starts with
// the eight project-information lines; reals are written in the 23-character form; lines end
// with CR LF. A file is written under a temporary name and renamed over the old one at the end.
#include "foundation/DataFileDialogs.h"
#include "foundation/NumberLists.h"
#include "foundation/TransferFunctionData.h"

#include <string>

namespace velix {

class TUiServices;

// Filter texts of the dialogs: the numbered file-kind name and the pattern.
std::string SimFileFilter();
std::string TransferFunctionFileFilter();
std::string XYFileFilter();
std::string BodeFileFilter();
std::string NyquistFileFilter();

// Writing without dialogs; a failure raises EInOutError and leaves an existing file unchanged.
// The letters of the project information Windows-1252 lacks (written as "?") are added to
// `lacking` when it is given.
void WriteSimFile(const std::string& fileName, const TSingleList& times, const TSingleList& values,
                  const TProjectInfo& info, std::string* lacking = nullptr);
// A transfer function the reader can take back: degrees up to 20 and a finite number in every
// coefficient the degrees reach and in the extra value. Otherwise raises EInOutError naming what
// cannot be written.
void CheckTransferFunctionWritable(const TTransFctData& data);
// Writes only what CheckTransferFunctionWritable passes.
void WriteTransferFunctionFile(const std::string& fileName, const TTransFctData& data, const TProjectInfo& info,
                               std::string* lacking = nullptr);
// Curve points the reader can take back: a finite number in every x and y (a diverged run's
// trajectory or spectrum holds NAN or INF). Otherwise raises EInOutError naming the first point.
void CheckXYWritable(const TSingleList& xs, const TSingleList& ys);
// Writes only what CheckXYWritable passes.
void WriteXYFile(const std::string& fileName, const TSingleList& xs, const TSingleList& ys, const TProjectInfo& info,
                 std::string* lacking = nullptr);
// Three columns separated by one blank, one line per item of the first list.
void WriteThreeColumnFile(const std::string& fileName, const TSingleList& first, const TSingleList& second,
                          const TSingleList& third, const TProjectInfo& info, std::string* lacking = nullptr);

// The outcome of reading a transfer-function file.
enum class TTransferFunctionRead { Ok, DegreeRefused };

// Reads a *.ufk file. info takes the file's head first. A degree above 20 is refused and leaves
// data untouched; so does a failure, which raises EInOutError (also for "NAN" or "INF" where a
// number stands). A negative degree reads no coefficient.
TTransferFunctionRead ReadTransferFunctionFile(const std::string& fileName, TTransFctData& data, TProjectInfo& info);
// Reads a *.xy file into the cleared lists; trailing empty lines add no point. A failure raises
// EInOutError and leaves the points read so far; a number the single-precision point cannot
// hold (beyond its range, "NAN", "INF") is such a failure.
void ReadXYFile(const std::string& fileName, TSingleList& xs, TSingleList& ys, TProjectInfo& info);

// The operations behind the blocks' buttons. With askName the save dialog asks for the name
// (Cancel: false, nothing written) and, when the settings say so, the project information is
// shown for editing before the file is written. I/O errors raise EInOutError. Letters the file
// could not hold are told through the dialogs' message services once the file is written.
bool SaveSimFile(TDataFileDialogs& dialogs, const TSingleList& times, const TSingleList& values,
                 std::string& fileName, TProjectInfo& info, bool askName);
// A transfer function CheckTransferFunctionWritable refuses raises its error before a name is asked for.
bool SaveTransferFunctionFile(TDataFileDialogs& dialogs, const TTransFctData& data, std::string& fileName,
                              TProjectInfo& info, bool askName);
bool SaveXYFile(TDataFileDialogs& dialogs, const TSingleList& xs, const TSingleList& ys, std::string& fileName,
                TProjectInfo& info, bool askName);
bool SaveBodeFile(TDataFileDialogs& dialogs, const TSingleList& frequencies, const TSingleList& gains,
                  const TSingleList& phases, std::string& fileName, TProjectInfo& info, bool askName);
bool SaveNyquistFile(TDataFileDialogs& dialogs, const TSingleList& frequencies, const TSingleList& reals,
                     const TSingleList& imaginaries, std::string& fileName, TProjectInfo& info, bool askName);

// The open dialog always asks; Cancel returns false and touches nothing. A degree above 20 shows
// message 1146 and returns false with data unchanged; a negative degree reads no coefficient.
bool LoadTransferFunctionFile(TDataFileDialogs& dialogs, TUiServices& ui, TTransFctData& data,
                              std::string& fileName, TProjectInfo& info);
bool LoadXYFile(TDataFileDialogs& dialogs, TSingleList& xs, TSingleList& ys, std::string& fileName,
                TProjectInfo& info);

}  // namespace velix
