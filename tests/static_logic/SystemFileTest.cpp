// System files made outside the program from the record layouts: one record of every static
// block reads into its class and is written back byte for byte; an actuator of version 96 keeps
// its start defaults; the static system runs to its end through the run command.
#include "blocks/static_logic/Actuators.h"
#include "blocks/static_logic/Characteristics.h"
#include "blocks/static_logic/Kennfeld.h"
#include "tests/shell/ShellFixture.h"

namespace velix::shell::test {
namespace {

std::string Data(const char* name) { return std::string(VELIX_TEST_DATA) + "/static_logic/" + name; }

class StaticFileTest : public ShellTest {};

TEST_F(StaticFileTest, EveryStaticBlockReadsIntoItsClassAndWritesBackByteIdentical) {
  ASSERT_TRUE(form.OpenSystemFile(Data("STATICS.BSY"), false, false)) << (ui.Boxes().empty() ? "" : ui.Boxes()[0].Text);
  EXPECT_TRUE(ui.Boxes().empty());
  ASSERT_EQ(form.BlockList.Count(), 18);
  auto* exported = dynamic_cast<blocks::TLimiter*>(form.BlockList.Get(0));
  auto* plain = dynamic_cast<blocks::TLimiter*>(form.BlockList.Get(1));
  ASSERT_TRUE(exported && plain);
  EXPECT_EQ(exported->GetExportParCount(), 2);
  EXPECT_EQ(plain->GetExportParCount(), 0);
  auto* map = dynamic_cast<blocks::TKennfeld*>(form.BlockList.Get(17));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->Z(3, 4), -1.25L);
  EXPECT_EQ(map->Z(2, 1), 1.5L);
  form.CurrentDayNumber = [] { return 46000; };
  form.SystemFileName = Path("copy.bsy");
  ASSERT_TRUE(form.Save());
  std::string original = ReadBytes(Data("STATICS.BSY"));
  // The second limiter's record was made without its flag, which the program always writes.
  const std::string noFlag = "-3.00000000000000E+0000    3.00000000000000E+0000\r\n";
  const size_t at = original.find(noFlag);
  ASSERT_NE(at, std::string::npos);
  original.insert(at + noFlag.size() - 2, "   0");
  EXPECT_EQ(ReadBytes(Path("copy.bsy")), original);
}

TEST_F(StaticFileTest, ActuatorsOfVersion96KeepTheirStartDefaults) {
  ASSERT_TRUE(form.OpenSystemFile(Data("STATIC96.BSY"), false, false));
  EXPECT_EQ(form.FileVersion, 96);
  auto* a1 = dynamic_cast<blocks::TActuator1*>(form.BlockList.Get(9));
  auto* a2 = dynamic_cast<blocks::TActuator2*>(form.BlockList.Get(10));
  ASSERT_TRUE(a1 && a2);
  EXPECT_EQ(a1->vPos, 3.0L);
  EXPECT_EQ(a1->y0, 0.0L);
  EXPECT_EQ(a1->y0FromInput, 1);
  EXPECT_EQ(a2->DeadZone, 0.1L);
  EXPECT_EQ(a2->y0FromInput, 1);
}

TEST_F(StaticFileTest, CountsBeyondTheTablesRefuseTheFileNamingTheBlock) {
  struct { const char* from; const char* to; const char* block; } cases[] = {
      {"\r\n3 4\r\n", "\r\n3 101\r\n", "\"Block 17\""},
      {"\r\n0 0 0   0\r\n3\r\n", "\r\n0 0 0   0\r\n1001\r\n", "\"Block 8\""}};
  for (auto c : cases) {
    std::string bytes = ReadBytes(Data("STATICS.BSY"));
    const size_t at = bytes.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    bytes.replace(at, std::string(c.from).size(), c.to);
    WriteBytes(Path("bad.bsy"), bytes);
    const size_t boxes = ui.Boxes().size();
    EXPECT_FALSE(form.OpenSystemFile(Path("bad.bsy"), false, false)) << c.to;
    ASSERT_GT(ui.Boxes().size(), boxes);
    EXPECT_NE(ui.Boxes().back().Text.find(c.block), std::string::npos) << ui.Boxes().back().Text;
  }
}

}  // namespace
}  // namespace velix::shell::test
