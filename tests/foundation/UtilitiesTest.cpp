#include "foundation/RunTimeErrors.h"
#include "foundation/Utilities.h"
#include "platform/rtl/TextFile.h"

#include <gtest/gtest.h>

#include <chrono>

namespace velix {
namespace {

TEST(Utilities, VersionToBuildNumber) {
    EXPECT_EQ(VersionToBuildNumber("6.0.3.112"), 112);
    EXPECT_EQ(VersionToBuildNumber("77"), 77);
    EXPECT_EQ(VersionToBuildNumber(GetProgramFileVersion()), 268);
    EXPECT_THROW(VersionToBuildNumber("6.0.3.x"), EConvertError);
    EXPECT_THROW(VersionToBuildNumber("6.0."), EConvertError);
}

TEST(Utilities, SkipToLineContainingStandsAfterTheMarker) {
    rtl::TTextReader reader;
    reader.SetText("a\r\n[Block #3]\r\nnext\r\n");
    EXPECT_TRUE(SkipToLineContaining(reader, "[Block #"));
    EXPECT_EQ(reader.ReadLn(), "next");
    EXPECT_FALSE(SkipToLineContaining(reader, "[block"));
    EXPECT_TRUE(reader.Eof());
}

TEST(Utilities, WaitMillisecondsWaitsAtLeastThatLong) {
    const auto start = std::chrono::steady_clock::now();
    WaitMilliseconds(3.5);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(3500));
    EXPECT_EQ(IntMin(-3, 2), -3);
    EXPECT_EQ(IntMax(-3, 2), 2);
}

}  // namespace
}  // namespace velix
