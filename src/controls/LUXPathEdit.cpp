#include "controls/LUXPathEdit.h"

#include "platform/framework/Application.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/StringList.h"

#include <windows.h>

#include <commctrl.h>
#include <shlwapi.h>

#include <memory>
#include <optional>
#include <utility>

namespace controls
{

using namespace framework;

namespace
{

TLUXPathEdit::TAutoCompleteFunction s_autoComplete = &::SHAutoComplete;

struct FindCloser
{
    void operator()(HANDLE handle) const noexcept { ::FindClose(handle); }
};

// Empty floppy and card drives must not bring up the system's boxes while the user types. Per
// thread: operation threads run meanwhile and keep their own mode.
class ThreadErrorModeGuard
{
public:
    ThreadErrorModeGuard()
    {
        ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOALIGNMENTFAULTEXCEPT |
                                 SEM_NOOPENFILEERRORBOX,
                             &m_previous);
    }
    ~ThreadErrorModeGuard() { ::SetThreadErrorMode(m_previous, nullptr); }
    ThreadErrorModeGuard(const ThreadErrorModeGuard&) = delete;
    ThreadErrorModeGuard& operator=(const ThreadErrorModeGuard&) = delete;

private:
    DWORD m_previous = 0;
};

constexpr UINT_PTR kFormWatchId = 0x50415448; // "PATH"

} // namespace

// A popup below the edit that never takes the activation or the focus from it: the user goes on
// typing while the list shows.
class TLUXPathEdit::TDropDown : public Form
{
public:
    explicit TDropDown(HWND owner)
        : m_owner(owner)
    {
        SetBorderStyle(BorderStyle::None);
        SetShowInTaskBar(false);
    }

protected:
    void FillCreateParams(CreateParams& params) override
    {
        Form::FillCreateParams(params);
        params.style = WS_POPUP | WS_CLIPCHILDREN; // the list draws the frame
        params.exStyle = WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
        params.parent = m_owner;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOUSEACTIVATE)
            return MA_NOACTIVATE;
        return Form::WindowProc(message, wParam, lParam);
    }

private:
    HWND m_owner;
};

TLUXPathEdit::TLUXPathEdit()
{
    m_listBox = &Make<framework::ListBox>();
    m_listBox->SetTabStop(false);
    m_listBox->SetAlign(Align::Client);
    m_listBox->SetParentFont(false);
    // The list never takes the focus: a click picks the item under the mouse, a move selects it.
    m_listBox->windowProc = [this](Control&, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT>
    {
        const Point point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        switch (message)
        {
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_LBUTTONDOWN:
            ListBoxClick(m_listBox->ItemAtPos(point));
            return 0;
        case WM_MOUSEMOVE:
            if (const int index = m_listBox->ItemAtPos(point); index >= 0 && index != m_listBox->ItemIndex())
                m_listBox->SetItemIndex(index);
            return 0;
        default:
            return std::nullopt;
        }
    };
}

TLUXPathEdit::~TLUXPathEdit()
{
    Application::Instance().RemoveAsyncCalls(this);
    HideDropDown();
}

void TLUXPathEdit::SetAutoCompleteFunction(TAutoCompleteFunction function) noexcept
{
    s_autoComplete = function != nullptr ? function : &::SHAutoComplete;
}

void TLUXPathEdit::SetObjectTypes(TObjectTypes value)
{
    if (value == m_objectTypes)
        return;
    m_objectTypes = value;
    if (HandleAllocated())
        AttachShellCompletion();
    if (m_ownCompletion)
        m_ownCompletion = value != 0;
}

void TLUXPathEdit::HandleCreated()
{
    Edit::HandleCreated();
    AttachShellCompletion();
}

void TLUXPathEdit::AttachShellCompletion()
{
    constexpr DWORD kSuggest = SHACF_AUTOSUGGEST_FORCE_ON | SHACF_AUTOAPPEND_FORCE_ON;
    bool attached = false;
    if (m_objectTypes != 0)
    {
        DWORD flags = kSuggest;
        if (m_objectTypes & otNonFolders)
            flags |= SHACF_FILESYS_ONLY;
        else if (m_objectTypes & otFolders)
            flags |= SHACF_FILESYS_DIRS;
        attached = SUCCEEDED(s_autoComplete(Handle(), flags));
    }
    m_ownCompletion = !attached;
}

bool TLUXPathEdit::DropDownShown() const noexcept
{
    return m_dropDown != nullptr;
}

HWND TLUXPathEdit::DropDownHandle() const noexcept
{
    return m_dropDown != nullptr ? m_dropDown->Handle() : nullptr;
}

bool TLUXPathEdit::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    m_lastKey = key;
    switch (key)
    {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SELECT:
        if (DropDownShown())
        {
            HideDropDown();
            key = 0;
            return true;
        }
        if (key == VK_ESCAPE ? static_cast<bool>(OnKeyESCAPE) : static_cast<bool>(OnKeyRETURN))
        {
            (key == VK_ESCAPE ? OnKeyESCAPE : OnKeyRETURN)(*this);
            key = 0;
            return true;
        }
        break;
    case VK_UP:
    case VK_DOWN:
        if (DropDownShown())
        {
            MoveSelection(key == VK_DOWN);
            key = 0;
            return true;
        }
        break;
    default:
        break;
    }
    return Edit::OnKeyDown(key, shift);
}

LRESULT TLUXPathEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYUP)
    {
        const auto key = static_cast<std::uint16_t>(wParam);
        const bool navigation =
            key == VK_RETURN || key == VK_ESCAPE || key == VK_UP || key == VK_DOWN || key == VK_SELECT;
        if (key == m_lastKey && m_ownCompletion && !navigation && Modified())
        {
            SetModified(false);
            AutoComplete(Text());
        }
        const LRESULT result = Edit::WindowProc(message, wParam, lParam);
        // The shell's completion keeps Tab for itself: move on as a dialog would.
        if (!m_ownCompletion && key == VK_TAB)
            if (Form* form = ParentForm(); form && form->Handle())
                if (HWND next = ::GetNextDlgTabItem(form->Handle(), Handle(), FALSE))
                    ::SetFocus(next);
        return result;
    }
    return Edit::WindowProc(message, wParam, lParam);
}

void TLUXPathEdit::OnExit()
{
    HideDropDown();
    Edit::OnExit();
}

void TLUXPathEdit::SetVisible(bool visible)
{
    m_lastDirectory.clear();
    Edit::SetVisible(visible);
}

void TLUXPathEdit::AutoComplete(const std::string& text)
{
    m_listBox->ClearItems();
    const std::string directory = CompletionDirectory(text);
    if (directory.empty())
    {
        HideDropDown();
        return;
    }
    if (rtl::CompareText(directory, m_lastDirectory) != 0)
    {
        m_candidates.clear();
        m_lastDirectory = directory;
        ListDirectory(directory);
    }
    if (!m_candidates.empty())
    {
        std::vector<std::string> items = CompletionItems(text, m_candidates);
        if (items.empty())
            HideDropDown();
        else
            m_listBox->SetItems(std::move(items));
    }
    if (m_listBox->Items().empty())
    {
        HideDropDown();
        return;
    }
    ShowDropDown();
    const int itemHeight = static_cast<int>(m_listBox->Perform(LB_GETITEMHEIGHT, 0, 0));
    const int height = DropDownHeight(static_cast<int>(m_listBox->Items().size()), itemHeight, Height());
    ::SetWindowPos(m_dropDown->Handle(), nullptr, 0, 0, Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TLUXPathEdit::ListDirectory(const std::string& directory)
{
    ++m_listings;
    ThreadErrorModeGuard errorMode;
    WIN32_FIND_DATAW data{};
    HANDLE found = ::FindFirstFileExW(Widen(directory + "*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                      nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (found == INVALID_HANDLE_VALUE)
        return;
    const std::unique_ptr<void, FindCloser> find(found);
    do
    {
        std::string name = Narrow(data.cFileName);
        if (OffersEntry(name, data.dwFileAttributes, m_objectTypes))
            m_candidates.push_back({std::move(name), data.dwFileAttributes});
    } while (::FindNextFileW(find.get(), &data));
    SortCandidates(m_candidates, m_fileSortType);
}

LRESULT CALLBACK TLUXPathEdit::FormWatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR data) noexcept
{
    // The list stays where it was put: a form that moves or resizes, or a program that loses the
    // activation, takes it away.
    const bool moved = message == WM_WINDOWPOSCHANGED && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags &
                                                          (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
    if (moved || (message == WM_ACTIVATEAPP && wParam == FALSE))
        reinterpret_cast<TLUXPathEdit*>(data)->HideDropDown();
    return ::DefSubclassProc(window, message, wParam, lParam);
}

void TLUXPathEdit::ShowDropDown()
{
    if (m_dropDown != nullptr || !HandleAllocated())
        return;
    Form* form = ParentForm();
    if (form != nullptr && form->Handle() != nullptr)
    {
        m_watchedForm = form->Handle();
        ::SetWindowSubclass(m_watchedForm, &FormWatch, kFormWatchId, reinterpret_cast<DWORD_PTR>(this));
    }
    m_dropDown = &Make<TDropDown>(form != nullptr ? form->Handle() : nullptr);
    m_listBox->SetFont(GetFont());
    m_listBox->SetParent(m_dropDown);
    const Point below = ClientToScreen({0, 0});
    m_dropDown->SetBounds(below.x, below.y + Height(), Width(), Height());
    m_dropDown->HandleNeeded();
    m_dropDown->RunLayout();
    ::SetWindowPos(m_dropDown->Handle(), HWND_TOPMOST, below.x, below.y + Height(), Width(), Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TLUXPathEdit::HideDropDown()
{
    if (m_dropDown == nullptr)
        return;
    if (HWND form = std::exchange(m_watchedForm, nullptr))
        ::RemoveWindowSubclass(form, &FormWatch, kFormWatchId);
    TDropDown* dropDown = std::exchange(m_dropDown, nullptr);
    ::ShowWindow(dropDown->Handle(), SW_HIDE);
    m_listBox->SetParent(nullptr);
    DestroyComponent(*dropDown);
}

void TLUXPathEdit::MoveSelection(bool down)
{
    const int count = static_cast<int>(m_listBox->Items().size());
    const int selected = controls::MoveSelection(m_listBox->ItemIndex(), count, down);
    m_listBox->SetItemIndex(selected);
    if (selected >= 0)
        PutValue(m_listBox->Items()[static_cast<size_t>(selected)]);
    else
        SetText(CompletionDirectory(Text()));
}

void TLUXPathEdit::PutValue(const std::string& value)
{
    const TPathEditValue put = controls::PutValue(Text(), value);
    SetText(put.text);
    const int start = Utf16Position(put.text, put.selStart);
    SetSelection(start, Utf16Position(put.text, put.selStart + put.selLength) - start);
}

void TLUXPathEdit::ListBoxClick(int index)
{
    if (index < 0)
        return;
    m_listBox->SetItemIndex(index);
    PutValue(m_listBox->Items()[static_cast<size_t>(index)]);
    // Not inside the list's own mouse message, whose window goes with the drop-down.
    Application::Instance().QueueAsyncCall(
        [this]
        {
            HideDropDown();
            SetFocus();
        },
        this);
}

} // namespace controls
