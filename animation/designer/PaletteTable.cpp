/*
 * Holds the palette's buttons as one constant table and creates elements from it. Lookups by tag
 * are linear searches over that table. CreatePaletteElement chooses the animation factory for tags
 * from kFirstAnimationTag on and the element factory below it, and it turns placeholder elements
 * into null. PaletteEntryBuilt answers whether a button is usable by building its element in a
 * scratch picture and discarding it. The help pages and the palette window read the same table, so
 * a keyword here must match a registered keyword exactly.
 */
#include "animation/designer/PaletteTable.h"

#include "animation/ElementFactory.h"
#include "animation/Picture.h"

namespace velix::anx {

namespace {

// Page indices 0 to 5, in the same order as PalettePageNames(), so kAnimation is kPalettePageCount
// - 1.
enum : int { kGraph, kDisplay, kControls, kProcess, kMisc, kAnimation };

// The order inside each page is the button order, not the tag order. Tag 109 is listed after 120
// and is therefore the last animation button. Tags 60 and 61 share a hint but create different
// keywords. Keywords such as "3/2-VALVE" contain a slash, which HelpPageFileName replaces with an
// underscore.
const std::vector<TPaletteEntry> kEntries{
    {0, kGraph, "Linie (Länge, Winkel)", "LINE"},
    {51, kGraph, "Linie (Anfangs-/Endpunkt)", "LINE2"},
    {52, kGraph, "Dynamische Linie", "DYNLINE"},
    {7, kGraph, "Polylinie", "POLYLINE"},
    {1, kGraph, "Rechteck", "RECT"},
    {2, kGraph, "Abgerundetes Rechteck", "RRECT"},
    {3, kGraph, "Schattiertes Rechteck", "SHADRECT"},
    {4, kGraph, "Kreis", "CIRCLE"},
    {5, kGraph, "Ellipse", "ELLIPSE"},
    {6, kGraph, "Dreieck", "TRIANG"},
    {25, kGraph, "Parallelogramm (drehbar)", "PARALL"},
    {77, kGraph, "Kreissegment", "ARC"},
    {10, kGraph, "Statischer Text", "LABEL"},
    {8, kGraph, "Bitmap", "BITMAP"},
    {9, kGraph, "Windows-Metafile", "WMF"},
    {34, kDisplay, "Textmeldung", "MESSAGE"},
    {69, kDisplay, "Meldungsliste", "MSGLIST"},
    {28, kDisplay, "Zeit", "TIME"},
    {29, kDisplay, "Datum", "DATE"},
    {35, kDisplay, "Bitmap-Statusanzeige", "STATEBMP"},
    {38, kDisplay, "Bitmap-Sequenz (Animiertes Bitmap)", "BMPSEQ"},
    {12, kDisplay, "AVI-Video", "AVI"},
    {11, kDisplay, "Numerisches Feld", "NUMBER"},
    {64, kDisplay, "LCD-Anzeige (alphanumerisch)", "LCDTEXT"},
    {33, kDisplay, "LCD-Anzeige (numerisch)", "LCD"},
    {72, kDisplay, "7-Segment-Anzeige", "7SEG"},
    {39, kDisplay, "Analoganzeige", "ANADISP"},
    {20, kDisplay, "Horizontale Balkenanzeige", "HBAR"},
    {21, kDisplay, "Vertikale Balkenanzeige", "VBAR"},
    {19, kDisplay, "Windows-Verlaufsanzeige", "PROGRESSBAR"},
    {22, kDisplay, "LED", "LED"},
    {23, kDisplay, "Rechteck-LED", "RECTLED"},
    {26, kDisplay, "y-t-Grafik", "YTPLOT"},
    {27, kDisplay, "x-y-Grafik", "XYPLOT"},
    {36, kDisplay, "Tabelle", "TABLE"},
    {49, kDisplay, "Erweiterter Bargraph (horizontal)", "HBARGRAPH"},
    {48, kDisplay, "Erweiterter Bargraph (vertikal)", "VBARGRAPH"},
    {65, kDisplay, "Skala (vertikal)", "VSCALE"},
    {66, kDisplay, "Skala (horizontal)", "HSCALE"},
    {13, kControls, "Schalter", "SWITCH"},
    {14, kControls, "Taster", "BUTTON"},
    {31, kControls, "Bitmap-Schaltfläche", "DYNBMP"},
    {73, kControls, "Bitmap-Mehrfachschalter", "BMPBUTTON"},
    {15, kControls, "Editierfeld", "EDIT"},
    {30, kControls, "Editierfeld mit Scroller", "SPINEDIT"},
    {16, kControls, "Checkbox", "CHECKBOX"},
    {17, kControls, "Schieberegler", "TRACKBAR"},
    {18, kControls, "Vert. Schieberegler", "VTRACKBAR"},
    {32, kControls, "Spin-Element", "UPDOWN"},
    {54, kControls, "Listenfeld", "LISTBOX"},
    {53, kControls, "Kombinations-Listenfeld", "COMBOBOX"},
    {82, kControls, "Drehknopf", "ROTKNOB"},
    {55, kControls, "Radio-Gruppe", "RADIOGROUP"},
    {50, kControls, "Taste", "KEY"},
    {63, kControls, "Tastenzustand", "KEYSTATE"},
    {67, kControls, "Anzeigedialog (BMP/TXT)", "DLGBUTTON"},
    {68, kControls, "YTPLOT-Auswertedialog", "YTANALYZE"},
    {59, kProcess, "Laufband", "BELT"},
    {40, kProcess, "Horizontale Leitung", "HPIPE"},
    {41, kProcess, "Vertikale Leitung", "VPIPE"},
    {42, kProcess, "Tank", "TANK"},
    {43, kProcess, "Ventil", "VALVE"},
    {58, kProcess, "Dreiwegeventil", "VALVE3"},
    {46, kProcess, "Hydraulik-Zylinder", "HYDCYL"},
    {44, kProcess, "Pumpe", "PUMP"},
    {45, kProcess, "Motor", "MOTOR"},
    {47, kProcess, "Thermometer", "THMETER"},
    {60, kProcess, "EMSR-Stelle", "VMEASURE"},
    {61, kProcess, "EMSR-Stelle", "HMEASURE"},
    {62, kProcess, "Feder", "SPRING"},
    {71, kProcess, "Heizung", "HEATING"},
    {74, kProcess, "Transportrolle", "ROLL"},
    {75, kProcess, "Horizontales Rollenband", "HROLLBELT"},
    {76, kProcess, "Vertikales Rollenband", "VROLLBELT"},
    {78, kProcess, "Gurtband", "BELT2"},
    {79, kProcess, "Lichtschranke", "PHOTOSENSOR"},
    {80, kProcess, "3/2-Wegeventil", "3/2-VALVE"},
    {81, kProcess, "5/2-Wegeventil", "5/2-VALVE"},
    {24, kMisc, "Sound", "SOUND"},
    {57, kMisc, "Farbfüllung", "FILLCOLOR"},
    {56, kMisc, "Info-Schaltfläche", "INFOTEXT"},
    {37, kMisc, "Separator", "SEPARATOR"},
    {70, kMisc, "Bitmap-Sequenz-Generierung", "BMPSEQGENERATOR"},
    {100, kAnimation, "Rührer mit Motor", "TAgitator1Animation"},
    {101, kAnimation, "Rührer", "TAgitator2Animation"},
    {102, kAnimation, "Rührer groß", "TAgitator3Animation"},
    {103, kAnimation, "Flamme von links", "TFlameLeftAnimation"},
    {104, kAnimation, "Flamme von rechts", "TFlameRightAnimation"},
    {105, kAnimation, "Flamme von unten", "TFlameBottomAnimation"},
    {106, kAnimation, "Drehung gegen Uhrzeigersinn", "TRotation1Animation"},
    {107, kAnimation, "Drehung im Uhrzeigersinn", "TRotation2Animation"},
    {108, kAnimation, "'Achtung!'-Symbol", "TAttentionAnimation"},
    {110, kAnimation, "Dampf (vertikal)", "TSteam1Animation"},
    {111, kAnimation, "Dampf (horizontal)", "TSteam2Animation"},
    {112, kAnimation, "Warnlampe", "TWarnLampAnimation"},
    {113, kAnimation, "Motor", "TMotor1Animation"},
    {114, kAnimation, "Motor (klein)", "TMotor2Animation"},
    {115, kAnimation, "Sound-Symbol", "TSoundAnimation"},
    {116, kAnimation, "Fallende Tropfen", "TDropAnimation"},
    {117, kAnimation, "Wasserstrahl von links", "TWaterLeftAnimation"},
    {118, kAnimation, "Wasserstrahl von rechts", "TWaterRightAnimation"},
    {119, kAnimation, "Wasserstrahl von oben", "TWaterTopAnimation"},
    {120, kAnimation, "Wasserblasen durchsichtig (klein)", "TClearBubblesAnimation"},
    {109, kAnimation, "Blasen", "TBubblesAnimation"},
};

}  // namespace

// A function-local static, built on first use; a TPaletteEntry's Page value indexes it.
const std::array<std::string_view, kPalettePageCount>& PalettePageNames() {
  static const std::array<std::string_view, kPalettePageCount> names{
      "Graph", "Display", "Controls", "Process", "Misc", "Animation"};
  return names;
}

// Returns the namespace-scope table itself, which lives for the whole program, so references and
// pointers into it stay valid.
const std::vector<TPaletteEntry>& PaletteEntries() { return kEntries; }

// Returns the first entry carrying the tag; a tag no button has, such as 90, gives null.
const TPaletteEntry* PaletteEntry(int tag) {
  for (const TPaletteEntry& e : kEntries)
    if (e.Tag == tag) return &e;
  return nullptr;
}

// Identifies a placeholder by its dynamic type alone, through a dynamic_cast on the polymorphic
// TGraph.
bool IsPlaceholderElement(const TGraph& element) {
  return dynamic_cast<const TPlaceholderGraph*>(&element) != nullptr;
}

std::unique_ptr<TGraph> CreatePaletteElement(TPicture& picture, int tag) {
  const TPaletteEntry* entry = PaletteEntry(tag);
  if (entry == nullptr) return nullptr;
  // Tag 4 goes to CreateElement with "CIRCLE"; tag 113 goes to CreateAnimation with
  // "TMotor1Animation".
  std::unique_ptr<TGraph> element = entry->Tag >= kFirstAnimationTag
                                        ? CreateAnimation(picture, entry->Element)
                                        : CreateElement(picture, entry->Element);
  // A placeholder is reported as null, so callers see the same result for an unbuilt class as for
  // an unknown tag. A null from the factory passes through unchanged.
  if (element && IsPlaceholderElement(*element)) return nullptr;
  return element;
}

bool PaletteEntryBuilt(int tag) {
  // A fresh picture is built for every call and the test element is destroyed on return, so
  // nothing is added to any real picture.
  TPicture scratch;
  return CreatePaletteElement(scratch, tag) != nullptr;
}

}  // namespace velix::anx
