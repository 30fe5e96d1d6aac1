// Module start (once) and the wrapping millisecond tick from the injected clock.
#include "animation/ModuleStart.h"
#include "animation/SearchPaths.h"
#include "foundation/Settings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace velix::anx {
namespace {

// The store is written under the registry path that the module reads, so the module's start has an
// older search path to pick up; the store's root is named by process id and cleared first, so no
// earlier store can add to it.
TEST(ModuleStart, ReadsSettingsAndOlderSearchPathsOnce) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("velix_anx_start_" + std::to_string(getpid()));
  fs::remove_all(root);
  TSettingsStore store(root.string());
  store.WriteString("Software\\Tessor Engineering\\Kontrix 98\\VELIX\\Search Paths", "Path 1",
                    "C:\\Alt");
  // The start changes process-wide general settings and search paths, so both are saved or cleared
  // again at the end and later tests see them unchanged.
  const TKXOptions saved = GeneralSettings();
  EXPECT_TRUE(StartAnimationModule(store));
  EXPECT_EQ(SearchPaths(), (std::vector<std::string>{"C:\\Alt"}));
  EXPECT_FALSE(StartAnimationModule(store));
  SetGeneralSettings(saved);
  SearchPaths().clear();
  fs::remove_all(root);
}

TEST(ModuleStart, TickCountWrapsAt32Bits) {
  // The clock starts at 2^32 − 5 ms, which is 0xFFFFFFFB; advancing 12 gives 2^32 + 7, whose low
  // 32 bits are 7, while TicksSince still yields 12 by unsigned wraparound.
  TFakeClock clock(1000, (int64_t{1} << 32) - 5);  // 5 ms before the wrap
  SetAnimationClock(&clock);
  const uint32_t start = AnimationTickCount();
  EXPECT_EQ(start, 0xFFFFFFFBu);
  clock.Advance(12);
  EXPECT_EQ(AnimationTickCount(), 7u);
  EXPECT_EQ(TicksSince(start), 12u);
  // The fake clock is unset before it goes out of scope, so no later call reads it.
  SetAnimationClock(nullptr);
}

}  // namespace
}  // namespace velix::anx
