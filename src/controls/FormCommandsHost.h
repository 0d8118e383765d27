// What a dialog that owns commands derives from: it answers IFormCommands by handing every call to
// its command table, made by the dialog once it is a command publisher.
#pragma once

#include "main/commands/FormCommands.h"

namespace controls
{

class TFormCommandsHost
    : public commands::IFormCommands
    , public commands::ICommandPublisher
{
public:
    commands::TCommandExecResult ExecuteCommand(std::string_view command,
                                                const commands::TCommandParams& params) override
    {
        return m_formCommands->ExecuteCommand(command, params);
    }
    std::string GetCommandCaption(std::string_view command, commands::TCommandCaptionType type) const override
    {
        return m_formCommands->GetCommandCaption(command, type);
    }
    void GetCommandsList(rtl::TStringList& list) const override { m_formCommands->GetCommandsList(list); }
    framework::Action* GetCommandAction(std::string_view command) const override
    {
        return m_formCommands->GetCommandAction(command);
    }
    void GetCommandCategoriesList(rtl::TStringList& list, int sortType) const override
    {
        m_formCommands->GetCommandCategoriesList(list, sortType);
    }
    void GetCommandsListForACommandCategory(rtl::TStringList& list, std::string_view category,
                                            int sortType) const override
    {
        m_formCommands->GetCommandsListForACommandCategory(list, category, sortType);
    }
    void ExtractCommandFields(std::string_view line, std::string& category, std::string& command, std::string& hint,
                              std::string& hotkey, bool& isCategoryTitle) const override
    {
        m_formCommands->ExtractCommandFields(line, category, command, hint, hotkey, isCategoryTitle);
    }

protected:
    ~TFormCommandsHost() = default;

    // Owned by the form, which makes it in its constructor.
    commands::TFormCommands* m_formCommands = nullptr;
};

} // namespace controls
