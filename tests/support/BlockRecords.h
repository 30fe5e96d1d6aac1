#pragma once
// A block's record as the system file holds it, and a record read back into a form as the
// system file's block section reads it: for the tests that take records apart and read them in.
#include <optional>
#include <stdexcept>
#include <string>

#include "model/Block.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "shell/SystemFile.h"

namespace velix::test {

// A block's record as the system file holds it.
inline std::string RecordOf(model::TBlock& block) {
  rtl::TTextWriter w;
  block.WriteToFile(w);
  return w.Bytes();
}

// A block record with its header, read into the form as a system file's block section reads it
// (the next record's header following it); null when the record is refused.
inline model::TBlock* ReadBlockRecord(TMainForm& form, const std::string& bytes) {
  rtl::TTextReader r;
  r.SetBytes(bytes + "[Block #1]\r\n");
  const std::optional<int32_t> typeId = shell::ReadBlockRecordHeader(form, r);
  if (!typeId || r.Failed()) return nullptr;
  model::TBlock* block = form.CreateBlock(*typeId, false, true, false, -1, false);
  if (block == nullptr) return nullptr;
  try {
    block->ReadFromFile(r);
    if (r.Failed()) throw std::runtime_error("record incomplete");
    block->PlaceOnDiagram(false);
    block->AfterLoad();
  } catch (const std::exception&) {
    form.BlockList.DeleteAndFree(form.BlockList.IndexOf(block));
    return nullptr;
  }
  return block;
}

}  // namespace velix::test
