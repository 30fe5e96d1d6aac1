// Readers of outside text get garbage: they refuse it or raise their error, never read or write
// out of bounds (run under the sanitizers to see the difference).
#include "foundation/DataFiles.h"
#include "foundation/RunTimeErrors.h"
#include "foundation/TransferFunctionClipboard.h"
#include "tests/platform/PlatformTempDir.h"

#include <gtest/gtest.h>

#include <random>

namespace velix {
namespace {

std::string RandomText(std::mt19937& random) {
    static const char* const kPieces[] = {"KONTRIX-UFK", "\n\r", "\r\n", "\n", " ", "-", "1", "20", "21", "99999999999",
                                          "-1", "2.5e3", "e", ".", "x", "! ", "[Version]", "\t", "1E4932", "0"};
    std::string text;
    const size_t count = random() % 40;
    for (size_t i = 0; i < count; ++i) text += kPieces[random() % std::size(kPieces)];
    return text;
}

TEST(ReadersRobustness, RandomTextIsRefusedOrReadWithinBounds) {
    std::mt19937 random(11);
    test::TempDir dir;
    for (int round = 0; round < 300; ++round) {
        const std::string text = RandomText(random);
        TTransFctData data;
        try {
            if (ParseTransferFunctionClipboardText(text, data) == TClipboardParse::Ok) {
                EXPECT_LE(data.m, TTransFctData::kMaxDegree);
                EXPECT_LE(data.n, TTransFctData::kMaxDegree);
            }
        } catch (const EConvertError&) {
        }
        const std::string file = dir.Write("r.ufk", text);
        TProjectInfo info;
        try {
            if (ReadTransferFunctionFile(file, data, info) == TTransferFunctionRead::Ok) {
                // A negative degree is read (no coefficient); none beyond the arrays.
                EXPECT_LE(data.m, TTransFctData::kMaxDegree);
                EXPECT_LE(data.n, TTransFctData::kMaxDegree);
            }
        } catch (const EInOutError&) {
        }
        TSingleList xs, ys;
        try {
            ReadXYFile(file, xs, ys, info);
        } catch (const EInOutError&) {
        }
        EXPECT_EQ(xs.Count(), ys.Count());
    }
}

}  // namespace
}  // namespace velix
