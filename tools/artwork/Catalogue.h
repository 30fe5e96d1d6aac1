#pragma once
// What the three resource libraries hold: the block types with their face geometry (for the symbol
// sizes), the palette pictures and the tool glyphs, and how each picture is rendered.
#include "tools/artwork/Motifs.h"

#include <QImage>

#include <string>
#include <vector>

namespace velix::artwork {

struct BlockType {
  int id;
  const char* typeName;  // UTF-8; the symbol resource is typeName + "_BITMAP"
  int inputs, outputs;
  int width, height;     // face at 100 percent
};

const std::vector<BlockType>& BlockTypes();

// Ids of the palette pictures (301..424 and 451) and the tool glyphs (1001..1141).
std::vector<int> PaletteIds();
std::vector<int> ToolIds();
std::map<int, Motif> ToolMotifs();

// A symbol resource: its name and the block type whose face it is drawn for.
struct SymbolEntry {
  std::string name;
  const BlockType* type;
  Motif motif;
};
std::vector<SymbolEntry> Symbols();  // every type's own symbol and the mode variants

QImage PalettePicture(int id);   // 24 x 24 (401: 26 x 26), silver ground
QImage ToolGlyph(int id);        // 18 x 18, silver ground (the transparent colour)
QImage ScreenSymbol(const SymbolEntry& entry);  // face width x min(face height, 52), silver
QImage PrintSymbol(const SymbolEntry& entry);   // 10 rows less (no header), white, black only
QImage PinBox(int size, bool connected);        // "BOX_UP"/"BOX_DOWN" pictures
QImage PassiveHatch();                          // "PASSIVEBLOCK_BITMAP", 8 x 8 XOR pattern

}  // namespace velix::artwork
