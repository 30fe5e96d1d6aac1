#pragma once
// The table of block types: type id, class, type name, pins, face size at 100 percent and the
// keyword of version-0 files. Every block is created through TMainForm::CreateBlock, which asks
// this table; a type whose class is not built yet is created as a placeholder block that keeps
// its record.
#include <cstdint>
#include <string_view>
#include <vector>

namespace velix {
class TMainForm;
}
namespace velix::model {
class TBlock;
}

namespace velix::shell {

// Creates a block of the class, not yet in the block list.
using TBlockCreator = model::TBlock* (*)(TMainForm* owner, int32_t parentIndex, bool passive);

struct TBlockClassInfo {
  int32_t TypeId;
  const char* ClassName;
  const char* TypeName;  // UTF-8
  int Inputs, Outputs;
  int Width, Height;
  const char* Keyword;    // version-0 keyword (UTF-8), nullptr when the type has none
  TBlockCreator Create;   // nullptr: the class is not built; a placeholder stands in
};

const std::vector<TBlockClassInfo>& BlockClassTable();
// The entry of a type id; nullptr when the id has no class.
const TBlockClassInfo* FindBlockClass(int32_t typeId);
// The type id of a version-0 keyword line (ASCII letters upper-cased, compared exactly);
// -1 when it is no keyword.
int32_t KeywordToTypeId(std::string_view keyword);

// A class built outside this table's translation unit (tests, plug-ins of the build) may take
// the place of a type's creator for the life of the process.
void SetBlockCreator(int32_t typeId, TBlockCreator create);

}  // namespace velix::shell
