/*
 * Checks three helpers on fixed inputs: the build number taken from a version text, a text reader
 * moved past the first line that holds a marker, and a wait that spins on an injected fake clock.
 */
#include "foundation/RunTimeErrors.h"
#include "foundation/Utilities.h"
#include "platform/rtl/TextFile.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"

namespace velix {
namespace {

TEST(Utilities, VersionToBuildNumber) {
    EXPECT_EQ(VersionToBuildNumber("6.0.3.112"), 112);
    EXPECT_EQ(VersionToBuildNumber("77"), 77);
    // The program's own file version must carry build 268, so this expectation follows the version
    // built in.
    EXPECT_EQ(VersionToBuildNumber(GetProgramFileVersion()), 268);
    EXPECT_THROW(VersionToBuildNumber("6.0.3.x"), EConvertError);
    EXPECT_THROW(VersionToBuildNumber("6.0."), EConvertError);
}

TEST(Utilities, SkipToLineContainingStandsAfterTheMarker) {
    rtl::TTextReader reader;
    reader.SetText("a\r\n[Block #3]\r\nnext\r\n");
    EXPECT_TRUE(SkipToLineContaining(reader, "[Block #"));
    EXPECT_EQ(reader.ReadLn(), "next");
    // Only an empty rest follows "next", so the search fails and leaves the reader at its end.
    EXPECT_FALSE(SkipToLineContaining(reader, "[block"));
    EXPECT_TRUE(reader.Eof());
}

TEST(Utilities, WaitMillisecondsSpinsOnTheClockForThatLong) {
    TFakeClock clock(1'000'000, 100);  // microseconds
    WaitMilliseconds(3.5, clock);
    EXPECT_EQ(clock.Now(), 3600);
    EXPECT_EQ(clock.SpinCount(), 3500);
    EXPECT_EQ(clock.SleepCount(), 0) << "a wait shorter than the timer's resolution must not sleep";
    // 0.0005 ms is half a microsecond tick and still costs one whole tick: 3600 becomes 3601.
    WaitMilliseconds(0.0005, clock);  // part of a tick still waits one
    EXPECT_EQ(clock.Now(), 3601);
    // A negative wait returns at once, so the clock stays at 3601.
    WaitMilliseconds(-1, clock);
    EXPECT_EQ(clock.Now(), 3601);
    EXPECT_EQ(IntMin(-3, 2), -3);
    EXPECT_EQ(IntMax(-3, 2), 2);
}

}  // namespace
}  // namespace velix
