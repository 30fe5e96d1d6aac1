// Every picture that belongs to a file is named by one cut: the path up to the first "." of the
// file's own name. The tool button's picture, the fuzzy library's faces and the C-code block's
// print face take it alike, so a folder with a dot in its name (a program under "/opt/rt.velix/",
// a user's "~/.local/") never cuts the path and names a picture outside the file's folder.
#include <gtest/gtest.h>

#include "blocks/coupling/modellib/ModelLibrary.h"
#include "codegen/CCodeIOBlock.h"
#include "foundation/PictureNames.h"
#include "shell/MainForm.h"

namespace velix::test {
namespace {

TEST(PictureNames, EveryPictureIsNamedAtTheFirstDotOfTheFileName) {
  struct Case {
    const char* Path;
    const char* Stem;        // PathBeforeNameDot
    const char* Tool;        // the tool button's picture
    const char* Face;        // the fuzzy library's face
    const char* PrintFace;   // and its print face
    const char* CCodePrint;  // the C-code block's print face of a picture file so named
  } cases[] = {
      {"/opt/rt.velix/FTRKNTRX.so", "/opt/rt.velix/FTRKNTRX", "/opt/rt.velix/FTRKNTRX_T.BMP",
       "/opt/rt.velix/FTRKNTRX.BMP", "/opt/rt.velix/FTRKNTRX_P.BMP", "/opt/rt.velix/FTRKNTRX_P.so"},
      {"/home/u/.local/share/velix/FACE.BMP", "/home/u/.local/share/velix/FACE", "/home/u/.local/share/velix/FACE_T.BMP",
       "/home/u/.local/share/velix/FACE.BMP", "/home/u/.local/share/velix/FACE_P.BMP",
       "/home/u/.local/share/velix/FACE_P.BMP"},
      {"./Anlage.neu/Tank.V2.sbl", "./Anlage.neu/Tank", "./Anlage.neu/Tank_T.BMP", "./Anlage.neu/Tank.BMP",
       "./Anlage.neu/Tank_P.BMP", "./Anlage.neu/Tank_P.V2.sbl"},
      {"c:\\Anlage.1\\TANK.SBL", "c:\\Anlage.1\\TANK", "c:\\Anlage.1\\TANK_T.BMP", "c:\\Anlage.1\\TANK.BMP",
       "c:\\Anlage.1\\TANK_P.BMP", "c:\\Anlage.1\\TANK_P.SBL"},
      {"C:FACE.BMP", "C:FACE", "C:FACE_T.BMP", "C:FACE.BMP", "C:FACE_P.BMP", "C:FACE_P.BMP"},
      {"FACE.BMP", "FACE", "FACE_T.BMP", "FACE.BMP", "FACE_P.BMP", "FACE_P.BMP"},
      {"/opt/rt.velix/NODOT", "/opt/rt.velix/NODOT", "/opt/rt.velix/NODOT_T.BMP", "/opt/rt.velix/NODOT.BMP",
       "/opt/rt.velix/NODOT_P.BMP", "/opt/rt.velix/NODOT_P"},
  };
  TMainForm form;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(PathBeforeNameDot(c.Path), c.Stem);
    EXPECT_EQ(FileToolBitmapName(c.Path), c.Tool);
    coupling::TFuzzyTECH fuzzy(&form);
    fuzzy.DllFileName = c.Path;
    EXPECT_EQ(fuzzy.PictureFile(false), c.Face);
    EXPECT_EQ(fuzzy.PictureFile(true), c.PrintFace);
    EXPECT_EQ(codegen::CCodeFaceFile(c.Path, false), c.Path);
    EXPECT_EQ(codegen::CCodeFaceFile(c.Path, true), c.CCodePrint);
  }
}

}  // namespace
}  // namespace velix::test
