/*
 * Keeps one environment per main form in a process-wide map: a registered environment wins,
 * otherwise a default one is created on first use and owned by the map, together with a fallback
 * message list. Passing null to SetSinkEnvironment erases the form's entry, owned defaults
 * included, so references handed out earlier from those defaults no longer refer to live objects.
 */
#include "blocks/display/SinkEnvironment.h"

#include <map>
#include <memory>

#include "blocks/display/MessageList.h"
#include "model/Block.h"
#include "model/DialogNote.h"
#include "shell/MainForm.h"

namespace velix::display {
namespace {

struct TFormState {
  TSinkEnvironment* Registered = nullptr;
  std::unique_ptr<TSinkEnvironment> Own;
  std::unique_ptr<TMessageList> OwnMessages;
};

std::map<const TMainForm*, TFormState>& States() {
  static std::map<const TMainForm*, TFormState> states;
  return states;
}

}  // namespace

TSinkEnvironment& SinkEnvironment(const TMainForm* form) {
  TFormState& s = States()[form];
  if (s.Registered) return *s.Registered;
  if (!s.Own) s.Own = std::make_unique<TSinkEnvironment>();
  return *s.Own;
}

void SetSinkEnvironment(const TMainForm* form, TSinkEnvironment* env) {
  if (env == nullptr) {
    States().erase(form);
    return;
  }
  States()[form].Registered = env;
}

bool ShowParameterDialog(model::TBlock& block) {
  const TSinkEnvironment& env = SinkEnvironment(block.Owner());
  if (!env.ShowDialog) return false;
  model::NoteDialogOpened(block);
  // A dialog that is not available for this block (no value) counts as not accepted.
  const bool accepted = env.ShowDialog(block).value_or(false);
  model::NoteDialogClosed(block, accepted);
  return accepted;
}

TMessageList& MessagesOf(TMainForm* form) {
  TSinkEnvironment& env = SinkEnvironment(form);
  TMessageList* list = env.Messages;
  if (list == nullptr) {
    TFormState& s = States()[form];
    if (!s.OwnMessages) s.OwnMessages = std::make_unique<TMessageList>();
    list = s.OwnMessages.get();
  }
  if (form != nullptr) list->BindOptions(form);
  return *list;
}

}  // namespace velix::display
