#pragma once
// Small shared services: integer minimum and maximum, a busy wait, the program's file version,
// and skipping through a text file to a marker line.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velix {

class TClock;

namespace rtl {
class TTextReader;
}

int32_t IntMin(int32_t a, int32_t b);
int32_t IntMax(int32_t a, int32_t b);

// Waits by polling the steady clock, without yielding, until at least ms milliseconds have
// passed, so that waits shorter than the system timer's resolution keep their length.
void WaitMilliseconds(double ms);
// The same on the given clock.
void WaitMilliseconds(double ms, TClock& clock);
// The same, asking `goOn` every 10 ms of the wait whether to go on: false ends the wait there
// (the result is then false). An empty `goOn` never ends it early.
bool WaitMilliseconds(double ms, TClock& clock, const std::function<bool()>& goOn);

// The program's file version, four numbers separated by "."; its last number is the file version
// written into system files. One text for every place that names it: the system files, the
// generated code's header, the about box.
inline constexpr const char* kProgramFileVersion = "6.1.1.268";
std::string GetProgramFileVersion();
// The number after the last "." (the whole text without "."); "6.0.3.112" gives 112. A text that
// is no integer raises EConvertError.
int32_t VersionToBuildNumber(std::string_view versionText);

// Reads lines until one containing marker (case-sensitive) has been read; the reader then stands
// after it. False when the end of the file came first.
bool SkipToLineContaining(rtl::TTextReader& file, std::string_view marker);

}  // namespace velix
