#include "foundation/DataFiles.h"
#include "foundation/RunTimeErrors.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "tests/platform/PlatformTempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

namespace velix {
namespace {

// Dialogs that answer from the test: the chosen name (empty: Cancel), and a record of calls.
class TScriptedDialogs : public TDataFileDialogs {
public:
    std::string Answer;
    std::vector<std::string> Calls;
    bool ExecuteSave(std::string& fileName, const std::string& filter) override { return Choose("save", fileName, filter); }
    bool ExecuteOpen(std::string& fileName, const std::string& filter) override { return Choose("open", fileName, filter); }
    bool EditProjectInfo(TProjectInfo& info) override {
        Calls.push_back("info");
        info.SetLine(6, "edited");
        return true;
    }

private:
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
    void TearDown() override { SetGeneralSettings(DefaultKXOptions(SystemTempFolder())); }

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
    WriteSimFile(FDir / "a.sim", t, y, FInfo);
    EXPECT_EQ(test::TempDir::Read(FDir / "a.sim"),
              "! Sprungantwort\r\n! \r\n! \r\n! \r\n! \r\n! Pr\xFC" "fstand 3\r\n! Ute\r\n! Labor\r\n"
              " 0.00000000000000E+0000 -1.22500000000000E+0001\r\n"
              " 5.00000000000000E-0001  1.00000001490116E-0001\r\n");
    TSingleList none;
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
    FDir.Write("c.xy", bytes + "\r\n\r\n  \r\n");
    TProjectInfo info;
    rx.AddValue(99);
    ReadXYFile(FDir / "c.xy", rx, ry, info);
    ASSERT_EQ(rx.Count(), 3);
    ASSERT_EQ(ry.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rx.GetValue(i), xs.GetValue(i));
        EXPECT_EQ(ry.GetValue(i), ys.GetValue(i));
    }
    EXPECT_EQ(info.Line(1), "Sprungantwort");
    EXPECT_EQ(info.Line(6), "Prüfstand 3");
}

TEST_F(DataFilesTest, XYReaderStopsAtABadNumberKeepingWhatWasRead) {
    FDir.Write("bad.xy", "! h\r\n1 2\r\n3 x\r\n5 6\r\n");
    TSingleList xs, ys;
    TProjectInfo info;
    EXPECT_THROW(ReadXYFile(FDir / "bad.xy", xs, ys, info), EInOutError);
    EXPECT_EQ(xs.Count(), 1);
    EXPECT_THROW(ReadXYFile(FDir / "missing.xy", xs, ys, info), EInOutError);
}

TEST_F(DataFilesTest, TransferFunctionRoundTripAndMissingExtra) {
    TTransFctData data;
    data.m = 2;
    data.n = 3;
    data.b = {1, -0.5L, 1e-7L};
    data.a = {1, 2.5L, 0.125L, 1.0L / 3};
    data.Extra = 42;
    WriteTransferFunctionFile(FDir / "g.ufk", data, FInfo);
    TTransFctData read;
    TProjectInfo info;
    ASSERT_EQ(ReadTransferFunctionFile(FDir / "g.ufk", read, info), TTransferFunctionRead::Ok);
    EXPECT_EQ(read.m, 2);
    EXPECT_EQ(read.n, 3);
    for (int i = 0; i <= 3; ++i) EXPECT_NEAR(static_cast<double>(read.a[i]), static_cast<double>(data.a[i]), 1e-14);
    for (int i = 0; i <= 2; ++i) EXPECT_NEAR(static_cast<double>(read.b[i]), static_cast<double>(data.b[i]), 1e-21);
    EXPECT_EQ(read.Extra, 42.0L);
    EXPECT_EQ(info.Line(6), "Prüfstand 3");

    std::string bytes = test::TempDir::Read(FDir / "g.ufk");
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
        FDialogs.Answer = FDir / "bad.ufk";
        std::string name = "old.ufk";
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
    FDir.Write("neg.ufk", "2\r\n-1\r\n1\r\n2\r\n3\r\n");
    TTransFctData data;
    TProjectInfo info;
    ASSERT_EQ(ReadTransferFunctionFile(FDir / "neg.ufk", data, info), TTransferFunctionRead::Ok);
    EXPECT_EQ(data.m, 2);
    EXPECT_EQ(data.n, -1);
    EXPECT_EQ(data.b[2], 3.0L);
    EXPECT_EQ(data.Extra, 0.0L);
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
        for (int i = 0; i <= 20; ++i) {
            data.b[i] = i + 1;
            data.a[i] = -(i + 1);
        }
        data.Extra = 9;
        const std::string name = FDir / "deg.ufk";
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
        for (int i = 0; i <= c.m; ++i) EXPECT_EQ(read.b[i], data.b[i]);
        for (int i = 0; i <= c.n; ++i) EXPECT_EQ(read.a[i], data.a[i]);
        EXPECT_EQ(read.Extra, 9.0L) << c.m << " " << c.n;
    }
}

TEST_F(DataFilesTest, DialogsCancelAndAutoInfoSave) {
    TSingleList t, y;
    Fill(t, {1});
    Fill(y, {2});
    std::string name = "*.sim";
    FDialogs.Answer.clear();
    EXPECT_FALSE(SaveSimFile(FDialogs, t, y, name, FInfo, true));
    EXPECT_EQ(name, "*.sim");
    EXPECT_EQ(FDialogs.Calls.at(0), "save *.sim " + LoadResString(1494) + " (*.sim)|*.SIM");

    FDialogs.Answer = FDir / "s.sim";
    EXPECT_TRUE(SaveSimFile(FDialogs, t, y, name, FInfo, true));
    EXPECT_EQ(name, FDir / "s.sim");
    EXPECT_EQ(FDialogs.Calls.back(), "info");
    EXPECT_EQ(FInfo.Line(6), "edited");

    TTransFctData data;
    std::string ufk;
    FDialogs.Answer.clear();
    EXPECT_FALSE(LoadTransferFunctionFile(FDialogs, FUi, data, ufk, FInfo));
    EXPECT_EQ(FDialogs.Calls.back(), "open *.UFK " + LoadResString(1520) + " (*.ufk)|*.UFK");
    EXPECT_EQ(ufk, "");

    TSingleList f, g, p;
    Fill(f, {1, 10});
    Fill(g, {0, -20});
    Fill(p, {-45, -90});
    name = FDir / "b.bd";
    EXPECT_TRUE(SaveBodeFile(FDialogs, f, g, p, name, FInfo, false));
    EXPECT_NE(test::TempDir::Read(name).find(" 1.00000000000000E+0001 -2.00000000000000E+0001 -9.00000000000000E+0001\r\n"),
              std::string::npos);
}

// Runs the independent numpy reader on a file; its rows, or nothing when python or numpy is missing.
std::optional<std::vector<std::vector<double>>> ReadWithNumpy(const std::string& file) {
    const std::string command = "/usr/bin/python3 " + std::string(VELIX_SOURCE_DIR) + "/tools/read_datafile.py '" + file + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    if (pclose(pipe) != 0) return std::nullopt;
    std::vector<std::vector<double>> rows;
    std::istringstream lines(output);
    std::string line;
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
    WriteXYFile(FDir / "n.xy", y, t, FInfo);
    const auto sim = ReadWithNumpy(FDir / "n.sim");
    if (!sim) GTEST_SKIP() << "python3 with numpy is not available";
    const auto xy = ReadWithNumpy(FDir / "n.xy");
    ASSERT_TRUE(xy);
    ASSERT_EQ(sim->size(), 4u);
    ASSERT_EQ(xy->size(), 4u);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ((*sim)[i].size(), 2u);
        // 15 significant digits are written: the value read back is the float within 1e-14.
        EXPECT_NEAR((*sim)[i][0], static_cast<double>(t.GetValue(i)), 1e-14 * std::abs(static_cast<double>(t.GetValue(i))));
        EXPECT_NEAR((*sim)[i][1], static_cast<double>(y.GetValue(i)), 1e-14 * std::abs(static_cast<double>(y.GetValue(i))));
        EXPECT_NEAR((*xy)[i][0], static_cast<double>(y.GetValue(i)), 1e-14 * std::abs(static_cast<double>(y.GetValue(i))));
        EXPECT_EQ(static_cast<float>((*sim)[i][1]), y.GetItem(i)->Value);
    }
}

}  // namespace
}  // namespace velix
