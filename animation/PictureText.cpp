#include "animation/PictureText.h"

#include "animation/ElementFactory.h"
#include "animation/SearchPaths.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/RealText.h"

#include <algorithm>
#include <stdexcept>

namespace velix::anx {

namespace {

class EPictureRead : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The lines of a picture text. Strict (picture file): a missing line or a malformed number
// fails the read. Lenient (host record): a missing line reads as empty, a malformed number as 0.
// Host-record lines end only at CR LF and keep their first kHostRecordLineLength characters.
class TLines {
 public:
  TLines(std::string_view bytes, bool strict) : Bytes(bytes), Strict(strict), HostLines(!strict) {}

  std::string Text() {
    if (Pos >= Bytes.size()) {
      if (Strict) throw EPictureRead("unexpected end");
      return {};
    }
    std::size_t end = Bytes.find(HostLines ? std::string_view("\r\n") : std::string_view("\n"), Pos);
    const std::size_t ending = HostLines ? 2 : 1;
    const std::size_t next = end == std::string_view::npos ? Bytes.size() : end + ending;
    if (end == std::string_view::npos) end = Bytes.size();
    std::string_view line = Bytes.substr(Pos, end - Pos);
    if (HostLines)
      line = line.substr(0, kHostRecordLineLength);
    else if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    Pos = next;
    return rtl::Cp1252ToUtf8(line);
  }
  int32_t Int() {
    const std::string t = Text();
    int32_t v = 0;
    // A number line is read as an item of the text file: blanks around it do not count.
    if (!TryParseInt32(Trim(t), v)) Malformed(v);
    return v;
  }
  long double Real() {
    const std::string t = Text();
    long double v = 0;
    if (!rtl::ParseRealItem(Trim(t), v) && !TryParseFloat(t, v)) Malformed(v);
    return v;
  }
  bool Flag() { return Int() != 0; }
  bool AtEnd() const { return Pos >= Bytes.size(); }
  std::size_t Consumed() const { return Pos; }

 private:
  template <class T>
  void Malformed(T& v) {
    if (Strict) throw EPictureRead("malformed number");
    v = 0;
  }
  std::string_view Bytes;
  bool Strict;
  bool HostLines;
  std::size_t Pos = 0;
};

// The lines of a picture text being written, and which reader will take them: the picture
// file's reader ends a line at LF, the host record's only at CR LF.
struct TTextOut {
  bool HostLines = false;
  std::string Bytes;
  std::string Lacking;
};

// A text on one line, written so that its reader takes back the same text: a CR LF pair
// becomes two blanks and, in the picture file, a lone LF one blank; a lone CR (and a lone LF in
// the host record) ends no line there, is read back as it stands and is written as it stands.
std::string OneLine(std::string_view text, bool hostLines) {
  std::string s(text);
  for (std::size_t k = 0; k < s.size(); ++k) {
    if (s[k] != '\n') continue;
    const bool pair = k > 0 && s[k - 1] == '\r';
    if (pair) s[k - 1] = ' ';
    if (pair || !hostLines) s[k] = ' ';
  }
  return s;
}

void Put(TTextOut& out, std::string_view text) { AppendLine(out.Bytes, OneLine(text, out.HostLines), &out.Lacking); }
void Put(TTextOut& out, long long v) { AppendLine(out.Bytes, std::to_string(v)); }
void PutFlag(TTextOut& out, bool v) { AppendLine(out.Bytes, v ? "1" : "0"); }
void PutReal(TTextOut& out, long double v) { AppendLine(out.Bytes, rtl::RealToText23(v)); }

std::size_t U(int k) { return static_cast<std::size_t>(k); }

// Every CR LF line of `bytes` cut to its first `length` characters (a lone CR or LF in a text
// ends no line).
std::string CutLines(std::string_view bytes, std::size_t length) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find("\r\n"), bytes.size());
    out.append(bytes.substr(0, std::min(end, length)));
    out.append(bytes.substr(end, 2));
    bytes.remove_prefix(std::min(end + 2, bytes.size()));
  }
  return out;
}

// A count from a file: its lines are all consumed, at most 50 entries kept.
int ClampCount(int32_t n) { return std::clamp(n, 0, kMaxPorts); }
// Whether the rows of entry k of a stated count are still to be read: the entries kept are
// read (past the end of the data as empty lines), those beyond only while data is left, so
// that a count far beyond what the data holds ends with the data.
bool MoreRows(const TLines& in, int k) { return k < kMaxPorts || !in.AtEnd(); }

void WriteElements(TTextOut& out, const TPicture& p) {
  Put(out, static_cast<long long>(p.Elements.size()));
  for (const auto& e : p.Elements) {
    std::string line;
    e->WriteLine(line);
    Put(out, line);
  }
}

std::vector<std::string> ReadElementLines(TLines& in) {
  const int32_t n = std::max(in.Int(), 0);
  std::vector<std::string> lines;
  for (int32_t k = 0; k < n && !in.AtEnd(); ++k) lines.push_back(in.Text());
  return lines;
}


void WriteInputs(TTextOut& out, const TPictureSettings& s) {
  for (int k = 0; k < s.InCount; ++k) {
    Put(out, s.InNames[U(k)]);
    PutReal(out, s.InFactor[U(k)]);
    PutReal(out, s.InOffset[U(k)]);
    PutReal(out, s.InMin[U(k)]);
    PutReal(out, s.InMax[U(k)]);
  }
}

void ReadInputs(TLines& in, TPictureSettings& s, int32_t count, int format) {
  s.InCount = ClampCount(count);
  for (int k = 0; k < count && MoreRows(in, k); ++k) {
    std::string name = in.Text();
    const long double factor = in.Real(), offset = in.Real();
    long double low = -1e30L, high = 1e30L;
    const bool limits = format > 351;
    if (limits) {
      low = in.Real();
      high = in.Real();
    }
    if (k >= kMaxPorts) continue;
    s.InNames[U(k)] = std::move(name);
    s.InFactor[U(k)] = factor;
    s.InOffset[U(k)] = offset;
    if (limits) {
      s.InMin[U(k)] = low;
      s.InMax[U(k)] = high;
    }
  }
}

void WriteOutputs(TTextOut& out, const TPictureSettings& s) {
  Put(out, s.OutCount);
  for (int k = 0; k < s.OutCount; ++k) Put(out, s.OutNames[U(k)]);
}

void ReadOutputs(TLines& in, TPictureSettings& s) {
  const int32_t count = in.Int();
  s.OutCount = ClampCount(count);
  for (int k = 0; k < count && MoreRows(in, k); ++k) {
    std::string name = in.Text();
    if (k < kMaxPorts) s.OutNames[U(k)] = std::move(name);
  }
}

void WriteCounters(TTextOut& out, const TPictureSettings& s) {
  for (long double c : s.CounterCycle) PutReal(out, c);
  for (const std::string& c : s.CounterIncrement) Put(out, c);
}

void ReadCounters(TLines& in, TPictureSettings& s, int format) {
  if (format > 84)
    for (long double& c : s.CounterCycle) c = in.Real();
  if (format > 88)
    for (std::string& c : s.CounterIncrement) c = in.Text();
}

void WriteHelp(TTextOut& out, const TPictureSettings& s) {
  Put(out, s.RepaintEvery);
  PutFlag(out, s.StaticContent);
  PutFlag(out, s.HelpMenu);
  Put(out, s.HelpFile);
  PutFlag(out, s.CenterWindow);
  PutFlag(out, s.AlwaysMaximized);
  PutFlag(out, s.Enlarged);
}

void ReadHelp(TLines& in, TPictureSettings& s, int format) {
  if (format > 170) s.RepaintEvery = in.Int();
  if (format > 267) s.StaticContent = in.Flag();
  if (format > 287) {
    s.HelpMenu = in.Flag();
    s.HelpFile = in.Text();
    s.CenterWindow = in.Flag();
    if (format > 359) s.AlwaysMaximized = in.Flag();
    if (format > 303) s.Enlarged = in.Flag();
  }
}

// Rows from the window controls on: the same in both texts up to the window manager.
void WriteControls(TTextOut& out, const TPictureSettings& s) {
  Put(out, s.VisCtrlVar);
  PutFlag(out, s.VisCtrl);
  Put(out, s.ActCtrlVar);
  PutFlag(out, s.ActCtrl);
  Put(out, s.RefreshCtrlVar);
  PutFlag(out, s.RefreshCtrl);
  Put(out, s.ActiveSignalOutput);
  PutFlag(out, s.ActiveSignal);
  PutFlag(out, s.PreSimVisible);
  PutFlag(out, s.PostSimVisible);
  PutFlag(out, s.KeyActivate);
  PutFlag(out, s.OnTop);
}

void ReadControls(TLines& in, TPictureSettings& s, int format) {
  if (format <= 341) return;
  // The numbers are kept as read: where they are used, one that names no variable or output
  // steers nothing.
  s.VisCtrlVar = in.Int();
  s.VisCtrl = in.Flag();
  s.ActCtrlVar = in.Int();
  if (format > 361) s.ActCtrl = in.Flag();
  s.RefreshCtrlVar = in.Int();
  if (format > 358) s.RefreshCtrl = in.Flag();
  s.ActiveSignalOutput = in.Int();
  if (format > 369) s.ActiveSignal = in.Flag();
  s.PreSimVisible = in.Flag();
  s.PostSimVisible = in.Flag();
  if (format > 343) s.KeyActivate = in.Flag();
  if (format > 344) s.OnTop = in.Flag();
}

void ReadPixelFormat(TLines& in, TPictureSettings& s, int format) {
  if (format <= 386) return;
  // Kept as read; painting takes a number outside 1..7 as the screen's depth.
  s.PixelFormatIndex = in.Int();
}

// "value comment": the number, then the rest of the line as the comment, the blank that
// separates them included (so a comment written back gains the writer's blank again).
void ReadConstantLine(TLines& in, long double& value, std::string& comment) {
  const std::string line = in.Text();
  std::size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos) start = line.size();
  const std::size_t end = std::min(line.find(' ', start), line.size());
  if (!rtl::ParseRealItem(std::string_view(line).substr(start, end - start), value))
    throw EPictureRead("malformed constant");
  comment = line.substr(end);
}

// The line ReadConstantLine takes back as the same value and comment: a comment read holds its
// separating blank already (or is empty) and follows the number as it is; any other comment
// gets the blank, and is read back with it.
std::string ConstantLine(long double value, const std::string& comment) {
  const bool separated = comment.empty() || comment.front() == ' ';
  return rtl::RealToText23(value) + (separated ? "" : " ") + comment;
}

}  // namespace

std::vector<std::unique_ptr<TGraph>> MakeElements(TPicture& p,
                                                  const std::vector<std::string>& lines,
                                                  bool skipBad, int& skipped) {
  std::vector<std::unique_ptr<TGraph>> elements;
  for (const std::string& full : lines) {
    const std::size_t tab = full.find('\t');
    if (tab == std::string::npos) continue;
    auto element = CreateElement(p, std::string_view(full).substr(0, tab));
    if (!element) continue;
    std::string rest = full.substr(tab + 1);
    try {
      element->ReadLine(rest);
    } catch (const std::exception&) {
      if (!skipBad) throw;
      ++skipped;
      continue;
    }
    elements.push_back(std::move(element));
  }
  return elements;
}

int PlugInBuildNumber() { return BuildNumberOf(kPlugInFileVersion); }

int& PictureFormatNumber() {
  static int number = 0;
  return number;
}

void AppendLine(std::string& bytes, std::string_view line, std::string* lacking) {
  std::string lost;
  bytes += rtl::Utf8ToCp1252(line, lost);
  bytes += "\r\n";
  if (lacking != nullptr) rtl::AddLetters(*lacking, lost);
}

// ---- picture file ------------------------------------------------------------------------

std::string WritePictureFile(const TPicture& p, std::string* lacking) {
  const TPictureSettings& s = p.Settings;
  TTextOut out;
  Put(out, PlugInBuildNumber());
  Put(out, s.Caption);
  WriteElements(out, p);
  Put(out, s.FixedBorder);
  Put(out, s.InCount);
  WriteInputs(out, s);
  Put(out, s.BackColor);
  WriteCounters(out, s);
  Put(out, s.BorderStyle);
  Put(out, s.Width);
  Put(out, s.Height);
  WriteOutputs(out, s);
  WriteHelp(out, s);
  for (int k = 0; k < kConstantCount; ++k) Put(out, ConstantLine(p.Values[kFirstConstant + k], s.ConstComments[U(k)]));
  WriteControls(out, s);
  PutFlag(out, s.InWindowManager);
  Put(out, s.PixelFormatIndex);
  PutFlag(out, s.SaveExternIO);
  if (lacking != nullptr) rtl::AddLetters(*lacking, out.Lacking);
  return out.Bytes;
}

bool ReadPictureFile(TPicture& p, std::string_view bytes) {
  // Every row goes into the picture as it is read: a failing row ends the read and leaves what
  // was read before it in place (the element list is cleared when the element rows begin).
  bool ok = true;
  try {
    TLines in(bytes, true);
    TPictureSettings& s = p.Settings;
    const int format = in.Int();
    PictureFormatNumber() = format;
    s.Caption = in.Text();
    p.Elements.clear();
    const int32_t count = std::max(in.Int(), 0);
    for (int32_t k = 0; k < count; ++k) {
      const std::string line = in.Text();
      const std::size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      auto element = CreateElement(p, std::string_view(line).substr(0, tab));
      if (!element) continue;
      TGraph& added = *element;
      p.Elements.push_back(std::move(element));
      std::string rest = line.substr(tab + 1);
      added.ReadLine(rest);
    }
    s.FixedBorder = in.Int();
    if (s.FixedBorder == 0) s.BorderStyle = 2;
    if (s.FixedBorder == 1) s.BorderStyle = 1;
    ReadInputs(in, s, in.Int(), format);
    s.BackColor = in.Int();
    ReadCounters(in, s, format);
    if (format > 93) {
      s.BorderStyle = in.Int();
      s.Width = in.Int();
      s.Height = in.Int();
    }
    if (format > 99) ReadOutputs(in, s);
    ReadHelp(in, s, format);
    if (format > 298)
      for (int k = 0; k < kConstantCount; ++k)
        ReadConstantLine(in, p.Values[kFirstConstant + k], s.ConstComments[U(k)]);
    ReadControls(in, s, format);
    if (format > kManagerRowFormat) s.InWindowManager = in.Flag();
    ReadPixelFormat(in, s, format);
    if (format > 431) s.SaveExternIO = in.Int() > 0;
  } catch (const std::exception&) {
    ok = false;
  }
  p.UpdateOutputs();
  p.Repaint();
  return ok;
}

// ---- host record -------------------------------------------------------------------------

std::string WriteHostRecord(const TPicture& p) {
  const TPictureSettings& s = p.Settings;
  TTextOut out{true, {}, {}};
  Put(out, PlugInBuildNumber());
  Put(out, s.Caption);
  WriteElements(out, p);
  for (int v : {s.Left, s.Top, s.Width, s.Height, s.WindowState, s.BorderStyle}) Put(out, v);
  Put(out, s.InCount);
  WriteInputs(out, s);
  Put(out, s.BackColor);
  WriteCounters(out, s);
  WriteOutputs(out, s);
  WriteHelp(out, s);
  for (int k = 0; k < s.InCount; ++k) PutReal(out, p.Values[k + 1]);
  for (int k = 0; k < kConstantCount; ++k) {
    PutReal(out, p.Values[kFirstConstant + k]);
    Put(out, s.ConstComments[U(k)]);
  }
  WriteControls(out, s);
  PutFlag(out, s.InWindowManager);
  const TManagerPlacement& m = s.Manager;
  PutFlag(out, m.OwnWindow);
  for (int v : {m.Left, m.Top, m.Right, m.Bottom, m.State}) Put(out, v);
  Put(out, s.PixelFormatIndex);
  PutFlag(out, s.SaveExternIO);
  if (s.SaveExternIO)
    for (int k = 0; k < 200; ++k) PutReal(out, p.Values[kFirstExternal + k]);
  return CutLines(out.Bytes, kHostRecordLineLength);
}

THostRecordRead ReadHostRecord(TPicture& p, std::string_view bytes) {
  TLines in(bytes, false);
  TPictureSettings& s = p.Settings;
  const int format = in.Int();
  PictureFormatNumber() = format;
  s.Caption = in.Text();
  const std::vector<std::string> lines = ReadElementLines(in);
  s.Left = in.Int();
  s.Top = in.Int();
  s.Width = in.Int();
  s.Height = in.Int();
  s.WindowState = in.Int();
  s.BorderStyle = in.Int();
  const int32_t inputs = in.Int();
  ReadInputs(in, s, inputs, format);
  s.BackColor = in.Int();
  ReadCounters(in, s, format);
  if (format > 99) ReadOutputs(in, s);
  ReadHelp(in, s, format);
  if (format > 297)
    for (int k = 0; k < inputs && MoreRows(in, k); ++k) {
      const long double v = in.Real();
      if (k < kMaxPorts) p.Values[k + 1] = v;
    }
  if (format > 298)
    for (int k = 0; k < kConstantCount; ++k) {
      p.Values[kFirstConstant + k] = in.Real();
      s.ConstComments[U(k)] = in.Text();
    }
  ReadControls(in, s, format);
  if (format > kManagerRowFormat) {
    s.InWindowManager = in.Flag();
    TManagerPlacement& m = s.Manager;
    m.OwnWindow = in.Flag();
    m.Left = in.Int();
    m.Top = in.Int();
    m.Right = in.Int();
    m.Bottom = in.Int();
    m.State = in.Int() & ~0x80;
  }
  ReadPixelFormat(in, s, format);
  if (format > 431) s.SaveExternIO = in.Int() > 0;
  if (s.SaveExternIO)
    for (int k = 0; k < 200; ++k) p.Values[kFirstExternal + k] = in.Real();
  THostRecordRead result;
  result.Consumed = in.Consumed();
  p.Elements = MakeElements(p, lines, true, result.SkippedElements);
  p.RepaintOnOutput = false;
  p.UpdateOutputs();
  p.RepaintOnOutput = true;
  return result;
}

}  // namespace velix::anx
