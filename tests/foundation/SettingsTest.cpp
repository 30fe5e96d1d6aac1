/*
 * Checks how general settings are read from a settings store into TKXOptions, how reals are turned
 * into text by those settings, and how the program picks its working folder. The settings tests
 * write values under kSection into a fresh store in a temporary folder, call ReadGeneralSettings
 * or its animation variant, and compare the fields that come back. The FloatText tests pass
 * options either directly or through SetGeneralSettings, which sets global state, so each test
 * that changes the global settings puts the defaults back before it ends. The working-directory
 * tests move the process's current folder, which the fixture restores after every test.
 */
#include "foundation/FloatText.h"
#include "foundation/RunTimeErrors.h"
#include "foundation/Settings.h"
#include "foundation/WorkingDirectory.h"
#include "platform/SettingsStore.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/RealText.h"
#include "tests/platform/PlatformTempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace velix {
namespace {

// The subkey under which every general value is written, so that ReadGeneralSettings finds what
// the tests store.
const std::string kSection = std::string(kSettingsKey) + "\\General Settings";

// An empty store gives every field its default, even where the options held an older value
// ("stale" becomes empty), and reading creates kSettingsKey.
TEST(Settings, EmptyStoreGivesDefaultsAndCreatesTheKey) {
    test::TempDir dir;
    TSettingsStore store(dir.Path());
    TKXOptions options;
    options.DefaultUser = "stale";
    ReadGeneralSettings(store, options);
    EXPECT_FALSE(options.AutoInfoOpen);
    EXPECT_TRUE(options.AutoInfoSave);
    EXPECT_EQ(options.DefaultUser, "");
    EXPECT_EQ(options.TempPath, SystemTempFolder());
    EXPECT_EQ(options.DefaultLineWidth, 2);
    EXPECT_EQ(options.DefaultFloatWidth, 16);
    EXPECT_EQ(options.DefaultFloatPrecision, 12);
    EXPECT_EQ(options.DefaultFloatNotation, 0);
    EXPECT_TRUE(options.TooltipHelp);
    EXPECT_FALSE(options.CreateBakFiles);
    EXPECT_EQ(options.DefaultColors[0], 0x000000u);
    // Colours are packed as 0x00BBGGRR, so pure blue (0, 0, 255) reads as 0xFF0000.
    EXPECT_EQ(options.DefaultColors[1], 0xFF0000u);   // (0, 0, 255) as 0x00BBGGRR
    EXPECT_EQ(options.DefaultColors[7], 0x008080u);   // (128, 128, 0)
    EXPECT_EQ(options.DefaultColors[14], 0xC0C0C0u);
    EXPECT_TRUE(store.KeyExists(kSettingsKey));
}

// Each value tests one parsing rule: hex behind "0x", a non-number falling back to the default, a
// bool true for any non-zero value, and bytes keeping their low eight bits.
TEST(Settings, ValuesAreDecimalOrHexAndBytesKeepTheLowBits) {
    test::TempDir dir;
    TSettingsStore store(dir.Path());
    const std::pair<const char*, const char*> values[] = {
        {"Default Float Width", "0x10"},  {"Default Float Precision", "abc"}, {"Default Line Width", "300"},
        {"Auto Info Open", "2"},          {"Auto Info Save", "0"},            {"Default User", "Müller"},
        {"Default Color 3", "0X00FF00"},  {"Default Color 4", ""},            {"Create Bak Files", "0x1"},
        {"Default Grid Mode", "-1"},      {"Temp Path", "/var/tmp"},
    };
    for (const auto& [name, value] : values) ASSERT_TRUE(store.WriteString(kSection, name, value));
    TKXOptions options;
    ReadGeneralSettings(store, options);
    EXPECT_EQ(options.DefaultFloatWidth, 16);
    EXPECT_EQ(options.DefaultFloatPrecision, 12);
    // 300 is 0x12C; the byte keeps 0x2C, which is 44.
    EXPECT_EQ(options.DefaultLineWidth, 44);
    EXPECT_TRUE(options.AutoInfoOpen);
    EXPECT_FALSE(options.AutoInfoSave);
    EXPECT_EQ(options.DefaultUser, "Müller");
    EXPECT_EQ(options.DefaultColors[3], 0x00FF00u);
    EXPECT_EQ(options.DefaultColors[4], 0x808000u);  // empty: the default (0, 128, 128)
    EXPECT_TRUE(options.CreateBakFiles);
    // -1 keeps its low eight bits, 0xFF, which is 255.
    EXPECT_EQ(options.DefaultGridMode, 255);
    EXPECT_EQ(options.TempPath, "/var/tmp");
}

TEST(Settings, IntegerTextIsDecimalOrHexBehindZeroX) {
    // An 8-bit field with default 12 and a 32-bit colour with default 0x000000 (black).
    struct Case {
        const char* text;
        int precision;       // "Default Float Precision"
        uint32_t colour;     // "Default Color 0"
    };
    const Case cases[] = {
        {"10", 10, 10},
        {"0x0A", 10, 10},
        {"0x00000000A", 10, 10},           // leading zeros beyond eight digits: still 10
        {"0x0FFFFFFFF", 255, 0xFFFFFFFFu}, // the largest 32-bit value
        {"0x100000000", 12, 0},            // beyond 32 bits: no number, the default
        {"$A", 12, 0},                     // "$" is no prefix of a settings value
        {"-$A", 12, 0},
        {"0x", 12, 0},
        {"0xG", 12, 0},
    };
    // Each case gets its own folder and store, so no value from an earlier case can be read.
    for (const Case& c : cases) {
        test::TempDir dir;
        TSettingsStore store(dir.Path());
        ASSERT_TRUE(store.WriteString(kSection, "Default Float Precision", c.text));
        ASSERT_TRUE(store.WriteString(kSection, "Default Color 0", c.text));
        TKXOptions options;
        ReadGeneralSettings(store, options);
        EXPECT_EQ(options.DefaultFloatPrecision, c.precision) << c.text;
        EXPECT_EQ(options.DefaultColors[0], c.colour) << c.text;
    }
}

// The animation variant reads only under kAnimationSettingsKey: a width stored under the main key
// leaves the default 16, and its temporary path is expected as "C:\TEMP" rather than the system
// folder.
TEST(Settings, AnimationPlugInReadsItsOwnKey) {
    test::TempDir dir;
    TSettingsStore store(dir.Path());
    ASSERT_TRUE(store.WriteString(kSection, "Default Float Width", "20"));
    TKXOptions options;
    ReadGeneralSettingsAnimation(store, options);
    EXPECT_EQ(options.DefaultFloatWidth, 16);
    EXPECT_EQ(options.TempPath, "C:\\TEMP");
    ASSERT_TRUE(store.WriteString(std::string(kAnimationSettingsKey) + "\\General Settings", "Default Float Width", "20"));
    ReadGeneralSettingsAnimation(store, options);
    EXPECT_EQ(options.DefaultFloatWidth, 20);
}

// Notation 0 writes 1e11 in full and switches to an exponent at 1e12; false as the first argument
// right-aligns the text to the default width. Notation 1 gives four significant digits with a
// three-digit signed exponent; notation 2 gives three decimals, so 1e-5 rounds to 0.000.
TEST(FloatText, SettingsRealForm) {
    TKXOptions options = DefaultKXOptions("/tmp");
    EXPECT_EQ(FloatToStrCfgEx(true, 0.1L, options), "0.1");
    EXPECT_EQ(FloatToStrCfgEx(true, 1e-5L, options), "1E-5");
    EXPECT_EQ(FloatToStrCfgEx(true, 1e11L, options), "100000000000");
    EXPECT_EQ(FloatToStrCfgEx(true, 1e12L, options), "1E12");
    EXPECT_EQ(FloatToStrCfgEx(false, 0.5L, options), "             0.5");
    options.DefaultFloatNotation = 1;
    options.DefaultFloatPrecision = 4;
    EXPECT_EQ(FloatToStrCfgEx(true, 0.0L, options), "0.000E+000");
    options.DefaultFloatNotation = 2;
    options.DefaultFloatPrecision = 3;
    EXPECT_EQ(FloatToStrCfgEx(true, 0.0L, options), "0.000");
    EXPECT_EQ(FloatToStrCfgEx(true, 1e-5L, options), "0.000");
}

// FloatToStrCfg takes notation and precision from the global settings; restoring the defaults
// afterwards keeps later tests from seeing scientific form.
TEST(FloatText, UsesTheGlobalSettings) {
    TKXOptions options = DefaultKXOptions("/tmp");
    options.DefaultFloatNotation = 1;
    options.DefaultFloatPrecision = 6;
    SetGeneralSettings(options);
    EXPECT_EQ(FloatToStrCfg(1.5L), "1.50000E+000");
    SetGeneralSettings(DefaultKXOptions("/tmp"));
    EXPECT_EQ(FloatToStrCfg(1.5L), "1.5");
}

// Reals for files: the settings' form where it reads back as the value, else the exact form.
TEST(FloatText, FileFormReadsBackExactly) {
    // One expectation: the notation and precision set in the options, the value, and the text
    // FloatToStrCfgExact must give.
    struct Row {
        int Notation, Precision;
        long double Value;
        const char* Text;
    } const rows[] = {
        // general, 4 digits
        {0, 4, 1234.0L, "1234"},
        {0, 4, 0.5L, "0.5"},
        {0, 4, 1e30L, "1E30"},
        {0, 4, 1234.5678L, "1234.5678"},
        {0, 4, -1234.5678L, "-1234.5678"},
        {0, 4, -0.0L, "-0"},
        // fixed, 4 decimals
        {2, 4, 0.25L, "0.2500"},
        {2, 4, 1e20L, "1E20"},
        {2, 4, 0.00025L, "0.00025"},
        {2, 4, std::numeric_limits<long double>::denorm_min(), "4E-4951"},
        // scientific, 4 digits: 0.1 reads back from "1.000E-001" and stays in that form
        {1, 4, 0.1L, "1.000E-001"},
        {1, 4, 1.5L, "1.500E+000"},
        {1, 4, 1234.5678L, "1234.5678"},
        // the default general form with 12 digits
        {0, 12, 0.1L, "0.1"},
        {0, 12, 1.0L / 3, "0.33333333333333333334"},
        {0, 12, std::numeric_limits<long double>::denorm_min(), "3.64519953188E-4951"},
        {0, 12, HUGE_VALL, "INF"},
    };
    // Where the settings' form would not read back as the value, the exact form is expected:
    // 1234.5678 with four general digits would be 1235, so the full digits are written, and 1.0L/3
    // needs twenty digits.
    for (const Row& r : rows) {
        TKXOptions options = DefaultKXOptions("/tmp");
        options.DefaultFloatNotation = r.Notation;
        options.DefaultFloatPrecision = r.Precision;
        EXPECT_EQ(FloatToStrCfgExact(r.Value, options), r.Text) << r.Notation << "/" << r.Precision << " " << r.Text;
    }
    // The largest and the smallest values, whose rounded forms lie beyond the range or read as zero.
    const long double limits[] = {std::numeric_limits<long double>::max(), -std::numeric_limits<long double>::max(),
                                  std::numeric_limits<long double>::min(), 1e-4940L};
    // For every notation, the extremes need only parse back through rtl::ParseReal to exactly the
    // same long double.
    for (int notation = 0; notation <= 2; ++notation)
        for (long double x : limits) {
            TKXOptions options = DefaultKXOptions("/tmp");
            options.DefaultFloatNotation = notation;
            options.DefaultFloatPrecision = 4;
            const std::string text = FloatToStrCfgExact(x, options);
            long double back = 0;
            ASSERT_TRUE(rtl::ParseReal(text, back)) << text;
            EXPECT_EQ(back, x) << text;
        }
}

// A double is read back as a long double and then converted: its form stays short.
TEST(FloatText, FileFormOfDoubles) {
    // With four digits set globally, 1234.5678 as a double still comes out as the short decimal,
    // not as the long expansion of the double's binary value.
    TKXOptions options = DefaultKXOptions("/tmp");
    options.DefaultFloatPrecision = 4;
    SetGeneralSettings(options);
    EXPECT_EQ(FloatToStrCfgExact(0.1), "0.1");
    EXPECT_EQ(FloatToStrCfgExact(1234.5678), "1234.5678");
    EXPECT_EQ(FloatToStrCfgExact(1234.0L), "1234");
    EXPECT_EQ(FloatToStrCfgExact(1234.5678L), "1234.5678");
    // Restores the default global settings so the next tests start from them.
    SetGeneralSettings(DefaultKXOptions("/tmp"));
    EXPECT_EQ(FloatToStrCfgExact(0.1), "0.1");
}

// EnterWorkingDirectoryOf changes the process-wide current folder, so SetUp saves it and TearDown
// puts it back; FDir is the temporary folder each test builds under.
class WorkingDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override { FSaved = std::filesystem::current_path(); }
    void TearDown() override { std::filesystem::current_path(FSaved); }
    std::filesystem::path FSaved;
    test::TempDir FDir;
};

// The folder keeps its root separator when the program sits at a root (both "C:\" and "/"), and a
// bare file name has an empty folder.
TEST(WorkingDirectory, ProgramFolderOfKeepsTheRootSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Prog\\Sim.exe", "C:\\Prog"}, {"C:\\Sim.exe", "C:\\"}, {"/opt/velix/RTVelix", "/opt/velix"},
        {"/RTVelix", "/"},                 {"RTVelix", ""},
    };
    for (const auto& [file, folder] : cases) EXPECT_EQ(ProgramFolderOf(file), folder) << file;
}

// Without KX6INI.CFG the call enters the program's folder; once the file's first line names
// "work", the next call enters that folder instead, with the second line having no effect on the
// result.
TEST_F(WorkingDirectoryTest, EntersProgramFolderThenTheConfiguredOne) {
    std::filesystem::create_directories(FDir / "prog");
    std::filesystem::create_directories(FDir / "work");
    EnterWorkingDirectoryOf(FDir / "prog/RTVelix");
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), FDir / "prog"));
    FDir.Write("prog/KX6INI.CFG", FDir / "work" + "\r\nsecond line\r\n");
    EnterWorkingDirectoryOf(FDir / "prog/RTVelix");
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), FDir / "work"));
}

// The configured folder's name may come from a Windows peer (Windows-1252) or from an editor of
// this system (UTF-8): either names the folder "Übung €".
TEST_F(WorkingDirectoryTest, ConfiguredFolderWithUmlautsInEitherEncoding) {
    // The folder name in UTF-8 bytes: a capital U with umlaut and the euro sign.
    const std::string folder = FDir / "\xC3\x9C" "bung \xE2\x82\xAC";
    std::filesystem::create_directories(std::filesystem::path(folder));
    // The whole line in the one encoding or the other, the temporary folder's letters included.
    for (const std::string& name : {rtl::Utf8ToCp1252(folder), folder}) {
        FDir.Write("prog/KX6INI.CFG", name + "\r\n");
        EXPECT_NO_THROW(EnterWorkingDirectoryOf(FDir / "prog/RTVelix")) << name;
        EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(),
                                                std::filesystem::path(FDir / "\xC3\x9C" "bung \xE2\x82\xAC")))
            << name;
    }
}

// A configured folder that does not exist raises EInOutError, but only after the program's folder
// has been entered; a program folder that does not exist raises as well.
TEST_F(WorkingDirectoryTest, MissingConfiguredFolderRaisesAfterEnteringTheProgramFolder) {
    FDir.Write("prog/KX6INI.CFG", FDir / "missing" + "\r\n");
    EXPECT_THROW(EnterWorkingDirectoryOf(FDir / "prog/RTVelix"), EInOutError);
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), FDir / "prog"));
    EXPECT_THROW(EnterWorkingDirectoryOf(FDir / "nowhere/RTVelix"), EInOutError);
}

// Only a file of that name configures the folder; a folder called KX6INI.CFG is none.
TEST_F(WorkingDirectoryTest, AFolderNamedLikeTheConfigurationIsNoConfiguration) {
    // A directory named like the configuration neither raises nor moves the call away from the
    // program's folder.
    std::filesystem::create_directories(FDir / "prog/KX6INI.CFG");
    EXPECT_NO_THROW(EnterWorkingDirectoryOf(FDir / "prog/RTVelix"));
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), FDir / "prog"));
}

// An existing folder is entered as it is; a missing one falls back to SystemTempFolder().
TEST_F(WorkingDirectoryTest, TempDirectoryFallsBackToTheSystemFolder) {
    EnterTempDirectoryOf(FDir.Path());
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), FDir.Path()));
    EnterTempDirectoryOf(FDir / "missing");
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), SystemTempFolder()));
}

}  // namespace
}  // namespace velix
