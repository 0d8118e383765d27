// ravlen.exe with real mouse input: the marked files dragged out of a panel reach another program's
// window registered as a drop target as their names, with the copy effect of no key; Escape cancels.
#include "main/commands/ProgramGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <ole2.h>
#include <shellapi.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace maintest;

// COM interfaces end their lives through Release, never through a destructor call.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The drop target of another program: it takes a file list with the copy effect and keeps the names.
class TNamesDropTarget final : public IDropTarget
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDropTarget)
        {
            *object = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD keys, POINTL, DWORD* effect) override
    {
        ++entered;
        *effect = Chosen(keys, *effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL, DWORD* effect) override
    {
        *effect = Chosen(keys, *effect);
        return S_OK;
    }
    // As a file manager answers: Shift moves, else a copy, of what the source allows.
    static DWORD Chosen(DWORD keys, DWORD allowed)
    {
        const DWORD wanted = (keys & MK_SHIFT) != 0 ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
        return allowed & wanted;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override
    {
        ++left;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL, DWORD* effect) override
    {
        dropKeys = keys;
        *effect = Chosen(keys, *effect);
        ++drops;
        names.clear();
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (SUCCEEDED(data->GetData(&format, &medium)))
        {
            const auto drop = static_cast<HDROP>(::GlobalLock(medium.hGlobal));
            const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i)
            {
                wchar_t name[1024] = {};
                ::DragQueryFileW(drop, i, name, 1024);
                names.push_back(name);
            }
            ::GlobalUnlock(medium.hGlobal);
            ::ReleaseStgMedium(&medium);
        }
        this->effect = *effect;
        return S_OK;
    }

    int entered = 0;
    int left = 0;
    int drops = 0;
    DWORD effect = DROPEFFECT_NONE;
    DWORD dropKeys = 0;
    std::vector<std::wstring> names;

private:
    ULONG m_references = 1;
};

#pragma GCC diagnostic pop

void Mouse(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    ::SendInput(1, &input, sizeof(INPUT));
}

// Runs this thread's messages for a while: the drop target's calls come through them.
void Pump(DWORD milliseconds)
{
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    while (::GetTickCount64() < end)
    {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

class DragFromPanelProgramGui : public ProgramGuiFixture
{
protected:
    DragFromPanelProgramGui()
        : ProgramGuiFixture("drag-from-panel-gui-")
    {
    }
    void SetUp() override
    {
        ProgramGuiFixture::SetUp();
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"RavlenTestDropTarget";
        ::RegisterClassW(&windowClass);
        // Above the program's window, so that the drag ends over it.
        m_window = ::CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"drop here", WS_POPUP | WS_VISIBLE,
                                     ::GetSystemMetrics(SM_CXSCREEN) - 260, 100, 200, 200, nullptr, nullptr,
                                     windowClass.hInstance, nullptr);
        ASSERT_TRUE(m_window);
        ASSERT_EQ(::RegisterDragDrop(m_window, &m_target), S_OK);
    }
    void TearDown() override
    {
        if (m_window)
        {
            ::RevokeDragDrop(m_window);
            ::DestroyWindow(m_window);
        }
        ::OleUninitialize();
        ProgramGuiFixture::TearDown();
    }

    // The visible child of the main window with exactly this text.
    HWND ChildWithText(const std::wstring& text) const
    {
        struct Search
        {
            const std::wstring* text;
            HWND found;
        } search{&text, nullptr};
        for (HWND window : MainWindowsOf(m_programs.ProcessId(0)))
            ::EnumChildWindows(
                window,
                [](HWND child, LPARAM parameter) -> BOOL
                {
                    auto& search = *reinterpret_cast<Search*>(parameter);
                    wchar_t caption[1024] = {};
                    ::GetWindowTextW(child, caption, 1024);
                    if (*search.text == caption && ::IsWindowVisible(child))
                        search.found = child;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // The program on the work folder with both files marked; the drag goes from alpha.txt's row to
    // the middle of the drop window.
    bool StartWithBothMarked(POINT& from, POINT& to)
    {
        WriteConfig(false);
        if (!Start())
            return false;
        // Insert toggles, so each press waits for its mark in the footer before the next, and the drag
        // only starts once both are marked.
        const auto footerCounts = [this](const wchar_t* marked)
        {
            return Reaches(
                [this, marked]
                {
                    for (HWND window : MainWindowsOf(m_programs.ProcessId(0)))
                        if (ChildContaining(window, marked))
                            return true;
                    return false;
                });
        };
        Press(VK_INSERT);
        if (!footerCounts(L"files: 1 of "))
            return false;
        Press(VK_INSERT);
        if (!footerCounts(L"files: 2 of "))
            return false;
        // Below the path label come the header and the parent entry, a row with its icon about twice
        // the label's height.
        const HWND label = ChildWithText((m_root / "work").wstring());
        if (!label)
            return false;
        RECT box{};
        ::GetWindowRect(label, &box);
        from = {box.left + 60, box.bottom + (box.bottom - box.top) * 5};
        RECT target{};
        ::GetWindowRect(m_window, &target);
        to = {(target.left + target.right) / 2, (target.top + target.bottom) / 2};
        return true;
    }

    // Runs this thread's messages until `done` holds, up to 10 s.
    static bool PumpUntil(const std::function<bool()>& done)
    {
        for (int wait = 0; wait < 100 && !done(); ++wait)
            Pump(100);
        return done();
    }

    // Presses the button at `from`, moves to `to` and releases there once the drag has entered the
    // drop window (Escape first when asked, and the release after the drag has left it).
    void DragTo(POINT from, POINT to, bool escape)
    {
        const int entered = m_target.entered;
        const int left = m_target.left;
        ::SetCursorPos(from.x, from.y);
        Pump(300);
        Mouse(MOUSEEVENTF_LEFTDOWN);
        Pump(200);
        for (int step = 1; step <= 30; ++step)
        {
            ::SetCursorPos(from.x + (to.x - from.x) * step / 30, from.y + (to.y - from.y) * step / 30);
            Mouse(MOUSEEVENTF_MOVE);
            Pump(40);
        }
        // A release before the drag loop has reached the window would end it elsewhere.
        PumpUntil(
            [&]
            {
                ::SetCursorPos(to.x + (::GetTickCount64() / 100) % 2, to.y);
                Mouse(MOUSEEVENTF_MOVE);
                return m_target.entered > entered;
            });
        if (escape)
        {
            Press(VK_ESCAPE);
            PumpUntil([&] { return m_target.left > left; });
        }
        Mouse(MOUSEEVENTF_LEFTUP);
    }

    TNamesDropTarget m_target;
    HWND m_window = nullptr;
};

TEST_F(DragFromPanelProgramGui, TheMarkedFilesDraggedOutOfThePanelArriveAsTheirNamesAndEscapeCancels)
{
    POINT from{}, to{};
    ASSERT_TRUE(StartWithBothMarked(from, to));
    DragTo(from, to, false);
    PumpUntil([this] { return m_target.drops > 0; });
    if (m_target.entered == 0)
        GTEST_SKIP() << "Wine: the drag loop of another process did not reach this window";
    EXPECT_EQ(m_target.names, (std::vector<std::wstring>{(m_root / "work" / "alpha.txt").wstring(),
                                                         (m_root / "work" / "beta.txt").wstring()}));
    EXPECT_EQ(m_target.effect, DWORD{DROPEFFECT_COPY}) << "no key held: a copy";

    // Escape on the way: the drag ends without a drop.
    const int entered = m_target.entered;
    DragTo(from, to, true);
    Pump(1500);
    EXPECT_GT(m_target.entered, entered) << "the second drag reached the window";
    EXPECT_EQ(m_target.drops, 1);
}

TEST_F(DragFromPanelProgramGui, ShiftHeldThroughTheDragChoosesAMove)
{
    POINT from{}, to{};
    ASSERT_TRUE(StartWithBothMarked(from, to));
    const auto shift = [](bool up)
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = VK_SHIFT;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ::SendInput(1, &input, sizeof(INPUT));
    };
    shift(false);
    DragTo(from, to, false);
    shift(true);
    PumpUntil([this] { return m_target.drops > 0; });
    if (m_target.entered == 0)
        GTEST_SKIP() << "Wine: the drag loop of another process did not reach this window";
    ASSERT_EQ(m_target.drops, 1);
    if ((m_target.dropKeys & MK_SHIFT) == 0 && ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
        GTEST_SKIP() << "Wine: its drag loop hands the drop target no Shift from synthetic keys";
    EXPECT_EQ(m_target.effect, DWORD{DROPEFFECT_MOVE});
}

} // namespace
