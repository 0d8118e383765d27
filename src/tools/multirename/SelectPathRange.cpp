/*
 * Turns folders picked in a list into path tokens, recomputed on each change of the selection, the
 * separator or the counting side. The finished token text lives in the result label, which
 * ShowSelectPathRange reads back once the dialog has closed. FormCreate has to run before the
 * dialog is shown, as it restores the counting side and fills in the separator. The counting side
 * is kept in the form's session storage, the separator in the multi-rename settings behind
 * PathRangeSettings.
 */
#include "tools/multirename/SelectPathRange.h"

#include "config/FormSessionStorage.h"
#include "config/MainConfig.h"
#include "foundation/IniPropStorageEx.h"
#include "platform/rtl/AsciiCase.h"
#include "tools/multirename/MultiRenameForms.h"
#include "tools/multirename/MultiRenameRanges.h"

namespace multirename
{

using namespace framework;

namespace
{

// Not owned: whoever sets it keeps the settings alive while the dialog can be used.
config::TMainSettings* s_settings = nullptr;

config::TMainSettings& PathRangeSettings()
{
    if (s_settings != nullptr)
        return *s_settings;
    // Built once, on the first call without installed settings. It is writable, so a separator
    // chosen then lasts until the program ends or other settings are installed.
    static config::TMainSettings defaults = []
    {
        config::TMainSettings settings;
        config::SetDefaultOptions(settings);
        return settings;
    }();
    return defaults;
}

} // namespace

void SetPathRangeSettings(config::TMainSettings* settings) noexcept
{
    s_settings = settings;
}

bool HasPathRangeSettings() noexcept
{
    return s_settings != nullptr;
}

TfrmSelectPathRange::TfrmSelectPathRange()
{
    ButtonPanel = &SetUpDialog(*this, "frmSelectPathRange", 8, false, btnOK, btnCancel);
    GetConstraints().minWidth = 380;
    lblSelectDirectories = &AddLabel(*this, "lblSelectDirectories",
                                     "&Select the directories to insert (you may select more than one)", Align::Top);
    lbDirectories = &Add<ListBox>();
    lbDirectories->SetName("lbDirectories");
    lbDirectories->SetMultiSelect(true);
    lbDirectories->SetAlign(Align::Top);
    lbDirectories->SetBounds(0, 0, 360, 140);
    lbDirectories->GetBorderSpacing().top = 4;
    lblSelectDirectories->SetFocusControl(lbDirectories);

    Panel& options = AddRow(*this, Align::Top, 6);
    gbCountFrom = &AddRadioGroup(options, "gbCountFrom", "Count from");
    rbFirstFromStart = &AddRadio(*gbCountFrom, "rbFirstFromStart", "The sta&rt");
    rbFirstFromEnd = &AddRadio(*gbCountFrom, "rbFirstFromEnd", "The en&d");
    rbFirstFromStart->SetChecked(true);
    Panel& separator = AddRow(options, Align::Left, 12);
    separator.GetBorderSpacing().top = 8;
    lblSeparator = &AddLabel(separator, "lblSeparator", "Sep&arator", Align::Top);
    edSeparator = &separator.Add<Edit>();
    edSeparator->SetName("edSeparator");
    edSeparator->SetAlign(Align::Top);
    edSeparator->SetBounds(0, 0, 100, 23);
    edSeparator->GetBorderSpacing().top = 4;
    lblSeparator->SetFocusControl(edSeparator);

    Panel& result = AddRow(*this, Align::Top, 6);
    lblResult = &AddLabel(result, "lblResult", "Result:", Align::Left);
    lblValueToReturn = &AddLabel(result, "lblValueToReturn", "", Align::Left);
    lblValueToReturn->GetBorderSpacing().left = 6;
    SetActiveControl(lbDirectories);

    // Keys and mouse releases are watched besides the selection event, so the label follows
    // however the selection was changed.
    lbDirectories->onSelectionChange = [this](ListBox&) { UpdateResult(); };
    lbDirectories->onKeyUp = [this](Control&, std::uint16_t&, unsigned) { UpdateResult(); };
    lbDirectories->onMouseUp = [this](Control&, const MouseEvent&) { UpdateResult(); };
    edSeparator->onChange = [this](Edit&) { UpdateResult(); };
    rbFirstFromStart->onChange = [this](RadioButton&) { UpdateResult(); };
    rbFirstFromEnd->onChange = [this](RadioButton&) { UpdateResult(); };
}

void TfrmSelectPathRange::FormCreate()
{
    m_storage = &config::CreateFormSessionStorage(*this, "TfrmSelectPathRange");
    m_storage->onRestoreProperties = [this](foundation::TIniPropStorageEx& storage)
    {
        // A missing entry counts as "True", so a first run counts from the start; "1" is accepted
        // as well as "True" in any letter case.
        const std::string value = storage.ReadString("rbFirstFromStart_Checked", "True");
        rbFirstFromStart->SetChecked(rtl::EqualsIgnoringAsciiCase(value, "True") || value == "1");
    };
    m_storage->onSaveProperties = [this](foundation::TIniPropStorageEx& storage)
    {
        storage.WriteString("rbFirstFromStart_Checked", rbFirstFromStart->Checked() ? "True" : "False");
        storage.WriteString("rbFirstFromEnd_Checked", rbFirstFromEnd->Checked() ? "True" : "False");
    };
    m_storage->RestoreProperties();
    // The end button's stored state is not read: it is derived from the start button.
    rbFirstFromEnd->SetChecked(!rbFirstFromStart->Checked());
    edSeparator->SetText(PathRangeSettings().fileOperationsMultiRenameMulRenPathRangeSeparator);
}

bool TfrmSelectPathRange::SaveProperties()
{
    return m_storage == nullptr || m_storage->SaveProperties();
}

void TfrmSelectPathRange::SetPath(std::string_view path)
{
    lbDirectories->SetItems(PathRangeItems(path));
}

void TfrmSelectPathRange::UpdateResult()
{
    // The start button decides, so the token builder gets one clear counting side.
    rbFirstFromEnd->SetChecked(!rbFirstFromStart->Checked());
    lblValueToReturn->SetCaption(PathRangeTokens(m_prefix, lbDirectories->Items().size(),
                                                 lbDirectories->SelectedIndexes(), rbFirstFromEnd->Checked(),
                                                 edSeparator->Text()));
}

bool ShowSelectPathRange(Component* owner, const std::string& caption, const std::string& path,
                         const std::string& prefix, std::string& tokens)
{
    TOwnedForm<TfrmSelectPathRange> dialog(owner);
    dialog->FormCreate();
    dialog->SetCaption(caption);
    dialog->SetPath(path);
    dialog->SetPrefix(prefix);
    // The label needs the items and the prefix, so it is computed after both are set.
    dialog->UpdateResult();
    const int result = dialog->ShowModal();
    // Runs on Cancel too, so the counting side is remembered either way, while the separator below
    // is kept on OK alone.
    dialog->SaveProperties();
    const std::string value = dialog->lblValueToReturn->Caption();
    // OK with no token text counts as a cancel: `tokens` and the stored separator stay as they
    // were.
    if (result != mrOk || value.empty())
        return false;
    PathRangeSettings().fileOperationsMultiRenameMulRenPathRangeSeparator = dialog->edSeparator->Text();
    tokens = value;
    return true;
}

} // namespace multirename
