// Records of the source blocks and the junction: exact layout, byte-exact round trips, the
// reading rules of older records, refusal of out-of-range selectors, and documentation pieces.
#include "SourcesFixture.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/DrivingCurve.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/Junction.h"
#include "blocks/sources_dynamic/NamedLinks.h"
#include "blocks/sources_dynamic/Vco.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

constexpr int32_t kCurrentVersion = 268;

// The lines a block writes after the seven base lines.
std::string OwnLines(model::TBlock& b) {
  const std::string all = Written([&](rtl::TTextWriter& w) { b.WriteToFile(w); });
  size_t pos = 0;
  for (int i = 0; i < 7; ++i) pos = all.find("\r\n", pos) + 2;
  return all.substr(pos);
}

// Reads a record whose base lines are those of a fresh block and whose own lines are given.
template <class B>
B* ReadOwnLines(TSourceForm& f, const std::string& own, int32_t version = kCurrentVersion) {
  f.Form.FileVersion = version;
  auto* b = f.Add<B>();
  const std::string all = Written([&](rtl::TTextWriter& w) { b->TBlock::WriteToFile(w); }) + own;
  rtl::TTextReader r;
  r.SetBytes(all);
  r.ReadLn();
  r.ReadLn();
  b->ReadFromFile(r);
  EXPECT_FALSE(r.Failed()) << own;
  return b;
}

std::string Doc(model::TBlock& b) { return Written([&](rtl::TTextWriter& w) { b.WriteParToDocFile(w); }); }

}  // namespace

TEST(SourceRecords, LayoutOfEachBlock) {
  TSourceForm f;
  auto* g = f.Add<TGenerator>();
  EXPECT_EQ(OwnLines(*g),
            "1   0\r\n"
            " 1.00000000000000E+0000    0.00000000000000E+0000    0.00000000000000E+0000\r\n"
            " 1.00000000000000E+0000    0.00000000000000E+0000\r\n"
            " 1.00000000000000E+0005    1.00000000000000E+0005    0.00000000000000E+0000    "
            "0.00000000000000E+0000\r\n"
            "1.0\r\n");
  auto* c = f.Add<TConst>();
  c->Exported = true;
  EXPECT_EQ(OwnLines(*c), " 1.00000000000000E+0000  1\r\n");
  EXPECT_EQ(OwnLines(*f.Add<TSimTime>()), "0\r\n");
  EXPECT_EQ(OwnLines(*f.Add<velix::blocks::TClock>()), "12   0   0  0\r\n");
  EXPECT_EQ(OwnLines(*f.Add<TDrivingCurve>()),
            " 1.00000000000000E+0000    1.00000000000000E+0000    1.00000000000000E+0001\r\n");
  EXPECT_EQ(OwnLines(*f.Add<TVCO>()),
            " 1.00000000000000E+0000    1.00000000000000E+0000    0.00000000000000E+0000   0   0"
            "    2.00000000000000E-0002\r\n");
  EXPECT_EQ(OwnLines(*f.Add<TFileInput>()), "*.SIM\r\n1\r\n");
  EXPECT_EQ(OwnLines(*f.Add<TSenke>()), "1\r\n");
  EXPECT_EQ(OwnLines(*f.Add<TQuelle>()), "1\r\n");
  auto* j = f.Add<TJunction>();
  j->Negate[2] = 1;
  j->Negate[7] = 1;  // beyond the two inputs: not written
  EXPECT_EQ(OwnLines(*j), "0\r\n0   1   \r\n");
}

TEST(SourceRecords, RoundTripsAreByteExact) {
  TSourceForm f;
  f.Form.FileVersion = kCurrentVersion;
  auto* g = f.Add<TGenerator>();
  g->SignalType = TGenerator::kFormula;
  g->JumpAtZero = true;
  g->Amplitude = -2.75L;
  g->Offset = 1e-300L;
  g->Omega = 3.14159265358979L;
  g->Phase = -90;
  g->TDelay = 0.1L;
  g->TWidth = 3;
  g->TPeriod = 5;
  g->TRise = 0.25L;
  g->TFall = 1e30L;
  g->Formula = "SIN(2*PI*t)+Ölwert";
  ExpectRoundTrip(f, *g);

  auto* c = f.Add<TConst>();
  c->C = -1.2345678901234567890L;
  ExpectRoundTrip(f, *c);
  c->Exported = true;
  ExpectRoundTrip(f, *c);

  auto* st = f.Add<TSimTime>();
  st->Mode = TSimTime::kEndTime;
  ExpectRoundTrip(f, *st);

  auto* cl = f.Add<velix::blocks::TClock>();
  cl->AlarmHour = 7;
  cl->AlarmMinute = 5;
  cl->AlarmSecond = 9;
  cl->Acoustic = true;
  ExpectRoundTrip(f, *cl);

  auto* dc = f.Add<TDrivingCurve>();
  dc->Amplitude = 1500;
  dc->TSmooth = 0.3L;
  dc->TRunUp = 2.5L;
  ExpectRoundTrip(f, *dc);

  auto* v = f.Add<TVCO>();
  v->BaseOmega = 6.28L;
  v->Amplitude = 0.5L;
  v->Offset = -3;
  v->Exponential = 1;
  v->StepControl = 1;
  v->StepFactor = 1e-5L;
  ExpectRoundTrip(f, *v);

  auto* fi = f.Add<TFileInput>();
  fi->FileName = "C:\\Messungen\\Lauf Ä 3.SIM";
  fi->Interpolation = TFileInput::kHold;
  ExpectRoundTrip(f, *fi);

  auto* d = f.Add<TSenke>();
  d->Global = false;
  ExpectRoundTrip(f, *d);
  auto* q = f.Add<TQuelle>();
  q->Global = false;
  ExpectRoundTrip(f, *q);

  auto* j = f.Add<TJunction>();
  j->NumInputs = 50;
  j->Operation = TJunction::kQuotient;
  for (int i = 1; i <= 50; i += 3) j->Negate[i] = 1;
  ExpectRoundTrip(f, *j);
}

TEST(SourceRecords, OlderRecordsKeepTheDefaultsOfMissingItems) {
  {
    TSourceForm f;
    auto* c = ReadOwnLines<TConst>(f, " 2.50000000000000E+0000\r\n");
    EXPECT_EQ(c->C, 2.5L);
    EXPECT_FALSE(c->Exported);
  }
  {
    TSourceForm f;
    auto* v = ReadOwnLines<TVCO>(
        f, " 2.00000000000000E+0000    1.00000000000000E+0000    0.00000000000000E+0000   1\r\n");
    EXPECT_EQ(v->BaseOmega, 2.0L);
    EXPECT_EQ(v->Exponential, 1);
    EXPECT_EQ(v->StepControl, 0);
    EXPECT_EQ(v->StepFactor, 0.02L);
  }
  {
    // Before version 214 the simulation-time block has no line of its own.
    TSourceForm f;
    f.Form.FileVersion = 213;
    auto* b = f.Add<TSimTime>();
    b->Mode = TSimTime::kEndTime;
    const std::string all = Written([&](rtl::TTextWriter& w) { b->TBlock::WriteToFile(w); }) + "[Block #9]\r\n";
    rtl::TTextReader r;
    r.SetBytes(all);
    r.ReadLn();
    r.ReadLn();
    auto* fresh = f.Add<TSimTime>();
    fresh->ReadFromFile(r);
    EXPECT_EQ(fresh->Mode, TSimTime::kTime);
    EXPECT_EQ(r.ReadLn(), "[Block #9]");
  }
  for (int32_t version : {59, 60}) {
    // Before version 60 named links have no scope line and are global.
    TSourceForm f;
    const std::string own = version >= 60 ? "0\r\n" : "";
    auto* d = ReadOwnLines<TSenke>(f, own, version);
    auto* q = ReadOwnLines<TQuelle>(f, own, version);
    EXPECT_EQ(d->Global, version < 60);
    EXPECT_EQ(q->Global, version < 60);
  }
  {
    // The junction reads as many signs as it has inputs; higher ones stay clear.
    TSourceForm f;
    f.Form.FileVersion = kCurrentVersion;
    auto* j = f.Add<TJunction>();
    j->NumInputs = 3;
    const std::string all = Written([&](rtl::TTextWriter& w) { j->TBlock::WriteToFile(w); }) + "1\r\n1   0   1   \r\n";
    auto* k = f.Add<TJunction>();
    k->Negate[5] = 1;
    rtl::TTextReader r;
    r.SetBytes(all);
    r.ReadLn();
    r.ReadLn();
    k->ReadFromFile(r);
    EXPECT_EQ(k->NumInputs, 3);
    EXPECT_EQ(k->Operation, TJunction::kProduct);
    EXPECT_EQ((std::vector<int>{k->Negate[1], k->Negate[2], k->Negate[3], k->Negate[4], k->Negate[5]}),
              (std::vector<int>{1, 0, 1, 0, 0}));
  }
  {
    // A formula line longer than 255 characters is cut.
    TSourceForm f;
    const std::string own = "3   0\r\n1 1 1\r\n1 1\r\n1 1 1 1\r\n" + std::string(300, '1') + "\r\n";
    auto* g = ReadOwnLines<TGenerator>(f, own);
    EXPECT_EQ(g->Formula, std::string(255, '1'));
  }
}

// A selector of no kind is read as stored and the system loads; the block then gives no
// signal of that kind (its output stays where the run start left it).
TEST(SourceRecords, SelectorsOutsideTheirRangeAreReadAsStored) {
  TSourceForm f;
  f.Form.StepSize = 0.5L;
  auto* g = ReadOwnLines<TGenerator>(f, "4   0\r\n1 1 1\r\n1 1\r\n1 1 1 1\r\n1\r\n");
  EXPECT_EQ(g->SignalType, 4);
  EXPECT_TRUE(g->CanSimulate());
  auto* j = ReadOwnLines<TJunction>(f, "3\r\n0   2   \r\n");
  EXPECT_EQ(j->Operation, 3);
  EXPECT_EQ(j->Negate[2], 2);  // a flag other than 1 is no minus sign
  auto* s = ReadOwnLines<TSimTime>(f, "7\r\n");
  EXPECT_EQ(s->Mode, 7);
  auto* c = f.Add<TConst>();
  c->C = 5;
  Wire(c, 1, j, 1);
  Wire(c, 1, j, 2);
  std::vector<long double> seen;
  RunSteps(f.Form, {g, c, j, s}, 2, [&](int, long double) {
    seen.insert(seen.end(), {g->Outputs[1], j->Outputs[1], s->Outputs[1]});
  });
  // Generator and simulation time keep their outputs at 0; the junction passes input 1 on.
  EXPECT_EQ(seen, (std::vector<long double>{0, 5, 0, 0, 5, 0}));
  EXPECT_EQ(OwnLines(*j), "3\r\n0   2   \r\n");  // written back as read
  auto* in = ReadOwnLines<TFileInput>(f, "a.sim\r\n2\r\n");
  EXPECT_EQ(in->Interpolation, 2);  // anything but hold interpolates

  // The oscillator's two switch bytes: any value but 0 is on, and the byte stays as stored.
  const std::string vcoLine =
      " 1.00000000000000E+0000    1.00000000000000E+0000    0.00000000000000E+0000   2   5"
      "    2.00000000000000E-0002\r\n";
  auto* v = ReadOwnLines<TVCO>(f, vcoLine);
  EXPECT_EQ(v->Exponential, 2);
  EXPECT_EQ(v->StepControl, 5);
  EXPECT_EQ(OwnLines(*v), vcoLine);
  EXPECT_NE(Doc(*v).find("exponentielle\\~Betriebsart  Schrittweitensteuerung \\~=\\~5"), std::string::npos)
      << Doc(*v);
  v->Simulate(0, 0.5L);
  EXPECT_EQ(v->LastOmega, 10);  // unconnected input 1: 10^1 * omega0
  v->PrepareSimulation2();
  EXPECT_EQ(f.Form.StepSize, 0.002L);  // w / omega with the control on
  v->AfterSimulation();
  EXPECT_EQ(f.Form.StepSize, 0.5L);
}

// The type text belongs to the four signal types, the general parameters to sine, pulse and
// noise; a stored type of no kind (read as stored) documents only the jump switch.
TEST(SourceRecords, GeneratorDocumentsThePiecesOfItsSignalTypeOnly) {
  const std::string jump = "Sprung\\~bei\\~t=0\\~=\\~AUS  ";
  const std::string general = "  Amplitude\\~=\\~1  Offset\\~=\\~0  Verzugszeit\\~=\\~0";
  struct TCase {
    int Type;
    std::string Expected;
  };
  const std::vector<TCase> cases = {
      {0, "Typ\\~=\\~Sinus  " + jump + general + "  Kreisfrequenz\\~=\\~1  Phase\\~=\\~0"},
      {1, "Typ\\~=\\~Rechteck  " + jump + general +
              "  Pulsweite\\~=\\~100000  Periodendauer\\~=\\~100000  Anstiegszeit\\~=\\~0"
              "  Abstiegszeit\\~=\\~0"},
      {2, "Typ\\~=\\~Rauschen  " + jump + general},
      {3, "Typ\\~=\\~Funktion  " + jump + "f(T)\\~=\\~1.0"},
      {4, jump},
      {5, jump},
      {255, jump},
  };
  TSourceForm f;
  for (const TCase& c : cases) {
    auto* g = f.Add<TGenerator>();
    g->SignalType = static_cast<uint8_t>(c.Type);
    EXPECT_EQ(Doc(*g), c.Expected) << "signal type " << c.Type;
  }
}

TEST(SourceRecords, DocumentationPieces) {
  TSourceForm f;
  auto* g = f.Add<TGenerator>();
  g->SignalType = TGenerator::kSine;
  g->Amplitude = 2;
  g->Phase = 90;
  EXPECT_EQ(Doc(*g),
            "Typ\\~=\\~Sinus  Sprung\\~bei\\~t=0\\~=\\~AUS    Amplitude\\~=\\~2  Offset\\~=\\~0"
            "  Verzugszeit\\~=\\~0  Kreisfrequenz\\~=\\~1  Phase\\~=\\~90");
  g->SignalType = TGenerator::kFormula;
  g->JumpAtZero = true;
  g->Formula = "t*{2}";
  EXPECT_EQ(Doc(*g), "Typ\\~=\\~Funktion  Sprung\\~bei\\~t=0\\~=\\~EIN  f(T)\\~=\\~t*\\{2\\}");

  auto* cl = f.Add<velix::blocks::TClock>();
  cl->AlarmHour = 7;
  cl->AlarmMinute = 5;
  cl->AlarmSecond = 9;
  cl->Acoustic = true;
  EXPECT_EQ(Doc(*cl), "Alarmzeit: 07:05:09  akustisches\\~Signal: EIN");

  auto* j = f.Add<TJunction>();
  j->NumInputs = 3;
  j->Negate[2] = 1;
  j->Operation = TJunction::kQuotient;
  EXPECT_EQ(Doc(*j), "Eing\\'E4nge: 3  (+-+)  Operation: /");

  auto* fi = f.Add<TFileInput>();
  fi->FileName = "C:\\daten\\a.sim";
  EXPECT_EQ(Doc(*fi), "Dateiname: C:\\\\daten\\\\a.sim  Interpolation: EIN");

  auto* v = f.Add<TVCO>();
  EXPECT_EQ(Doc(*v),
            "Grundfrequenz\\~=\\~1  Amplitude\\~=\\~1  Offset\\~=\\~0  lineare\\~Betriebsart"
            "  Schrittweitensteuerung \\~=\\~0  w-Faktor \\~=\\~0.02");
  EXPECT_EQ(Doc(*f.Add<TDrivingCurve>()), "Amplitude\\~=\\~1  Verschliffzeit\\~=\\~1  Hochlaufzeit\\~=\\~10");
  EXPECT_EQ(Doc(*f.Add<TConst>()), "Ausgangswert\\~=\\~1");
  EXPECT_EQ(Doc(*f.Add<TSimTime>()), "Mode\\~=\\~0");
}
