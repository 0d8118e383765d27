// The tweak dialog shown for real: OK moves the packer library's extensions to the edited path, and
// the size the user gave the dialog is kept per kind.
#include "filesources/plugins/RsxModule.h"
#include "filesources/plugins/TweakPluginDlg.h"
#include "filesources/plugins/WfxModule.h"
#include "filesources/plugins/WlxModule.h"
#include "platform/framework/Application.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

namespace filesources
{
namespace
{

// A timer procedure gets no pointer of ours, so the callback travels through this variable. It
// often holds references to a test's locals and is therefore to be run only while that test's Show
// is waiting.
std::function<void(HWND)> s_onShown;

// A null name or class matches everything; otherwise the whole text must be equal, case included.
// Without a match the result is null.
HWND FindChild(HWND parent, const wchar_t* name, const wchar_t* className = nullptr)
{
    struct Search
    {
        const wchar_t* name;
        const wchar_t* className;
        HWND found;
    } search{name, className, nullptr};
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM raw) -> BOOL
        {
            auto& search = *reinterpret_cast<Search*>(raw);
            // Within one process this also reads the content of an edit, which is how the tests
            // find the path field by the path it shows. A text over 127 characters is cut and will
            // not match.
            wchar_t text[128] = {};
            wchar_t className[64] = {};
            ::GetWindowTextW(child, text, 128);
            ::GetClassNameW(child, className, 64);
            if ((!search.name || std::wstring(text) == search.name) &&
                (!search.className || std::wstring(className) == search.className))
                search.found = child;
            // Returning FALSE ends the enumeration, so the first match wins.
            return search.found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Once the dialog shows, `s_onShown` gets it.
void CALLBACK WatchForDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    // Until the dialog exists and is visible, the timer keeps running and the search is repeated
    // at the next tick.
    const HWND dialog = ::FindWindowW(nullptr, L"Tweak plugin");
    if (!dialog || !::IsWindowVisible(dialog))
        return;
    ::KillTimer(nullptr, timer);
    // The timer is already gone here: the callback handles messages of its own, and another tick
    // among them would start it a second time.
    s_onShown(dialog);
}

// Show opens the modal dialog and runs a test's callback inside it; the callback must close the
// dialog, or Show does not return.
class TweakPluginGui : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { framework::Application::Instance().Initialize(); }
    // The configured lists belong to the whole process, so entries left here would shift the
    // indexes in the next test.
    void TearDown() override
    {
        ConfiguredPackerPlugins().Clear();
        ConfiguredListerPlugins().Clear();
        ConfiguredSearchPlugins().Clear();
    }
    // The timer has to be set first, because ShowTweakPluginDlg blocks; the dialog's own message
    // loop then delivers the ticks. The result tells whether the dialog was confirmed.
    bool Show(TPluginKind kind, int32_t index, std::function<void(HWND)> onShown)
    {
        s_onShown = std::move(onShown);
        ::SetTimer(nullptr, 0, 50, &WatchForDialog);
        return ShowTweakPluginDlg(kind, index, m_widths, m_heights);
    }
    // The click is sent, not posted, so its handling is over on return. A failed ASSERT_TRUE
    // leaves only this function, not the test that called it.
    static void Click(HWND dialog, const wchar_t* caption)
    {
        const HWND button = FindChild(dialog, caption);
        ASSERT_TRUE(button);
        ::SendMessageW(button, BM_CLICK, 0, 0);
    }

    // Kept across the Show calls of one test, which is what carries a size from one dialog to the
    // next; each test starts with zeros again.
    std::array<int32_t, 5> m_widths{};
    std::array<int32_t, 5> m_heights{};
};

TEST_F(TweakPluginGui, OkMovesEveryExtensionOfTheLibraryToTheNewPath)
{
    TWCXModuleList& list = ConfiguredPackerPlugins();
    for (const char* extension : {"zip", "tar", "gz"})
        list.Add(extension, 91, true, "C:\\old\\zip.wcx64");
    size_t extensions = 0;
    // Index 1 is "tar", but any entry of the library must bring up all three extensions and move
    // them together.
    const bool confirmed = Show(pkPacker, 1,
                                [&](HWND dialog)
                                {
                                    const HWND combo = FindChild(dialog, nullptr, L"ComboBox");
                                    extensions = static_cast<size_t>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
                                    const HWND edit = FindChild(dialog, L"C:\\old\\zip.wcx64");
                                    ::SetWindowTextW(edit, L"C:\\new\\zip.wcx64");
                                    Click(dialog, L"&OK");
                                });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(extensions, 3u);
    for (int32_t i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.GetFileName(i), "C:\\new\\zip.wcx64") << i;
}

TEST_F(TweakPluginGui, TheSizeIsKeptPerKind)
{
    ConfiguredSearchPlugins().Add("Finder", "C:\\f.rsx", "Finds");
    ConfiguredListerPlugins().Add("Pictures", "C:\\p.wlx64", "EXT=\"PNG\"");
    // Resized to 555 by 333 and then cancelled: the size must be kept although the edits are
    // dropped.
    const bool confirmed = Show(pkSearch, 0,
                                [](HWND dialog)
                                {
                                    ::SetWindowPos(dialog, nullptr, 0, 0, 555, 333, SWP_NOMOVE | SWP_NOZORDER);
                                    Click(dialog, L"&Cancel");
                                });
    EXPECT_FALSE(confirmed);
    EXPECT_GT(m_widths[pkSearch], 0) << "kept also after Cancel";
    RECT listerBox{};
    Show(pkLister, 0,
         [&](HWND dialog)
         {
             ::GetWindowRect(dialog, &listerBox);
             ::SetWindowTextW(FindChild(dialog, L"Pictures"), L"Photos");
             Click(dialog, L"&OK");
         });
    EXPECT_NE(listerBox.right - listerBox.left, 555) << "the lister's own size, not the search plug-in's";
    EXPECT_EQ(ConfiguredListerPlugins().GetWlxModule(0)->Name, "Photos");
    RECT searchBox{};
    // The lister dialog shown in between must not have overwritten the search plug-in's slot.
    Show(pkSearch, 0,
         [&](HWND dialog)
         {
             ::GetWindowRect(dialog, &searchBox);
             Click(dialog, L"&Cancel");
         });
    EXPECT_EQ(searchBox.right - searchBox.left, 555);
    EXPECT_EQ(searchBox.bottom - searchBox.top, 333);
}

TEST(TweakOther, FileSystemNamesAreStoredSanitized)
{
    TWFXModuleList& list = ConfiguredFileSystemPlugins();
    const int32_t index = list.Add("old", "C:\\p\\fs.wfx64");
    // The four values are path, name, and two that this kind does not keep: the detect string
    // reads back empty below. Each of '/' and ':' in the name becomes '_'.
    WriteTweakFields(pkFileSystem, index, {"C:\\q\\fs.wfx64", "a/b:c", "ignored", "ignored"});
    EXPECT_EQ(list.GetName(index), "a_b_c");
    EXPECT_EQ(list.GetFileName(index), "C:\\q\\fs.wfx64");
    const TTweakOtherFields read = ReadTweakFields(pkFileSystem, index);
    EXPECT_EQ(read.name, "a_b_c");
    EXPECT_EQ(read.detectString, "");
    // This test runs outside the fixture, so it has to remove its own entry from the process-wide
    // list.
    list.Delete(index);
}

} // namespace
} // namespace filesources
