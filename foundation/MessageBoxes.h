#pragma once
// Message boxes whose text (and caption) are numbered texts of the string table. When a text is
// missing, the box says so instead, with the caller's flags, so a Yes/No question still returns
// a button.
#include "platform/UiServices.h"

#include <cstdint>
#include <string>

namespace velix {

inline constexpr const char* kMissingTextMessage = "String-Resource nicht gefunden!";
inline constexpr const char* kMissingTextCaption = "Fehler";

// Text and caption by number; returns the button pressed (IDOK, IDYES, ...).
int32_t MsgBoxIds(TUiServices& ui, int32_t textId, int32_t captionId, uint16_t flags);
// Text by number, caption as given.
int32_t MsgBoxIdCaption(TUiServices& ui, int32_t textId, const std::string& caption, uint16_t flags);
// Information box for functions that are not available yet.
void ShowNotImplemented(TUiServices& ui);

}  // namespace velix
