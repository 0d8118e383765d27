// The crash dialog offers Ignore, the default, and Abort, nothing else; closing it goes on.
#include "foundation/Exceptions.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace foundation
{
namespace
{

// Takes at most 1023 characters. For a window of another thread in this process the text is
// requested by a message, so that thread has to be handling messages.
std::wstring TextOf(HWND window)
{
    wchar_t text[1024] = {};
    ::GetWindowTextW(window, text, 1024);
    return text;
}

// What one look at the dialog found. `text` joins the texts of the static controls in the order of
// enumeration.
struct TShownDialog
{
    HWND window = nullptr;
    std::vector<std::wstring> buttons; // in their order
    std::wstring defaultButton;
    std::wstring text;
};

// The dialog as it stands once it is shown with its controls: its window is found as soon as it is
// made, before the controls are added, so the read is repeated until they are there.
TShownDialog WaitForDialog(const wchar_t* caption, const std::atomic<bool>& answered)
{
    TShownDialog shown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Ends early once the question is answered, and after 20 seconds at the latest. The last look
    // is then returned even if incomplete, and the caller's checks report what is missing.
    while (!answered && std::chrono::steady_clock::now() < deadline)
    {
        // Each attempt starts empty; otherwise the buttons of an earlier, partial look would be
        // listed twice.
        shown = {};
        // "#32770" is the window class of the system's dialog boxes.
        shown.window = ::FindWindowW(L"#32770", caption);
        if (shown.window && ::IsWindowVisible(shown.window))
        {
            ::EnumChildWindows(
                shown.window,
                [](HWND child, LPARAM raw) -> BOOL
                {
                    // A callback for the system cannot capture variables, so the result travels
                    // through the LPARAM.
                    auto& dialog = *reinterpret_cast<TShownDialog*>(raw);
                    wchar_t className[32] = {};
                    ::GetClassNameW(child, className, 32);
                    if (_wcsicmp(className, L"Button") == 0)
                    {
                        dialog.buttons.push_back(TextOf(child));
                        // The button's kind is a number in the low style bits, not a flag, so it
                        // is masked out before the comparison.
                        if ((::GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                            dialog.defaultButton = TextOf(child);
                    }
                    else if (_wcsicmp(className, L"Static") == 0)
                        dialog.text += TextOf(child);
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&shown));
            if (!shown.buttons.empty() && !shown.text.empty())
                return shown;
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return shown;
}

// One way to answer the dialog: the message to post, its parameter, and whether the program is
// then expected to go on.
struct TAnswerCase
{
    const char* name;
    UINT message;
    WPARAM command;
    bool goesOn;
};

class ExceptionDialogGui : public testing::TestWithParam<TAnswerCase>
{
};

TEST_P(ExceptionDialogGui, OffersIgnoreAndAbortOnly)
{
    const TAnswerCase& c = GetParam();
    std::atomic<bool> answered{false};
    // Starts as the opposite of the expected answer, so the last check passes only with a value
    // stored by the call.
    bool goesOn = !c.goesOn;
    // AskIgnoreOrAbort returns only after an answer, so it runs in its own thread while this one
    // finds the dialog and answers it.
    std::thread asker(
        [&]
        {
            goesOn = AskIgnoreOrAbort("Crash test - Error", "Error:\r\nthe disk is on fire");
            answered = true;
        });
    const TShownDialog dialog = WaitForDialog(L"Crash test - Error", answered);
    // The checks up to the join are EXPECT, not ASSERT: leaving the test early would destroy a
    // joinable thread, which ends the whole program.
    EXPECT_TRUE(dialog.window) << "no dialog";
    EXPECT_EQ(dialog.buttons, (std::vector<std::wstring>{L"&Ignore", L"Abort"}));
    EXPECT_EQ(dialog.defaultButton, L"&Ignore");
    EXPECT_EQ(dialog.text, L"Error:\r\nthe disk is on fire");
    if (dialog.window)
    {
        EXPECT_FALSE(::GetDlgItem(dialog.window, IDRETRY));
        ::PostMessageW(dialog.window, c.message, c.command, 0);
    }
    asker.join();
    EXPECT_EQ(goesOn, c.goesOn);
}

// The first two cases send what a click on the button would send; the third closes the window,
// which must count as Ignore.
INSTANTIATE_TEST_SUITE_P(Answers, ExceptionDialogGui,
                         testing::Values(TAnswerCase{"Ignore", WM_COMMAND, MAKEWPARAM(IDIGNORE, BN_CLICKED), true},
                                         TAnswerCase{"Abort", WM_COMMAND, MAKEWPARAM(IDABORT, BN_CLICKED), false},
                                         TAnswerCase{"Closed", WM_CLOSE, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace foundation
