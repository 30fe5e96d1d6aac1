#pragma once
// Numbers and texts of the messages the run shows; boxes by number go through the
// foundation's MsgBoxIds and MsgBoxIdCaption.
#include <cstdint>
#include <string>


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

// A block switched the run into single-step mode where nobody can step it on (no display).
inline constexpr const char* kUnansweredPauseText =
    "Einzelschrittmodus: ohne Anzeige kann niemand weiterschalten, die Simulation läuft weiter.";

// Refuses a run with blocks of a type this version cannot compute; the blocks follow, one a line.
inline constexpr const char* kBlocksWithoutClassText =
    "Diese Blöcke können von dieser Programmversion nicht berechnet werden. Schalten Sie sie passiv "
    "oder entfernen Sie sie:";

}  // namespace velix::shell
