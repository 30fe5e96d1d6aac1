#include <gtest/gtest.h>

#include "blocks/coupling/fuzzy/FuzzyDialogLogic.h"
#include "blocks/display/FileOutput.h"
#include "platform/rtl/FileExtension.h"
#include "studies/SuperblockEdit.h"

namespace velix {
namespace {

// A default extension is appended to a name whose own part has no dot, wherever the folders
// above it have one (a checkout or a user's folder named "v1.2", "/tmp/x.abc/").
TEST(FileExtension, OnlyTheFilesOwnNameCounts) {
  const struct {
    const char* Name;
    bool Has;
  } cases[] = {
      {"ergebnis", false},           {"ergebnis.sim", true},       {"v1.2/ergebnis", false},
      {"/tmp/a.b/c.d/ergebnis", false}, {"/tmp/a.b/ergebnis.XLS", true}, {"C:\\v1.2\\ergebnis", false},
      {"C:\\daten\\ergebnis.SIM", true}, {"A:ergebnis", false},      {".hidden", true},
      {"", false},                   {"dir.d/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(rtl::HasFileExtension(c.Name), c.Has) << c.Name;
}

TEST(FileExtension, DefaultExtensionsOfTheWriters) {
  EXPECT_EQ(display::TFileOutput::WithDefaultExtension("/tmp/v1.2/ergebnis"), "/tmp/v1.2/ergebnis.SIM");
  EXPECT_EQ(display::TFileOutput::WithDefaultExtension("/tmp/v1.2/ergebnis.dat"), "/tmp/v1.2/ergebnis.dat");
  EXPECT_EQ(studies::SuperblockEditFileName("/tmp/v1.2/regler"), "/tmp/v1.2/regler.SBL");
  EXPECT_EQ(studies::SuperblockEditFileName("regler.sbl"), "regler.sbl");
  EXPECT_EQ(fuzzy::WithFuzzyExtension("/tmp/v1.2/regler"), "/tmp/v1.2/regler.FUZ");
}

}  // namespace
}  // namespace velix
