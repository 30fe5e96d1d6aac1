#include "studies/OptControlPars.h"

#include "platform/rtl/TextFile.h"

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
  // The strategy sizes its population and niche tables from these counts and divides by the
  // output intervals. The seed, the lethal factor and the diversity goal are taken as they
  // stand: any value gives a run (a zero state of the generator is replaced).
  for (const std::string& fault :
       {OutOf("nInd", p.nInd, 2, 500), OutOf("nMut", p.nMut, 1, 100),
        OutOf("nGen", p.nGen, 1, 32767), OutOf("nNisch", p.nNisch, 0, 10),
        OutOf("nOut", p.nOut, 1, 32767), OutOf("nOutOpt", p.nOutOpt, 1, 32767),
        OutOf("nOutGraph", p.nOutGraph, 1, 32767), OutOf("InitMode", initMode, 1, 2)})
    if (!fault.empty()) return "Optimierungs-Steuerparameter: " + fault;
  p.InitMode = static_cast<uint8_t>(initMode);
  p.ProtActive = static_cast<uint8_t>(protActive & 0xFF);
  p.AutoAccept = static_cast<uint8_t>(autoAccept & 0xFF);
  pars = p;
  return {};
}

}  // namespace velix::studies
