/*
 * Asks for a new directory's name in a modal dialog, completing it from earlier names and
 * previewing date patterns. ShowMkDir builds the form, has FormCreate restore the stored settings,
 * fills list and text, and then shows the window. Typing runs through CompleteFromHistory and
 * RefreshExample, while picking an entry runs through cbMkDirChange, which looks the list index up
 * in the history. List and history must therefore keep the same order while the dialog is open.
 * After OK the trimmed name enters the history before any pattern in it is expanded.
 */
#include "controls/MkDirDlg.h"

#include "config/FormSessionStorage.h"
#include "controls/DialogButtons.h"
#include "controls/MkDirRules.h"
#include "foundation/IniPropStorageEx.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/DateTime.h"

#include <windows.h>

namespace controls
{

using namespace framework;

namespace
{

// Date and time come from a single clock reading, so they can't fall on different sides of
// midnight.
rtl::TDateTime LocalNow()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return rtl::EncodeDate(now.wYear, now.wMonth, now.wDay) +
           rtl::EncodeTime(now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
}

// The edit's positions count UTF-16 units.
WORD Utf16Length(std::string_view text)
{
    size_t units = 0;
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes (10xxxxxx) add nothing, and a lead byte from 0xF0 up starts a
        // four-byte character that needs a surrogate pair. So "aé" is three bytes and 2 units, and
        // one emoji of four bytes is also 2.
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return static_cast<WORD>(units);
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

    ButtonPanel = &AddOkCancelPanel(*this, btnOK, btnCancel);

    // Controls aligned to the top stack in the order they are added.
    lblMakeDir = &Add<Label>();
    lblMakeDir->SetName("lblMakeDir");
    lblMakeDir->SetCaption("&Input new directory name:");
    lblMakeDir->SetAlign(Align::Top);
    Panel& nameRow = Add<Panel>();
    nameRow.SetBevelOuter(Bevel::None);
    nameRow.SetShowCaption(false);
    nameRow.SetAlign(Align::Top);
    nameRow.SetAutoSize(true);
    btnAutoComplete = &nameRow.Add<SpeedButton>();
    btnAutoComplete->SetName("btnAutoComplete");
    btnAutoComplete->SetCaption("...");
    btnAutoComplete->SetFlat(false);
    // The group index together with all-up makes this button a toggle, whose Down state
    // btnAutoCompleteClick reads.
    btnAutoComplete->SetGroupIndex(1);
    btnAutoComplete->SetAllowAllUp(true);
    btnAutoComplete->SetAlign(Align::Right);
    btnAutoComplete->SetBounds(0, 0, 23, 23);
    btnAutoComplete->GetBorderSpacing().left = 4;
    cbMkDir = &nameRow.Add<ComboBox>();
    cbMkDir->SetName("cbMkDir");
    cbMkDir->SetAlign(Align::Client);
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

    cbMkDir->onChange = [this](ComboBox&)
    {
        CompleteFromHistory();
        RefreshExample();
    };
    btnAutoComplete->onClick = [this](Control&) { btnAutoCompleteClick(); };
    cbMkDir->onSelect = [this](ComboBox&) { cbMkDirChange(); };
    cbExtended->onChange = [this](CheckBox&) { cbExtendedChange(); };
}

void TfrmMkDir::FormCreate()
{
    m_storage = &config::CreateFormSessionStorage(*this, "TfrmMkDir");
    m_storage->onRestoreProperties = [this](foundation::TIniPropStorageEx& storage)
    {
        const auto read = [&storage, this](const char* key)
        {
            // The key is the form's name plus the suffix, for example
            // "frmMkDir_cbMkDir_AutoComplete", so renaming the form loses the stored state. A
            // missing value reads as off.
            const std::string value = storage.ReadString(Name() + key, "False");
            return rtl::EqualsIgnoringAsciiCase(value, "True") || value == "1";
        };
        m_autoComplete = read("_cbMkDir_AutoComplete");
        btnAutoComplete->SetDown(read("_btnAutoComplete_Down"));
    };
    m_storage->onSaveProperties = [this](foundation::TIniPropStorageEx& storage)
    {
        storage.WriteString(Name() + "_cbMkDir_AutoComplete", m_autoComplete ? "True" : "False");
        storage.WriteString(Name() + "_btnAutoComplete_Down", btnAutoComplete->Down() ? "True" : "False");
    };
    m_storage->RestoreProperties();
}

bool TfrmMkDir::SaveProperties()
{
    // Before FormCreate there is no storage, which counts as success with nothing to write.
    return m_storage == nullptr || m_storage->SaveProperties();
}

void TfrmMkDir::btnAutoCompleteClick()
{
    m_autoComplete = btnAutoComplete->Down();
}

void TfrmMkDir::CompleteFromHistory()
{
    if (m_completing)
        return;
    const std::string text = cbMkDir->Text();
    // Only typing on at the end completes; deleting back must not bring the completion again.
    const bool typedOn = text.size() > m_typed.size() && text.starts_with(m_typed);
    // Holds what was typed, without the completed tail. After "do" has become "docs" with "cs"
    // selected, deleting the tail gives "do" again; that isn't longer than m_typed, so it stays as
    // it is.
    m_typed = text;
    if (!m_autoComplete || !typedOn || text.empty())
        return;
    for (const std::string& item : cbMkDir->Items())
    {
        // An item equal to the text has no tail to offer and is passed over; the first longer
        // match in list order wins, which is the newest one.
        if (item.size() <= text.size() || !rtl::EqualsIgnoringAsciiCase(item.substr(0, text.size()), text))
            continue;
        // If SetText raises onChange, the nested call returns at the top and m_typed keeps the
        // typed part.
        m_completing = true;
        // The typed letters keep their case and just the tail comes from the item: "DO" with
        // "docs" gives "DOcs". The selection then runs from the end of the typed part to the end
        // of the text (-1).
        cbMkDir->SetText(text + item.substr(text.size()));
        m_completing = false;
        ::SendMessageW(cbMkDir->Handle(), CB_SETEDITSEL, 0, MAKELPARAM(Utf16Length(text), static_cast<WORD>(-1)));
        return;
    }
}

void TfrmMkDir::cbMkDirChange()
{
    const int index = cbMkDir->ItemIndex();
    // The index is negative when no entry is selected. The entry's tag brings back the syntax the
    // name was made with.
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
    dialog.FormCreate();
    std::vector<std::string> items;
    for (const config::THistoryItem& item : history)
        items.push_back(item.text);
    dialog.cbMkDir->SetItems(std::move(items));
    dialog.cbMkDir->SetText(name == ".." ? std::string() : name);
    dialog.RefreshExample();
    // The combo box wrapper has no selection call of its own.
    dialog.onShow = [&dialog](Form&) { ::SendMessageW(dialog.cbMkDir->Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1)); };
    const int result = dialog.ShowModal();
    // Saved after Cancel too, so the completion setting outlives a dismissed dialog.
    dialog.SaveProperties();
    if (result != mrOk)
        return false;
    // Blanks alone trim to an empty name; the result is still true then, and the history stays as
    // it was.
    name = TrimMkDirName(dialog.cbMkDir->Text());
    const bool extended = dialog.cbExtended->Checked();
    if (!name.empty())
        AddToMkDirHistory(history, name, extended);
    // The history already holds the pattern itself, so it can be used again on another day. The
    // clock is read anew here: "<[yyyy]" confirmed in 2030 returns "2030".
    if (extended && !name.empty() && name.front() == '<')
        name = MkDirExample(name, true, LocalNow());
    return true;
}

} // namespace controls
