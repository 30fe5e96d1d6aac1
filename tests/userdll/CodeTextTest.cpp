// A plug-in block in generated code: the recording plug-in's GenerateCCode is asked once per
// call number with the mode word, and its chunks, naming the block's variable, reach the C body.
#include "codegen/CodeGenerator.h"
#include "codegen/EmitterTable.h"
#include "tests/userdll/UserDllFixture.h"

namespace velix::coupling::test {
namespace {

TEST_F(UserDllTest, ThePlugInsCodeTextReachesTheGeneratedBody) {
  TUser1* u = Add("Regler");
  ASSERT_TRUE(u->Bound());
  ASSERT_NE(u->Exports().GenerateCCode, nullptr);
  codegen::TCCodeConfigObject config;
  config.SetDefaults(dir.string());
  config.Params.ParameterAsConstant = true;
  const codegen::TEmitter* emit = codegen::ProgramEmitters().Find(TUser1::kTypeId);
  ASSERT_NE(emit, nullptr);
  codegen::TCodeGenerator g(b.Form, config, {}, codegen::ProgramEmitters(), {});
  const int32_t index = b.Form.BlockList.IndexOf(u);
  Calls();
  EXPECT_EQ((*emit)(g, *u, index, 2), 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GenerateCCode Regler mode=65538 k=0",
                                               "GenerateCCode Regler mode=65538 k=1"}));
  const std::string v = codegen::TCodeGenerator::StructName(*u, index);
  std::vector<std::string> body;
  for (const std::string& l : g.CBody().Lines) body.push_back(l.substr(l.find_first_not_of(' ')));
  EXPECT_EQ(body, (std::vector<std::string>{"/* " + v + " pass 2 part 0 */", "/* " + v + " pass 2 part 1 */"}));
}

}  // namespace
}  // namespace velix::coupling::test
