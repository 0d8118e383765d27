// The multi-rename tool's small dialogs in real windows, worked by posted keys and clicks: the range
// tokens they build from what the user selects, what they return, the sort dialog's order, and the
// wait dialog that opens an editor of our own once.
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "config/MainConfig.h"
#include "controls/DialogScript.h"
#include "filesources/CommandServices.h"
#include "foundation/TestFolder.h"
#include "platform/framework/DragManager.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Wide.h"
#include "tools/multirename/MultiRenameWait.h"
#include "tools/multirename/SelectPathRange.h"
#include "tools/multirename/SelectTextRange.h"
#include "tools/multirename/SortAnything.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace multirename
{
namespace
{

using namespace framework;
using namespace controls::testing_support;

// Windows keeps a key table for each thread, and a posted key message carries no modifier, so
// Shift counts as held for a posted key when this table says so at the moment the key is handled.
// The state stays until the next call with false.
void SetShiftState(bool down)
{
    // The table is read first so that writing it back changes the Shift entries alone.
    BYTE state[256]{};
    ::GetKeyboardState(state);
    // The high bit, 0x80, marks a key as down.
    state[VK_SHIFT] = down ? 0x80 : 0;
    // The left Shift entry follows the general one, so both ways of asking for Shift agree.
    state[VK_LSHIFT] = state[VK_SHIFT];
    ::SetKeyboardState(state);
}

// A key pressed and released in the window.
void PostKeyStroke(HWND window, WORD key)
{
    ::PostMessageW(window, WM_KEYDOWN, key, 1);
    ::PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

// A click at the centre of a list box item, with Ctrl held when `control` is set.
void PostItemClick(ListBox& list, int index, bool control)
{
    // LB_GETITEMRECT answers in the list's client coordinates, which mouse messages use too, so
    // nothing needs converting.
    RECT rect{};
    ::SendMessageW(list.Handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    // An item from (0, 16) to (100, 32) is clicked at (50, 24).
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    const WPARAM keys = control ? MK_CONTROL : 0;
    // Ctrl is still held on return, because the posted click is handled later. The step after a
    // Ctrl click has to call ReleaseCtrl.
    SetCtrlState(control);
    ::PostMessageW(list.Handle(), WM_LBUTTONDOWN, keys | MK_LBUTTON, at);
    ::PostMessageW(list.Handle(), WM_LBUTTONUP, keys, at);
}

// Built beside the tests.
std::string ScriptedEditorPath()
{
    // A null module means the running test program, so the path does not depend on the current
    // directory.
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.erase(folder.find_last_of(L'\\') + 1);
    return framework::Narrow(folder + L"scripted_editor.exe");
}

// The point PostItemClick would click, in the list's client coordinates, for handing straight to
// the drop handler.
Point ItemCentre(ListBox& list, int index)
{
    RECT rect{};
    ::SendMessageW(list.Handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Runs each test with ConfigDir pointing into a temporary folder, so that nothing under the real
// configuration path is used, and undoes the shared state a script may leave behind: held keys and
// the folder.
class MultiRenameDialogsGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        m_savedConfigDir = config::ConfigDir;
        config::ConfigDir = m_folder / "";
    }
    void TearDown() override
    {
        // The key table belongs to the thread, not to the dialog. A script that stopped between
        // pressing and releasing a modifier would otherwise pass it on to the next test.
        ReleaseCtrl();
        SetShiftState(false);
        config::ConfigDir = m_savedConfigDir;
        GuiTestFixture::TearDown();
    }

    // Steps that wait for the open dialog of type T and act on it; each returns whether it could.
    template <class T> static DialogScript::Step On(std::function<void(T&)> act)
    {
        // The action is captured by value because the step runs later, inside the dialog's message
        // loop, when the parameter of On is gone.
        return [act]
        {
            T* dialog = OpenForm<T>();
            if (dialog == nullptr)
                return false;
            act(*dialog);
            return true;
        };
    }

    ::testing_support::TestFolder m_folder;
    std::string m_savedConfigDir;
};

// Works one selection through the start, end and length choices and compares the caption after
// each, then opens the dialog again to see the choices kept. The second half depends on the state
// the first leaves.
TEST_F(MultiRenameDialogsGui, TheTextRangeTokenFollowsTheSelectionAndTheChoices)
{
    std::vector<std::string> shown;
    // Reads the caption into the outer vector. The reference holds because the steps run while
    // ShowSelectTextRange is still on the stack.
    const auto result = [&shown](TfrmSelectTextRange& dialog) { shown.push_back(dialog.lblValueToReturn->Caption()); };
    DialogScript script;
    script
        .Then(On<TfrmSelectTextRange>(
            [](TfrmSelectTextRange& dialog)
            {
                // Home and one Right put the caret behind the "a". Shift waits for the next step,
                // since keys are judged when handled: set here, it would make these two strokes
                // select as well.
                dialog.edtSelectText->SetFocus();
                PostKeyStroke(dialog.edtSelectText->Handle(), VK_HOME);
                PostKeyStroke(dialog.edtSelectText->Handle(), VK_RIGHT);
            }))
        .Then(On<TfrmSelectTextRange>(
            [](TfrmSelectTextRange& dialog)
            {
                // Three Rights with Shift held extend the selection from behind "a" over "bcd".
                SetShiftState(true);
                for (int i = 0; i < 3; ++i)
                    PostKeyStroke(dialog.edtSelectText->Handle(), VK_RIGHT);
            }))
        .Then(On<TfrmSelectTextRange>(
            [&](TfrmSelectTextRange& dialog)
            {
                // Shift can go up now that the three strokes have been handled; releasing it in
                // the step that posted them would turn them into plain caret moves.
                SetShiftState(false);
                result(dialog);
                // The click is posted, so the caption it leads to is read at the start of the next
                // step. The same pairing runs through the rest of the script.
                PostClick(*dialog.rbLastFromEnd);
            }))
        .Then(On<TfrmSelectTextRange>(
            [&](TfrmSelectTextRange& dialog)
            {
                result(dialog);
                PostClick(*dialog.rbDescriptionFirstLength);
            }))
        .Then(On<TfrmSelectTextRange>(
            [&](TfrmSelectTextRange& dialog)
            {
                result(dialog);
                // A token with a length has no last position, so the choice of where that is
                // counted from is disabled.
                EXPECT_FALSE(dialog.gbCountLastFrom->Enabled());
                PostClick(*dialog.rbFirstFromEnd);
            }))
        .Then(On<TfrmSelectTextRange>(
            [&](TfrmSelectTextRange& dialog)
            {
                result(dialog);
                PostClick(*dialog.rbDescriptionFirstLast);
            }))
        .Then(On<TfrmSelectTextRange>(
            [&](TfrmSelectTextRange& dialog)
            {
                result(dialog);
                EXPECT_TRUE(dialog.gbCountLastFrom->Enabled());
                PostClick(*dialog.btnOK);
            }));
    // The script has to be started before the dialog is shown, because the call below returns only
    // when the dialog has closed.
    script.Start();
    std::string token;
    EXPECT_TRUE(ShowSelectTextRange(nullptr, "Name", "abcdef", "N", token));
    EXPECT_TRUE(script.Finished());
    // In "abcdef" the selection "bcd" covers characters 2 to 4, three in all. Counted from the
    // end, "d" is -3 and "b" is -5. The length form counted from the end carries the place of "d",
    // -3, and the range form starts at "b", -5.
    EXPECT_EQ(shown, (std::vector<std::string>{"[N2:4]", "[N2:-3]", "[N2,3]", "[N-3,3]", "[N-5:-3]"}));
    EXPECT_EQ(token, "[N-5:-3]");

    // The choices come back the next time, and the edit's UTF-16 selection counts characters.
    std::string reopened;
    DialogScript again;
    again
        .Then(On<TfrmSelectTextRange>(
            [&](TfrmSelectTextRange& dialog)
            {
                // These two were the last choices of the first dialog, which was closed with OK.
                EXPECT_TRUE(dialog.rbFirstFromEnd->Checked());
                EXPECT_TRUE(dialog.rbLastFromEnd->Checked());
                EXPECT_FALSE(dialog.rbFirstFromStart->Checked());
                dialog.rbFirstFromStart->SetChecked(true);
                dialog.rbLastFromStart->SetChecked(true);
                // The arguments are a start and a length in UTF-16 units. Units 1 to 4 are the
                // emoji's two, the sharp s and the "d", which are characters 2 to 4; counting
                // units instead would give [N2:5].
                dialog.edtSelectText->SetSelection(1, 4); // the emoji is two units
                // Asked for directly, as no key or click follows the change of selection.
                dialog.UpdateResult();
            }))
        .Then(On<TfrmSelectTextRange>(
            [&](TfrmSelectTextRange& dialog)
            {
                reopened = dialog.lblValueToReturn->Caption();
                PostClick(*dialog.btnOK);
            }));
    again.Start();
    // The literal is broken before the "d" because a hex escape takes every hex digit after it,
    // and "d" is one.
    EXPECT_TRUE(ShowSelectTextRange(nullptr, "Name",
                                    "a\xF0\x9F\x98\x80\xC3\x9F"
                                    "d\xC3\xA9",
                                    "N", token));
    EXPECT_TRUE(again.Finished());
    EXPECT_EQ(reopened, "[N2:4]");
    EXPECT_EQ(token, "[N2:4]");
}

TEST_F(MultiRenameDialogsGui, TheTextRangeDialogGivesNothingWithoutASelectionOrOnCancel)
{
    // Each round has one reason to give nothing: first OK with an empty selection at 2, then
    // Cancel with three characters selected.
    for (const bool cancel : {false, true})
    {
        DialogScript script;
        script.Then(On<TfrmSelectTextRange>(
            [cancel](TfrmSelectTextRange& dialog)
            {
                dialog.edtSelectText->SetSelection(cancel ? 0 : 2, cancel ? 3 : 0);
                dialog.UpdateResult();
                PostClick(cancel ? *dialog.btnCancel : *dialog.btnOK);
            }));
        script.Start();
        // A value no token could have shows that the output is left unwritten when the call
        // returns false.
        std::string token = "unchanged";
        EXPECT_FALSE(ShowSelectTextRange(nullptr, "Name", "abcdef", "N", token));
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(token, "unchanged");
    }
}

TEST_F(MultiRenameDialogsGui, ThePathRangeTokensOfChosenFolders)
{
    config::TMainSettings settings;
    config::SetDefaultOptions(settings);
    // The dialog works on this object through the pointer, so the separator it stores can be read
    // back from the settings below.
    SetPathRangeSettings(&settings);
    std::vector<std::string> items;
    std::string fromStart;
    std::string fromEnd;
    DialogScript script;
    script
        .Then(On<TfrmSelectPathRange>(
            [&](TfrmSelectPathRange& dialog)
            {
                items = dialog.lbDirectories->Items();
                EXPECT_EQ(dialog.edSeparator->Text(), " - ");
                // A plain click selects "a" alone; the Ctrl click in the next step adds "c" and
                // leaves "b" out, so the tokens have a gap to show.
                PostItemClick(*dialog.lbDirectories, 1, false);
            }))
        .Then(
            On<TfrmSelectPathRange>([](TfrmSelectPathRange& dialog) { PostItemClick(*dialog.lbDirectories, 3, true); }))
        .Then(On<TfrmSelectPathRange>(
            [&](TfrmSelectPathRange& dialog)
            {
                // Released one step after the Ctrl click, when the list has handled it.
                ReleaseCtrl();
                fromStart = dialog.lblValueToReturn->Caption();
                PostClick(*dialog.rbFirstFromEnd);
            }))
        .Then(On<TfrmSelectPathRange>(
            [&](TfrmSelectPathRange& dialog)
            {
                fromEnd = dialog.lblValueToReturn->Caption();
                // Changed after the caption was read: the tokens returned on OK must use the
                // separator as it stands then, not the one shown before.
                dialog.edSeparator->SetText("_");
                PostClick(*dialog.btnOK);
            }));
    script.Start();
    std::string tokens;
    EXPECT_TRUE(ShowSelectPathRange(nullptr, "Path", "C:\\a\\b\\c\\", "P", tokens));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(items, (std::vector<std::string>{"C:", "a", "b", "c"}));
    // The items are numbered from 0, so "C:" is 0, "a" is 1 and "c" is 3. From the end "c" is -1
    // and "a" is -3.
    EXPECT_EQ(fromStart, "[P1] - [P3]");
    EXPECT_EQ(fromEnd, "[P-3] - [P-1]");
    EXPECT_EQ(tokens, "[P-3]_[P-1]");
    EXPECT_EQ(settings.fileOperationsMultiRenameMulRenPathRangeSeparator, "_") << "the separator is kept";

    // No folder chosen: nothing, and the separator stays.
    DialogScript none;
    none.Then(On<TfrmSelectPathRange>(
        [](TfrmSelectPathRange& dialog)
        {
            EXPECT_TRUE(dialog.rbFirstFromEnd->Checked()) << "the counting is kept";
            // A new separator is typed so that the check below can tell a kept setting from one
            // overwritten without a result.
            dialog.edSeparator->SetText("+");
            PostClick(*dialog.btnOK);
        }));
    none.Start();
    tokens = "unchanged";
    EXPECT_FALSE(ShowSelectPathRange(nullptr, "Path", "\\\\srv\\share\\d\\", "P", tokens));
    EXPECT_TRUE(none.Finished());
    EXPECT_EQ(tokens, "unchanged");
    EXPECT_EQ(settings.fileOperationsMultiRenameMulRenPathRangeSeparator, "_");
    // The settings object is a local, so the pointer has to be cleared before it goes. The checks
    // above are EXPECTs, which let the test run on to this line; a failing ASSERT would skip it.
    SetPathRangeSettings(nullptr);
}

TEST_F(MultiRenameDialogsGui, TheSortDialogReordersOnlyOnOk)
{
    std::vector<std::string> list = {"x", "y", "z", "w"};
    DialogScript script;
    script.Then(On<TfrmSortAnything>([](TfrmSortAnything& dialog) { PostItemClick(*dialog.lbSortAnything, 0, false); }))
        .Then(On<TfrmSortAnything>([](TfrmSortAnything& dialog) { PostItemClick(*dialog.lbSortAnything, 1, true); }))
        .Then(On<TfrmSortAnything>(
            [](TfrmSortAnything& dialog)
            {
                // Pressing on the selection to drag it keeps it whole.
                ReleaseCtrl();
                // The press lands on item 1, already selected, without Ctrl. An ordinary
                // multi-selection list would drop the selection to that one item. No button-up is
                // posted, so the press stays a drag.
                RECT rect{};
                ::SendMessageW(dialog.lbSortAnything->Handle(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
                ::PostMessageW(dialog.lbSortAnything->Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                               MAKELPARAM(rect.left + 2, rect.top + 2));
            }))
        .Then(On<TfrmSortAnything>(
            [](TfrmSortAnything& dialog)
            {
                // Ends the drag the press began, so the drop handler can be called directly with a
                // chosen point.
                framework::DragManager::Instance().CancelDrag();
                EXPECT_EQ(dialog.lbSortAnything->SelectedIndexes(), (std::vector<int>{0, 1}));
                // Dropping "x" and "y" on "z" puts them behind it: x, y, z, w becomes z, x, y, w.
                // The selection travels with them from 0, 1 to 1, 2.
                dialog.lbSortAnythingDragDrop(ItemCentre(*dialog.lbSortAnything, 2));
                EXPECT_EQ(dialog.lbSortAnything->SelectedIndexes(), (std::vector<int>{1, 2}));
                PostClick(*dialog.btnOK);
            }));
    script.Start();
    EXPECT_EQ(ShowSortAnything(nullptr, "Sort", list), mrOk);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(list, (std::vector<std::string>{"z", "x", "y", "w"}));

    DialogScript sortThenCancel;
    std::vector<std::string> sorted;
    // The empty first step just waits for the dialog to be open.
    sortThenCancel.Then(On<TfrmSortAnything>([](TfrmSortAnything&) {}))
        .Then(On<TfrmSortAnything>([](TfrmSortAnything& dialog) { PostClick(*dialog.btnSort); }))
        .Then(On<TfrmSortAnything>(
            [&](TfrmSortAnything& dialog)
            {
                // The sorted items are taken from the open dialog, since the caller's list must
                // not show them after Cancel.
                sorted = dialog.lbSortAnything->Items();
                EXPECT_EQ(dialog.lbSortAnything->SelectedIndexes(), std::vector<int>{0});
                PostClick(*dialog.btnCancel);
            }));
    sortThenCancel.Start();
    EXPECT_EQ(ShowSortAnything(nullptr, "Sort", list), mrCancel);
    EXPECT_TRUE(sortThenCancel.Finished());
    EXPECT_EQ(sorted, (std::vector<std::string>{"w", "x", "y", "z"}));
    EXPECT_EQ(list, (std::vector<std::string>{"z", "x", "y", "w"})) << "Cancel keeps the order";
}

// The editor is scripted_editor.exe (ScriptedEditor.cpp), started as the configured editor would be:
// it appends a line to the names file each time it runs.
TEST_F(MultiRenameDialogsGui, TheWaitDialogOpensTheEditorOnceAndReturnsTrueOnOk)
{
    const std::string names = m_folder / "names.txt";
    ::testing_support::WriteFileBytes(names, "a.txt\r\n");
    int opened = 0;
    std::string openedName;
    filesources::TCommandServices services = filesources::CommandServices();
    // The untouched copy is what gets installed again at the end.
    const filesources::TCommandServices saved = services;
    // Stands in for the configured editor and waits for the process to end, up to ten seconds, so
    // its line is in the file before the script goes on. It refers to locals of this test and must
    // be uninstalled before they go.
    services.showEditorByGlob = [&](const std::string& fileName)
    {
        ++opened;
        openedName = fileName;
        // Both paths are quoted because either may contain spaces. CreateProcessW may write into
        // the command line, so it gets a mutable string.
        std::wstring commandLine =
            L"\"" + framework::Widen(ScriptedEditorPath()) + L"\" \"" + framework::Widen(fileName) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                     &startup, &process));
        ::WaitForSingleObject(process.hProcess, 10000);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    };
    filesources::SetCommandServices(services);

    // The two rounds differ in the button pressed, and the expected return value is that same
    // flag.
    for (const bool ok : {true, false})
    {
        opened = 0;
        DialogScript script;
        // The script's steps keep the queue busy, and a window is painted only when nothing else waits:
        // the first paint is asked for.
        script.Then(On<TfrmMultiRenameWait>([](TfrmMultiRenameWait& dialog) { ::UpdateWindow(dialog.Handle()); }))
            .Then([&] { return opened == 1; })
            .Then(On<TfrmMultiRenameWait>(
                [](TfrmMultiRenameWait& dialog)
                {
                    // More paints open nothing more.
                    ::RedrawWindow(dialog.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
                    ::RedrawWindow(dialog.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                }))
            .Then(On<TfrmMultiRenameWait>([ok](TfrmMultiRenameWait& dialog)
                                          { PostClick(ok ? *dialog.btnOK : *dialog.btnCancel); }));
        script.Start();
        EXPECT_EQ(ShowMultiRenameWaitForm(names, nullptr), ok);
        EXPECT_TRUE(script.Finished());
        // Still one after the two forced repaints; the counter is set back to 0 for each round.
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(openedName, names);
    }
    filesources::SetCommandServices(saved);
    // The Cancel round leaves its line too, because the editor runs before the dialog is answered.
    EXPECT_EQ(::testing_support::ReadFileBytes(names), "a.txt\r\nedited\r\nedited\r\n")
        << "the editor ran once for each dialog";
}

} // namespace
} // namespace multirename
