// The main window's actions: one row a command of the main command set, named as the command without
// its "cm_" ("Copy" gives "actCopy"), with its caption, hint and category number (the action's Tag). The
// main window and the tests fill their action lists from it, so every command name has its action.
// Captions and hints are catalogue texts named like the window's own texts ("TfrmMain.actCopy.Caption"),
// so the language file translates them before the actions are made.
#pragma once

#include "foundation/ResourceStrings.h"

#include <span>
#include <string_view>

namespace framework
{
class ActionList;
}

namespace commands
{

inline const foundation::ResourceString rsMsgNotAvailableYet{"ulng.rsmsgnotavailableyet", "not available yet"};

struct TMainActionRec
{
    std::string_view name;
    foundation::ResourceString caption;
    foundation::ResourceString hint;
    int category;
};

std::span<const TMainActionRec> MainActions();
const TMainActionRec* FindMainAction(std::string_view name);

// Adds an action a row, with the current texts of its caption and hint. An action whose command
// `isBuilt` denies is hinted "not available yet" and stays enabled, so that its key, menu item or
// button reaches the command, which says "not available yet".
void FillMainActionList(framework::ActionList& actionList, bool (*isBuilt)(std::string_view command));

} // namespace commands
