/*
 * Helpers shared by the file and parameter blocks. ResolveDataFile maps a stored name to an
 * existing file through the main form's search. BareExportPar builds a minimal export descriptor.
 * The two Refuse helpers show an error box and return false, so a caller can return their result
 * directly.
 */
#include "blocks/static_logic/DataSupport.h"

#include "blocks/sources_dynamic/SourceSupport.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"

namespace velix::blocks {

bool HasWildcard(std::string_view fileName) { return fileName.find_first_of("*?") != std::string_view::npos; }

std::string ResolveDataFile(const model::TBlock& block, const std::string& fileName) {
  // An empty name or a wildcard pattern is rejected without a search.
  if (fileName.empty() || HasWildcard(fileName)) return {};
  std::string name = fileName;
  // The search receives a local copy, and that copy, as the search leaves it, is returned on
  // success. The caller's string is never touched.
  return block.Owner()->FindFileInSearchPaths(name) ? name : std::string();
}

std::unique_ptr<model::TExportPar> BareExportPar(const model::TBlock& block, int index) {
  auto par = std::make_unique<model::TExportPar>();
  par->BlockName = block.BlockName;
  par->TypeId = block.TypeId;
  par->ParamIndex = index;
  par->Kind = 'F';
  return par;
}

bool RefuseWithNameAfter(const model::TBlock& block, int textId, int captionId) {
  block.Owner()->MessageBox(SourceText(block, textId) + block.BlockName, SourceText(block, captionId),
                            MB_OK | MB_ICONERROR);
  return false;
}

bool RefuseWithNameBefore(const model::TBlock& block, int textId, int captionId) {
  block.Owner()->MessageBox(block.BlockName + ": " + SourceText(block, textId), SourceText(block, captionId),
                            MB_OK | MB_ICONERROR);
  return false;
}

}  // namespace velix::blocks
