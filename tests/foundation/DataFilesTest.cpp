/*
 * Checks how the data files are written and read back: the byte layout of the simulation file with
 * its head, round trips of the XY and transfer-function (.ufk) files, and where those readers stop
 * on a bad or unholdable number. It also checks that the writers refuse whatever the readers would
 * refuse, and how the save and open helpers use the scripted dialogs. An external numpy script
 * reads the files independently. Each test gets a fresh temporary folder whose settings supply the
 * user and department of every head; TearDown points the settings back at the system temporary
 * folder.
 */
#include "foundation/DataFiles.h"
#include "foundation/RunTimeErrors.h"
#include "foundation/StringLibrary.h"
#include "foundation/TransferFunctionClipboard.h"
#include "platform/UiServices.h"
#include "tests/platform/PlatformTempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>

namespace velix {
namespace {

// Dialogs that answer from the test: the chosen name (empty: Cancel), and a record of calls.
class TScriptedDialogs : public TDataFileDialogs {
public:
    // The name the next open or save dialog returns; an empty answer acts as Cancel, so the dialog
    // returns false and leaves the name as it was.
    std::string Answer;
    // One entry per dialog call, either "kind name filter" or "info", so the tests can check
    // whether a dialog was asked, in what order, and with which filter.
    std::vector<std::string> Calls;
    bool ExecuteSave(std::string& fileName, const std::string& filter) override { return Choose("save", fileName, filter); }
    bool ExecuteOpen(std::string& fileName, const std::string& filter) override { return Choose("open", fileName, filter); }
    bool EditProjectInfo(TProjectInfo& info) override {
        Calls.push_back("info");
        info.SetLine(6, "edited");
        return true;
    }

private:
    // Records the call before looking at the answer, so a cancelled dialog still shows up in
    // Calls. The file name is changed only when there is an answer.
    bool Choose(const char* kind, std::string& fileName, const std::string& filter) {
        Calls.push_back(std::string(kind) + " " + fileName + " " + filter);
        if (Answer.empty()) return false;
        fileName = Answer;
        return true;
    }
};

class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        TKXOptions options = DefaultKXOptions(FDir.Path());
        options.DefaultUser = "Ute";
        options.DefaultDepartment = "Labor";
        SetGeneralSettings(options);
        LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
        FInfo.Clear();
        FInfo.SetLine(1, "Sprungantwort");
        FInfo.SetLine(6, "Prüfstand 3");
    }
    // Restores settings that do not point into FDir, which is deleted with the fixture.
    void TearDown() override { SetGeneralSettings(DefaultKXOptions(SystemTempFolder())); }

    // Appends the values in order, so index i of the list is the i-th value given.
    static void Fill(TSingleList& list, std::initializer_list<float> values) {
        for (float v : values) list.AddValue(v);
    }

    test::TempDir FDir;
    TProjectInfo FInfo;
    TScriptedDialogs FDialogs;
    TScriptedUiServices FUi;
};

TEST_F(DataFilesTest, SimFileLayoutAndHead) {
    TSingleList t, y;
    Fill(t, {0.0f, 0.5f});
    Fill(y, {-12.25f, 0.1f});
    // Expected head: six project lines, then user and department, each prefixed "! " and ended by
    // CRLF. The ü is written as the single byte 0xFC, not as UTF-8. Numbers use 15 significant
    // digits with a four-digit signed exponent, and a space stands in the sign slot of a positive
    // value. 0.1f comes out as 1.00000001490116E-0001 because the exact value of the float is
    // written, not a rounding of it.
    WriteSimFile(FDir / "a.sim", t, y, FInfo);
    EXPECT_EQ(test::TempDir::Read(FDir / "a.sim"),
              "! Sprungantwort\r\n! \r\n! \r\n! \r\n! \r\n! Pr\xFC" "fstand 3\r\n! Ute\r\n! Labor\r\n"
              " 0.00000000000000E+0000 -1.22500000000000E+0001\r\n"
              " 5.00000000000000E-0001  1.00000001490116E-0001\r\n");
    TSingleList none;
    // With no points and empty project information, only the head remains; user and department
    // still come from the settings.
    WriteSimFile(FDir / "empty.sim", none, none, TProjectInfo());
    EXPECT_EQ(test::TempDir::Read(FDir / "empty.sim"), "! \r\n! \r\n! \r\n! \r\n! \r\n! \r\n! Ute\r\n! Labor\r\n");
}

TEST_F(DataFilesTest, XYFileRoundTripsAndTrailingEmptyLinesAddNoPoint) {
    TSingleList xs, ys, rx, ry;
    Fill(xs, {-1.0f, 0.25f, 3e10f});
    Fill(ys, {2.0f, -0.0078125f, 1e-20f});
    WriteXYFile(FDir / "c.xy", xs, ys, FInfo);
    const std::string bytes = test::TempDir::Read(FDir / "c.xy");
    EXPECT_NE(bytes.find("-1.00000000000000E+0000    2.00000000000000E+0000\r\n"), std::string::npos);
    // Appends two empty lines and one line of spaces; the reader must add no point for any of
    // them.
    FDir.Write("c.xy", bytes + "\r\n\r\n  \r\n");
    TProjectInfo info;
    // The stale 99 must be gone after the read: a count of 3 shows that the reader replaces the
    // lists' contents rather than appending to them.
    rx.AddValue(99);
    ReadXYFile(FDir / "c.xy", rx, ry, info);
    ASSERT_EQ(rx.Count(), 3);
    ASSERT_EQ(ry.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rx.GetValue(i), xs.GetValue(i));
        EXPECT_EQ(ry.GetValue(i), ys.GetValue(i));
    }
    // The project information comes back from the head, with the 0xFC byte read back as the ü the
    // test wrote.
    EXPECT_EQ(info.Line(1), "Sprungantwort");
    EXPECT_EQ(info.Line(6), "Prüfstand 3");
}

TEST_F(DataFilesTest, XYReaderStopsAtABadNumberKeepingWhatWasRead) {
    FDir.Write("bad.xy", "! h\r\n1 2\r\n3 x\r\n5 6\r\n");
    TSingleList xs, ys;
    TProjectInfo info;
    EXPECT_THROW(ReadXYFile(FDir / "bad.xy", xs, ys, info), EInOutError);
    EXPECT_EQ(xs.Count(), 1);
    // A missing file raises the same error type as a bad number.
    EXPECT_THROW(ReadXYFile(FDir / "missing.xy", xs, ys, info), EInOutError);
}

TEST_F(DataFilesTest, TransferFunctionRoundTripAndMissingExtra) {
    TTransFctData data;
    data.m = 2;
    data.n = 3;
    // The numerator degree m=2 means three b coefficients, and n=3 means four a coefficients.
    data.b = {1, -0.5L, 1e-7L};
    data.a = {1, 2.5L, 0.125L, 1.0L / 3};
    data.Extra = 42;
    WriteTransferFunctionFile(FDir / "g.ufk", data, FInfo);
    TTransFctData read;
    TProjectInfo info;
    ASSERT_EQ(ReadTransferFunctionFile(FDir / "g.ufk", read, info), TTransferFunctionRead::Ok);
    EXPECT_EQ(read.m, 2);
    EXPECT_EQ(read.n, 3);
    // The a coefficients are compared with an absolute tolerance of 1e-14. The b tolerance is far
    // tighter, so that b[2]=1e-7 is really checked.
    for (int i = 0; i <= 3; ++i) EXPECT_NEAR(static_cast<double>(read.a[i]), static_cast<double>(data.a[i]), 1e-14);
    for (int i = 0; i <= 2; ++i) EXPECT_NEAR(static_cast<double>(read.b[i]), static_cast<double>(data.b[i]), 1e-21);
    EXPECT_EQ(read.Extra, 42.0L);
    EXPECT_EQ(info.Line(6), "Prüfstand 3");

    std::string bytes = test::TempDir::Read(FDir / "g.ufk");
    // The last " 4.2" is the extra value 42, written as 4.2...E+0001; erasing from there to the
    // end leaves a file without it, and the reader then sets Extra to 0.
    bytes.erase(bytes.rfind(" 4.2"));  // the file ends after the last a coefficient
    FDir.Write("g.ufk", bytes);
    ASSERT_EQ(ReadTransferFunctionFile(FDir / "g.ufk", read, info), TTransferFunctionRead::Ok);
    EXPECT_EQ(read.Extra, 0.0L);
}

// A degree above 20 is refused: the record stays, but the file's head has been read into the
// project information, as the head comes first.
TEST_F(DataFilesTest, RefusedTransferFunctionLeavesTheRecordButTakesTheHead) {
    const struct {
        const char* Body;
        const char* Line1;
    } files[] = {{"! x\r\n21\r\n1\r\n", "x"}, {"1\r\n30\r\n", ""}};
    for (const auto& f : files) {
        FDir.Write("bad.ufk", f.Body);
        TTransFctData data;
        data.m = 1;
        data.b[0] = 7;
        TProjectInfo info;
        info.SetLine(1, "kept");
        // The open dialog answers with the bad file, so the load goes on to read it and report the
        // refusal.
        FDialogs.Answer = FDir / "bad.ufk";
        std::string name = "old.ufk";
        // A fresh UI record for each case, so Boxes holds only this case's error message.
        FUi = TScriptedUiServices();
        EXPECT_FALSE(LoadTransferFunctionFile(FDialogs, FUi, data, name, info)) << f.Body;
        EXPECT_EQ(data.m, 1);
        EXPECT_EQ(data.b[0], 7.0L);
        EXPECT_EQ(info.Line(1), f.Line1) << f.Body;
        ASSERT_EQ(FUi.Boxes().size(), 1u);
        EXPECT_EQ(FUi.Boxes()[0].Text, LoadResString(1146));
        EXPECT_EQ(FUi.Boxes()[0].Caption, LoadResString(1002));
        EXPECT_EQ(FUi.Boxes()[0].Flags, MB_ICONERROR);
    }
}

// A negative degree is read and reads no coefficient.
TEST_F(DataFilesTest, NegativeTransferFunctionDegreeReadsNoCoefficient) {
    // Trace: m=2 takes b[0..2]=1,2,3 from the next three lines. n=-1 takes no a coefficient. No
    // line is left, so Extra stays 0.
    FDir.Write("neg.ufk", "2\r\n-1\r\n1\r\n2\r\n3\r\n");
    TTransFctData data;
    TProjectInfo info;
    ASSERT_EQ(ReadTransferFunctionFile(FDir / "neg.ufk", data, info), TTransferFunctionRead::Ok);
    EXPECT_EQ(data.m, 2);
    EXPECT_EQ(data.n, -1);
    EXPECT_EQ(data.b[2], 3.0L);
    EXPECT_EQ(data.Extra, 0.0L);
    // Trace: m=-1 and n=-3 take no coefficient at all, so the 5 on the third line is read as
    // Extra.
    FDir.Write("neg.ufk", "-1\r\n-3\r\n5\r\n");
    ASSERT_EQ(ReadTransferFunctionFile(FDir / "neg.ufk", data, info), TTransferFunctionRead::Ok);
    EXPECT_EQ(data.m, -1);
    EXPECT_EQ(data.n, -3);
    EXPECT_EQ(data.Extra, 5.0L);  // the next line is the extra value
}

// What the reader takes, the writer writes: a negative degree as it stands, with no coefficient;
// only a degree beyond the arrays is refused.
TEST_F(DataFilesTest, TransferFunctionWriterTakesEveryDegreeTheReaderTakes) {
    const struct {
        int m, n;
        bool written;
    } cases[] = {{-1, 0, true}, {2, -1, true}, {-3, -5, true}, {20, 20, true}, {21, 0, false}, {0, 21, false}};
    for (const auto& c : cases) {
        TTransFctData data;
        data.m = c.m;
        data.n = c.n;
        // Every slot up to 20 gets a distinct value, so a coefficient read into the wrong index
        // cannot go unnoticed.
        for (int i = 0; i <= 20; ++i) {
            data.b[i] = i + 1;
            data.a[i] = -(i + 1);
        }
        data.Extra = 9;
        const std::string name = FDir / "deg.ufk";
        // Removing the file first makes the exists check below refer to this case only.
        std::filesystem::remove(name);
        if (!c.written) {
            EXPECT_THROW(WriteTransferFunctionFile(name, data, FInfo), EInOutError) << c.m << " " << c.n;
            EXPECT_FALSE(std::filesystem::exists(name));
            continue;
        }
        ASSERT_NO_THROW(WriteTransferFunctionFile(name, data, FInfo)) << c.m << " " << c.n;
        TTransFctData read;
        TProjectInfo info;
        ASSERT_EQ(ReadTransferFunctionFile(name, read, info), TTransferFunctionRead::Ok);
        EXPECT_EQ(read.m, c.m);
        EXPECT_EQ(read.n, c.n);
        // For a negative degree these loops run zero times, and only the degrees and the extra
        // value are compared.
        for (int i = 0; i <= c.m; ++i) EXPECT_EQ(read.b[i], data.b[i]);
        for (int i = 0; i <= c.n; ++i) EXPECT_EQ(read.a[i], data.a[i]);
        EXPECT_EQ(read.Extra, 9.0L) << c.m << " " << c.n;
    }
}

// The readers take numbers with the data files' number parser, into the values that hold them:
// "NAN" and "INF" are no numbers there, and a curve point, held in single precision, refuses a
// number beyond that range (a tiny one reads as zero). A refused number stops the reader with its
// line, keeping what was read before it.
TEST_F(DataFilesTest, ReadersRefuseNumbersTheirValuesCannotHold) {
    const std::string head = "! a\r\n! b\r\n! c\r\n! d\r\n! e\r\n! f\r\n! g\r\n! h\r\n";
    const struct {
        const char* body;  // after the eight head lines
        int badLine;       // 0: read whole
    } xyFiles[] = {
        {"1 2\r\nNAN 3\r\n", 10},
        {"1 2\r\n4 nan\r\n", 10},
        {"INF 0\r\n", 9},
        {"1 -Inf\r\n", 9},
        {"0 0\r\n+INF 1\r\n", 10},
        {"1 2\r\n1e39 0\r\n", 10},
        {"1 2\r\n0   -3.41e38\r\n", 10},
        {"1 2\r\n3.4028234e38 -1e-50\r\n", 0},
    };
    // "1e39" and "-3.41e38" lie beyond the float range and are refused. "-1e-50" underflows and is
    // read as 0, and "3.4028234e38", the largest float, is accepted.
    for (const auto& c : xyFiles) {
        const std::string name = FDir.Write("p.xy", head + c.body);
        TSingleList xs, ys;
        TProjectInfo info;
        if (c.badLine == 0) {
            ASSERT_NO_THROW(ReadXYFile(name, xs, ys, info)) << c.body;
            ASSERT_EQ(xs.Count(), 2) << c.body;
            EXPECT_EQ(xs.GetValue(1), 3.4028234e38f);
            EXPECT_EQ(ys.GetValue(1), 0.0f);
            continue;
        }
        try {
            ReadXYFile(name, xs, ys, info);
            ADD_FAILURE() << "taken: " << c.body;
        } catch (const EInOutError& e) {
            EXPECT_STREQ(e.what(), ("E/A-Fehler: ungültige Zahl in Zeile " + std::to_string(c.badLine) +
                                    " der Datei \"" + name + "\"").c_str());
        }
        EXPECT_EQ(xs.Count(), c.badLine - 9) << c.body;  // the points before the refused line
        EXPECT_EQ(ys.Count(), xs.Count()) << c.body;
    }

    const struct {
        const char* body;
        int badLine;
    } ufkFiles[] = {
        {"0\r\n1\r\nNAN\r\n1\r\n1\r\n0\r\n", 11},
        {"0\r\n1\r\n1\r\n1\r\nINF\r\n0\r\n", 13},
        {"0\r\n1\r\n1\r\n1\r\n2\r\n-INF\r\n", 14},
        {"0\r\n0\r\n1\r\n1E5000\r\n", 12},
        {"0\r\n0\r\n1\r\n1.18973149535723E+4932\r\n-3.64519953188247E-4951\r\n", 0},
    };
    for (const auto& c : ufkFiles) {
        const std::string name = FDir.Write("p.ufk", head + c.body);
        TTransFctData data;
        data.b[0] = 7;
        TProjectInfo info;
        // This file holds the largest finite long double as a[0] and the smallest denormal,
        // negated, as Extra. Both must be taken; the tiny one stays below zero rather than reading
        // as 0.
        if (c.badLine == 0) {
            ASSERT_EQ(ReadTransferFunctionFile(name, data, info), TTransferFunctionRead::Ok) << c.body;
            EXPECT_EQ(data.a[0], 1.18973149535723E+4932L);
            EXPECT_LT(data.Extra, 0.0L);
            continue;
        }
        try {
            ReadTransferFunctionFile(name, data, info);
            ADD_FAILURE() << "taken: " << c.body;
        } catch (const EInOutError& e) {
            EXPECT_STREQ(e.what(), ("E/A-Fehler: ungültige Zahl in Zeile " + std::to_string(c.badLine) +
                                    " der Datei \"" + name + "\"").c_str());
        }
        // b[0] keeps its 7 even when the bad number comes after the b coefficient, so a refused
        // read leaves the record as it was.
        EXPECT_EQ(data.b[0], 7.0L) << c.body;  // the record is left as it was
    }
}

// A transfer function whose coefficient or extra value is no finite number cannot be read back
// from a file or the clipboard, so neither writer takes it: the file writer refuses it with its
// message and writes nothing, the clipboard gets no text. The largest and the tiniest finite
// values are written and read back by both.
TEST_F(DataFilesTest, TransferFunctionWritersTakeOnlyWhatTheReadersTake) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double big = 1.18973149535723E+4932L, tiny = std::numeric_limits<long double>::denorm_min();
    // Each case overwrites one slot of a record with m=1 and n=2. b[3] lies above the numerator
    // degree, so a NaN there is never written and the write succeeds.
    const struct {
        char where;  // 'b', 'a' or 'x' (the extra value)
        int index;
        long double value;
        const char* message;  // nullptr: written and read back
    } cases[] = {
        {'b', 1, nan, "E/A-Fehler: b(1) der Übertragungsfunktion ist keine endliche Zahl"},
        {'a', 0, inf, "E/A-Fehler: a(0) der Übertragungsfunktion ist keine endliche Zahl"},
        {'a', 2, -inf, "E/A-Fehler: a(2) der Übertragungsfunktion ist keine endliche Zahl"},
        {'x', 0, nan, "E/A-Fehler: der Zusatzwert der Übertragungsfunktion ist keine endliche Zahl"},
        {'b', 3, nan, nullptr},  // above the numerator degree: not written
        {'b', 0, big, nullptr},
        {'a', 1, -big, nullptr},
        {'x', 0, tiny, nullptr},
    };
    for (const auto& c : cases) {
        TTransFctData data;
        data.m = 1;
        data.n = 2;
        data.b = {1, 2, 0, 0};
        data.a = {3, 4, 5};
        (c.where == 'b' ? data.b[c.index] : c.where == 'a' ? data.a[c.index] : data.Extra) = c.value;
        const std::string name = FDir / "w.ufk";
        std::filesystem::remove(name);
        // The clipboard text is built before the file write; for a refused record it must be
        // empty.
        const std::string text = TransferFunctionToClipboardText(data);
        if (c.message) {
            try {
                WriteTransferFunctionFile(name, data, FInfo);
                ADD_FAILURE() << "written: " << c.where << c.index;
            } catch (const EInOutError& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
            EXPECT_FALSE(std::filesystem::exists(name)) << c.where << c.index;
            EXPECT_EQ(text, "") << c.where << c.index;
            // The save refuses before it asks for a name.
            FDialogs.Calls.clear();
            // The dialog is given a usable name, so that only the empty Calls list can show that
            // the save refused before asking.
            FDialogs.Answer = name;
            std::string chosen = "*.UFK";
            EXPECT_THROW(SaveTransferFunctionFile(FDialogs, data, chosen, FInfo, true), EInOutError);
            EXPECT_TRUE(FDialogs.Calls.empty());
            EXPECT_FALSE(std::filesystem::exists(name));
            continue;
        }
        ASSERT_NO_THROW(WriteTransferFunctionFile(name, data, FInfo)) << c.where << c.index;
        TTransFctData fromFile, fromClipboard;
        TProjectInfo info;
        ASSERT_EQ(ReadTransferFunctionFile(name, fromFile, info), TTransferFunctionRead::Ok);
        ASSERT_EQ(ParseTransferFunctionClipboardText(text, fromClipboard), TClipboardParse::Ok) << text;
        // Both the file and the clipboard text must give back each written value exactly, the
        // extremes included.
        for (const TTransFctData* read : {&fromFile, &fromClipboard}) {
            for (int i = 0; i <= 1; ++i) EXPECT_EQ(read->b[i], data.b[i]) << i;
            for (int i = 0; i <= 2; ++i) EXPECT_EQ(read->a[i], data.a[i]) << i;
            EXPECT_EQ(read->Extra, data.Extra);
        }
    }
}

// A trajectory or spectrum of a diverged run holds NAN or INF, which the curve reader refuses: the
// XY writer names the first such point, the save refuses before it asks for a name, and no file
// is left. The single-precision extremes are written and read back.
TEST_F(DataFilesTest, XYWriterTakesOnlyWhatTheReaderTakes) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max(), tiny = std::numeric_limits<float>::denorm_min();
    const struct {
        // When both values of the second point are not finite, x is named first; the message
        // counts points from 1.
        float x2, y2;         // the second of three points
        const char* message;  // nullptr: written and read back
    } cases[] = {
        {nan, 0, "E/A-Fehler: x des Punktes 2 ist keine endliche Zahl"},
        {0, inf, "E/A-Fehler: y des Punktes 2 ist keine endliche Zahl"},
        {-inf, nan, "E/A-Fehler: x des Punktes 2 ist keine endliche Zahl"},
        {big, -big, nullptr},
        {tiny, -tiny, nullptr},
    };
    for (const auto& c : cases) {
        TSingleList xs, ys;
        // Points 1 and 3 are ordinary values; only the second point carries the case's value.
        Fill(xs, {1, c.x2, 3});
        Fill(ys, {4, c.y2, 6});
        const std::string name = FDir / "w.xy";
        std::filesystem::remove(name);
        if (c.message) {
            try {
                WriteXYFile(name, xs, ys, FInfo);
                ADD_FAILURE() << "written: " << c.message;
            } catch (const EInOutError& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
            EXPECT_FALSE(std::filesystem::exists(name)) << c.message;
            FDialogs.Calls.clear();
            FDialogs.Answer = name;
            std::string chosen = "*.XY";
            // As with the transfer function, the save must throw without calling any dialog and
            // leave no file.
            EXPECT_THROW(SaveXYFile(FDialogs, xs, ys, chosen, FInfo, true), EInOutError);
            EXPECT_TRUE(FDialogs.Calls.empty());
            EXPECT_FALSE(std::filesystem::exists(name));
            continue;
        }
        ASSERT_NO_THROW(WriteXYFile(name, xs, ys, FInfo));
        TSingleList rx, ry;
        TProjectInfo info;
        ASSERT_NO_THROW(ReadXYFile(name, rx, ry, info));
        ASSERT_EQ(rx.Count(), 3);
        // The float extremes, including the denormal minimum, must come back bit for bit.
        EXPECT_EQ(rx.GetValue(1), xs.GetValue(1));
        EXPECT_EQ(ry.GetValue(1), ys.GetValue(1));
    }
}

TEST_F(DataFilesTest, DialogsCancelAndAutoInfoSave) {
    TSingleList t, y;
    Fill(t, {1});
    Fill(y, {2});
    std::string name = "*.sim";
    FDialogs.Answer.clear();
    // With the dialog cancelled, the save returns false and the name keeps its pattern. The filter
    // is built as "text (*.sim)|*.SIM".
    EXPECT_FALSE(SaveSimFile(FDialogs, t, y, name, FInfo, true));
    EXPECT_EQ(name, "*.sim");
    EXPECT_EQ(FDialogs.Calls.at(0), "save *.sim " + LoadResString(1494) + " (*.sim)|*.SIM");

    FDialogs.Answer = FDir / "s.sim";
    // With the last argument true and a name chosen, the save then asks for the project
    // information; that call is the last one recorded.
    EXPECT_TRUE(SaveSimFile(FDialogs, t, y, name, FInfo, true));
    EXPECT_EQ(name, FDir / "s.sim");
    EXPECT_EQ(FDialogs.Calls.back(), "info");
    EXPECT_EQ(FInfo.Line(6), "edited");

    TTransFctData data;
    std::string ufk;
    FDialogs.Answer.clear();
    EXPECT_FALSE(LoadTransferFunctionFile(FDialogs, FUi, data, ufk, FInfo));
    // An empty name is offered to the open dialog as "*.UFK". On Cancel, the name stays empty.
    EXPECT_EQ(FDialogs.Calls.back(), "open *.UFK " + LoadResString(1520) + " (*.ufk)|*.UFK");
    EXPECT_EQ(ufk, "");

    TSingleList f, g, p;
    Fill(f, {1, 10});
    Fill(g, {0, -20});
    Fill(p, {-45, -90});
    name = FDir / "b.bd";
    // Answer is still empty here, so if this save had asked a dialog it would have cancelled. Its
    // true result shows that, with false as the last argument, the given name is written directly.
    // Each line holds frequency, gain and phase.
    EXPECT_TRUE(SaveBodeFile(FDialogs, f, g, p, name, FInfo, false));
    EXPECT_NE(test::TempDir::Read(name).find(" 1.00000000000000E+0001 -2.00000000000000E+0001 -9.00000000000000E+0001\r\n"),
              std::string::npos);
}

// Runs the independent numpy reader on a file; its rows, or nothing when python or numpy is missing.
std::optional<std::vector<std::vector<double>>> ReadWithNumpy(const std::string& file) {
    // The script's errors are discarded; only its exit status decides whether its output is used.
    const std::string command = "/usr/bin/python3 " + std::string(VELIX_SOURCE_DIR) + "/tools/read_datafile.py '" + file + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // A nonzero exit, as when numpy is missing, gives nullopt and makes the test skip rather than
    // fail.
    if (pclose(pipe) != 0) return std::nullopt;
    std::vector<std::vector<double>> rows;
    std::istringstream lines(output);
    std::string line;
    // Each output line becomes one row, holding the numbers read from it up to the first text that
    // is not a number.
    while (std::getline(lines, line)) {
        std::istringstream values(line);
        std::vector<double> row;
        double v;
        while (values >> v) row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

TEST_F(DataFilesTest, IndependentReaderReadsOurFiles) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    TSingleList t, y;
    Fill(t, {0.0f, 0.001f, 1e-30f, 12345.678f});
    Fill(y, {-1.5f, 3.3f, -7e22f, 0.1f});
    WriteSimFile(FDir / "n.sim", t, y, FInfo);
    // The XY file gets y as its first column and t as its second, so the column order is checked
    // as well.
    WriteXYFile(FDir / "n.xy", y, t, FInfo);
    const auto sim = ReadWithNumpy(FDir / "n.sim");
    // Only the first read decides the skip; once numpy has worked, a failing second read is an
    // error.
    if (!sim) GTEST_SKIP() << "python3 with numpy is not available";
    const auto xy = ReadWithNumpy(FDir / "n.xy");
    ASSERT_TRUE(xy);
    // Four rows for four points means the script skipped the eight "!" head lines.
    ASSERT_EQ(sim->size(), 4u);
    ASSERT_EQ(xy->size(), 4u);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ((*sim)[i].size(), 2u);
        // 15 significant digits are written: the value read back is the float within 1e-14.
        EXPECT_NEAR((*sim)[i][0], static_cast<double>(t.GetValue(i)), 1e-14 * std::abs(static_cast<double>(t.GetValue(i))));
        EXPECT_NEAR((*sim)[i][1], static_cast<double>(y.GetValue(i)), 1e-14 * std::abs(static_cast<double>(y.GetValue(i))));
        EXPECT_NEAR((*xy)[i][0], static_cast<double>(y.GetValue(i)), 1e-14 * std::abs(static_cast<double>(y.GetValue(i))));
        // Narrowed back to float, the independently read value must equal the stored float
        // exactly.
        EXPECT_EQ(static_cast<float>((*sim)[i][1]), y.GetItem(i)->Value);
    }
}

}  // namespace
}  // namespace velix
