// The records of the blocks that carry parameter value lines (the plug-in host block and the
// three model-library blocks) on arbitrary bytes; the first byte chooses the block, the rest is
// its record after the type line. A record is read as the system-file reader reads it; one that
// was taken is written, read into a new block and must write the same bytes. The block is then
// used without its library as a diagram uses it: the run check, its dialog's parameter list,
// its face and its documentation row.
#include "blocks/coupling/modellib/ModelLibrary.h"
#include "blocks/coupling/userdll/User1.h"
#include "tests/fuzz/SystemUse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  if (size == 0) return 0;
  constexpr int32_t kTypes[] = {coupling::TUser1::kTypeId, coupling::TAlaska::kTypeId,
                                coupling::TNeuroModel::kTypeId, coupling::TFuzzyTECH::kTypeId};
  const int32_t typeId = kTypes[data[0] % 4];
  fuzz::TQuietForm quiet;
  TMainForm& form = quiet.Form;
  form.FileVersion = shell::VersionToBuildNumber(shell::kProgramFileVersion);
  const std::string input =
      "[Block #0]\r\n" + std::to_string(typeId) + "\r\n" + std::string(fuzz::AsText(data + 1, size - 1));
  model::TBlock* block = fuzz::ReadBlockRecord(form, input);
  if (block == nullptr) return 0;
  FUZZ_CHECK(block->TypeId == typeId);
  const std::string record = fuzz::RecordOf(*block);
  {
    fuzz::TQuietForm again;
    again.Form.FileVersion = form.FileVersion;
    model::TBlock* back = fuzz::ReadBlockRecord(again.Form, record);
    FUZZ_CHECK(back != nullptr);
    FUZZ_CHECK(fuzz::RecordOf(*back) == record);
  }
  (void)block->CanSimulate();
  fuzz::DialogValues(form);
  fuzz::PaintSystem(form);
  rtl::TTextWriter doc;
  block->WriteParToDocFile(doc);
  return 0;
}
