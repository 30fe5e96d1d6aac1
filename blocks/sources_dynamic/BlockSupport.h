#pragma once
// Small services the signal-source and dynamic blocks share: the optional trailing items of
// record lines, documentation pairs, export descriptors, the refusal of unusable parameters
// and the message boxes a block shows while a run is prepared or stepped.
#include <memory>
#include <string>
#include <string_view>

#include "model/Block.h"
#include "model/ExportPar.h"

namespace velix {
class TUiServices;
}

namespace velix::rtl {
class TTextReader;
class TTextWriter;
}  // namespace velix::rtl

namespace velix::blocks {

// Reads a 0/1 flag when the line continues; older records end before it and keep `flag`.
void ReadOptionalFlag(rtl::TTextReader& file, bool& flag);
// Reads a small integer when the line continues.
void ReadOptionalByte(rtl::TTextReader& file, uint8_t& value);
// Reads a 0/1 flag that is always present.
void ReadFlag(rtl::TTextReader& file, bool& flag);

// " 1.00000000000000E+0000" items separated by three blanks, as the records of these blocks.
void WriteRealItem(rtl::TTextWriter& file, long double v, bool last = false);

// Documentation: the label, then the value in the general real text, as one RTF text.
void WriteDocValue(rtl::TTextWriter& file, std::string_view label, long double value);
void WriteDocText(rtl::TTextWriter& file, std::string_view text);

// A new descriptor of a real parameter, owned by the caller.
std::unique_ptr<model::TExportPar> RealExportPar(const model::TBlock& block, int index,
                                                 std::string name, long double min,
                                                 long double max, long double value);
std::unique_ptr<model::TExportPar> IntExportPar(const model::TBlock& block, int index,
                                                std::string name, int32_t min, int32_t max,
                                                int32_t value);
// The value of a descriptor as a real, whatever its kind.
long double ExportValue(const model::TExportPar& par);

// Where the blocks of one main form show their message boxes. The main form does not carry
// its user-interface services yet; until it does they are registered here, per main form, so
// several systems in one process keep their own. Without a registration a box is answered
// with its default button, as in an unattended run.
void SetBlockUi(const TMainForm* form, TUiServices* ui);
int BlockMessageBox(const model::TBlock& block, const std::string& text,
                    const std::string& caption, unsigned flags);

// Refuses a run because a parameter of the block cannot be used (a zero gain that the initial
// states divide by, a zero leading coefficient, a buffer that would not fit in memory): an
// error box "<block name>: <reason>" and false.
bool RefuseParameter(const model::TBlock& block, const std::string& reason);

// The yes/no question of the time-discrete blocks when the sample time is no integer multiple
// of the step size: true when the run may start.
bool SampleTimeFits(const model::TBlock& block, long double sampleTime);

// Value of a state-file key as a real, `deflt` when missing or not a number.
long double IniReal(const model::TIniLookup& ini, const model::TBlock& block,
                    const std::string& key, long double deflt);

}  // namespace velix::blocks
