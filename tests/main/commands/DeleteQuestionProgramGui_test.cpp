// ravlen.exe with real key events on a drive without a recycle bin: F8 asks with the words that the
// file goes for good, Shift+F8 with the plain question, No keeps the file and OK deletes it. The
// question is a dialog: it has no minimise or maximise box, where the main window has both.
#include "filesources/filesystem/FileSystemDeleteOperation.h"
#include "main/commands/ProgramGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

class DeleteQuestionProgramGui : public ProgramGuiFixture
{
protected:
    DeleteQuestionProgramGui()
        : ProgramGuiFixture("delete-question-gui-")
    {
    }

    // The visible top window of the program other than its main window: the question.
    HWND Question() const
    {
        for (HWND window : TopWindowsOf(m_programs.ProcessId(0)))
        {
            wchar_t name[64] = {};
            ::GetClassNameW(window, name, 64);
            if (std::wstring(name) != L"DualPanelMainWindow" && ::IsWindowVisible(window) &&
                ::GetWindow(window, GW_OWNER) != nullptr)
                return window;
        }
        return nullptr;
    }

    // Presses the keys and waits for the question; its text, or empty when none came.
    std::wstring Ask(HWND main, std::initializer_list<WORD> modifiers)
    {
        BringToFront(main);
        Press(VK_F8, modifiers);
        std::wstring text;
        Reaches(
            [&]
            {
                text = Question() ? DialogText() : std::wstring();
                return text.find(L"alpha.txt") != std::wstring::npos;
            });
        return text;
    }

    void AnswerNo()
    {
        Press(VK_ESCAPE);
        EXPECT_TRUE(Reaches([&] { return Question() == nullptr; })) << Narrow(DialogText());
    }
};

TEST_F(DeleteQuestionProgramGui, OnADriveWithoutABinF8SaysTheFileGoesForGoodAndNoKeepsIt)
{
    const fs::path work = m_root / "work";
    if (filesources::IsRecycleBinEnabled(work.string()))
        GTEST_SKIP() << "the drive of the temporary folder has a recycle bin";
    WriteConfig(false);
    const HWND main = Start();
    ASSERT_TRUE(main);
    const std::wstring permanently = L"This drive has no recycle bin: the files will be deleted permanently.";

    // F8 with the bin setting on (the default): the question names the file and says it goes for good,
    // not into the bin.
    const std::wstring asked = Ask(main, {});
    ASSERT_NE(asked.find(L"Delete selected \"alpha.txt\"?"), std::wstring::npos) << Narrow(asked);
    EXPECT_NE(asked.find(permanently), std::wstring::npos) << Narrow(asked);
    EXPECT_EQ(asked.find(L"trash can"), std::wstring::npos) << Narrow(asked);
    const HWND question = Question();
    ASSERT_TRUE(question);
    const LONG_PTR questionStyle = ::GetWindowLongPtrW(question, GWL_STYLE);
    EXPECT_EQ(questionStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0) << std::hex << questionStyle;
    EXPECT_NE(questionStyle & WS_SYSMENU, 0) << std::hex << questionStyle;
    const LONG_PTR mainStyle = ::GetWindowLongPtrW(main, GWL_STYLE);
    EXPECT_EQ(mainStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME),
              WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)
        << std::hex << mainStyle;
    AnswerNo();

    // Shift+F8 asks for the deletion for good that the user chose: the plain question, no bin named.
    const std::wstring plain = Ask(main, {VK_SHIFT});
    ASSERT_NE(plain.find(L"Delete selected \"alpha.txt\"?"), std::wstring::npos) << Narrow(plain);
    EXPECT_EQ(plain.find(L"recycle bin"), std::wstring::npos) << Narrow(plain);
    EXPECT_EQ(plain.find(L"trash can"), std::wstring::npos) << Narrow(plain);
    AnswerNo();

    // Asked a third time, the file is still there (a deletion started by either No would be done by
    // now), and OK deletes it: No was what kept it.
    ASSERT_NE(Ask(main, {}).find(permanently), std::wstring::npos);
    EXPECT_TRUE(fs::exists(work / "alpha.txt"));
    Press(VK_RETURN);
    EXPECT_TRUE(Reaches([&] { return !fs::exists(work / "alpha.txt"); })) << Captions();
    EXPECT_TRUE(fs::exists(work / "beta.txt"));
}

} // namespace
