#pragma once
// What the data-file operations need from the user interface: the save and open dialogs with
// project information and the project-information dialog. The Qt side implements it; tests
// script it.
#include "foundation/ProjectInfo.h"

#include <string>

namespace velix {

class TUiServices;

class TDataFileDialogs {
public:
    virtual ~TDataFileDialogs() = default;
    // The save dialog (overwrite prompt), starting with fileName and the filter; true and the
    // chosen name on OK.
    virtual bool ExecuteSave(std::string& fileName, const std::string& filter) = 0;
    // The open dialog with the tall project-information panel; true and the chosen name on OK.
    virtual bool ExecuteOpen(std::string& fileName, const std::string& filter) = 0;
    // The modal "Projekt-Information" dialog; its OK copies the edits into info.
    virtual bool EditProjectInfo(TProjectInfo& info) = 0;
    // The program's message services, through which a save tells the letters its file could not
    // hold; none where nobody is there to tell.
    virtual TUiServices* Messages() { return nullptr; }
};

}  // namespace velix
