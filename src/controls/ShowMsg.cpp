#include "controls/ShowMsg.h"

#include "config/ConfigChain.h"
#include "controls/MsgForm.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"
#include "filesources/plugins/PluginDialogs.h"
#include "foundation/DebugLog.h"
#include "foundation/FileProcedures.h"
#include "foundation/FoundationSettings.h"
#include "foundation/OperationLog.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Thread.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace controls
{

using namespace framework;
// Not the whole of filesources: its MsgBox is the seam these routines fill.
using filesources::kMsgButtonCount;
using filesources::msmbAll;
using filesources::msmbCancel;
using filesources::msmbNo;
using filesources::msmbNone;
using filesources::msmbOK;
using filesources::msmbYes;

std::array<std::string, kMsgButtonCount> MsgBoxCaptions;

namespace
{

constexpr std::array<const char*, kMsgButtonCount> kButtonNames{
    "msmbOK",
    "msmbNo",
    "msmbYes",
    "msmbCancel",
    "msmbNone",
    "msmbAppend",
    "msmbResume",
    "msmbCopyInto",
    "msmbCopyIntoAll",
    "msmbOverwrite",
    "msmbOverwriteAll",
    "msmbOverwriteOlder",
    "msmbOverwriteSmaller",
    "msmbOverwriteLarger",
    "msmbAutoRenameSource",
    "msmbAutoRenameTarget",
    "msmbRenameSource",
    "msmbSkip",
    "msmbSkipAll",
    "msmbIgnore",
    "msmbIgnoreAll",
    "msmbAll",
    "msmbRetry",
    "msmbAbort",
    "msmbRetryAdmin",
    "msmbUnlock",
    "msmbCompare",
};

constexpr int kInputButtonWidth = 90;
constexpr int kListItemHeight = 15;

// Read by workers before they hand a box to the main thread; the main thread also checks that the
// application is not terminating, which only it may read.
std::atomic<bool> s_installed{false};

std::function<void()>& WarningBeep()
{
    static std::function<void()> s_beep = [] { ::MessageBeep(MB_OK); };
    return s_beep;
}

// Runs a dialog routine in the main thread on behalf of `thread`, waiting for its answer.
void RunInMainThread(rtl::TThread* thread, const std::function<void()>& call)
{
    if (rtl::IsMainThread())
        call();
    else
        rtl::TThread::Synchronize(thread, call);
}

// The window of the input query, the combo box and the list boxes: a prompt, one field, and the
// answer buttons at the right.
class InputForm : public TModalForm
{
public:
    InputForm(const std::string& caption, const std::string& prompt)
    {
        SetName("frmInput");
        SetBorderStyle(BorderStyle::Dialog);
        SetPosition(FormPosition::ScreenCenter);
        SetAutoSize(true);
        GetChildSizing().leftRightSpacing = 8;
        GetChildSizing().topBottomSpacing = 8;
        SetCaption(caption);
        const MonitorInfo monitor = Screen::Instance().PrimaryMonitor();
        m_fieldWidth = std::max(ScaleByDpi(monitor.bounds.Width(), 96, monitor.dpi) / 4, 280);
        m_screenHeight = ScaleByDpi(monitor.bounds.Height(), 96, monitor.dpi);
        m_prompt = &Add<Label>();
        m_prompt->SetCaption(prompt);
        m_prompt->SetWordWrap(true);
        m_prompt->SetAlign(Align::Top);
        m_prompt->GetConstraints().maxWidth = m_fieldWidth;
    }

    template <class T> T& AddField()
    {
        T& field = Add<T>();
        field.SetAlign(Align::Top);
        field.GetBorderSpacing().top = 8;
        field.GetConstraints().minWidth = m_fieldWidth;
        SetActiveControl(&field);
        return field;
    }

    // From the right: OK first, then Cancel, then whatever comes before them.
    Button& AddButton(const std::string& caption, int modalResult)
    {
        if (!m_buttons)
        {
            m_buttons = &Add<Panel>();
            m_buttons->SetBevelOuter(Bevel::None);
            m_buttons->SetShowCaption(false);
            m_buttons->SetAlign(Align::Top);
            m_buttons->GetBorderSpacing().top = 8;
            m_buttons->SetAutoSize(true);
        }
        Button& button = m_buttons->Add<Button>();
        button.SetCaption(caption);
        button.SetAlign(Align::Right);
        button.GetBorderSpacing().left = 6;
        button.SetAutoSize(true);
        button.GetConstraints().minWidth = kInputButtonWidth;
        button.SetModalResult(modalResult);
        return button;
    }

    void AddOkCancel()
    {
        AddButton(MsgBoxCaptions[msmbOK], mrOk).SetDefault(true);
        AddButton(MsgBoxCaptions[msmbCancel], mrCancel).SetCancel(true);
    }

    int ListHeight(size_t count) const
    {
        int height = static_cast<int>(count) * kListItemHeight + 50;
        if (height == 0)
            height = 150;
        return std::min(height, m_screenHeight / 2);
    }

private:
    Label* m_prompt = nullptr;
    Panel* m_buttons = nullptr;
    int m_fieldWidth = 280;
    int m_screenHeight = 768;
};

bool ShowInputListBoxImpl(const std::string& caption, const std::string& prompt, bool multiSelect,
                          const std::vector<std::string>& items, std::string& value, int& selectedIndex,
                          std::vector<int>* selection)
{
    if (!CanShowDialogs())
        return false;
    InputForm form(caption, prompt);
    ListBox& list = form.AddField<ListBox>();
    list.SetMultiSelect(multiSelect);
    list.SetItems(items);
    list.SetHeight(form.ListHeight(items.size()));
    list.GetConstraints().minHeight = list.Height();
    list.onDblClick = [&form](Control&) { form.SetModalResult(mrOk); };
    form.AddButton(MsgBoxCaptions[msmbOK], mrOk).SetDefault(true);
    form.AddButton(MsgBoxCaptions[msmbCancel], mrCancel).SetCancel(true);
    if (multiSelect)
        form.AddButton(MsgBoxCaptions[msmbAll], mrAll);
    form.HandleNeeded();
    int index = -1;
    if (const auto found = std::find(items.begin(), items.end(), value); found != items.end())
        index = static_cast<int>(found - items.begin());
    else if (!items.empty())
        index = 0;
    if (index >= 0)
    {
        list.SetItemIndex(index);
        list.SetSelected(index, true);
    }
    const int result = form.ShowModal();
    if (multiSelect && result == mrAll && !items.empty())
    {
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            selection->push_back(i);
        return true;
    }
    if (result != mrOk)
        return false;
    if (multiSelect)
    {
        const std::vector<int> selected = list.SelectedIndexes();
        if (selected.empty())
            return false;
        selection->insert(selection->end(), selected.begin(), selected.end());
        value = items[static_cast<size_t>(selected.front())];
        selectedIndex = selected.front();
        return true;
    }
    const int chosen = list.ItemIndex();
    if (chosen < 0 || chosen >= static_cast<int>(items.size()))
        return false;
    value = items[static_cast<size_t>(chosen)];
    selectedIndex = chosen;
    return true;
}

// The seams' answers.
void ShowErrorFromAnyThread(const std::string& text)
{
    rtl::TThread* const noThread = nullptr;
    MsgChoiceBox(noThread, text, rsMtError.Str(), {MsgBoxCaptions[msmbOK]}, 0, 0);
}

} // namespace

void LoadMsgBoxCaptions()
{
    for (int i = 0; i < kMsgButtonCount; ++i)
    {
        const auto button = static_cast<TMyMsgButton>(i);
        MsgBoxCaptions[i] = filesources::MsgBoxCaption(button);
        if (MsgBoxCaptions[i].empty())
            foundation::LogDebug("Warning: MsgBox button ", kButtonNames[i], " caption not set.");
    }
}

bool CanShowDialogs()
{
    return s_installed.load() && !Application::Instance().Terminated();
}

TMyMsgButton MsgBox(const std::string& message, const std::vector<TMyMsgButton>& buttons, TMyMsgButton buttonDefault,
                    TMyMsgButton buttonEscape, const TMsgBoxActionHandler& actionHandler)
{
    if (!CanShowDialogs())
        return msmbNone;
    // The button list is copied: the handler looks the action up after the caller's list may be gone.
    auto helper = std::make_shared<std::pair<std::vector<TMyMsgButton>, TMsgBoxActionHandler>>(buttons, actionHandler);
    TfrmMsg form;
    form.actionHandler = [helper](int tag)
    {
        const auto index = static_cast<size_t>(-tag - 2);
        if (helper->second && index < helper->first.size())
            helper->second(helper->first[index]);
    };
    PrepareMsgBox(form, message, buttons, buttonDefault, buttonEscape);
    form.ShowModal();
    if (form.clickedIndex < 0 || form.clickedIndex >= static_cast<int>(buttons.size()))
        return msmbNone;
    return buttons[static_cast<size_t>(form.clickedIndex)];
}

TMyMsgButton MsgBox(rtl::TThread* thread, const std::string& message, const std::vector<TMyMsgButton>& buttons,
                    TMyMsgButton buttonDefault, TMyMsgButton buttonEscape)
{
    if (!s_installed.load())
        return msmbNone;
    TMyMsgButton result = msmbNone;
    RunInMainThread(thread, [&] { result = controls::MsgBox(message, buttons, buttonDefault, buttonEscape); });
    return result;
}

bool MsgYesNo(const std::string& message, TMyMsgButton buttonDefault)
{
    return controls::MsgBox(message, {msmbYes, msmbNo}, buttonDefault, msmbNo) == msmbYes;
}

bool MsgYesNo(rtl::TThread* thread, const std::string& message)
{
    return controls::MsgBox(thread, message, {msmbYes, msmbNo}, msmbYes, msmbNo) == msmbYes;
}

TMyMsgButton MsgYesNoCancel(const std::string& message, TMyMsgButton buttonDefault)
{
    return controls::MsgBox(message, {msmbYes, msmbNo, msmbCancel}, buttonDefault, msmbCancel);
}

void MsgOK(const std::string& message)
{
    controls::MsgBox(message, {msmbOK}, msmbOK, msmbOK);
}

void MsgError(const std::string& message)
{
    controls::MsgBox(message, {msmbOK}, msmbOK, msmbOK);
}

void MsgError(rtl::TThread* thread, const std::string& message)
{
    controls::MsgBox(thread, message, {msmbOK}, msmbOK, msmbOK);
}

void MsgWarning(const std::string& message)
{
    if (gShowWarningMessages)
        controls::MsgBox(message, {msmbOK}, msmbOK, msmbOK);
    else if (foundation::g_logSettings.showLogWindow)
        foundation::LogWrite(message, foundation::lmtError, true);
    else if (WarningBeep())
        WarningBeep()();
}

void SetWarningBeep(std::function<void()> beep)
{
    WarningBeep() = std::move(beep);
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    if (!CanShowDialogs())
        return 0;
    return framework::ShowMessageBox(text, caption, flags);
}

int ShowMessageBox(rtl::TThread* thread, const std::string& text, const std::string& caption, unsigned flags)
{
    if (!s_installed.load())
        return 0;
    int result = 0;
    RunInMainThread(thread, [&] { result = ShowMessageBox(text, caption, flags); });
    return result;
}

bool ShowInputQuery(const std::string& caption, const std::string& prompt, bool maskInput, std::string& value)
{
    if (!CanShowDialogs())
        return false;
    InputForm form(caption, prompt);
    Edit& edit = form.AddField<Edit>();
    edit.SetText(value);
    if (maskInput)
        edit.SetPasswordChar(L'*');
    form.AddOkCancel();
    if (form.ShowModal() != mrOk)
        return false;
    value = edit.Text();
    return true;
}

bool ShowInputQuery(rtl::TThread* thread, const std::string& caption, const std::string& prompt, bool maskInput,
                    std::string& value)
{
    if (!s_installed.load())
        return false;
    bool result = false;
    // The worker's text is touched only while it waits.
    RunInMainThread(thread, [&] { result = ShowInputQuery(caption, prompt, maskInput, value); });
    return result;
}

bool ShowInputQuery(const std::string& caption, const std::string& prompt, std::string& value)
{
    return ShowInputQuery(caption, prompt, false, value);
}

bool ShowInputQuery(rtl::TThread* thread, const std::string& caption, const std::string& prompt, std::string& value)
{
    return ShowInputQuery(thread, caption, prompt, false, value);
}

bool ShowInputComboBox(const std::string& caption, const std::string& prompt, std::vector<std::string>& items,
                       std::string& value)
{
    if (!CanShowDialogs())
        return false;
    InputForm form(caption, prompt);
    ComboBox& combo = form.AddField<ComboBox>();
    combo.SetItems(items);
    combo.SetText(value);
    form.AddOkCancel();
    if (form.ShowModal() != mrOk)
        return false;
    value = combo.Text();
    if (const auto found = std::find(items.begin(), items.end(), value); found == items.end())
        items.push_back(value);
    else
        std::rotate(items.begin(), found, found + 1);
    return true;
}

bool ShowInputListBox(const std::string& caption, const std::string& prompt, const std::vector<std::string>& items,
                      std::string& value, int& selectedIndex)
{
    return ShowInputListBoxImpl(caption, prompt, false, items, value, selectedIndex, nullptr);
}

bool ShowInputMultiSelectListBox(const std::string& caption, const std::string& prompt,
                                 const std::vector<std::string>& items, std::vector<int>& selection)
{
    std::string value = items.empty() ? std::string() : items.front();
    int selectedIndex = -1;
    return ShowInputListBoxImpl(caption, prompt, true, items, value, selectedIndex, &selection);
}

int MsgChoiceBox(const std::string& message, const std::string& caption, TMsgDlgType,
                 const std::vector<std::string>& buttons, int buttonDefault, int buttonEscape)
{
    if (!CanShowDialogs())
        return -1;
    TfrmMsg form;
    PrepareMsgChoiceBox(form, message, caption, buttons, buttonDefault, buttonEscape);
    form.ShowModal();
    return form.clickedIndex < static_cast<int>(buttons.size()) ? form.clickedIndex : -1;
}

int MsgChoiceBox(const std::string& message, const std::string& caption, const std::vector<std::string>& buttons,
                 int buttonDefault, int buttonEscape)
{
    return MsgChoiceBox(message, caption, TMsgDlgType::Custom, buttons, buttonDefault, buttonEscape);
}

int MsgChoiceBox(rtl::TThread* thread, const std::string& message, const std::string& caption,
                 const std::vector<std::string>& buttons, int buttonDefault, int buttonEscape)
{
    if (!s_installed.load())
        return -1;
    int result = -1;
    RunInMainThread(thread, [&] { result = MsgChoiceBox(message, caption, buttons, buttonDefault, buttonEscape); });
    return result;
}

void InstallDialogs()
{
    LoadMsgBoxCaptions();
    filesources::SetDialogServices(
        {[](const std::string& message, const std::vector<TMyMsgButton>& buttons, TMyMsgButton buttonDefault,
            TMyMsgButton buttonEscape, const TMsgBoxActionHandler& actionHandler)
         { return controls::MsgBox(message, buttons, buttonDefault, buttonEscape, actionHandler); }});
    filesources::SetInputQueryFunction([](rtl::TThread* thread, const std::string& caption, const std::string& prompt,
                                          std::string& name) { return ShowInputQuery(thread, caption, prompt, name); });
    config::SetConfigDialogServices({[](const std::string& caption, const std::string& text,
                                        const std::vector<std::string>& buttons, int defaultButton, int cancelButton)
                                     {
                                         rtl::TThread* const noThread = nullptr;
                                         return MsgChoiceBox(noThread, text, caption, buttons, defaultButton,
                                                             cancelButton);
                                     },
                                     [](const std::string& text)
                                     {
                                         rtl::TThread* const noThread = nullptr;
                                         MsgError(noThread, text);
                                     }});
    // Plug-ins call their boxes from threads of their own, which are no threads of ours.
    filesources::SetPluginBoxServices(
        {[](const std::string& caption, const std::string& prompt, bool masked, std::string& value)
         {
             rtl::TThread* const noThread = nullptr;
             return ShowInputQuery(noThread, caption, prompt, masked, value);
         },
         [](const std::string& text, const std::string& caption, unsigned flags)
         {
             rtl::TThread* const noThread = nullptr;
             return ShowMessageBox(noThread, text, caption, flags);
         },
         [](const std::string& text, const std::string& caption, const std::vector<std::string>& buttons,
            int buttonDefault, int buttonEscape)
         {
             rtl::TThread* const noThread = nullptr;
             return MsgChoiceBox(noThread, text, caption, buttons, buttonDefault, buttonEscape);
         }});
    foundation::FileProcedureServices services = foundation::GetFileProcedureServices();
    services.showError = ShowErrorFromAnyThread;
    foundation::SetFileProcedureServices(services);
    s_installed = true;
}

void RemoveDialogs()
{
    s_installed = false;
    filesources::SetDialogServices({});
    filesources::SetInputQueryFunction({});
    config::SetConfigDialogServices({});
    filesources::SetPluginBoxServices({});
    // The file routines' error box stays ours: it now answers at once, where their stand-in would
    // show the system's box.
}

} // namespace controls
