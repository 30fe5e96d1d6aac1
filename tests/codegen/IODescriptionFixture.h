#pragma once
// A small I/O description file for the CCODE block: a function writing two values, one reading
// two, one reading and writing (three value and two pointer parameters) that shares an address
// with the reader, and one without parameters. The functions work on a test array `io_port`
// that the test program declares, so a compiled run shows what they were called with.
#include <fstream>
#include <memory>
#include <string>

#include "codegen/CCodeConfig.h"
#include "codegen/CCodeIOBlock.h"
#include "foundation/StringLibrary.h"
#include "shell/MainForm.h"

namespace velix::codegen::test {

inline const char* kIODescriptionText =
    "/*SETDAC*/\n"
    "/* #OUTPUTS: 2 */\n"
    "/* #USEDADDRESSES: DAC0, DAC1; */\n"
    "void SetDac(SVartyp a, SVartyp b)\n"
    "{\n"
    "  io_port[0]=a;\n"
    "  io_port[1]=b;\n"
    "}\n"
    "/*END*/\n"
    "/*READADC*/\n"
    "/* #INPUTS: 2 */\n"
    "/* #USEDADDRESSES: ADC0, ADC1; */\n"
    "void ReadAdc(SVartyp *x, SVartyp *y)\n"
    "{\n"
    "  *x=io_port[2];\n"
    "  *y=io_port[3];\n"
    "}\n"
    "/*END*/\n"
    "/*SCALEIO*/\n"
    "/* #OUTPUTS: 3 */\n"
    "/* #INPUTS: 2 */\n"
    "/* #USEDADDRESSES: ADC1; */\n"
    "void ScaleIo(SVartyp a, SVartyp b, SVartyp c, SVartyp *s, SVartyp *p)\n"
    "{\n"
    "  *s=a+b+c;\n"
    "  *p=a*b*c;\n"
    "  io_port[4]=a;\n"
    "}\n"
    "/*END*/\n"
    "/*TICK*/\n"
    "/* #OUTPUTS: 0 */\n"
    "/* #INPUTS: 0 */\n"
    "void Tick()\n"
    "{\n"
    "  io_port[5]+=1;\n"
    "}\n"
    "/*END*/\n";

// Writes the description into `dir` under `name` and returns its path.
inline std::string WriteIODescription(const std::string& dir, const std::string& name = "target_io.c",
                                      const std::string& text = kIODescriptionText) {
  const std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The file version of the system files this program writes.
constexpr int32_t kCurrentFileVersion = 268;

// Text n reads "#n", so that tests see which texts a message was built from.
inline void UseNumberedCCodeTexts() {
  TStringTable table;
  for (int id = 1000; id < 1700; ++id) table.Add(id, "#" + std::to_string(id));
  SetStringLibrary(table);
}

// The entry index of a section of the loaded description.
inline int32_t SectionIndex(const TCCodeConfigObject& c, const std::string& section) {
  return c.FindIOFunction(section);
}

}  // namespace velix::codegen::test
