/*
 * Each command's enabled flag is derived from the editor mode and the input flags alone, with no
 * state kept between calls. Every command starts enabled, so the commands not named below (Find,
 * Print, Help and others) stay enabled in every mode. Save is off while the file name still holds
 * a '*'. Stop is on in modes 0 to 3 and off while editing or stopped. LeaveBracket needs a bracket
 * depth above the base level 1.
 */
#include "plc/editor/EditorCommands.h"

namespace velix::plc::editor {

EditorCommandStates UpdateCommands(const EditorCommandInput& in) {
  using C = EditorCommand;
  EditorCommandStates s;
  for (size_t i = 0; i < static_cast<size_t>(C::Count_); ++i) s.Set(static_cast<C>(i), true);
  const bool editing = in.mode == kModeEditing;
  const bool paused = in.mode == kModePaused;
  for (C c : {C::New, C::Open, C::History, C::Close, C::SelectAll, C::Replace, C::Format, C::Properties,
              C::Compile, C::CloseButton})
    s.Set(c, editing);
  s.Set(C::Save, in.fileName.find('*') == std::string::npos);
  s.Set(C::SaveAs, !in.protectedLines);
  s.Set(C::Undo, editing && in.canUndo);
  s.Set(C::Redo, editing && in.canRedo);
  s.Set(C::Copy, in.hasSelection);
  s.Set(C::Cut, editing && in.hasSelection);
  s.Set(C::Paste, editing && in.clipboardHasText);
  s.Set(C::Run, paused);
  s.Set(C::SingleInstruction, paused);
  s.Set(C::LeaveBracket, paused && in.bracketDepth > 1);
  s.Set(C::Stop, in.mode <= kModePaused);
  return s;
}

}  // namespace velix::plc::editor
