// The path-range dialog of the multi-rename tool: the user picks folders of a sample path and gets
// their folder tokens ("[P-3] - [P-1]"), joined by a separator of his choice.
#pragma once

#include "config/ConfigKeys.h"
#include "controls/OSForms.h"
#include "platform/framework/StdControls.h"

#include <string>

namespace foundation
{
class TIniPropStorageEx;
}

namespace multirename
{

class TfrmSelectPathRange : public controls::TModalForm
{
public:
    TfrmSelectPathRange();

    void FormCreate();
    void UpdateResult();
    bool SaveProperties();
    void SetPrefix(std::string prefix) { m_prefix = std::move(prefix); }
    void SetPath(std::string_view path);

    framework::Label* lblSelectDirectories;
    framework::ListBox* lbDirectories;
    framework::GroupBox* gbCountFrom;
    framework::RadioButton* rbFirstFromStart;
    framework::RadioButton* rbFirstFromEnd;
    framework::Label* lblSeparator;
    framework::Edit* edSeparator;
    framework::Label* lblResult;
    framework::Label* lblValueToReturn;
    framework::Panel* ButtonPanel;
    framework::Button* btnOK;
    framework::Button* btnCancel;

private:
    foundation::TIniPropStorageEx* m_storage = nullptr;
    std::string m_prefix;
};

// The settings whose path separator the dialog offers and keeps; the defaults until start-up sets them.
void SetPathRangeSettings(config::TMainSettings* settings) noexcept;
bool HasPathRangeSettings() noexcept;

// True for OK with at least one folder chosen, `tokens` then their joined tokens; the separator used
// is kept in the settings.
bool ShowSelectPathRange(framework::Component* owner, const std::string& caption, const std::string& path,
                         const std::string& prefix, std::string& tokens);

} // namespace multirename
