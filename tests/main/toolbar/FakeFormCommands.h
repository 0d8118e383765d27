// A command table for tool-item tests: hints in a switchable language, one action for every command,
// records of what ran.
#pragma once

#include "main/commands/IFormCommands.h"

#include <map>
#include <string>
#include <vector>

namespace toolbar::test
{

// Stateless but for its four public fields: tests set german and action, calls append to ran and
// ranParams.
class FakeFormCommands final : public commands::IFormCommands
{
public:
    commands::TCommandExecResult ExecuteCommand(std::string_view command,
                                                const commands::TCommandParams& params) override
    {
        // The name is copied into a string of its own, so the record stays valid after the
        // caller's buffer has gone.
        ran.emplace_back(command);
        // Pushed together with the name, so ran[i] and ranParams[i] belong to the same call.
        ranParams.push_back(params);
        return commands::cerSuccess;
    }
    std::string GetCommandCaption(std::string_view command, commands::TCommandCaptionType) const override
    {
        // The flag is read at each call: cm_Copy gives "cm_Copy hint", and "DE cm_Copy hint" once
        // german is set.
        return (german ? "DE " : "") + std::string(command) + " hint";
    }
    void GetCommandsList(rtl::TStringList&) const override {}
    framework::Action* GetCommandAction(std::string_view) const override { return action; }
    void GetCommandCategoriesList(rtl::TStringList&, int) const override {}
    void GetCommandsListForACommandCategory(rtl::TStringList&, std::string_view, int) const override {}
    // Leaves the output arguments as the caller passed them.
    void ExtractCommandFields(std::string_view, std::string&, std::string&, std::string&, std::string&,
                              bool&) const override
    {
    }

    bool german = false;
    // Not owned; while null, no command has an action.
    framework::Action* action = nullptr;
    std::vector<std::string> ran;
    std::vector<commands::TCommandParams> ranParams;
};

} // namespace toolbar::test
