// A command table for window tests that records what runs through it ("cm_Name param param") and runs
// nothing.
#pragma once

#include "main/commands/IFormCommands.h"
#include "platform/rtl/StringList.h"

#include <string>
#include <string_view>
#include <vector>

namespace mainwindow::testing_support
{

// Lets a test see which commands the code under test asked for. Its queries answer with empty or
// null results and leave their output arguments untouched.
class TRecordingCommands final : public commands::IFormCommands
{
public:
    // Reports success for any name, even one that no command has, so a caller's handling of a
    // failed command is not exercised with this class.
    commands::TCommandExecResult ExecuteCommand(std::string_view command,
                                                const commands::TCommandParams& params) override
    {
        std::string line(command);
        for (const std::string& param : params)
            line += " " + param;
        ran.push_back(line);
        return commands::cerSuccess;
    }
    std::string GetCommandCaption(std::string_view, commands::TCommandCaptionType) const override { return {}; }
    void GetCommandsList(rtl::TStringList&) const override {}
    framework::Action* GetCommandAction(std::string_view) const override { return nullptr; }
    void GetCommandCategoriesList(rtl::TStringList&, int) const override {}
    void GetCommandsListForACommandCategory(rtl::TStringList&, std::string_view, int) const override {}
    void ExtractCommandFields(std::string_view, std::string&, std::string&, std::string&, std::string&,
                              bool&) const override
    {
    }
    // Lines stay in the order of the calls and pile up until the test clears them.
    std::vector<std::string> ran;
};

} // namespace mainwindow::testing_support
