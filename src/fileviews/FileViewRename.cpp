// Renaming in place in the view with a main control: the editor over the cursor file, the rename
// command, the selections of repeated commands, accepting the new name, and renaming one file after
// another with Up and Down.
//
// While the editor has the focus the main control's window procedure is wrapped, so that scrolling
// the list under the editor closes it instead of leaving it over another file's cell. A run of Up and
// Down renames switches the directory watcher off (its events would rebuild the list under the
// editor); the editor's tag counts the run, and the list reloads once when the editor finally goes.
#include "config/SettingsUtils.h"
#include "filesources/FileProperty.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/FileViewWithMainCtrl.h"
#include "fileviews/RenameEditor.h"
#include "foundation/EncodingConversion.h"
#include "foundation/Environment.h"
#include "foundation/PathUtils.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ResourceStrings.h"

#include <windows.h>

#include <functional>
#include <optional>

namespace fileviews
{

namespace
{

const rtl::ResourceString rsMsgErrRename{"ulng.rsmsgerrrename", "Cannot rename file %s to %s"};
const rtl::ResourceString rsMsgInvalidFileName{"ulng.rsmsginvalidfilename", "Invalid filename"};

constexpr std::uint16_t kKeyLeft = 0x25;
constexpr std::uint16_t kKeyUp = 0x26;
constexpr std::uint16_t kKeyRight = 0x27;

// The editor's tag: 0 outside a run of Up and Down renames, 1 once the run moved the editor, 2
// while the editor opens afresh on the next file.
constexpr std::intptr_t kTagMoved = 1;
constexpr std::intptr_t kTagReopening = 2;

void ShowRenameError(const std::string& text)
{
    if (FileViewServices().showError)
        FileViewServices().showError("Error", text);
    else
        framework::ShowMessageBox(text, "Error", MB_OK | MB_ICONERROR);
}

std::string RenameFailedText(const std::string& oldName, const std::string& newName)
{
    return rtl::Format(rsMsgErrRename.Text(), {oldName, newName});
}

// A reserved name gets the system's own words for it, as the shell gives them.
std::string RefusalReason(const filesources::EInvalidFileProperty& error)
{
    if (const auto* reserved = dynamic_cast<const EReservedFileName*>(&error))
        return foundation::GetSystemErrorText(reserved->SystemError());
    return error.what();
}

std::string InvalidNameText(const std::string& oldName, const std::string& newName, const std::string& reason)
{
    return rtl::Format(std::string(rsMsgErrRename.Text()) + ":\n%s (%s)",
                       {oldName, newName, rsMsgInvalidFileName.Str(), reason});
}

int WindowsMajorVersion()
{
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    static const int s_major = []
    {
        OSVERSIONINFOW version{};
        version.dwOSVersionInfoSize = sizeof version;
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        const auto query = ntdll ? reinterpret_cast<RtlGetVersionFunction>(
                                       reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")))
                                 : nullptr;
        return query && query(&version) == 0 ? static_cast<int>(version.dwMajorVersion) : 10;
    }();
    return s_major;
}

// Stands in for a main control without a window procedure of its own while the editor wraps it.
std::optional<LRESULT> NoWindowProc(framework::Control&, UINT, WPARAM, LPARAM)
{
    return std::nullopt;
}

// The saved procedure back in its place; none where there was none.
void RestoreWindowProc(framework::Control& control,
                       std::function<std::optional<LRESULT>(framework::Control&, UINT, WPARAM, LPARAM)>& saved)
{
    using NoProc = decltype(&NoWindowProc);
    const NoProc* placeholder = saved.target<NoProc>();
    if (placeholder && *placeholder == &NoWindowProc)
        control.windowProc = nullptr;
    else
        control.windowProc = std::move(saved);
    saved = nullptr;
}

bool IsScrollMessage(UINT message) noexcept
{
    return message == WM_VSCROLL || message == WM_HSCROLL || message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL;
}

} // namespace

void TFileViewWithMainCtrl::CreateRenameEditor()
{
    TEditButtonEx& editor = Make<TEditButtonEx>();
    m_renameEditor = &editor;
    editor.SetAutoSize(false);
    editor.Hide();

    editor.onKeyEscape = [this](TEditButtonEx&) { CloseRenameEditor(); };
    editor.onKeyReturn = [this](TEditButtonEx&) { AcceptRename(); };
    editor.onButtonClick = [this](framework::EditButton&) { AcceptRename(); };
    editor.onKeyDown = [this](framework::Control&, std::uint16_t& key, unsigned shift)
    {
        if (key != kKeyLeft && key != kKeyRight)
            return;
        m_renameSelection.CaretMoved();
        framework::Edit& field = m_renameEditor->Field();
        // Older systems' edits keep a selection when Right is pressed; it is dropped here, the caret
        // staying at its end where the selection left it.
        if (key == kKeyRight && WindowsMajorVersion() < 10 && (shift & framework::kKeyModifiers) == 0 &&
            field.SelLength() > 0)
        {
            field.SetSelection(field.SelStart() + field.SelLength(), 0);
            key = 0;
        }
    };
    editor.Field().onMouseDown = [this](framework::Control&, const framework::MouseEvent&)
    { m_renameSelection.CaretMoved(); };
    // Some systems' single-line edits keep the wheel to themselves; it belongs to the list the editor
    // lies in, whose turning closes the editor.
    editor.Field().windowProc = [this](framework::Control&, UINT message, WPARAM wParam,
                                       LPARAM lParam) -> std::optional<LRESULT>
    {
        framework::Control* mainControl = MainControl();
        if ((message != WM_MOUSEWHEEL && message != WM_MOUSEHWHEEL) || !mainControl || !mainControl->HandleAllocated())
            return std::nullopt;
        return ::SendMessageW(mainControl->Handle(), message, wParam, lParam);
    };
    editor.onKeyUpDown = [this](TEditButtonEx& sender, std::uint16_t& key, unsigned)
    {
        const bool up = key == kKeyUp;
        key = 0;
        const int target = GetActiveFileIndex() + (up ? -1 : 1);
        if (!m_renameFile || !IsFileIndexInRange(target) || !Files()[target]->FSFile()->IsNameValid())
            return;
        sender.SetTag(kTagMoved);
        EnableWatcher(false);
        const std::string newName = sender.Text();
        const std::unique_ptr<filesources::TFile> renamed = m_renameFile->Clone();
        const std::string oldName = renamed->GetName();
        filesources::TRenameFileResult result = filesources::rfrAborted;
        if (newName != oldName)
        {
            try
            {
                result = RenameFileInFileSource(GetFileSource(), *renamed, newName, true, false);
            }
            catch (const filesources::EInvalidFileProperty& error)
            {
                ShowRenameError(InvalidNameText(oldName, newName, RefusalReason(error)));
                return;
            }
        }
        if (result == filesources::rfrFailed)
        {
            ShowRenameError(RenameFailedText(oldName, newName));
            return;
        }
        // A question of the rename may have taken the focus, and with it the editor.
        if (!IsRenameEditorVisible())
            return;
        if (result == filesources::rfrRenamed)
        {
            const int current = GetActiveFileIndex();
            if (IsFileIndexInRange(current))
            {
                TDisplayFile* file = Files()[current];
                RenameListedFile(file, newName);
                file->DisplayStrings.clear();
                RedrawFileAt(current);
            }
        }
        SetActiveFileIndex(target, true, -1);
        sender.SetTag(kTagReopening);
        std::unique_ptr<filesources::TFile> next = Files()[target]->FSFile()->Clone();
        ShowRenameFileEdit(next);
        sender.SetTag(kTagMoved);
        UpdateRenameFileEditPosition();
    };
    editor.onEnter = [this](framework::Control&)
    {
        framework::Control* mainControl = MainControl();
        if (!mainControl || m_savedMainControlWindowProc)
            return;
        if (mainControl->windowProc)
            m_savedMainControlWindowProc = mainControl->windowProc;
        else
            m_savedMainControlWindowProc = &NoWindowProc;
        mainControl->windowProc = [this](framework::Control& control, UINT message, WPARAM wParam,
                                         LPARAM lParam) -> std::optional<LRESULT>
        {
            if (!IsScrollMessage(message))
                return m_savedMainControlWindowProc(control, message, wParam, lParam);
            // Closing the editor puts the saved procedure back in place of this one while it runs:
            // nothing of it is used afterwards, what the rest needs is on the stack.
            const auto saved = m_savedMainControlWindowProc;
            CloseRenameEditor();
            return saved(control, message, wParam, lParam);
        };
    };
    editor.onExit = [this](framework::Control&)
    {
        m_renameFile.reset();
        m_renameEditor->Hide();
        if (framework::Control* mainControl = MainControl(); mainControl && m_savedMainControlWindowProc)
            RestoreWindowProc(*mainControl, m_savedMainControlWindowProc);
        if (m_renameEditor->Tag() > 0)
        {
            m_renameEditor->SetTag(0);
            if (config::IsAutoRefreshEnabled(FileViewSettings().autoRefreshOptions))
                EnableWatcher(true);
            Reload(false);
        }
        MainControlEnter();
    };
}

void TFileViewWithMainCtrl::DestroyRenameEditor()
{
    if (!m_renameEditor)
        return;
    TEditButtonEx& editor = *m_renameEditor;
    editor.onEnter = nullptr;
    editor.onExit = nullptr;
    if (framework::Control* mainControl = MainControl(); mainControl && m_savedMainControlWindowProc)
        RestoreWindowProc(*mainControl, m_savedMainControlWindowProc);
    m_savedMainControlWindowProc = nullptr;
    m_renameEditor = nullptr;
    m_renameFile.reset();
    DestroyComponent(editor);
}

void TFileViewWithMainCtrl::ParentRenameEditor(framework::Control& mainControl)
{
    if (m_renameEditor)
        m_renameEditor->SetParent(&mainControl);
}

bool TFileViewWithMainCtrl::IsRenameEditorVisible() const
{
    return m_renameEditor && m_renameEditor->Visible();
}

void TFileViewWithMainCtrl::CloseRenameEditor()
{
    if (m_renameEditor)
        m_renameEditor->Hide();
    SetFocus();
}

void TFileViewWithMainCtrl::ShowRenameFileEdit(std::unique_ptr<filesources::TFile>& file)
{
    // Without the main control the editor would have no window to lie in.
    if (!m_renameEditor || !m_renameEditor->Parent() || !file)
        return;
    TEditButtonEx& editor = *m_renameEditor;
    const bool directory = file->IsDirectory() || file->IsLinkToDirectory();
    const bool selectOnlyName = FileViewSettings().fileOperationsRenameSelOnlyName;
    if (!editor.Visible() || editor.Tag() >= kTagReopening)
    {
        m_renameFile = std::move(file);
        editor.SetHint(m_renameFile->GetFullPath());
        editor.SetText(m_renameFile->GetName());
        const TRenameSelectionKind kind =
            m_renameSelection.Open(foundation::Utf8ToUtf16(m_renameFile->GetName()), directory, selectOnlyName);
        editor.UpdateButton();
        editor.Show();
        // Over the file's cell, which the concrete views know; laid out now, so that the edit has its
        // width before it scrolls to the selection.
        UpdateRenameFileEditPosition();
        editor.Realign();
        editor.SetFocus();
        // The edit selects its whole text as it takes the focus; the selection wanted comes after.
        framework::Application::Instance().QueueAsyncCall(
            [this, kind]
            {
                if (IsRenameEditorVisible())
                    SetRenameSelection(kind);
            },
            static_cast<framework::Component*>(&editor));
        return;
    }
    if (!directory)
        SetRenameSelection(m_renameSelection.Next(selectOnlyName));
}

void TFileViewWithMainCtrl::SetRenameSelection(TRenameSelectionKind kind)
{
    if (!m_renameEditor)
        return;
    framework::Edit& field = m_renameEditor->Field();
    const TTextSelection current{field.SelStart(), field.SelLength()};
    const TTextSelection selection = m_renameSelection.Select(kind, current, current.start);
    // From the start of the text, so that the edit scrolls no further than the selection's end needs.
    field.SetSelection(0, 0);
    field.SetSelection(selection.start, selection.length);
}

void TFileViewWithMainCtrl::cm_RenameOnly(const TCommandParams&)
{
    if (IsLoadingFileList())
        return;
    const filesources::IFileSourceRef fileSource = GetFileSource();
    if (!fileSource || !fileSource->GetOperationsTypes().Contains(filesources::fsoSetFileProperty))
        return;
    std::unique_ptr<filesources::TFile> file = CloneActiveFile();
    if (!file)
        return;
    if (file->IsNameValid())
        ShowRenameFileEdit(file);
    else if (FileViewSettings().layoutCurrentDirectory)
        cm_EditPath({});
}

void TFileViewWithMainCtrl::AcceptRename()
{
    if (!m_renameEditor || !m_renameFile)
        return;
    const std::string newName = m_renameEditor->Text();
    const std::string oldName = foundation::ExtractNamePart(m_renameEditor->Hint());
    // The reload after the rename may move the cursor off the file and so close the editor, which
    // frees the target: the rename works on its own copy.
    const std::unique_ptr<filesources::TFile> target = m_renameFile->Clone();
    try
    {
        switch (RenameFileInFileSource(GetFileSource(), *target, newName, true, true))
        {
        case filesources::rfrRenamed:
            // No watcher here reports renames, so a flat list learns of it from the view itself.
            if (FlatView())
                ApplyRename(*target, newName);
            m_renameEditor->Hide();
            // The file's own folder: in a flat view that is not the current path.
            SetActiveFile(target->GetPath() + newName);
            SetFocus();
            break;
        case filesources::rfrFailed:
            ShowRenameError(RenameFailedText(oldName, newName));
            break;
        case filesources::rfrAborted:
            break;
        }
    }
    catch (const filesources::EInvalidFileProperty& error)
    {
        ShowRenameError(InvalidNameText(oldName, newName, RefusalReason(error)));
    }
}

} // namespace fileviews
