// Records of every block: written and read back unchanged, cut short or corrupted without harm,
// and the documentation texts.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "foundation/RtfWriter.h"

#include "blocks/static_logic/Actuators.h"
#include "blocks/static_logic/Characteristics.h"
#include "blocks/static_logic/Functions.h"
#include "blocks/static_logic/Kennfeld.h"
#include "blocks/static_logic/Statistics.h"
#include "blocks/static_logic/SwitchingElements.h"
#include "blocks/static_logic/UserCurve.h"
#include "tests/static_logic/StaticFixture.h"

namespace velix::blocks::test {
namespace {

// One row per block class: Name titles the parameterized tests, and Make builds the block with
// default parameters, or with some parameters changed when edited is true. Doc is the exact text
// that WriteParToDocFile writes for the edited block, RTF escapes included.
struct RecordCase {
  const char* Name;
  // Returns a new block, and the tests take ownership of it in a unique_ptr.
  std::function<model::TBlock*(TMainForm*, bool edited)> Make;
  const char* Doc;  // the documentation text of the edited block
};

// Gives every block the name "B", so records of one class differ only in their parameters.
template <class T>
T* New(TMainForm* f) {
  auto* b = new T(f);
  b->BlockName = "B";
  return b;
}

// Row order counts, because the map test below takes kCases[16], the Kennfeld row.
const RecordCase kCases[] = {
    {"Limiter",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<TLimiter>(f);
       if (e) b->yMin = -0.5L, b->yMax = 2, b->Exported = true;
       return b;
     },
     "ymin\\~=\\~-0.5  ymax\\~=\\~2"},
    {"PreLoad",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<TPreLoad>(f);
       if (e) b->K = 3, b->NegOffset = -0.25L, b->PosOffset = 0.75L;
       return b;
     },
     "K\\~=\\~3  Offset f\\'FCr neg. Werte\\~=\\~-0.25  Offset f\\'FCr pos. Werte\\~=\\~0.75"},
    {"DeadZone",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<TDeadZone>(f);
       // Only xmin and Ki change, so the documented xmax and Ka are the defaults.
       if (e) b->xMin = -2, b->KIn = 0;
       return b;
     },
     "xmin\\~=\\~-2  xmax\\~=\\~1  Ki\\~=\\~0  Ka\\~=\\~1"},
    {"TwoPoint",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<TTwoPoint>(f);
       if (e) b->yMax = 1e30L;
       return b;
     },
     "ymin\\~=\\~-1  ymax\\~=\\~1E30"},
    {"ThreePoint",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<TThreePoint>(f);
       if (e) b->yMid = 0.5L;
       return b;
     },
     "unterer AP\\~=\\~-1  mittlerer AP\\~=\\~0.5  oberer AP\\~=\\~1  unterer UP\\~=\\~-1  oberer UP\\~=\\~1"},
    {"Hysteresis",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<THysteresis>(f);
       if (e) b->y0 = 0.125L;
       return b;
     },
     "ymin\\~=\\~-1  ymax\\~=\\~1  Verst\\'E4rkung\\~=\\~1  Hysteresebreite\\~=\\~0.5  y(t=0)\\~=\\~0.125"},
    {"TPHyst",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<TTPHyst>(f);
       if (e) b->yAP = 2;
       return b;
     },
     "x0\\~=\\~1  Hysteresebreite\\~=\\~0.1  y0\\~=\\~2  y(t=0)\\~=\\~0"},
    {"Fct1",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<TFct1>(f);
       // The braces of the formula come out escaped in the RTF text, as the Doc string shows.
       if (e) b->FunctionType = 8, b->Formula = "SIN(x)*{2}";
       return b;
     },
     "Funktionstyp: SIN(x)*\\{2\\}"},
    {"Fct2",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<TFct2>(f);
       if (e) b->FunctionType = 7;
       return b;
     },
     "Funktionstyp: arctan(x/y)"},
    {"Fctn",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<TFctn>(f);
       if (e) b->NumInputs = 4, b->Formula = "x1*x4";
       return b;
     },
     "Eing\\'E4nge: 4  Funktion: x1*x4"},
    {"Statistics",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<TStatistics>(f);
       if (e) b->Mode = TStatistics::kMovingRms, b->TimeWindow = 2.5L;
       return b;
     },
     "Kenngr\\'F6\\'DFe: Gleitender Effektivwert  Zeitfenster: 2.5"},
    {"ExtrValue",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<TExtrValue>(f);
       if (e) b->Mode = TExtrValue::kMinAbs;
       return b;
     },
     "Mode: Minimum des Absolutwerts"},
    {"MaxMin",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<TMaxMin>(f);
       if (e) b->NumInputs = 5, b->Mode = 1;
       return b;
     },
     "Eing\\'E4nge: 5  Betriebsart: Minimum"},
    {"Actuator1",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<TActuator1>(f);
       if (e) b->y0FromInput = 0, b->y0 = 0.5L;
       return b;
     },
     "ymin\\~=\\~-1  ymax\\~=\\~1  max. Anstiegsgeschw. positiv\\~=\\~1  max. Anstiegsgeschw. negativ\\~=\\~-1  Anfangswert y0\\~=\\~0.5"},
    {"Actuator2",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<TActuator2>(f);
       if (e) b->DeadZone = 0.1L;
       return b;
     },
     "ymin\\~=\\~-1  ymax\\~=\\~1  Anstiegsgeschw. positiv\\~=\\~1  Anstiegsgeschw. negativ\\~=\\~-1  halbe Breite der toten Zone\\~=\\~0.1  Anfangswert y0\\~=\\~x0"},
    {"UserCurve",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<TUserCurve>(f);
       // The arrays are indexed from 1, so only the third point is set, while the first two keep
       // (0, 1) and (1, 1) as Doc shows; OutputKind 0 is documented as "Steigung".
       if (e) b->PointCount = 3, b->XValues[3] = 2.5L, b->YValues[3] = -1, b->OutputKind = 0;
       return b;
     },
     "Anzahl St\\'FCtzpunkte: 3  (0, 1)  (1, 1)  (2.5, -1)  Interpolation: linear  Ausgangsgr\\'F6\\'DFe: Steigung"},
    {"Kennfeld",
     [](TMainForm* f, bool e) -> model::TBlock* {
       auto* b = New<TKennfeld>(f);
       if (e) {
         b->nx = 3, b->ny = 4;
         // z = 10i + j, so z[2, 3] = 23, which lets both the record and the documentation show
         // their index order.
         for (int i = 1; i <= 3; ++i)
           for (int j = 1; j <= 4; ++j) b->Z(i, j) = i * 10 + j;
         // An interpolate value of 0 is documented as "ohne" and written as the record's last
         // line.
         b->interpolate = 0;
       }
       return b;
     },
     "nx = 3, ny = 4   z[1, 1]= 11    z[1, 2]= 12    z[1, 3]= 13    z[1, 4]= 14    z[2, 1]= 21    z[2, 2]= 22    z[2, 3]= 23    z[2, 4]= 24    z[3, 1]= 31    z[3, 2]= 32    z[3, 3]= 33    z[3, 4]= 34   Interpolation: ohne"},
};

// Lets gtest print a case by its name.
inline void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.Name; }

class Records : public StaticTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(Records, EditedRecordReadsBackUnchanged) {
  const RecordCase& c = GetParam();
  std::unique_ptr<model::TBlock> edited(c.Make(&form_, true));
  std::unique_ptr<model::TBlock> fresh(c.Make(&form_, false));
  const std::string bytes = RecordOf(*edited);
  // The edit must change the record, or reading it back would prove nothing.
  ASSERT_NE(bytes, RecordOf(*fresh));
  // The record is read under form version 300.
  form_.FileVersion = 300;
  // fresh is overwritten with the edited record and must then write exactly the same bytes.
  ReadRecord(*fresh, bytes);
  EXPECT_EQ(RecordOf(*fresh), bytes);
}

TEST_P(Records, DocumentationText) {
  const RecordCase& c = GetParam();
  std::unique_ptr<model::TBlock> b(c.Make(&form_, true));
  rtl::TTextWriter w;
  b->WriteParToDocFile(w);
  // Compared byte for byte, RTF escapes included.
  EXPECT_EQ(w.Bytes(), c.Doc);
}

// Every prefix and every one-character change of a record either reads or is refused; none
// may leave counts beyond the block's arrays (the sanitizer build sees out-of-bounds access).
TEST_P(Records, CutAndCorruptedRecordsAreReadSafely) {
  const RecordCase& c = GetParam();
  std::unique_ptr<model::TBlock> edited(c.Make(&form_, true));
  const std::string bytes = RecordOf(*edited);
  form_.FileVersion = 300;
  auto tryRead = [&](const std::string& text) {
    // Each attempt reads into a new default block.
    std::unique_ptr<model::TBlock> b(c.Make(&form_, false));
    rtl::TTextReader r;
    r.SetBytes(text);
    // ReadFromFile starts after the first two lines of the record, so both are skipped here.
    r.ReadLn();
    r.ReadLn();
    try {
      b->ReadFromFile(r);
    } catch (const model::ERecordError&) {
      return;
    }
    // A read that succeeds must leave its counts in range: grid sizes from 2 to 100 and curve
    // points from 2 to 1000.
    if (auto* k = dynamic_cast<TKennfeld*>(b.get())) {
      ASSERT_TRUE(k->nx >= 2 && k->nx <= 100 && k->ny >= 2 && k->ny <= 100);
    }
    if (auto* u = dynamic_cast<TUserCurve*>(b.get())) {
      ASSERT_TRUE(u->PointCount >= 2 && u->PointCount <= 1000);
    }
    // Writing the record walks the arrays up to the counts just read.
    RecordOf(*b);
  };
  // Records over 2000 bytes try only every seventh position, because each position costs a full
  // read per cut or replacement.
  const size_t step = bytes.size() > 2000 ? 7 : 1;
  for (size_t n = 0; n < bytes.size(); n += step) tryRead(bytes.substr(0, n));
  for (size_t i = 0; i < bytes.size(); i += step)
    for (char ch : {'9', '-', 'x', '\n', ' '}) {
      std::string s = bytes;
      s[i] = ch;
      tryRead(s);
    }
}

INSTANTIATE_TEST_SUITE_P(Static, Records, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The record holds the x and y ranges, then the grid size "3 4", then z[1,1] = 11 followed by
// z[2,1] = 21, so i runs inside j; the documentation instead lists 11, 12, and so on, with j
// inside i.
TEST_F(StaticTest, MapRecordHasOneBlankYIndexOuterAndDocumentsXIndexOuter) {
  std::unique_ptr<model::TBlock> b(kCases[16].Make(&form_, true));
  const std::string bytes = RecordOf(*b);
  EXPECT_NE(bytes.find("\r\n-1.00000000000000E+0000  1.00000000000000E+0000 -1.00000000000000E+0000  "
                       "1.00000000000000E+0000\r\n3 4\r\n 1.10000000000000E+0001\r\n 2.10000000000000E+0001\r\n"),
            std::string::npos)
      << bytes;
  // The record ends with the interpolation flag 0.
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "0\r\n");
  rtl::TTextWriter w;
  b->WriteParToDocFile(w);
  EXPECT_EQ(w.Bytes().rfind("nx = 3, ny = 4   z[1, 1]= 11    z[1, 2]= 12 ", 0), 0u) << w.Bytes();
  EXPECT_NE(w.Bytes().find("z[3, 4]= 34   Interpolation: ohne"), std::string::npos);
}

TEST_F(StaticTest, CountsOutsideTheirRangeRefuseTheRecordNamingTheBlock) {
  TKennfeld m(&form_);
  m.BlockName = "KF";
  std::string bytes = RecordOf(m);
  // A default map has a 2 by 2 grid, and "2 101" puts ny one above the largest size the test above
  // allows.
  const size_t at = bytes.find("\r\n2 2\r\n");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 7, "\r\n2 101\r\n");
  try {
    ReadRecord(m, bytes);
    // Reaching this line means the record was read, which fails the test.
    FAIL();
  } catch (const model::ERecordError& e) {
    // The error message must carry the block's name.
    EXPECT_NE(std::string(e.what()).find("KF"), std::string::npos);
  }
  TUserCurve u(&form_);
  u.BlockName = "KL";
  std::string curve = RecordOf(u);
  const size_t p = curve.find("\r\n2\r\n");
  // 1001 is one point more than the 1000 a curve read from a record may hold.
  curve.replace(p, 5, "\r\n1001\r\n");
  EXPECT_THROW(ReadRecord(u, curve), model::ERecordError);
}

TEST_F(StaticTest, LimiterRecordWithoutFlagReadsAsNotExported) {
  TLimiter b(&form_);
  b.Exported = true;
  std::string bytes = RecordOf(b);
  // Replaces the trailing export flag of the last line, leaving a record that ends after yMax.
  bytes.replace(bytes.rfind("   1\r\n"), 6, "\r\n");
  TLimiter c(&form_);
  ReadRecord(c, bytes);
  EXPECT_FALSE(c.Exported);
  // A limiter that is not exported offers no parameters to the parameter blocks.
  EXPECT_EQ(c.GetExportParCount(), 0);
  // yMax, which comes before the flag, is still read.
  EXPECT_EQ(c.yMax, 1.0L);
}

// The documentation rows of every block in one RTF document, read by an independent reader.
TEST_F(StaticTest, UnrtfReadsTheDocumentationRows) {
  // The process id keeps concurrent runs from sharing the file.
  const auto path = std::filesystem::temp_directory_path() / ("velix_static_doc_" + std::to_string(::getpid()) + ".rtf");
  {
    rtl::TTextWriter f{path};
    f.Write("{\\rtf1\\ansi\\ansicpg1252\\deff0");
    WriteRtfFontTable(f, "Arial");
    for (const RecordCase& c : kCases) {
      std::unique_ptr<model::TBlock> b(c.Make(&form_, true));
      b->BlockName = c.Name;
      // The text checked below also holds "BEGRENZER" and "KENNFELD", which no Doc string
      // contains, so this call writes more than the parameter row.
      b->WriteToDocFile(f);
    }
    f.Write("}");
    ASSERT_TRUE(f.Commit());
  }
  // The document is written and committed before this check, so only the reading part is skipped
  // when unrtf is absent.
  if (!std::filesystem::exists("/usr/bin/unrtf")) GTEST_SKIP() << "unrtf is not installed";
  FILE* pipe = popen(("/usr/bin/unrtf --text '" + path.string() + "' 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
  // A nonzero exit status from unrtf fails the test.
  ASSERT_EQ(pclose(pipe), 0);
  std::filesystem::remove(path);
  // unrtf writes the text in the document's code page.
  for (const char* part : {"BEGRENZER", "ymin", "Offset f\xFCr neg. Werte", "Hysteresebreite",
                           "Funktionstyp: SIN(x)*{2}", "Gleitender Effektivwert", "halbe Breite der toten Zone",
                           "(2.5, -1)", "z[3, 4]= 34", "Interpolation: ohne", "KENNFELD"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

}  // namespace
}  // namespace velix::blocks::test
