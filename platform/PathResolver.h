#pragma once
// File names stored in system and data files come from Windows: "C:\Sim\x.bsy",
// "..\data\a.sim", "Sub/B.SBL", in any case. The resolver finds the real file they mean on
// this system without ever changing the stored text:
//  - "\" and "/" both separate; a drive letter ("C:") is dropped;
//  - a relative name is tried against the base folder (normally the folder of the file that
//    holds the name; the current folder when none is given, as for writing), then against each
//    search folder;
//  - an absolute name is tried as it stands, then by its file name alone in the same folders;
//  - every path component that does not exist exactly is matched without regard to case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velix {

class TPathResolver {
 public:
  explicit TPathResolver(std::string baseFolder = {}, std::vector<std::string> searchFolders = {});

  void SetBaseFolder(std::string folder) { base_ = std::move(folder); }
  const std::string& BaseFolder() const { return base_; }
  void AddSearchFolder(std::string folder) { search_.push_back(std::move(folder)); }

  // The existing file or folder the stored name refers to, or nullopt.
  std::optional<std::string> Resolve(std::string_view stored) const;
  // Where to create a file of that stored name: the existing part of the path matched without
  // regard to case, the rest as written; relative names lie under the base folder. Never the
  // search folders, nor an absolute name's file name found elsewhere.
  std::string ResolveForWrite(std::string_view stored) const;

 private:
  std::vector<std::string> Folders() const;

  std::string base_;
  std::vector<std::string> search_;
};

// The stored name with "/" separators and without a drive letter ("C:\a\b" -> "/a/b").
std::string PosixFromStored(std::string_view stored);
// Follows the path component by component from its start (or from `folder` when it is
// relative), taking an exact match first and else the first name equal without regard to case
// in sorted order. Returns the existing path, or nullopt.
std::optional<std::string> MatchPathNoCase(const std::string& folder, const std::string& path);
// The folder of the running program (from /proc/self/exe), without a trailing "/".
std::string ProgramFolder();

}  // namespace velix
