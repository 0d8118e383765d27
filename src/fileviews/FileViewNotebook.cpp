/*
 * Keeps file views in tabs: a page holds at most one view together with its lock state and titles,
 * and a notebook inserts, switches, drags and removes such pages. SetFileView makes the page the
 * owner of its view, and the hooks at the end lead from that owner back to the page. When a view
 * moves, the caption service has the page rebuild its tab text from the view's source and path.
 * Inserting or removing a page through the notebook also decides anew whether the tab row shows.
 */
#include "fileviews/FileViewNotebook.h"

#include "config/ConfigKeys.h"
#include "filesources/archives/ArchiveFileSource.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlConfig.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8Case.h"

#include <windows.h>

#include <uxtheme.h>
#include <vssym32.h>

#include <chrono>

namespace fileviews
{

namespace
{

bool TabOption(int32_t bit)
{
    return (FileViewSettings().tabsOptions & bit) != 0;
}

TFileViewClass& InitialBackupViewClass()
{
    static TFileViewClass s_class;
    return s_class;
}

// Days of a steady clock: the double click must not pair presses across a change of the wall clock.
double NowInDays()
{
    using Days = std::chrono::duration<double, std::ratio<86400>>;
    return std::chrono::duration_cast<Days>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// "c:" before a folder of drive C, nothing at the drive's root, "\:" on a network share.
std::string DrivePrefix(std::string_view path)
{
    const std::string drive = rtl::Utf8LowerCase(foundation::GetRootOfPath(path));
    if (drive.size() > 2)
        return "\\:";
    // The root comes without its backslash, so "C:\" equals "c:" plus one and gets no prefix,
    // while "C:\Docs\" gives "c:". Both sides are lower-cased for the comparison.
    if (rtl::Utf8LowerCase(path) == drive + "\\")
        return {};
    return drive;
}

// Windows takes a single ampersand in a tab's text as the mark of an access key, so "R&D" has to
// be passed as "R&&D" to show as named. Going byte by byte suits UTF-8, where no multi-byte
// character contains that byte.
std::string DoubleAmpersands(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char ch : text)
    {
        result += ch;
        if (ch == '&')
            result += '&';
    }
    return result;
}

// RtlGetVersion is asked because GetVersionEx answers according to the program's manifest. The
// answer is worked out once; a missing function or a failed call counts as an older system, and
// the tab marker is then not drawn.
bool IsWindows10OrLater()
{
    static const bool s_windows10 = []
    {
        using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
        OSVERSIONINFOW version{};
        version.dwOSVersionInfoSize = sizeof(version);
        if (HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll"))
            if (auto query = reinterpret_cast<RtlGetVersionFunction>(
                    reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion"))))
                if (query(&version) == 0)
                    return version.dwMajorVersion >= 10;
        return false;
    }();
    return s_windows10;
}

struct ThemeCloser
{
    void operator()(HTHEME theme) const noexcept { ::CloseThemeData(theme); }
};
using UniqueTheme = std::unique_ptr<std::remove_pointer_t<HTHEME>, ThemeCloser>;

// ReleaseDC wants the window as well as the DC, so the deleter carries the handle.
struct WindowDcReleaser
{
    HWND window;
    void operator()(HDC dc) const noexcept { ::ReleaseDC(window, dc); }
};

} // namespace

// Affects pages built from now on, as each copies the class in its constructor; existing pages
// keep theirs.
void SetInitialBackupViewClass(TFileViewClass viewClass) noexcept
{
    InitialBackupViewClass() = viewClass;
}

// Pages

TFileViewPage::TFileViewPage()
    : BackupViewClass(InitialBackupViewClass())
{
}

// The view is expected as the page's first child control. An empty page, or another kind of
// control in front, gives null, so callers have to test the result.
TFileView* TFileViewPage::GetFileView() const
{
    const std::vector<framework::Control*> controls = Controls();
    return controls.empty() ? nullptr : dynamic_cast<TFileView*>(controls.front());
}

// Swaps the page's view and takes ownership of the new one. Null just removes the current view,
// without clearing AutoSwitchMark or calling OnChangeFileView; passing the view already shown
// destroys nothing.
void TFileViewPage::SetFileView(TFileView* fileView)
{
    if (TFileView* current = GetFileView(); current && current != fileView)
    {
        // The page must not call into the view that goes once it is freed; a new view made on this page
        // has set its own handler already.
        if (m_activateHandlerView == current)
        {
            OnActivate = nullptr;
            m_activateHandlerView = nullptr;
        }
        if (framework::Component* owner = current->Owner())
            owner->DestroyComponent(*current);
    }
    if (!fileView)
        return;
    // The page owns its view, so that the view goes with the page and the view finds its page.
    if (framework::Component* owner = fileView->Owner(); owner != this)
    {
        // A view with another owner is released from it first, so that it is not owned twice. One
        // without an owner is taken over as a raw pointer: it must come from the heap, and the
        // caller must not delete it.
        if (owner)
            Adopt(owner->ReleaseComponent(*fileView));
        else
            Adopt(std::unique_ptr<framework::Component>(fileView));
    }
    fileView->SetParent(this);
    AutoSwitchMark.clear();
    if (OnChangeFileView)
        OnChangeFileView(*fileView);
}

// The address is kept for comparison, so that SetFileView can drop the handler together with the
// view it belongs to.
void TFileViewPage::SetViewActivateHandler(const TFileView& view, std::function<void(TFileViewPage& page)> handler)
{
    OnActivate = std::move(handler);
    m_activateHandlerView = &view;
}

TFileViewNotebook* TFileViewPage::GetNotebook() const
{
    framework::Control* parent = Parent();
    if (!parent)
        return nullptr;
    auto* notebook = dynamic_cast<TFileViewNotebook*>(parent);
    if (!notebook)
        throw rtl::EInvalidCast("Invalid type cast");
    return notebook;
}

void TFileViewPage::MakeActive()
{
    TFileViewNotebook* notebook = GetNotebook();
    if (!notebook)
        return;
    // The page has to be shown first, since a control on a hidden page cannot take the focus.
    notebook->SetActivePage(this);
    if (TFileView* fileView = GetFileView())
        fileView->SetFocus();
}

// Locking records the folder shown at that moment. Asking for the state already set returns early
// and does not renew LockPath, whereas a change between two locked states does.
void TFileViewPage::SetLockState(TTabLockState state)
{
    if (state == LockState)
        return;
    if (state != tlsNormal)
    {
        TFileView* fileView = GetFileView();
        LockPath = fileView ? fileView->GetCurrentPath() : std::string();
        // Locking a normal tab keeps the user's title; any other locking names the tab after the folder.
        if (LockState != tlsNormal || OwnTitle.empty())
            OwnTitle = foundation::LastPathComponent(LockPath);
    }
    else
    {
        LockPath.clear();
        if (!TabOption(config::kTabsKeepRenamedNameBackToNormal))
            OwnTitle.clear();
    }
    // Set after the title rule above, which needs the former state.
    LockState = state;
    RefreshCaption();
}

void TFileViewPage::SetOwnTitle(const std::string& title)
{
    if (title == OwnTitle)
        return;
    OwnTitle = title;
    RefreshCaption();
}

// Picks the user's title, else the archive's name at its root, else the last part of the folder,
// and then adds the decorations the options ask for. DisplayTitle keeps the text without them.
void TFileViewPage::RefreshCaption()
{
    TFileView* fileView = GetFileView();
    if (!fileView)
        return;
    const filesources::IFileSourceRef fileSource = fileView->GetFileSource();
    const std::string path = fileView->GetCurrentPath();
    const auto* archive = fileSource ? dynamic_cast<const filesources::TArchiveFileSource*>(fileSource.Get()) : nullptr;
    std::string title;
    if (!OwnTitle.empty())
        title = OwnTitle;
    else if (archive && fileSource->IsPathAtRoot(path))
        title = foundation::ExtractNamePart(archive->GetArchiveFileName());
    else if (!path.empty())
        title = foundation::LastPathComponent(path);
    DisplayTitle = title;

    // A path inside an archive names no drive, so the prefix is taken from the archive file.
    if (TabOption(config::kTabsShowDriveLetter))
        title = DrivePrefix(archive ? std::string_view(archive->GetArchiveFileName()) : std::string_view(path)) + title;
    if (LockState != tlsNormal && TabOption(config::kTabsLockedAsterisk))
        title = "*" + title;
    // The limit covers the whole text, drive prefix and asterisk included: with a limit of 5,
    // "*c:projects" becomes "*c:pr..", the dots coming on top. Counting code points keeps a UTF-8
    // sequence whole, and a negative limit counts as 0.
    if (TabOption(config::kTabsLimitLength))
    {
        const int32_t limit = std::max<int32_t>(FileViewSettings().tabsCharacterLimit, 0);
        if (foundation::CodePointCount(title) > static_cast<size_t>(limit))
            title = title.substr(0, foundation::CodePointOffset(title, static_cast<size_t>(limit))) + "..";
    }
    // Doubled after the cut, so that a pair is not split and does not count towards the limit.
    SetText(DoubleAmpersands(title));
}

void TFileViewPage::LoadConfiguration(foundation::TXmlConfig& config, xml::Element* node)
{
    const int32_t state = config.ReadInteger(node, "Options", tlsNormal);
    // A hand-edited state outside the four counts as a normal tab.
    LockState = state >= tlsNormal && state <= tlsDirsInNewTab ? static_cast<TTabLockState>(state) : tlsNormal;
    LockPath = config.ReadString(node, "LockPath", "");
    OwnTitle = config.ReadString(node, "Title", "");
}

// Leaves out values that equal the defaults LoadConfiguration falls back on when one is absent.
void TFileViewPage::SaveConfiguration(foundation::TXmlConfig& config, xml::Element* node) const
{
    if (LockState != tlsNormal)
        config.WriteInteger(node, "Options", LockState);
    if (!LockPath.empty())
        config.WriteString(node, "LockPath", LockPath);
    if (!OwnTitle.empty())
        config.WriteString(node, "Title", OwnTitle);
}

void TFileViewPage::AssignPage(const TFileViewPage& other)
{
    LockState = other.LockState;
    LockPath = other.LockPath;
    DisplayTitle = other.DisplayTitle;
    OwnTitle = other.OwnTitle;
}

// The other page must be a different one, because this page's view is destroyed before the other's
// is cloned.
void TFileViewPage::CloneFromPage(const TFileViewPage& other)
{
    AssignPage(other);
    SetFileView(nullptr);
    if (TFileView* fileView = other.GetFileView())
        fileView->Clone(*this);
}

void TFileViewPage::DoActivate()
{
    if (OnActivate)
        OnActivate(*this);
}

void TFileViewPage::Activated()
{
    DoActivate();
}

LRESULT TFileViewPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The view covers the page: erasing would only flicker.
    if (message == WM_ERASEBKGND)
        return 1;
    return NotebookPage::WindowProc(message, wParam, lParam);
}

// The notebook

TFileViewNotebook::TFileViewNotebook(framework::Control& parent, int32_t side)
    : NotebookSide(side)
{
    SetTabStop(false);
    SetParent(&parent);
    SetShowHint(true);
    onTabHint = [this](framework::Notebook&, int index, std::string& hint) { TabShowHint(index, hint); };
}

bool TFileViewNotebook::CanFocus() const
{
    return false;
}

// Making each page a TFileViewPage is what lets InsertPage, GetPage and GetActivePage cast without
// a check.
framework::NotebookPage& TFileViewNotebook::CreatePage()
{
    return Make<TFileViewPage>();
}

TFileViewPage* TFileViewNotebook::GetPage(int index) const
{
    return static_cast<TFileViewPage*>(Page(index));
}

TFileViewPage* TFileViewNotebook::GetActivePage() const
{
    return static_cast<TFileViewPage*>(ActivePage());
}

TFileView* TFileViewNotebook::GetActiveView() const
{
    const TFileViewPage* page = GetActivePage();
    return page ? page->GetFileView() : nullptr;
}

TFileView* TFileViewNotebook::GetFileViewOnPage(int index) const
{
    const TFileViewPage* page = GetPage(index);
    return page ? page->GetFileView() : nullptr;
}

TFileViewPage& TFileViewNotebook::AddPage()
{
    return InsertPage(PageCount());
}

TFileViewPage& TFileViewNotebook::InsertPage(int index)
{
    auto& page = static_cast<TFileViewPage&>(Notebook::InsertPage(index));
    UpdateTabRow();
    return page;
}

TFileViewPage& TFileViewNotebook::NewEmptyPage()
{
    return InsertPage(TabOption(config::kTabsOpenNearCurrent) ? ActivePageIndex() + 1 : PageCount());
}

TFileViewPage* TFileViewNotebook::NewPage(TFileView* fileView)
{
    if (!fileView)
        return nullptr;
    TFileViewPage& page = NewEmptyPage();
    fileView->Clone(page);
    return &page;
}

void TFileViewNotebook::RemovePage(int index)
{
    DeletePage(index);
    UpdateTabRow();
    // Moves the focus into the page that is active after the deletion; with the last page gone
    // there is none.
    if (TFileViewPage* page = GetActivePage())
        page->MakeActive();
}

// The index is looked up while the page still exists; the caller's pointer is then cleared, as the
// page it named has been deleted.
void TFileViewNotebook::RemovePage(TFileViewPage*& page)
{
    RemovePage(IndexOfPage(page));
    page = nullptr;
}

// The active page goes last, so that no other has to take its place on the way. Counting down
// keeps the lower indexes valid: with four pages and page 1 active, 3, 2 and 0 are deleted, which
// leaves the active page at 0.
void TFileViewNotebook::DestroyAllPages()
{
    for (int index = PageCount() - 1; index >= 0; --index)
        if (index != ActivePageIndex())
            DeletePage(index);
    DeletePage(0);
}

// Without layoutDirectoryTabs the row stays hidden, however many pages there are.
void TFileViewNotebook::UpdateTabRow()
{
    SetShowTabs((PageCount() > 1 || TabOption(config::kTabsShowAlways)) && FileViewSettings().layoutDirectoryTabs);
}

void TFileViewNotebook::ActivatePrevTab()
{
    if (PageCount() == 0)
        return;
    const int index = ActivePageIndex() > 0 ? ActivePageIndex() - 1 : PageCount() - 1;
    GetPage(index)->MakeActive();
}

void TFileViewNotebook::ActivateNextTab()
{
    if (PageCount() == 0)
        return;
    const int index = ActivePageIndex() < PageCount() - 1 ? ActivePageIndex() + 1 : 0;
    GetPage(index)->MakeActive();
}

void TFileViewNotebook::ActivateTabByIndex(int index)
{
    // Here -1 stands for the last tab.
    if (index == -1)
        index = PageCount() - 1;
    if (TFileViewPage* page = GetPage(index))
        page->MakeActive();
}

int TFileViewNotebook::IndexOfPageAt(framework::Point point) const
{
    const int index = IndexOfTabAt(point);
    return index < PageCount() ? index : -1;
}

std::string TFileViewNotebook::TabHintText(int index) const
{
    const TFileViewPage* page = GetPage(index);
    if (!page)
        return {};
    // An inactive locked tab tells the folder it is locked to, as in "* C:\docs\"; the active one
    // tells where its view is now, which may be elsewhere.
    if (index != ActivePageIndex() && !page->LockPath.empty())
        return "* " + page->LockPath;
    const TFileView* fileView = page->GetFileView();
    return fileView ? fileView->GetCurrentPath() : std::string();
}

void TFileViewNotebook::TabShowHint(int index, std::string& hint)
{
    // Whatever the page's own hint holds; the framework keeps the hint where it first appeared on a tab
    // and asks again every half second.
    hint = TabHintText(index);
}

void TFileViewNotebook::Change()
{
    Notebook::Change();
    // The marker of the active tab moves with it.
    if (IsWindows10OrLater())
        Invalidate();
}

void TFileViewNotebook::OnMouseDown(const framework::MouseEvent& event)
{
    Notebook::OnMouseDown(event);
    if (event.button != framework::MouseButton::Left)
        return;
    DraggedPageIndex = IndexOfPageAt(event.point);
    StartDrag = DraggedPageIndex != -1;
    // The tab row reports no double clicks of its own that pair presses by tab rather than by spot.
    if (!OnDblClick)
        return;
    // Milliseconds to days, the unit of NowInDays: 500 ms is about 0.0000058 days.
    const double doubleClickTime = ::GetDoubleClickTime() / 1000.0 / 86400.0;
    const double now = NowInDays();
    // The time runs from the first press: with a limit of 500 ms, presses on tab 1 at 0, tab 2 at
    // 200 and tab 1 at 400 make a double click on tab 1. Presses beside the tabs pair as well,
    // since both then have index -1.
    if (now - LastMouseDownTime > doubleClickTime)
    {
        LastMouseDownTime = now;
        DblClickPageIndex = DraggedPageIndex;
    }
    else if (DraggedPageIndex == DblClickPageIndex)
    {
        OnDblClick(*this);
        // The indexes are still in place while the handler runs. Afterwards the drag this press
        // armed is called off, and the zeroed time lets the next press begin a new pair.
        StartDrag = false;
        DisarmPageDrag();
        LastMouseDownTime = 0;
        DblClickPageIndex = -1;
    }
    // A quick press on another tab changes nothing: a third press may still pair with the first.
}

void TFileViewNotebook::OnMouseMove(unsigned shift, framework::Point point)
{
    // The framework starts the drag itself once the mouse has moved past the drag threshold.
    Notebook::OnMouseMove(shift, point);
    StartDrag = false;
}

void TFileViewNotebook::OnMouseUp(const framework::MouseEvent& event)
{
    Notebook::OnMouseUp(event);
    StartDrag = false;
}

bool TFileViewNotebook::PageDragOver(framework::Notebook& source, int sourceIndex, int targetIndex)
{
    if (!dynamic_cast<TFileViewNotebook*>(&source))
        return Notebook::PageDragOver(source, sourceIndex, targetIndex);
    // The other notebook takes a tab anywhere; this one only onto another of its tabs.
    bool accept = &source != this || (targetIndex != -1 && targetIndex != sourceIndex);
    // The handler gets the answer worked out above and may overturn it either way.
    if (onPageDragOver)
        onPageDragOver(*this, source, sourceIndex, targetIndex, accept);
    return accept;
}

void TFileViewNotebook::PageDrop(framework::Notebook& source, int sourceIndex, int targetIndex, unsigned shift)
{
    auto* sourceNotebook = dynamic_cast<TFileViewNotebook*>(&source);
    if (!sourceNotebook)
    {
        Notebook::PageDrop(source, sourceIndex, targetIndex, shift);
        return;
    }
    bool handled = false;
    if (onPageDrop)
        onPageDrop(*this, source, sourceIndex, targetIndex, shift, handled);
    if (handled)
        return;
    if (sourceNotebook == this)
    {
        // An index of -1 means no target tab: within one notebook the page then stays where it is,
        // while a page from another notebook is appended at the end.
        if (targetIndex != -1)
            MovePage(sourceIndex, targetIndex);
        return;
    }
    // The tab the drag began on may have gone meanwhile.
    const TFileViewPage* sourcePage = sourceNotebook->GetPage(sourceIndex);
    if (!sourcePage)
        return;
    TFileViewPage& page = InsertPage(targetIndex == -1 ? PageCount() : targetIndex);
    // Even a move begins as a copy; the source page is removed once the new one stands, so it is
    // still whole while being cloned.
    page.CloneFromPage(*sourcePage);
    page.MakeActive();
    // Shift moves the tab, but the other notebook keeps at least one.
    if ((shift & framework::ShiftShift) && sourceNotebook->PageCount() > 1)
        sourceNotebook->RemovePage(sourceIndex);
}

void TFileViewNotebook::PaintActiveTabMarker()
{
    const framework::Rect tab = TabRect(ActivePageIndex());
    if (tab.IsEmpty())
        return;
    const UniqueTheme theme(::IsThemeActive() ? ::OpenThemeData(Handle(), L"TOOLBAR") : nullptr);
    if (!theme)
        return;
    const std::unique_ptr<std::remove_pointer_t<HDC>, WindowDcReleaser> dc(::GetDC(Handle()),
                                                                           WindowDcReleaser{Handle()});
    if (!dc)
        return;
    // A bar in the accent colour along the top of the active tab: the top strip of a pushed toggle
    // button drawn a little wider than the tab, so that its rounded ends fall outside.
    ::IntersectClipRect(dc.get(), tab.left, tab.top, tab.right, tab.top + Scale96(3));
    // At 100% scaling a tab from 10 to 90 gives a button from 2 to 98, while the clip set before
    // keeps the drawing between 10 and 90 and within the top 3 pixels.
    RECT button{tab.left, tab.top, tab.right, tab.bottom};
    ::InflateRect(&button, Scale96(8), 0);
    ::DrawThemeBackground(theme.get(), dc.get(), TP_BUTTON, TS_CHECKED, &button, nullptr);
}

LRESULT TFileViewNotebook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class paints first, or it would cover the marker. Its paint cycle is then over,
    // which is why the marker is drawn through a DC from GetDC.
    const LRESULT result = Notebook::WindowProc(message, wParam, lParam);
    if (message == WM_PAINT && ActivePage() && IsWindows10OrLater())
        PaintActiveTabMarker();
    return result;
}

// The views' hooks

void AddFileViewPageHooks(TFileViewHooks& hooks)
{
    // A view's owner is its page once SetFileView has adopted it; another kind of owner gives
    // null.
    hooks.notebookPageOf = [](framework::Component* owner) -> framework::NotebookPage*
    { return dynamic_cast<TFileViewPage*>(owner); };
    hooks.setPageOnActivate = [](framework::NotebookPage& page, const TFileView& view, std::function<void()> onActivate)
    {
        if (auto* fileViewPage = dynamic_cast<TFileViewPage*>(&page))
            fileViewPage->SetViewActivateHandler(view,
                                                 [handler = std::move(onActivate)](TFileViewPage&) { handler(); });
    };
}

// Fills in two services and leaves the others as they were. They take effect when the set is
// handed to SetFileViewServices.
void AddFileViewPageServices(TFileViewServices& services)
{
    services.lockedPathOf = [](framework::NotebookPage& page, std::string& lockedPath)
    {
        const auto* fileViewPage = dynamic_cast<TFileViewPage*>(&page);
        // A normal tab reports false and leaves lockedPath untouched.
        if (!fileViewPage || fileViewPage->LockState == tlsNormal)
            return false;
        lockedPath = fileViewPage->LockPath;
        return true;
    };
    // AfterChangePath and AfterChangeFileSource call this, which keeps the tab text in step with
    // the view.
    services.updatePageCaption = [](framework::NotebookPage& page)
    {
        if (auto* fileViewPage = dynamic_cast<TFileViewPage*>(&page))
            fileViewPage->RefreshCaption();
    };
}

} // namespace fileviews
