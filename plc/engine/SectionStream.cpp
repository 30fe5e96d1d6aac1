#include "plc/engine/SectionStream.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "blocks/coupling/userdll/PlugInFiles.h"
#include "plc/engine/PlcTexts.h"
#include "plc/engine/PlcTypes.h"
#include "platform/rtl/TextFile.h"

namespace velix::plc {

namespace {
bool In(std::string_view set, int c) {
  return set.find(static_cast<char>(c)) != std::string_view::npos;
}
const std::string kBlankSet = [] {
  std::string s;
  for (int c = 0; c <= 32; ++c) s += static_cast<char>(c);
  return s;
}();
}  // namespace

std::string TExtStringStream::ReadToken(std::string_view startSet, std::string_view stopSet) {
  std::string result;
  bool started = startSet.empty();
  while (!Eof()) {
    int c = Get();
    if (!started) {
      while (!In(startSet, c) && !Eof()) c = Get();
      if (!In(startSet, c)) break;
      started = true;
      while (In(startSet, c) && !Eof()) c = Get();
      if (In(startSet, c)) break;  // the text ended inside the start characters
    }
    if (In(stopSet, c)) {
      while (In(stopSet, c) && c != '\r' && c != '\n' && !Eof()) c = Get();
      // A line end is taken whole and nothing after it: a lone LF or CR does not swallow the
      // first character of the next line, which would cut every line of a text written with LF
      // line ends (as editors on this platform write them). At the end of the text nothing is
      // given back, so a reader looping to the end always gets there.
      if (c == '\r') {
        // One line end: CR LF as a pair, or a lone CR.
        if (!Eof() && Data[static_cast<size_t>(Pos)] == '\n') ++Pos;
        return result;
      }
      if (c == '\n' || In(stopSet, c)) return result;
      --Pos;  // c belongs to the next token
      return result;
    }
    result += static_cast<char>(c);
  }
  return result;
}

std::string TExtStringStream::ReadLine() { return ReadToken({}, "\n\r"); }

std::string TExtStringStream::ReadWord() { return ReadToken({}, kBlankSet); }

void TExtStringStream::SkipBlanks() {
  while (!Eof()) {
    if (Get() > 32) {
      --Pos;
      return;
    }
  }
}

int32_t TExtStringStream::ReadInteger() {
  SkipBlanks();
  const std::string word = ReadWord();
  int32_t v = 0;
  const char* b = word.data();
  const char* e = b + word.size();
  if (!word.empty() && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  if (word.empty() || ec != std::errc() || p != e)
    throw EConvertError("'" + word + "' ist kein gültiger Integerwert");
  return v;
}

bool TExtStringStream::ReadBoolean() { return ReadInteger() != 0; }

bool TExtStringStream::FindSection(std::string_view name, bool fromStart, bool keepLines) {
  if (fromStart) Pos = Origin;
  bool found = false;
  do {
    found = "[" + ReadToken("[", "]") + "]" == name;
  } while (!found && Pos < Size() - 1);
  if (!keepLines) {
    SkipBlanks();
    return found;
  }
  // Only the blanks up to the end of the name's own line, and that line end, are skipped (the
  // token reader has taken the line end already when it followed the name at once).
  const auto at = [this](int64_t p) { return Data[static_cast<size_t>(p)]; };
  if (Pos > 0 && Pos <= Size() && (at(Pos - 1) == '\n' || at(Pos - 1) == '\r')) return found;
  while (!Eof() && at(Pos) != '\r' && at(Pos) != '\n' && static_cast<unsigned char>(at(Pos)) <= 32) ++Pos;
  if (!Eof() && at(Pos) == '\r') ++Pos;
  if (!Eof() && at(Pos) == '\n') ++Pos;
  return found;
}

bool TExtStringStream::FindTag(std::string_view name, bool fromStart) {
  if (fromStart) Pos = Origin;
  bool found = false;
  while (!found && Pos < Size() - 1) found = ReadToken("<", ">") == name;
  SkipBlanks();
  return found;
}

int64_t TExtStringStream::ExtractTaggedBlock(const std::string& tagList, std::string_view name,
                                             TExtStringStream& destination) {
  if (!FindTag(name, true)) return 0;
  int64_t start = 0, finish = 0;
  std::string token;
  do {
    start = Pos;
    token = ReadToken("<", ">");
    finish = Pos;
  } while (tagList.find("<" + token + ">") == std::string::npos && Pos < Size() - 1);
  if (start <= 0) return 0;
  std::string block = Data.substr(static_cast<size_t>(start), static_cast<size_t>(finish - start));
  if (!Trim(token).empty()) {
    const size_t lt = block.rfind('<');
    if (lt != std::string::npos) block.erase(lt);
  }
  destination.SetDataString(block);
  return destination.Size();
}

void TExtStringStream::LoadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Datei " + path + " kann nicht geöffnet werden");
  Data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  Pos = 0;
  Origin = 0;
}

void TExtStringStream::SaveToFile(const std::string& path) {
  Pos = 0;
  // Written beside the file and put in its place only when every byte is on the disk: a save
  // that fails (a full disk, a file-size limit) keeps the previous file whole.
  // Through the program's writer when the plug-in runs in the program.
  std::string reason;
  if (!coupling::WritePlugInFile(nullptr, path, Data, &reason))
    throw std::runtime_error("Datei " + path + " kann nicht geschrieben werden (" + reason + ")");
}

void TExtStringStream::Write(std::string_view bytes) {
  // A write stores its bytes at the position; the content then ends after them.
  Data.resize(static_cast<size_t>(Pos));
  Data.append(bytes);
  Pos = Size();
}

void TExtStringStream::WriteText(std::string_view text) {
  if (LineMode) {
    Write(text);
    Write("\r\n");
    Column = 0;
    return;
  }
  if (WrapWidth < static_cast<int32_t>(text.size()) + Column) {
    Write("\r\n");
    Column = 0;
  }
  Write(text);
  Write(" ");
  Column += static_cast<int32_t>(text.size()) + 1;
}

void TExtStringStream::WriteLine(std::string_view text) {
  LineMode = true;
  WriteText(text);
}

}  // namespace velix::plc
