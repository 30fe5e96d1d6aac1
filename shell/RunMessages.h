#pragma once
// Message boxes of the run whose texts are numbered texts of the string table. A missing text
// shows "String-Resource nicht gefunden!" under "Fehler" with the caller's flags.
#include <cstdint>
#include <string>

#include "platform/UiServices.h"

namespace velix::shell {

inline constexpr const char* kProgramCaption = "RT-VELIX";

// Message texts the run shows.
inline constexpr int32_t kMsgSimulationErrorCaption = 1116;  // caption of 1134
inline constexpr int32_t kMsgAlgebraicLoop = 1124;
inline constexpr int32_t kMsgRealTimeViolation = 1129;      // followed by the lateness in s
inline constexpr int32_t kMsgOutputOutOfRange = 1130;       // followed by the range limit
inline constexpr int32_t kMsgRangeCaption = 1131;
inline constexpr int32_t kMsgNoBlocks = 1134;
inline constexpr int32_t kTextRunning = 1239;               // status bar while running
inline constexpr int32_t kTextPause = 1453;                 // status bar while paused

// A run whose step size or step count cannot be used is refused with these.
inline constexpr const char* kStepSizeNotPositiveText = "Die Schrittweite muss größer als 0 sein.";
inline constexpr const char* kStepTotalOutOfRangeText =
    "Endzeit und Schrittweite ergeben keine gültige Schrittzahl (0 bis 2147483647 Schritte).";

int32_t RunMsgBoxIds(TUiServices& ui, int32_t textId, int32_t captionId, unsigned flags);
int32_t RunMsgBoxIdCaption(TUiServices& ui, int32_t textId, const std::string& caption, unsigned flags);

}  // namespace velix::shell
