// A file-system plug-in's own dialog, opened from an execute call, belongs to the program's main
// window: our folder-mirroring plug-in shows a message box for "properties" over the window it is given.
#include "MirrorWfxFixture.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/plugins/WfxPluginFileSource.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace filesources
{
namespace
{

using wfxtest::WfxSourceTest;

// The plug-in's box of this process, once it shows.
HWND PluginBox()
{
    // Carries the result out through the LPARAM, since a lambda passed as a Windows callback
    // cannot capture.
    struct TSearch
    {
        HWND found = nullptr;
    } search;
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL
        {
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            // Reads the caption without sending the window a message, so the searching thread does
            // not wait on the one that owns the box. The buffer starts zeroed and reads as empty
            // if the call fails.
            wchar_t caption[32] = {};
            ::InternalGetWindowText(window, caption, 32);
            // The process check rules out another program's window with the same caption.
            if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window) && std::wstring(caption) == L"Mirror")
            {
                reinterpret_cast<TSearch*>(parameter)->found = window;
                // FALSE ends the enumeration at the first match.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Adds nothing to the base and only gives the test a suite name of its own.
class WfxExecuteOwnerGui : public WfxSourceTest
{
};

TEST_F(WfxExecuteOwnerGui, PropertiesOpenTheirDialogOwnedByTheMainWindow)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    framework::Form& main = application.Make<framework::Form>();
    main.SetBounds(100, 100, 400, 300);
    main.Show();
    // Kept so that the end of the test can put it back.
    framework::Form* const previousMain = application.MainForm();
    // Has to happen before the execute call, as this is the window the plug-in's box should get as
    // its owner.
    application.SetMainForm(&main);

    Install("mirror");
    const IWfxPluginFileSourceRef source = TWfxPluginFileSource::CreateByRootName(rootName);
    ASSERT_TRUE(source);
    testing_support::WriteFileBytes(root + "\\a.txt", "abc");
    const std::unique_ptr<TFiles> files = source->GetFiles("\\");
    // Points into the list above, which must therefore live until the operation has been created.
    const TFile* file = nullptr;
    for (int i = 0; i < files->GetCount(); ++i)
        if ((*files)[i]->GetName() == "a.txt")
            file = (*files)[i];
    // Comes before the thread starts: leaving the test with a thread not yet joined would end the
    // process.
    ASSERT_NE(file, nullptr);

    // The box holds up the call until it is answered: a second thread looks at it and answers.
    std::atomic<HWND> owner{nullptr};
    std::atomic<bool> mainDisabled{false};
    std::atomic<bool> seen{false};
    std::thread answer(
        [&]
        {
            // If no box ever shows, the loop gives up after 20 seconds and the join below still
            // returns.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < deadline)
            {
                if (const HWND box = PluginBox())
                {
                    // Everything is read while the box is still open, because a modal box disables
                    // its owner only until it closes.
                    owner = ::GetWindow(box, GW_OWNER);
                    mainDisabled = !::IsWindowEnabled(main.Handle());
                    // Set last, once the owner and the disabled state have been stored.
                    seen = true;
                    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    std::unique_ptr<TFileSourceOperation> operation = source->CreateExecuteOperation(*file, "\\", "properties");
    auto& execute = dynamic_cast<TFileSourceExecuteOperation&>(*operation);
    // Returns only after the box is closed, which the posted IDOK brings about.
    execute.Execute();
    // Joined first, so the values read below are final.
    answer.join();

    ASSERT_TRUE(seen) << "the plug-in showed no box";
    EXPECT_EQ(owner.load(), main.Handle());
    EXPECT_TRUE(mainDisabled) << "the main window took input behind the plug-in's box";
    char expected[64];
    // The plug-in records the window handle it was given. The same handle formatted with %p must
    // appear exactly once in its calls.
    std::snprintf(expected, sizeof expected, "properties owner %p", static_cast<void*>(main.Handle()));
    EXPECT_EQ(Count(expected), 1);
    EXPECT_EQ(execute.ExecuteResult, fseorDone);
    // With the box gone, the main window takes input again.
    EXPECT_TRUE(::IsWindowEnabled(main.Handle()));

    // The main form is switched back before the window is destroyed, so the application never
    // refers to a destroyed one.
    application.SetMainForm(previousMain);
    application.DestroyComponent(main);
}

} // namespace
} // namespace filesources
