/*
 * Keeps the table of block types with their face sizes and turns motifs into the images of the
 * resource libraries. Each renderer makes a Canvas, lays a Sketch over the area the motif may use,
 * and runs the motif inside a block, so the Sketch ends before the image is returned. Symbols()
 * joins BlockTypes() to AllMotifs().blocks by id and adds the mode variants, giving each entry the
 * block type whose face decides its size. ScreenSymbol and PrintSymbol read that type back through
 * SymbolHeight and SymbolArea.
 */
#include "tools/artwork/Catalogue.h"

#include <algorithm>
#include <stdexcept>

namespace velix::artwork {

// Built once on the first call. Entries keep table order, not id order (402 comes before 393), and
// some ids in 301..424 are absent, such as 302 and 372. Symbols() follows this order, and the
// pointers it keeps into this vector stay valid for the life of the program.
const std::vector<BlockType>& BlockTypes() {
  // type id, type name, inputs, outputs, face width and height, as the block factory creates them
  static const std::vector<BlockType> types = {
      {301, "GENERATOR", 0, 1, 72, 52},
      {305, "FILEINPUT", 0, 1, 72, 52},
      {306, "CONST", 0, 1, 72, 52},
      {307, "FAHRKURVE", 0, 1, 72, 52},
      {308, "VCO", 1, 1, 72, 52},
      {309, "SIMTIME", 0, 1, 72, 52},
      {310, "QUELLE", 0, 1, 34, 34},
      {311, "DDEIN", 0, 1, 72, 52},
      {312, "CLOCK", 0, 4, 72, 102},
      {313, "P", 1, 1, 72, 52},
      {314, "PT1", 1, 1, 72, 52},
      {315, "PT2", 1, 1, 72, 52},
      {316, "PT1T2", 1, 1, 72, 52},
      {317, "PTN", 1, 1, 72, 52},
      {318, "I", 1, 1, 72, 52},
      {319, "RESI", 2, 1, 72, 52},
      {320, "D", 1, 1, 72, 52},
      {321, "PID", 1, 1, 72, 52},
      {322, "ADAPID", 5, 1, 72, 86},
      {323, "ALLPASS_1", 1, 1, 72, 52},
      {324, "ALLPASS_2", 1, 1, 72, 52},
      {325, "TOTZEIT", 1, 1, 72, 52},
      {326, "DT1", 1, 1, 72, 52},
      {327, "LEADLAG", 1, 1, 72, 52},
      {328, "ÜFKT", 1, 1, 72, 52},
      {329, "DGLSYS", 1, 1, 72, 52},
      {330, "UNITDELAY", 1, 1, 72, 52},
      {331, "ZÜFKT", 1, 1, 72, 52},
      {332, "BEGRENZER", 1, 1, 72, 52},
      {333, "VORLAST", 1, 1, 72, 52},
      {334, "UNEMPFINDLICH", 1, 1, 72, 52},
      {335, "ZWEIPUNKT", 1, 1, 72, 52},
      {336, "DREIPUNKT", 1, 1, 72, 52},
      {337, "HYSTERESE", 1, 1, 72, 52},
      {338, "DPHYST", 1, 1, 72, 52},
      {339, "FC", 1, 1, 72, 52},
      {340, "KENNLINIE", 1, 1, 72, 52},
      {341, "STELLGLIED_1", 1, 1, 72, 52},
      {342, "STELLGLIED_2", 1, 1, 72, 52},
      {343, "VERKNUEPFER", 2, 1, 72, 52},
      {344, "FKT1", 1, 1, 72, 52},
      {345, "FKT2", 2, 1, 72, 52},
      {346, "FKTN", 2, 1, 72, 52},
      {347, "EXTREMWERT", 2, 1, 72, 52},
      {348, "MAXMIN", 2, 1, 72, 52},
      {349, "STATISTIK", 2, 1, 72, 52},
      {350, "AH", 1, 1, 72, 52},
      {351, "EXTERNAH", 2, 1, 72, 52},
      {352, "ANASWITCH", 2, 1, 72, 52},
      {353, "ANASWITCH2", 3, 1, 72, 77},
      {354, "LOGIK1", 1, 1, 72, 52},
      {355, "LOGIK2", 2, 1, 72, 52},
      {356, "RSFLIPFLOP", 2, 1, 72, 52},
      {357, "DFLIPFLOP", 2, 1, 72, 52},
      {358, "JKFLIPFLOP", 3, 1, 72, 52},
      {359, "MONOFLOP", 1, 1, 72, 52},
      {360, "ZAEHLER", 3, 1, 72, 77},
      {361, "KOMPARATOR", 1, 1, 72, 52},
      {362, "VERGLEICHER", 2, 1, 72, 52},
      {363, "NULLDURCHGANG", 1, 1, 72, 52},
      {364, "ZEITVERLAUF", 4, 0, 72, 102},
      {365, "RECORDER", 3, 0, 72, 77},
      {366, "OSZILLOGRAPH", 2, 0, 72, 52},
      {367, "ANALOGANZEIGE", 1, 0, 72, 52},
      {368, "DIGITALANZEIGE", 1, 0, 72, 52},
      {369, "BARGRAPH", 1, 0, 72, 52},
      {370, "TRAJANZEIGE", 2, 0, 72, 52},
      {371, "STATUSANZEIGE", 1, 0, 72, 52},
      {373, "FILEOUTPUT", 1, 0, 72, 52},
      {374, "TABFILEOUTPUT", 2, 0, 72, 52},
      {375, "FFT", 1, 0, 72, 52},
      {376, "SENKE", 1, 0, 34, 34},
      {377, "DDEOUT", 2, 0, 72, 52},
      {378, "SIMCANCEL", 1, 0, 72, 52},
      {379, "SIMDELAY", 0, 0, 72, 52},
      {380, "BUTTON", 1, 1, 72, 52},
      {381, "POTI", 1, 1, 72, 52},
      {382, "INDUPID", 2, 2, 72, 52},
      {383, "SUPERBLOCK", 0, 0, 72, 52},
      {384, "LABEL", 1, 1, 72, 34},
      {385, "USER1", 0, 0, 72, 52},
      {386, "MUX", 2, 1, 72, 52},
      {387, "DEMUX", 1, 2, 72, 52},
      {388, "MESSAGE", 1, 0, 34, 34},
      {402, "CCODE", 0, 0, 72, 52},
      {393, "NeuroModel", 0, 0, 72, 52},
      {394, "FTRUN", 0, 0, 72, 52},
      {395, "DREHREGLER", 0, 1, 72, 52},
      {396, "LOGIK", 2, 1, 72, 52},
      {397, "TCPINCLIENT", 0, 1, 72, 52},
      {398, "TCPINSERVER", 0, 1, 72, 52},
      {399, "TCPOUTCLIENT", 1, 0, 72, 52},
      {400, "TCPOUTSERVER", 1, 0, 72, 52},
      {401, "HARDWARE", 0, 0, 72, 52},
      {403, "LINSKAL", 1, 1, 72, 52},
      {404, "LOGCHANGE", 1, 1, 72, 52},
      {405, "MULTISWITCH", 3, 1, 72, 77},
      {406, "PARMOD", 2, 0, 72, 52},
      {407, "ALASKA", 0, 0, 72, 52},
      {408, "FCONLINE", 1, 1, 72, 52},
      {409, "VARDELAY", 2, 1, 72, 52},
      {410, "FKGEN", 2, 2, 72, 52},
      {411, "MULTIPLOT", 1, 0, 72, 52},
      {412, "PARVAL", 0, 1, 72, 52},
      {413, "ONDELAY", 1, 1, 72, 52},
      {414, "OFFDELAY", 1, 1, 72, 52},
      {415, "ONOFFDELAY", 1, 1, 72, 52},
      {416, "KENNFELD", 2, 2, 72, 52},
      {417, "QUANTIZER", 1, 1, 72, 52},
      {418, "JOYSTICK", 0, 7, 72, 130},
      {419, "SPINEDIT", 1, 1, 72, 52},
      {420, "STATE2FILE", 0, 0, 72, 52},
      {421, "FILE2STATE", 0, 0, 72, 52},
      {422, "TABFILEINPUT", 0, 0, 72, 52},
      {423, "PWM", 1, 1, 72, 52},
      {424, "BODEPLOT", 2, 0, 72, 52},
      {451, "QUALITY", 1, 0, 72, 52},
  };
  return types;
}

// A plain range of 124 ids plus 451, 125 in all, that never consults BlockTypes(). PalettePicture
// throws for any of these ids missing from AllMotifs().blocks.
std::vector<int> PaletteIds() {
  std::vector<int> ids;
  for (int id = 301; id <= 424; ++id) ids.push_back(id);
  ids.push_back(451);
  return ids;
}

// Lists 1001..1141, 141 ids; ToolGlyph throws for any id that ToolMotifs() lacks.
std::vector<int> ToolIds() {
  std::vector<int> ids;
  for (int id = 1001; id <= 1141; ++id) ids.push_back(id);
  return ids;
}

// Every block type must have a motif; one missing id makes the whole call throw rather than return
// a partial list. A type's own symbol is named typeName + "_BITMAP", so type 313, P, gives
// P_BITMAP.
std::vector<SymbolEntry> Symbols() {
  const MotifSet& motifs = AllMotifs();
  std::vector<SymbolEntry> list;
  for (const BlockType& type : BlockTypes()) {
    const auto it = motifs.blocks.find(type.id);
    if (it == motifs.blocks.end()) throw std::runtime_error("no picture for block type " + std::to_string(type.id));
    list.push_back({std::string(type.typeName) + "_BITMAP", &type, it->second});
  }
  // Mode variants take the face of the block that shows them.
  const auto typeOf = [](const std::string& name) -> const BlockType* {
    // A variant name matched by none of the tests below falls back to 355, LOGIK2's face.
    // rfind(prefix, 0) == 0 is a prefix test. ANASWITCH2 is tested before ANASWITCH because a name
    // such as ANASWITCH2_X also starts with ANASWITCH and would otherwise get 352.
    int id = 355;
    if (name.rfind("GENERATOR", 0) == 0) id = 301;
    else if (name == "PI_BITMAP" || name == "PD_BITMAP") id = 321;
    else if (name == "SUMM_BITMAP" || name == "MULT_BITMAP" || name == "DIVI_BITMAP") id = 343;
    else if (name.rfind("LOGCHANGE", 0) == 0) id = 404;
    else if (name.rfind("ANASWITCH2", 0) == 0) id = 353;
    else if (name.rfind("ANASWITCH", 0) == 0) id = 352;
    else if (name == "INVERTER_BITMAP" || name == "HIGH_BITMAP" || name == "LOW_BITMAP") id = 354;
    // Linear search of the table. Each id chosen above is present in it, so the nullptr below is
    // reached only if the table loses one of them.
    for (const BlockType& t : BlockTypes())
      if (t.id == id) return &t;
    return nullptr;
  };
  // A variant named like a type's own symbol (the generator's formula picture is
  // "GENERATOR_BITMAP") is the picture of that symbol on the face; the palette keeps its own.
  for (const auto& [name, motif] : motifs.variants) {
    // Compares the variant's name against every entry appended so far. On a match, the entry keeps
    // its name and block type and only its motif is swapped, so the number of symbols does not
    // grow.
    const auto same =
        std::find_if(list.begin(), list.end(), [&name = name](const SymbolEntry& e) { return e.name == name; });
    if (same != list.end())
      same->motif = motif;
    else
      list.push_back({name, typeOf(name), motif});
  }
  return list;
}

QImage PalettePicture(int id) {
  const MotifSet& motifs = AllMotifs();
  const auto it = motifs.blocks.find(id);
  // An id without a block motif throws; no blank picture is produced.
  if (it == motifs.blocks.end()) throw std::runtime_error("no palette picture " + std::to_string(id));
  const int size = id == 401 ? 26 : 24;  // the hardware block's picture is two pixels larger
  QImage image = Canvas(size, size, Ink::Silver);
  {
    // For 401 the area grows to 26 while the third argument stays 24.
    Sketch s(image, QRectF(0, 0, size, size), 24);
    it->second(s);
  }
  return image;
}

QImage ToolGlyph(int id) {
  // Copies ToolMotifs() into a static on the first call; later calls reuse that copy.
  static const std::map<int, Motif> tools = ToolMotifs();
  const auto it = tools.find(id);
  if (it == tools.end()) throw std::runtime_error("no tool glyph " + std::to_string(id));
  QImage image = Canvas(18, 18, Ink::Silver);
  {
    Sketch s(image, QRectF(0, 0, 18, 18), 18);
    it->second(s);
  }
  return image;
}

namespace {

// The part of a face the symbol may use: below the header strip and between the pin columns
// (a side without pins gives its room to the picture).
QRectF SymbolArea(const BlockType& t, int height) {
  // fixedPins is false only when the type has no pins at all, and then both sides keep the 13-unit
  // margin; otherwise a side without pins shrinks to 2. GENERATOR (no inputs, one output, 72 wide,
  // height 52) gets left 2 and right 72 - 13 = 59, so QRectF(2, 12, 57, 38). SUPERBLOCK (no pins)
  // gets x 13..59, 46 wide.
  const bool fixedPins = t.inputs > 0 || t.outputs > 0;
  const double left = (!fixedPins || t.inputs > 0) ? 13 : 2;
  const double right = t.width - ((!fixedPins || t.outputs > 0) ? 13 : 2);
  return QRectF(left, 12, right - left, height - 14);
}

// Faces taller than 52 are cut to 52, so CLOCK (102) and JOYSTICK (130) get 52-row symbols, while
// LABEL keeps its 34.
int SymbolHeight(const BlockType& t) { return std::min(t.height, 52); }

}  // namespace

QImage ScreenSymbol(const SymbolEntry& entry) {
  // entry.type is dereferenced without a check, so every entry passed in must carry a block type.
  const int h = SymbolHeight(*entry.type);
  QImage image = Canvas(entry.type->width, h, Ink::Silver);
  {
    Sketch s(image, SymbolArea(*entry.type, h), 24);
    entry.motif(s);
  }
  return image;
}

QImage PrintSymbol(const SymbolEntry& entry) {
  // The print picture is the screen picture without the header strip: 10 rows less, drawn at
  // the same horizontal place and 10 rows higher.
  const int h = SymbolHeight(*entry.type);
  // For GENERATOR, the canvas is 72 x 42 and the symbol area moves up from y 12 to y 2.
  QImage image = Canvas(entry.type->width, h - 10, Ink::White);
  {
    Sketch s(image, SymbolArea(*entry.type, h).translated(0, -10), 24, true);
    entry.motif(s);
  }
  return image;
}

// Draws a black outer frame, then a one-pixel bevel inside it. The top and left lines at row and
// column 1 are light while open and grey once connected; the bottom and right lines at size - 2
// take the other colour. For size 12, the frame spans 0..11 and the bevel lines sit at 1 and 10.
QImage PinBox(int size, bool connected) {
  QImage image = Canvas(size, size, Ink::Silver);
  QPainter p(&image);
  const QColor light(Rgb(Ink::White)), dark(Rgb(Ink::Grey)), black(Rgb(Ink::Black));
  p.setPen(black);
  p.drawRect(0, 0, size - 1, size - 1);
  // raised while open, pressed in once a connection is made
  p.setPen(connected ? dark : light);
  p.drawLine(1, 1, size - 2, 1);
  p.drawLine(1, 1, 1, size - 2);
  p.setPen(connected ? light : dark);
  p.drawLine(2, size - 2, size - 2, size - 2);
  p.drawLine(size - 2, 2, size - 2, size - 2);
  return image;
}

QImage PassiveHatch() {
  // XOR pattern: white pixels invert what lies below, black ones leave it alone.
  QImage image = Canvas(8, 8, Ink::Black);
  // Lights the anti-diagonal from (0, 7) to (7, 0), eight white pixels on black.
  for (int i = 0; i < 8; ++i) image.setPixel(i, 7 - i, Rgb(Ink::White));
  return image;
}

}  // namespace velix::artwork
