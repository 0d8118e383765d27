#include "controls/MkDirDlg.h"

#include "controls/MkDirRules.h"
#include "platform/rtl/DateTime.h"

#include <windows.h>

namespace controls
{

using namespace framework;

namespace
{

rtl::TDateTime LocalNow()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return rtl::EncodeDate(now.wYear, now.wMonth, now.wDay) +
           rtl::EncodeTime(now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
}

} // namespace

TfrmMkDir::TfrmMkDir(config::THistoryList& history)
    : m_history(history)
{
    SetName("frmMkDir");
    SetCaption("Create new directory");
    SetBorderStyle(BorderStyle::Dialog);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::MainFormCenter);
    SetAutoSize(true);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    GetConstraints().minWidth = 360;

    ButtonPanel = &Add<Panel>();
    ButtonPanel->SetName("ButtonPanel");
    ButtonPanel->SetBevelOuter(Bevel::None);
    ButtonPanel->SetShowCaption(false);
    ButtonPanel->SetAlign(Align::Bottom);
    ButtonPanel->SetAutoSize(true);
    ButtonPanel->GetBorderSpacing().top = 6;
    int left = 0;
    const auto addButton = [this, &left](const char* name, const char* caption, int result)
    {
        Button& button = ButtonPanel->Add<Button>();
        button.SetName(name);
        button.SetCaption(caption);
        button.SetAutoSize(true);
        button.SetAlign(Align::Right);
        button.SetBounds(left += 100, 0, 90, 25);
        button.SetModalResult(result);
        button.GetConstraints().minWidth = 75;
        button.GetBorderSpacing().left = 6;
        return &button;
    };
    btnOK = addButton("btnOK", "&OK", mrOk);
    btnOK->SetDefault(true);
    btnCancel = addButton("btnCancel", "&Cancel", mrCancel);
    btnCancel->SetCancel(true);

    // Controls aligned to the top stack in the order they are added.
    lblMakeDir = &Add<Label>();
    lblMakeDir->SetName("lblMakeDir");
    lblMakeDir->SetCaption("&Input new directory name:");
    lblMakeDir->SetAlign(Align::Top);
    cbMkDir = &Add<ComboBox>();
    cbMkDir->SetName("cbMkDir");
    cbMkDir->SetAlign(Align::Top);
    lblMakeDir->SetFocusControl(cbMkDir);
    cbExtended = &Add<CheckBox>();
    cbExtended->SetName("cbExtended");
    cbExtended->SetCaption("&Extended syntax");
    cbExtended->SetAlign(Align::Top);
    lblExample = &Add<Label>();
    lblExample->SetName("lblExample");
    lblExample->SetAlign(Align::Top);
    lblExample->SetCaption(" ");
    SetActiveControl(cbMkDir);

    cbMkDir->onChange = [this](ComboBox&) { RefreshExample(); };
    cbMkDir->onSelect = [this](ComboBox&) { cbMkDirChange(); };
    cbExtended->onChange = [this](CheckBox&) { cbExtendedChange(); };
}

void TfrmMkDir::cbMkDirChange()
{
    const int index = cbMkDir->ItemIndex();
    if (index >= 0 && static_cast<size_t>(index) < m_history.size())
        cbExtended->SetChecked(m_history[static_cast<size_t>(index)].tag != 0);
    RefreshExample();
}

void TfrmMkDir::cbExtendedChange()
{
    RefreshExample();
}

void TfrmMkDir::RefreshExample()
{
    lblExample->SetCaption(MkDirExample(cbMkDir->Text(), cbExtended->Checked(), LocalNow()));
}

bool ShowMkDir(config::THistoryList& history, std::string& name)
{
    TfrmMkDir dialog(history);
    std::vector<std::string> items;
    for (const config::THistoryItem& item : history)
        items.push_back(item.text);
    dialog.cbMkDir->SetItems(std::move(items));
    dialog.cbMkDir->SetText(name == ".." ? std::string() : name);
    dialog.RefreshExample();
    // The combo box wrapper has no selection call of its own.
    dialog.onShow = [&dialog](Form&) { ::SendMessageW(dialog.cbMkDir->Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1)); };
    if (dialog.ShowModal() != mrOk)
        return false;
    name = TrimMkDirName(dialog.cbMkDir->Text());
    const bool extended = dialog.cbExtended->Checked();
    if (!name.empty())
        AddToMkDirHistory(history, name, extended);
    if (extended && !name.empty() && name.front() == '<')
        name = MkDirExample(name, true, LocalNow());
    return true;
}

} // namespace controls
