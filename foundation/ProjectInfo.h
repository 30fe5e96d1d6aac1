#pragma once
// The eight lines of project information at the head of every system and data file: 1 to 5
// comment, 6 project name, 7 editor, 8 department. In files each line is "! " and its text.
#include "foundation/ObjectList.h"
#include "foundation/Settings.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace velix {

namespace rtl {
class TTextReader;
class TTextWriter;
}  // namespace rtl

class TProjectInfo : public TObject {
public:
    static constexpr int kLineCount = 8;

    // Cleared as by Clear().
    TProjectInfo();
    // All lines empty, then the editor and department from the settings' defaults.
    void Clear();
    void Clear(const TKXOptions& settings);
    void Assign(const TProjectInfo& other);

    // Lines are numbered 1 to 8. A line is one line of its file's head: a line end in a text
    // set (a settings value may hold a CR) is kept as a blank, so the head stays eight lines and
    // reads back as it was set.
    const std::string& Line(int i) const { return FLines.at(static_cast<size_t>(i - 1)); }
    void SetLine(int i, std::string text);

private:
    std::array<std::string, kLineCount> FLines;
};

// Lets the user edit project information (the modal "Projekt-Information" dialog); true on OK.
using TProjectInfoEditor = std::function<bool(TProjectInfo&)>;

// Reads the head of a file whose reader stands at its start: an optional "[Version]" line with its
// value, then when present the "[File Access]" line and the two after it, then every line that
// begins with "!" (the first eight, without the "!" and one following blank, into info when
// given). Afterwards the reader stands on the first line after the "!" lines. When the settings
// ask for it and suppressDialog is false, the editor is shown for the information read. The
// settings give the defaults the information is cleared to first (a form may carry its own copy).
void ReadProjectInfo(rtl::TTextReader& file, TProjectInfo* info, bool suppressDialog,
                     const TProjectInfoEditor& editor = {},
                     const TKXOptions& settings = GeneralSettings());

// What the open dialog's panel shows for a selected file: its project information and its
// modification date as "dd.mm.yy". Nothing for anything but a readable regular file (a folder or
// a pipe shows nothing new and never blocks the dialog).
struct TProjectInfoPreview {
    TProjectInfo Info;
    std::string Date;
};
std::optional<TProjectInfoPreview> ReadProjectInfoPreview(const std::string& fileName);

// Writes the eight head lines "! " + line i.
void WriteProjectInfoHead(rtl::TTextWriter& file, const TProjectInfo& info);

}  // namespace velix
