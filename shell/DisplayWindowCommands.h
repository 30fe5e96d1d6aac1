#pragma once
// "&Alle Anzeigefenster anzeigen" and "A&lle Anzeigefenster verbergen": every block of the list
// is asked to show or hide its display window (blocks without one do nothing).

namespace velix {
class TMainForm;
}

namespace velix::shell {

void AlleAnzeigefensteranzeigen1Click(TMainForm& form);
void AlleAnzeigefensterverbergen1Click(TMainForm& form);

}  // namespace velix::shell
