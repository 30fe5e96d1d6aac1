#include "foundation/ProjectInfo.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextFile.h"

#include <filesystem>

namespace velix {

TProjectInfo::TProjectInfo() { Clear(); }

void TProjectInfo::Clear() { Clear(GeneralSettings()); }

void TProjectInfo::Clear(const TKXOptions& settings) {
    for (std::string& line : FLines) line.clear();
    SetLine(7, settings.DefaultUser);
    SetLine(8, settings.DefaultDepartment);
}

void TProjectInfo::SetLine(int i, std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    FLines.at(static_cast<size_t>(i - 1)) = std::move(text);
}

void TProjectInfo::Assign(const TProjectInfo& other) {
    if (&other == this) return;
    FLines = other.FLines;
}

namespace {

bool IsInfoLine(const std::string& line) { return !line.empty() && line[0] == '!'; }

// Number of lines before the project information: 0, 2 ("[Version]" and its value) or 5 (and the
// "[File Access]" group).
// The reader is back where it was afterwards. A project-information line is never a head line,
// also when its text holds one of the marks: the writer writes whatever the user typed.
int HeadLineCount(rtl::TTextReader& file) {
    const auto holds = [](const std::string& line, const char* mark) {
        return !IsInfoLine(line) && line.find(mark) != std::string::npos;
    };
    const rtl::TTextReader::TPosition start = file.Mark();
    int count = 0;
    if (!file.Eof() && holds(file.ReadLn(), "[Version]")) {
        file.ReadLn();
        count = !file.Eof() && holds(file.ReadLn(), "[File Access]") ? 5 : 2;
    }
    file.Restore(start);
    return count;
}

}  // namespace

void ReadProjectInfo(rtl::TTextReader& file, TProjectInfo* info, bool suppressDialog,
                     const TProjectInfoEditor& editor, const TKXOptions& settings) {
    TProjectInfo temporary;
    TProjectInfo& target = info ? *info : temporary;
    target.Clear(settings);
    const int head = HeadLineCount(file);
    for (int i = 0; i < head && !file.Eof(); ++i) file.ReadLn();
    int index = 1;
    for (;;) {
        if (file.Eof()) break;
        const rtl::TTextReader::TPosition lineStart = file.Mark();
        std::string line = file.ReadLn();
        if (!IsInfoLine(line)) {
            file.Restore(lineStart);  // the line after the head is the caller's
            break;
        }
        line.erase(0, 1);
        if (!line.empty() && line[0] == ' ') line.erase(0, 1);
        if (index <= TProjectInfo::kLineCount) target.SetLine(index++, std::move(line));
    }
    if (settings.AutoInfoOpen && !suppressDialog && editor) editor(target);
}

std::optional<TProjectInfoPreview> ReadProjectInfoPreview(const std::string& fileName) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error)) return std::nullopt;
    rtl::TTextReader reader;
    rtl::TDateTime modified = 0;
    if (!reader.Open(fileName) || !rtl::FileAge(fileName, modified)) return std::nullopt;
    TProjectInfoPreview preview;
    ReadProjectInfo(reader, &preview.Info, true);
    preview.Date = rtl::FormatDateTime("dd.mm.yy", modified);
    return preview;
}

void WriteProjectInfoHead(rtl::TTextWriter& file, const TProjectInfo& info) {
    for (int i = 1; i <= TProjectInfo::kLineCount; ++i) file.Write("! ").WriteLn(info.Line(i));
}

}  // namespace velix
