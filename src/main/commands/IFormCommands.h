// What every command-owning window offers: its commands run by name, their captions, actions and
// categories. Menus, tool bars, hot keys, the command line and scripts all end in ExecuteCommand.
#pragma once

#include "main/commands/CommandParams.h"

#include <string>
#include <string_view>

namespace framework
{
class Action;
}
namespace rtl
{
class TStringList;
}

namespace commands
{

inline constexpr std::string_view kIFormCommandsGuid = "{0464B1C0-BA98-4258-A286-F0F726FF66C4}";

enum TCommandExecResult
{
    cerSuccess = 0,  // the command ran
    cerDisabled = 1, // its action is disabled; nothing ran
    cerNotFound = 2, // no command of that name
};

enum TCommandCaptionType
{
    cctShort = 0, // the action's caption
    cctLong = 1,  // its hint when it has one
};

// Sort types of the category listings: 0 is legacy order (category number, then action-list order),
// anything else A-Z.
constexpr int kLegacySorted = 0;

// Asked of a window at run time (a window answers it by deriving from it); not reference counted.
class IFormCommands
{
public:
    virtual TCommandExecResult ExecuteCommand(std::string_view command, const TCommandParams& params) = 0;
    virtual std::string GetCommandCaption(std::string_view command, TCommandCaptionType captionType) const = 0;
    virtual void GetCommandsList(rtl::TStringList& list) const = 0;
    virtual framework::Action* GetCommandAction(std::string_view command) const = 0;
    virtual void GetCommandCategoriesList(rtl::TStringList& list, int sortType) const = 0;
    virtual void GetCommandsListForACommandCategory(rtl::TStringList& list, std::string_view categoryName,
                                                    int sortType) const = 0;
    virtual void ExtractCommandFields(std::string_view line, std::string& category, std::string& command,
                                      std::string& hint, std::string& hotkey, bool& isCategoryTitle) const = 0;

protected:
    ~IFormCommands() = default;
};

// A window whose command table is an object of its own (the main window's commands): what the
// hot-key manager asks for when the window itself is no IFormCommands.
class IFormCommandsOwner
{
public:
    virtual IFormCommands& OwnedFormCommands() = 0;

protected:
    ~IFormCommandsOwner() = default;
};

} // namespace commands
