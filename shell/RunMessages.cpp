/*
 * Shows message boxes whose text, and caption when given by number, are loaded as string
 * resources, falling back to a fixed text and caption when a load comes back empty.
 */
#include "shell/RunMessages.h"

#include "foundation/StringLibrary.h"

namespace velix::shell {

namespace {
constexpr const char* kMissingText = "String-Resource nicht gefunden!";
constexpr const char* kMissingCaption = "Fehler";
}  // namespace

int32_t RunMsgBoxIds(TUiServices& ui, int32_t textId, int32_t captionId, unsigned flags) {
  const std::string text = LoadResString(textId);
  const std::string caption = LoadResString(captionId);
  // If either string is empty, both text and caption are replaced, not only the missing one. The
  // flags are kept, and the caller gets the box's result either way.
  if (text.empty() || caption.empty()) return ui.MessageBox(kMissingText, kMissingCaption, flags);
  return ui.MessageBox(text, caption, flags);
}

int32_t RunMsgBoxIdCaption(TUiServices& ui, int32_t textId, const std::string& caption, unsigned flags) {
  const std::string text = LoadResString(textId);
  // Only the text can be missing here, yet the given caption is then replaced as well.
  if (text.empty()) return ui.MessageBox(kMissingText, kMissingCaption, flags);
  return ui.MessageBox(text, caption, flags);
}

}  // namespace velix::shell
