#pragma once
// Small services the dynamic blocks share, beside those of SourceSupport.h (documentation
// pieces, message boxes): the optional trailing items of record lines, export descriptors,
// the refusal of unusable parameters and the sample-time question of time-discrete blocks.
#include <memory>
#include <string>
#include <string_view>

#include "blocks/sources_dynamic/SourceSupport.h"
#include "model/Block.h"
#include "model/ExportPar.h"

namespace velix::rtl {
class TTextReader;
class TTextWriter;
}  // namespace velix::rtl

namespace velix::blocks {

// Reads a 0/1 flag when the line continues; older records end before it, and the flag is
// then false, as the records of those versions meant.
void ReadOptionalFlag(rtl::TTextReader& file, bool& flag);
// Reads a small integer when the line continues, else 0.
void ReadOptionalByte(rtl::TTextReader& file, uint8_t& value);
// Reads a 0/1 flag that is always present.
void ReadFlag(rtl::TTextReader& file, bool& flag);

// " 1.00000000000000E+0000" items separated by three blanks, as the records of these blocks.
void WriteRealItem(rtl::TTextWriter& file, long double v, bool last = false);

// A new descriptor of a real parameter, owned by the caller.
std::unique_ptr<model::TExportPar> RealExportPar(const model::TBlock& block, int index,
                                                 std::string name, long double min,
                                                 long double max, long double value);
std::unique_ptr<model::TExportPar> IntExportPar(const model::TBlock& block, int index,
                                                std::string name, int32_t min, int32_t max,
                                                int32_t value);
// The value of a descriptor as a real, whatever its kind.
long double ExportValue(const model::TExportPar& par);
// Sets a parameter from the export path, bounded below by `least` (a time the block divides by).
// A value handed back as the block holds it changes nothing, also a stored one below the bound:
// what nobody changed stays as it came.
void SetExportedAtLeast(long double& field, long double value, long double least);

// Refuses a run because a parameter of the block cannot be used (a zero gain that the initial
// states divide by, a zero leading coefficient, a buffer that would not fit in memory): an
// error box "<block name>: <reason>" and false.
bool RefuseParameter(const model::TBlock& block, const std::string& reason);

// The yes/no question of the time-discrete blocks when the sample time is no integer multiple
// of the step size: true when the run may start.
bool SampleTimeFits(const model::TBlock& block, long double sampleTime);

// Whether the sample of a time-discrete block is due once `tau`, a sum of steps of width
// `stepSize`, has reached its period `t`: past it, or within 1e-15 of it. A long period sums many
// steps, and each addition may round by half a unit in the last place of the sum, so a whole
// multiple of the step could fall short of t by more than 1e-15 and sample a step late. The
// tolerance therefore grows by the rounding the summed steps can hold and no further: an uneven
// period still waits for the first step after t has passed.
bool SampleDue(long double tau, long double t, long double stepSize);

// Value of a state-file key as a real, `deflt` when missing or not a number.
long double IniReal(const model::TIniLookup& ini, const model::TBlock& block,
                    const std::string& key, long double deflt);

}  // namespace velix::blocks
