/*
 * Loads numbered texts and shows a box, replacing it with the missing-text box when any part is
 * marked missing.
 */
#include "shell/BoxText.h"

#include "foundation/MessageBoxes.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"

namespace velix {

TBoxText NumberedText(int32_t id) {
  std::string text = LoadResString(id);
  // An empty lookup result is the only sign of a missing number.
  const bool missing = text.empty();
  return {std::move(text), missing};
}

int ShowBox(TUiServices& ui, const TBoxText& text, const TBoxText& caption, unsigned flags) {
  if (text.Missing || caption.Missing) return ui.MessageBox(kMissingTextMessage, kMissingTextCaption, flags);
  return ui.MessageBox(text.Text, caption.Text, flags);
}

}  // namespace velix
