#pragma once
// The settings that steer the parameter optimisation. One record per main form (the system
// file stores it); the evolution strategy and its progress window read it when a run starts.
#include <cstdint>
#include <string>

namespace velix::rtl {
class TTextReader;
class TTextWriter;
}  // namespace velix::rtl

namespace velix::studies {

struct TParOptControlPars {
  int32_t nInd = 20;        // population size, 2..500
  int32_t nMut = 5;         // mutations per generation, 1..100
  int32_t nGen = 100;       // generations, 1..32767
  int32_t nNisch = 3;       // niche centres per generation, 0..10
  long double Letalfaktor = 1.0L;  // 0..1
  long double Sollvielfalt = 0.0L; // 0..1
  long double QMin = 0.0L;
  std::string ProtFilename = "OPT.DAT";
  int32_t nOut = 10;        // generations between protocol entries, 1..32767
  int32_t nOutOpt = 1;      // generations between parameter-grid refreshes, 1..32767
  int32_t nOutGraph = 10;   // generations between graph refreshes, 1..32767
  uint8_t ProtActive = 0;
  uint8_t AutoAccept = 1;
  uint8_t InitMode = 1;     // 1 normal around the start values, 2 uniform in the search range
  int32_t Seed = 12345;     // 1..1000000

  friend bool operator==(const TParOptControlPars&, const TParOptControlPars&) = default;
};

// Lines 2..6 of "[Optimization Control Parameters]"; the header line is the caller's.
void WriteOptControlPars(const TParOptControlPars& pars, rtl::TTextWriter& file);
// Reads the lines and stores the values as the file gives them (the optimisation checks the
// population size when it starts). A read failure leaves `pars` unchanged and is left in the
// reader's error state.
void ReadOptControlPars(TParOptControlPars& pars, rtl::TTextReader& file);

}  // namespace velix::studies
