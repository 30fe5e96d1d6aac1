/*
 * Provides one shared list of named instruction-list programs, which the end-to-end and formatter
 * tests walk in the same order. The programs cover on-delay and pulse timers, edge triggers, up
 * and down counters, nested parentheses, REAL arithmetic with type conversions, a JMPL jump table
 * with a backward loop, and a conditional return. Each name is the key under which EndToEndTest
 * looks up the program's cycles in the trace file. That test also requires the file to hold
 * exactly as many programs as this list.
 */
#pragma once
// The instruction-list programs the compiler tests run end to end. Their expected traces come
// from tools/plc_program_traces.py (an independent model of the same programs, written from the
// IEC semantics of the instructions and function blocks), stored in
// tests/data/plc_compiler/program_traces.txt.
#include <string>
#include <vector>

namespace velix::plc {

// A program and its trace key. The names must differ, or the trace-count check in EndToEndTest
// cannot match.
struct TestProgram {
  std::string name;
  std::string source;  // editor text: UTF-8, LF
};

// Built once on the first call as a function-local static and returned by reference, so every
// caller sees the same objects in the same order.
inline const std::vector<TestProgram>& TestPrograms() {
  // Each raw string starts right at PROGRAM and ends with a line break after the last statement.
  // In klammern, for example, A=2, B=3, C=5, D=1 gives Y = ((2 + 3·2) − (5 − 1)) / 2 = 2. In
  // ampel, Phase steps 0, 1, 2 and back to 0, one step each time T1.Q is set.
  static const std::vector<TestProgram> programs = {
      {"ampel", R"(PROGRAM Ampel
(* Ampelfolge: Rot, Grün, Gelb; jede Phase hält, bis der Zeitgeber abläuft *)
VAR_INPUT
    Freigabe : BOOL;
END_VAR
VAR_OUTPUT
    Rot, Gelb, Gruen : BOOL;
    Phase : INT;
END_VAR
VAR
    T1 : TON;
    Dauer : TIME := TIME#30ms;
END_VAR
         LD    Freigabe
         ST    T1.IN
         LD    Dauer
         ST    T1.PT
         CAL   T1
         LD    T1.Q
         JMPCN anzeige
         LD    FALSE      (* Zeitgeber neu starten *)
         ST    T1.IN
         CAL   T1
         LD    Phase
         ADD   1
         ST    Phase
         LT    3
         JMPC  anzeige
         LD    0
         ST    Phase
anzeige: LD    Phase
         EQ    0
         ST    Rot
         LD    Phase
         EQ    1
         ST    Gruen
         LD    Phase
         EQ    2
         ST    Gelb
)"},
      {"zaehler", R"(PROGRAM Zaehler
VAR_INPUT
    Taste, Ruecksetzen : BOOL;
END_VAR
VAR_OUTPUT
    Stand, Rest, Flanken : INT;
    Voll, Leer : BOOL;
END_VAR
VAR
    Auf : R_TRIG;
    Ab : F_TRIG;
    Hoch : CTU;
    Runter : CTD;
END_VAR
         LD    Taste
         ST    Auf.CLK
         CAL   Auf
         LD    Taste
         ST    Ab.CLK
         CAL   Ab
         LD    Auf.Q
         ST    Hoch.CU
         LD    Ruecksetzen
         ST    Hoch.R
         LD    3
         ST    Hoch.PV
         CAL   Hoch
         LD    Ab.Q
         ST    Runter.CD
         LD    Ruecksetzen
         ST    Runter.LD
         LD    2
         ST    Runter.PV
         CAL   Runter
         LD    Hoch.CV
         ST    Stand
         LD    Hoch.QU
         ST    Voll
         LD    Runter.CV
         ST    Rest
         LD    Runter.QD
         ST    Leer
         LD    Auf.Q
         OR    Ab.Q
         RETCN
         LD    Flanken
         ADD   1
         ST    Flanken
)"},
      {"klammern", R"(PROGRAM Klammern
VAR_INPUT
    A, B, C, D : INT;
END_VAR
VAR_OUTPUT
    Y : INT;
    Z : BOOL;
END_VAR
(* Y := ((A + B * 2) - (C - D)) / 2;  Z := A > B AND (C < D OR (D = 0)) *)
         LD    A
         ADD(  B
         MUL   2
         )
         SUB(  C
         SUB   D
         )
         DIV   2
         ST    Y
         LD    A
         GT    B
         AND(  C
         LT    D
         OR(   D
         EQ    0
         )
         )
         ST    Z
)"},
      {"rechnen", R"(PROGRAM Rechnen
VAR_INPUT
    Eingang : REAL;
END_VAR
VAR_OUTPUT
    Wurzel, Winkel : REAL;
    Ganz : INT;
    Zeit : TIME;
END_VAR
VAR
    Faktor : REAL := 2.5;
END_VAR
         LD    Eingang
         ABS
         SQRT
         MUL   Faktor
         ST    Wurzel
         REAL_TO_INT
         ST    Ganz
         INT_TO_DINT
         MUL   DINT#100
         DINT_TO_TIME
         ST    Zeit
         LD    _PI
         DIV   REAL#4.0
         MUL   Eingang
         SIN
         ST    Winkel
)"},
      {"spruenge", R"(PROGRAM Spruenge
VAR_INPUT
    Wahl : INT;
END_VAR
VAR_OUTPUT
    Ergebnis, Summe : INT;
    Puls : BOOL;
END_VAR
VAR
    Impuls : TP;
    Zaehl, I : INT;
END_VAR
         LD    Wahl
         JMPL
         JMP   null
         JMP   eins
         JMP   zwei
null:    LD    10
         JMP   weiter
eins:    LD    20
         JMP   Weiter
zwei:    LD    30
weiter:  ST    Ergebnis
(* Summe der Zahlen 1 bis Wahl, mit einer Schleife rückwärts *)
         LD    0
         ST    Summe
         ST    I
schleife:
         LD    I
         GE    Wahl
         JMPC  fertig
         LD    I
         ADD   1
         ST    I
         ADD   Summe
         ST    Summe
         JMP   schleife
fertig:  LD    Zaehl
         ADD   1
         ST    Zaehl
         MOD   4
         EQ    1
         ST    Impuls.IN
         LD    TIME#20ms
         ST    Impuls.PT
         CAL   Impuls
         LD    Impuls.Q
         ST    Puls
)"},
  };
  // The returned reference stays valid until the program exits.
  return programs;
}

}  // namespace velix::plc
