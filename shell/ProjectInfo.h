#pragma once
// The eight project-information lines that head every system and data file: 1..5 comment,
// 6 project name, 7 editor, 8 department. Written as "! " + line.
//
// Stand-in of the shell until the foundation's project-information record is available; it
// follows the same names so the swap is a change of type.
#include <array>
#include <string>

namespace velix::rtl {
class TTextReader;
}

namespace velix::shell {

struct TProjectInfo {
  std::array<std::string, 9> Lines{};  // [1..8]; [0] unused

  // All lines empty, then the editor and department defaults of the general settings.
  void Clear(const std::string& defaultUser, const std::string& defaultDepartment) {
    Lines = {};
    Lines[7] = defaultUser;
    Lines[8] = defaultDepartment;
  }
  friend bool operator==(const TProjectInfo&, const TProjectInfo&) = default;
};

// Reads the head of a file whose whole text `start` holds, from its first line: passes over
// the version lines and the file-access part when present, then takes the "!" lines; the
// first eight fill info, further ones are dropped. Afterwards `file` stands on the first line
// after them.
void ReadProjectInfo(const rtl::TTextReader& start, rtl::TTextReader& file, TProjectInfo& info);

}  // namespace velix::shell
