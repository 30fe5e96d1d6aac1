/*
 * Keeps a single note of the block whose dialog is open: its record at opening, then whether the
 * dialog closed and with OK. Calls go open, close, take, and taking always clears the note. Blocks
 * of types passed to TakeNoRecordAroundDialog leave the note empty, so taking returns false.
 */
#include "model/DialogNote.h"

#include <set>
#include <string>

#include "model/Block.h"
#include "platform/rtl/TextFile.h"

namespace velix::model {
namespace {

struct TDialogNote {
  const TBlock* Block = nullptr;
  std::string Record;
  bool Closed = false, Accepted = false;
};

TDialogNote& Note() {
  static TDialogNote note;
  return note;
}

std::string RecordOf(TBlock& block) {
  rtl::TTextWriter w;
  block.WriteToFile(w);
  return w.Bytes();
}

std::set<int32_t>& Unnoted() {
  static std::set<int32_t> types;
  return types;
}

}  // namespace

void TakeNoRecordAroundDialog(int32_t typeId) { Unnoted().insert(typeId); }

void NoteDialogOpened(TBlock& block) {
  if (Unnoted().count(block.TypeId)) {
    Note() = {};
    return;
  }
  Note() = {&block, RecordOf(block), false, false};
}

void NoteDialogClosed(const TBlock& block, bool accepted) {
  TDialogNote& n = Note();
  if (n.Block != &block) return;
  n.Closed = true;
  n.Accepted = accepted;
}

bool TakeUnchangedDialogNote(TBlock& block) {
  TDialogNote n = std::move(Note());
  Note() = {};
  // A close noted for another block, or no close at all, gives false; the record is written again
  // here to compare it with the one from the opening.
  return n.Block == &block && n.Closed && !n.Accepted && n.Record == RecordOf(block);
}

}  // namespace velix::model
