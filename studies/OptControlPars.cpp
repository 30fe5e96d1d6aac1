#include "studies/OptControlPars.h"

#include "platform/rtl/TextFile.h"
#include "studies/EsState.h"

namespace velix::studies {

void WriteOptControlPars(const TParOptControlPars& p, rtl::TTextWriter& file) {
  file.Write(p.nInd).Write("   ").Write(p.nMut).Write("   ").Write(p.nGen).Write("   ");
  file.Write(p.nNisch).Write("   ").Write(p.nOut).Write("   ").Write(p.nOutOpt).Write("   ");
  file.Write(p.nOutGraph).Write("   ").Write(static_cast<int>(p.InitMode)).Write("   ");
  file.WriteLn(p.Seed);
  file.Write(p.Letalfaktor).Write("   ").Write(p.Sollvielfalt).Write("   ").WriteLn(p.QMin);
  file.WriteLn(p.ProtFilename);
  file.WriteLn(p.ProtActive != 0 ? 1 : 0);
  file.WriteLn(p.AutoAccept != 0 ? 1 : 0);
}

namespace {

std::string OutOf(const char* name, long double value, long double lo, long double hi) {
  if (value >= lo && value <= hi) return {};  // NaN fails
  return std::string(name) + " außerhalb des zulässigen Bereichs";
}

}  // namespace

std::string ReadOptControlPars(TParOptControlPars& pars, rtl::TTextReader& file) {
  TParOptControlPars p = pars;
  int initMode = p.InitMode, protActive = p.ProtActive, autoAccept = p.AutoAccept;
  file.Read(p.nInd), file.Read(p.nMut), file.Read(p.nGen), file.Read(p.nNisch);
  file.Read(p.nOut), file.Read(p.nOutOpt), file.Read(p.nOutGraph), file.Read(initMode);
  file.ReadLn(p.Seed);
  file.Read(p.Letalfaktor), file.Read(p.Sollvielfalt);
  file.ReadLn(p.QMin);
  p.ProtFilename = file.ReadLn();
  file.ReadLn(protActive);
  file.ReadLn(autoAccept);
  if (file.Failed()) return {};
  // The strategy sizes its population tables from nInd (at most 500 slots, and rank reads slot 1):
  // only that count can fault. Every other value gives a run as it stands (the loop ends at nGen
  // or before, an InitMode other than 1 draws uniformly, the output intervals are used only when
  // positive).
  if (const std::string fault = OutOf("nInd", p.nInd, 1, kMaxIndividuals); !fault.empty())
    return "Optimierungs-Steuerparameter: " + fault;
  p.InitMode = static_cast<uint8_t>(initMode);
  p.ProtActive = static_cast<uint8_t>(protActive & 0xFF);
  p.AutoAccept = static_cast<uint8_t>(autoAccept & 0xFF);
  pars = p;
  return {};
}

}  // namespace velix::studies
