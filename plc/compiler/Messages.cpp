/*
 * Turns message numbers into the German texts the compiler reports. ErrorText chooses by number
 * range: the syntax messages 800..841 and 900..929 are built from the token-kind names the scanner
 * supplies, while 1000 and up come from a fixed table. FormatMessage then fills the placeholders
 * of that text in order.
 */
#include "plc/compiler/Messages.h"

#include <map>

#include "plc/compiler/Scanner.h"

namespace velix::plc {
namespace {

// The table is built on the first call and kept afterwards, since a function-local static is
// initialized only once.
const std::map<int, std::string>& SemanticTexts() {
  static const std::map<int, std::string> texts = {
      {1000, "Ungültige Referenz zu einem Bit des Merkerspeichers!"},
      {1001, "Lexikalische Konstante kann nicht interpretiert werden!"},
      {1002, "Unbekannter Operator \"%s\"!"},
      {1003, "Der Operator \"%s\" mit Operand vom Typ \"%s\" ist unzulässig! Zulässig ist/sind: %s!"},
      {1004, "Sprungziel fehlt!"},
      {1005, "Sprungziel \"%s\" nicht gefunden!"},
      {1006, "Reserviert"},
      {1007, "Konstante außerhalb des gültigen Bereichs!"},
      {1008, "Operand fehlt oder ist syntaktisch falsch!"},
      {1009, "\")\" hat keine passende öffnende Klammer!"},
      {1010, "Es fehlen noch %d schließende Klammern \")\"!"},
      {1011, "Reserviert"},
      {1012, "Reserviert"},
      {1013, "Unbekannter Bezeichner \"%s\"!"},
      {1014, "Reserviert"},
      {1015, "Die Typen von Variablendefinition und Konstanten müssen identisch sein!"},
      {1016, "Der Bezeichner \"%s\" ist bereits definiert!"},
      {1017, "Eine schreibende Operation benötigt eine Variable!"},
      {1018, "Initialisierung von Eingangsvariablen hat keinen Effekt!"},
      {1019, "Die Instruktion \"%s\" kann nicht mit einem Operanden aufgerufen werden!"},
      {1020, "Der Instruktion \"%s\" muss mindestens eine \"%s\" Instruktion folgen!"},
      {1021, "Sprungziel \"%s\" bereits definiert!"},
      {1022, "Ein-/Ausgangsvariablen (hier: \"%s\") dürfen nicht als Funktionsbausteine deklariert werden!"},
      {1023, "Eine Konstante (hier: %s) kann nicht beschrieben werden!"},
      {1024, "In dem Bereich der Konstantendeklaration kann kein Funktionbaustein (hier: %s)  deklariert werden!"},
      {1025, "Sprungziele (hier: %s) dürfen nicht innerhalb von Klammerungen stehen!"},
      {1026, "Sprunganweisungen (hier: %s) dürfen nicht innerhalb von Klammerungen stehen!"},
      {1027, "Konstanten ohne Initialisierung (hier: %s) wird 0 zugewiesen!"},
      {1028, "Eine Variable, die innerhalb VAR_INPUT definiert wurde (hier: %s), kann nicht beschrieben werden!"},
      {1029, "Der Quelltext muss durch %s beendet werden! Die Endekennung darf aber weggelassen werden."},
      // The literal area and the marker area are bounded; a program that would leave them is refused.
      {1030, "Der Speicher für Konstanten reicht nicht aus (hier: %s)!"},
      {1031, "Die Adresse %s liegt außerhalb des Merkerspeichers!"},
  };
  return texts;
}

}  // namespace

std::string ErrorText(int number) {
  const std::string head = "[Fehler: " + std::to_string(number) + "] ";
  // The numbers 800..837 map onto declaration kinds 0..37, so 819 gives kind 19 and the text
  // "[Fehler: 819] \";\" erwarted".
  if (number >= 800 && number <= 837) return head + DeclKindName(number - 800) + " erwarted";
  // 838, the declaration kind without a symbol, lies outside that range and gets its own text, as
  // 924 does for the instruction grammar.
  if (number == 838 || number == 924) return head + "(Unbekanntes Symbol) nicht erwarted";
  if (number == 839 || number == 925) return head + "ungültig LexConst";
  if (number == 840) return head + "ungültig BASE_TYPE";
  if (number == 841) return head + "ungültig VARLIST";
  // The numbers 900..923 likewise map onto instruction kinds 0..23; for example, 920 quotes
  // "END_PROGRAM".
  if (number >= 900 && number <= 923) return head + InstrKindName(number - 900) + " erwarted";
  if (number == 926) return head + "ungültig DirectAddr";
  if (number == 927) return head + "ungültig Operand";
  if (number == 928) return head + "ungültig AWLCmd";
  if (number == 929) return head + "Das Symbol wird nicht innerhalb von \"AWLCmds\" erwartet";
  const auto& texts = SemanticTexts();
  auto it = texts.find(number);
  // Unknown numbers give an empty string, and FormatMessage then returns empty for them as well.
  if (it == texts.end()) return {};
  // Only 1018 and 1027 take the warning head; every other table entry keeps the error head built
  // above.
  const bool warning = number == 1018 || number == 1027;
  return (warning ? "[Warnung: " + std::to_string(number) + "] " : head) + it->second;
}

// Placeholders are filled strictly left to right, and %d takes the argument's text just as %s
// does. Surplus arguments are dropped, and a missing one leaves nothing, so 1010 without arguments
// reads "Es fehlen noch  schließende Klammern". A % before any other character is copied as it is.
std::string FormatMessage(int number, const std::vector<std::string>& args) {
  const std::string text = ErrorText(number);
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd')) {
      out += next < args.size() ? args[next] : std::string();
      ++next;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace velix::plc
