/*
 * Shows numbered texts of the string library in the UI services' message box and returns the
 * button pressed. FindText gives no value when no library is loaded or the number is absent.
 */
#include "foundation/MessageBoxes.h"

#include "foundation/StringLibrary.h"

namespace velix {

namespace {

std::optional<std::string> FindText(int32_t id) {
    const TStringTable* table = StringLibrary();
    if (!table) return std::nullopt;
    return table->Find(id);
}

}  // namespace

int32_t MsgBoxIds(TUiServices& ui, int32_t textId, int32_t captionId, uint16_t flags) {
    const std::optional<std::string> text = FindText(textId);
    const std::optional<std::string> caption = FindText(captionId);
    // Both lookups run before the check, so a missing caption alone also replaces a found text.
    if (!text || !caption) return ui.MessageBox(kMissingTextMessage, kMissingTextCaption, flags);
    return ui.MessageBox(*text, *caption, flags);
}

int32_t MsgBoxIdCaption(TUiServices& ui, int32_t textId, const std::string& caption, uint16_t flags) {
    const std::optional<std::string> text = FindText(textId);
    if (!text) return ui.MessageBox(kMissingTextMessage, kMissingTextCaption, flags);
    return ui.MessageBox(*text, caption, flags);
}

void ShowNotImplemented(TUiServices& ui) {
    ui.MessageBox("Noch nicht implementiert (aber wir arbeiten daran!)", "RT-VELIX", MB_OK | MB_ICONINFORMATION);
}

}  // namespace velix
