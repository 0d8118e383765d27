/*
 * Drives file view panels with synthesized mouse and keyboard input and checks selection, cursor,
 * drags, context menus, in-place rename, opening, hints and hotkey registration. The fixture
 * builds a small folder tree, replaces the services a view calls for menus, drops, errors and
 * opening with recorders, and shows a form that holds the panels. A test creates its panels, sends
 * input at screen points taken from file rows, and pumps messages until the effect has arrived. It
 * then compares the panel's state and the recorded calls. Settings that a test changes are mostly
 * set before the panel is created, and waits between clicks keep separate clicks from merging into
 * a double click.
 */
#include "FileViewsTestSupport.h"
#include "LocalViewGuiFixture.h"
#include "MainCtrlTestView.h"
#include "filesources/FileFunctions.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/FileViewToolTips.h"
#include "foundation/FilePrimitives.h"
#include "main/hotkeys/HotkeyManager.h"
#include "main/hotkeys/HotkeyWindows.h"
#include "main/hotkeys/MemoryHotkeyFiles.h"
#include "platform/framework/DragManager.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using namespace fileviewstest;

// Records what the rename timer asks for instead of opening the editor.
class TRecordingView : public TMainCtrlTestView
{
public:
    using TMainCtrlTestView::TMainCtrlTestView;
    void cm_RenameOnly(const TCommandParams&) override { ++renameCalls; }
    // Stays at 0 until the rename command runs, so a test can tell no rename from one or several.
    int renameCalls = 0;
};

// Its icons stand in the first 16 pixels of each row.
class TIconView : public TMainCtrlTestView
{
public:
    using TMainCtrlTestView::TMainCtrlTestView;
    // The height comes from the real row, so the area follows the row's position. With a row
    // starting at x = 0 the icon covers x = 0 to 15.
    framework::Rect GetIconRect(int64_t fileIndex) override
    {
        const framework::Rect row = GetFileRect(static_cast<int>(fileIndex));
        return {row.left, row.top, row.left + 16, row.bottom};
    }
};

// One record for each request to show a context menu, kept in the order of the requests. The view
// pointer is not owned and serves for comparing addresses.
struct TMenuCall
{
    TFileView* view = nullptr;
    bool background = false;
    bool actionMenuOnly = false;
};

// Shared setup for the tests below. Its vectors collect what the views ask of their services, so a
// test can check both that a request came and that none did.
class FileViewWithMainCtrlGui : public TLocalViewGuiFixture
{
protected:
    FileViewWithMainCtrlGui()
        : TLocalViewGuiFixture("mainctrl")
    {
    }
    void SetUp() override
    {
        TLocalViewGuiFixture::SetUp();
        // This is a reference to the services in use, so the two assignments below take effect at
        // once.
        filesources::TFileSourceUtilServices& services = filesources::FileSourceUtilServices();
        // Opening a file runs nothing: the association's action is recorded.
        services.findFileAction =
            [this](const filesources::TFile& file, std::string_view, std::string& command, std::string&, std::string&)
        {
            m_opened.push_back(file.GetName());
            // The text is a placeholder: the processExtCommand replacement below ignores it and
            // reports success, so nothing is started.
            command = "recorded";
            return true;
        };
        services.processExtCommand = [](const std::string&, const std::string&, const std::string&,
                                        const filesources::TFile*, bool, bool) { return true; };
        // Starting from a copy of the saved services keeps those entries that are not replaced
        // here.
        TFileViewServices viewServices = m_savedViewServices;
        viewServices.doContextMenu = [this](TFileView& view, framework::Point, bool background, bool actionMenuOnly) {
            m_menus.push_back({&view, background, actionMenuOnly});
        };
        // Ownership of the parameters moves into the vector, so a test can still examine files,
        // paths and panels after the drag has ended.
        viewServices.dropFiles = [this](std::unique_ptr<TDropParams> params) { m_drops.push_back(std::move(params)); };
        // Fills both vectors, while dropFiles fills m_drops alone. The two therefore match entry
        // for entry only when every drop came through this callback.
        viewServices.performDropOperation = [this](TDropOperation operation, std::unique_ptr<TDropParams> params)
        {
            m_operations.push_back(operation);
            m_drops.push_back(std::move(params));
        };
        // Keeps the message text and drops the first argument.
        viewServices.showError = [this](const std::string&, const std::string& text) { m_errors.push_back(text); };
        SetFileViewServices(viewServices);
        // Creating one\dir also creates its parent one. The names are appended directly to m_root,
        // which must therefore end with a separator.
        for (const char* folder : {"one\\dir", "one\\sub", "two"})
            std::filesystem::create_directories(m_root + folder);
        // Each file contains its own relative path, so its size is known: one\a.txt holds 9 bytes.
        // The test for drops from another program relies on this.
        for (const char* name : {"one\\a.txt", "one\\b.txt", "one\\c.txt", "one\\d.txt", "two\\x.txt"})
            std::ofstream(m_root + name) << name;
        // A width of 800 leaves room for two panels of 390 side by side, as the drag tests between
        // panels need.
        m_form.SetBounds(0, 0, 800, 400);
        m_form.Show();
    }
    // A failed ASSERT can leave a test between a button press and its release, so the mouse
    // capture is given up before the form is hidden.
    void TearDown() override
    {
        ::ReleaseCapture();
        m_form.Hide();
        TLocalViewGuiFixture::TearDown();
    }
    // Creates a panel on a folder below m_root and returns when its list is loaded and laid out,
    // so row positions can be used right away. The form holds the panel as a component; the
    // reference is good until the form destroys it.
    template <class View = TMainCtrlTestView> View& NewView(const std::string& folder, framework::Align align)
    {
        View& view = TFileView::CreateNew<View>(m_form, filesources::TFileSystemFileSource::GetSharedInstance(),
                                                m_root + folder + "\\", {vfNoWatch});
        view.SetAlign(align);
        view.SetWidth(390);
        // A fixed order by name makes row numbers predictable, which the selection strings in the
        // tests depend on.
        view.SetSorting(Sorting({fsfName}, sdAscending));
        view.UpdateView();
        // EXPECT is used because ASSERT cannot appear in a function that returns a value. If
        // loading times out, the failure is recorded and the test goes on.
        EXPECT_TRUE(PumpUntil([&] { return view.listsLoaded > 0 && !view.IsLoadingFileList(); }));
        // Alignment and width take effect on layout, so this has to come before a caller asks for
        // screen points.
        m_form.RunLayout();
        Pump();
        return view;
    }
    // Handles messages for a fixed time, whatever happens meanwhile. It suits checks that
    // something did not occur, where there is no condition to wait for.
    static void Pump(int milliseconds = 50)
    {
        const DWORD end = ::GetTickCount() + milliseconds;
        PumpUntil([&] { return ::GetTickCount() >= end; });
    }
    // Presses and releases on the row of the named file. The pump afterwards lets the view handle
    // the input before the caller looks at the result.
    static void Click(TMainCtrlTestView& view, const std::string& name)
    {
        SendLeftClick(view.ScreenPointOf(view.IndexOf(name)));
        Pump();
    }
    // Far enough from the last click that the next one is no double click.
    static void WaitPastDoubleClick() { Pump(static_cast<int>(::GetDoubleClickTime()) + 100); }
    // The mouse moves in steps from one screen point to another, the messages handled at each step.
    static void MoveInSteps(framework::Point from, framework::Point to, int steps = 8)
    {
        // Counting from 1 skips the start point, and the last step lands exactly on the target.
        // Multiplying before dividing spreads the rounding: 10 pixels in 8 steps gives offsets 1,
        // 2, 3, 5, 6, 7, 8, 10.
        for (int i = 1; i <= steps; ++i)
        {
            SendMouseMove({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
            Pump(30);
        }
    }
    // A left-button drag from one screen point to another, released there.
    static void DragWithLeft(framework::Point from, framework::Point to)
    {
        SendLeftDown(from);
        // The press has to be handled before the first move, so that the view knows where the drag
        // began.
        Pump();
        MoveInSteps(from, to);
        SendLeftUp(to);
        Pump(100);
    }
    // Joins the full paths with single spaces in list order, so one comparison checks the number,
    // order and folder of the files. An empty list gives an empty string.
    static std::string Names(const TFiles& files)
    {
        std::string text;
        for (int i = 0; i < files.GetCount(); ++i)
            text += (text.empty() ? "" : " ") + files[i]->GetFullPath();
        return text;
    }

    std::vector<TMenuCall> m_menus;
    std::vector<std::unique_ptr<TDropParams>> m_drops;
    std::vector<TDropOperation> m_operations;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_opened;
    // Declared last and so destroyed first: the form and its panels are gone before the vectors
    // that the callbacks write to.
    framework::Form m_form;
};

TEST_F(FileViewWithMainCtrlGui, PlainClickClearsTheSelectionExceptOnASelectedFile)
{
    TMainCtrlTestView& view = NewView("one", framework::Align::Left);
    // "..", dir, sub, a..d.
    ASSERT_EQ(view.Files().Count(), 7);
    view.MarkFile(view.Files()[view.IndexOf("b.txt")], true);
    view.MarkFile(view.Files()[view.IndexOf("c.txt")], true);
    Click(view, "c.txt");
    EXPECT_EQ(view.Selection(), "----++-");
    EXPECT_EQ(view.ActiveName(), "c.txt");
    // d.txt is not part of the selection, so this click clears both marks and moves the cursor.
    Click(view, "d.txt");
    EXPECT_EQ(view.Selection(), "-------");
    EXPECT_EQ(view.ActiveName(), "d.txt");
}

TEST_F(FileViewWithMainCtrlGui, CtrlClickWithNothingSelectedSelectsBothAndShiftClickSelectsTheRange)
{
    TMainCtrlTestView& view = NewView("one", framework::Align::Left);
    // Puts the cursor on a.txt without selecting it. The Ctrl+click then has to add this file as
    // well as the clicked one: rows 3 and 5.
    view.SetActiveFileIndex(view.IndexOf("a.txt"), true, -1);
    SendKey(VK_CONTROL, true);
    Click(view, "c.txt");
    // Click has pumped messages by now, so the key was still down when the view handled the click.
    SendKey(VK_CONTROL, false);
    EXPECT_EQ(view.Selection(), "---+-+-");
    // With a selection, Ctrl+click inverts the clicked file only.
    SendKey(VK_CONTROL, true);
    Click(view, "a.txt");
    SendKey(VK_CONTROL, false);
    EXPECT_EQ(view.Selection(), "-----+-");
    EXPECT_EQ(view.ActiveName(), "a.txt");

    WaitPastDoubleClick();
    // Clears the marks left by the Ctrl+clicks, so that the range is the only selection.
    view.MarkFiles(false);
    view.SetActiveFileIndex(view.IndexOf("a.txt"), true, -1);
    SendKey(VK_SHIFT, true);
    Click(view, "c.txt");
    SendKey(VK_SHIFT, false);
    EXPECT_EQ(view.Selection(), "---+++-");
    // The anchor stays where the range began.
    WaitPastDoubleClick();
    SendKey(VK_SHIFT, true);
    Click(view, "d.txt");
    SendKey(VK_SHIFT, false);
    // The range now runs from a.txt in row 3 to d.txt in row 6.
    EXPECT_EQ(view.Selection(), "---++++");
    EXPECT_EQ(view.ActiveName(), "d.txt");
}

TEST_F(FileViewWithMainCtrlGui, TheParentEntryIsNeverSelectedNorDragged)
{
    TMainCtrlTestView& view = NewView("one", framework::Align::Left);
    view.MarkFile(view.Files()[view.IndexOf("b.txt")], true);
    SendKey(VK_CONTROL, true);
    Click(view, "..");
    SendKey(VK_CONTROL, false);
    EXPECT_EQ(view.Selection(), "----+--");

    WaitPastDoubleClick();
    const framework::Point parent = view.ScreenPointOf(view.IndexOf(".."));
    // The drag is written out here instead of using DragWithLeft, because the drag manager has to
    // be queried while the button is still down.
    SendLeftDown(parent);
    Pump();
    MoveInSteps(parent, view.ScreenPointOf(view.IndexOf("c.txt")));
    EXPECT_FALSE(framework::DragManager::Instance().IsActive());
    SendLeftUp(view.ScreenPointOf(view.IndexOf("c.txt")));
    Pump();
    EXPECT_TRUE(m_drops.empty());
}

TEST_F(FileViewWithMainCtrlGui, RightButtonSelectionAndItsMenu)
{
    m_settings.mouseSelectionButton = 1;
    TMainCtrlTestView& view = NewView("one", framework::Align::Left);
    // The press below is checked after 50 ms, well before this interval ends, so the selection is
    // seen before the menu opens.
    ASSERT_EQ(view.ContextMenuTimer().Interval(), 500u);

    // A long press on an unselected file: the menu is for that file alone, which ends unselected.
    const framework::Point b = view.ScreenPointOf(view.IndexOf("b.txt"));
    SendRightDown(b);
    Pump();
    EXPECT_EQ(view.Selection(), "----+--");
    EXPECT_EQ(view.ActiveName(), "b.txt");
    // The button stays down here; the menu must come from the timer and not from the release.
    ASSERT_TRUE(PumpUntil([&] { return !m_menus.empty(); }));
    SendRightUp(b);
    Pump();
    EXPECT_EQ(view.Selection(), "-------");
    ASSERT_EQ(m_menus.size(), 1u);
    EXPECT_EQ(m_menus[0].view, &view);
    EXPECT_FALSE(m_menus[0].background);

    // With other files selected the pressed file joins them.
    WaitPastDoubleClick();
    view.MarkFile(view.Files()[view.IndexOf("d.txt")], true);
    SendRightDown(b);
    ASSERT_TRUE(PumpUntil([&] { return m_menus.size() == 2; }));
    SendRightUp(b);
    Pump();
    // b.txt stays selected this time, unlike after the first press, because d.txt was already
    // marked.
    EXPECT_EQ(view.Selection(), "----+-+");

    // Dragging with the right button gives every file on the way the start file's new state.
    WaitPastDoubleClick();
    view.MarkFiles(false);
    const framework::Point a = view.ScreenPointOf(view.IndexOf("a.txt"));
    const framework::Point d = view.ScreenPointOf(view.IndexOf("d.txt"));
    SendRightDown(a);
    Pump();
    // Three rows in four steps means about three quarters of a row per step, so no file is jumped
    // over. The move takes about 120 ms and starts before the menu timer can fire.
    MoveInSteps(a, d, 4);
    SendRightUp(d);
    // Longer than the 500 ms interval, so a menu timer that was still running would have added a
    // third call.
    Pump(700);
    EXPECT_EQ(view.Selection(), "---++++");
    EXPECT_EQ(view.ActiveName(), "d.txt");
    EXPECT_EQ(m_menus.size(), 2u) << "a drag stops the menu";
}

TEST_F(FileViewWithMainCtrlGui, RightReleaseOpensTheMenuWithoutRightButtonSelection)
{
    TMainCtrlTestView& view = NewView("one", framework::Align::Left);
    const framework::Point c = view.ScreenPointOf(view.IndexOf("c.txt"));
    // The selection button setting is left alone here, so a short press and release is enough for
    // the menu and marks nothing.
    SendRightDown(c);
    Pump();
    SendRightUp(c);
    ASSERT_TRUE(PumpUntil([&] { return !m_menus.empty(); }));
    EXPECT_FALSE(m_menus[0].background);
    EXPECT_EQ(view.ActiveName(), "c.txt");
    EXPECT_EQ(view.Selection(), "-------");
    // Below the last file: the folder's menu.
    WaitPastDoubleClick();
    const framework::Rect last = view.GetFileRect(view.Files().Count() - 1);
    // A point 30 pixels under the last row lies in the empty part of the list, where no file can
    // be hit.
    const framework::Point below = view.Grid().ClientToScreen({20, last.bottom + 30});
    SendRightDown(below);
    Pump();
    SendRightUp(below);
    ASSERT_TRUE(PumpUntil([&] { return m_menus.size() == 2; }));
    EXPECT_TRUE(m_menus[1].background);
}

TEST_F(FileViewWithMainCtrlGui, TheContextMenuCommandAndKey)
{
    TMainCtrlTestView& view = NewView("one", framework::Align::Left);
    view.SetActiveFileIndex(view.IndexOf("b.txt"), true, -1);
    // The parameter text has to reach the menu service as the actionMenuOnly flag; the key press
    // below carries no parameter and leaves it false.
    view.cm_ContextMenu({"justactionmenu=1"});
    ASSERT_EQ(m_menus.size(), 1u);
    EXPECT_TRUE(m_menus[0].actionMenuOnly);
    EXPECT_FALSE(m_menus[0].background);

    // Key input goes to the focused window, so the panel must have the focus before the key is
    // sent.
    view.SetFocus();
    Pump();
    ASSERT_TRUE(view.Focused());
    SendKey(VK_APPS, true);
    SendKey(VK_APPS, false);
    ASSERT_TRUE(PumpUntil([&] { return m_menus.size() == 2; }));
    EXPECT_FALSE(m_menus[1].actionMenuOnly);
}

TEST_F(FileViewWithMainCtrlGui, AnInternalDragHandsTheDropHandlerTheFilesEffectAndTarget)
{
    TMainCtrlTestView& left = NewView("one", framework::Align::Left);
    TMainCtrlTestView& right = NewView("two", framework::Align::Right);
    left.MarkFile(left.Files()[left.IndexOf("b.txt")], true);
    left.MarkFile(left.Files()[left.IndexOf("c.txt")], true);
    // Onto a plain file of the other panel: into that panel's folder.
    DragWithLeft(left.ScreenPointOf(left.IndexOf("b.txt")), right.ScreenPointOf(right.IndexOf("x.txt")));
    ASSERT_EQ(m_drops.size(), 1u);
    // The reference survives later additions to m_drops, because the vector moves the pointers and
    // not the objects they own.
    const TDropParams& params = *m_drops[0];
    EXPECT_EQ(Names(*params.Files), m_root + "one\\b.txt " + m_root + "one\\c.txt");
    EXPECT_EQ(params.DropEffect, TDropParams::deCopy);
    EXPECT_TRUE(params.DropIntoDirectories);
    EXPECT_EQ(params.SourcePanel, &left);
    EXPECT_EQ(params.TargetPanel, &right);
    // x.txt is a file and cannot take a drop itself, so the target falls back to the folder shown
    // by its panel.
    EXPECT_EQ(params.TargetPath, m_root + "two\\");
    EXPECT_EQ(params.TargetFileSource.Get(), right.GetFileSource().Get());
    // After the drop no row is left marked as the drop target.
    EXPECT_EQ(right.DropFileIndex(), -1);
    EXPECT_FALSE(framework::DragManager::Instance().IsActive());

    // Without a selection the dragged file goes alone; Shift makes the default copy a move.
    WaitPastDoubleClick();
    left.MarkFiles(false);
    const framework::Point d = left.ScreenPointOf(left.IndexOf("d.txt"));
    const framework::Point x = right.ScreenPointOf(right.IndexOf("x.txt"));
    SendLeftDown(d);
    Pump();
    MoveInSteps(d, x);
    // Shift goes down once the drag is under way, since held at the press it would ask for a range
    // selection. It is released after the drop has been handled, because the effect depends on it
    // at that moment.
    SendKey(VK_SHIFT, true);
    Pump();
    SendLeftUp(x);
    Pump(100);
    SendKey(VK_SHIFT, false);
    ASSERT_EQ(m_drops.size(), 2u);
    EXPECT_EQ(Names(*m_drops[1]->Files), m_root + "one\\d.txt");
    EXPECT_EQ(m_drops[1]->DropEffect, TDropParams::deMove);
}

TEST_F(FileViewWithMainCtrlGui, AFolderDroppedOnItselfOrOnASelectedFileIsRefused)
{
    TMainCtrlTestView& view = NewView("one", framework::Align::Left);
    const framework::Point dir = view.ScreenPointOf(view.IndexOf("dir"));
    // The pointer travels 30 pixels sideways but only 2 down, enough for a drag that still ends on
    // the row it started from.
    DragWithLeft(dir, {dir.x + 30, dir.y + 2});
    EXPECT_TRUE(m_drops.empty());

    WaitPastDoubleClick();
    view.MarkFile(view.Files()[view.IndexOf("dir")], true);
    view.MarkFile(view.Files()[view.IndexOf("sub")], true);
    // sub is a different folder from the one under the press, but it is selected and so is itself
    // among the dragged files.
    DragWithLeft(dir, view.ScreenPointOf(view.IndexOf("sub")));
    EXPECT_TRUE(m_drops.empty());
    EXPECT_EQ(view.Selection(), "-++----") << "a press on a selected file keeps the selection";

    // Onto a folder that is neither: the drop goes ahead.
    WaitPastDoubleClick();
    // The parent entry is a folder outside the selection, so both marked folders go there, with
    // the same panel as source and target.
    DragWithLeft(dir, view.ScreenPointOf(view.IndexOf("..")));
    ASSERT_EQ(m_drops.size(), 1u);
    EXPECT_EQ(Names(*m_drops[0]->Files), m_root + "one\\dir " + m_root + "one\\sub");
    EXPECT_EQ(m_drops[0]->SourcePanel, &view);
    EXPECT_EQ(m_drops[0]->TargetPanel, &view);
}

TEST_F(FileViewWithMainCtrlGui, AFolderIsNotDroppedIntoItsOwnTreeInTheOtherPanel)
{
    // Created before the panels load, so that inner appears in the right panel's list.
    std::filesystem::create_directories(m_root + "one\\dir\\inner");
    TMainCtrlTestView& left = NewView("one", framework::Align::Left);
    TMainCtrlTestView& right = NewView("one\\dir", framework::Align::Right);
    const framework::Rect last = right.GetFileRect(right.Files().Count() - 1);
    const framework::Point belowRight = right.Grid().ClientToScreen({20, last.bottom + 30});
    // Empty space in the right panel stands for its own folder, one\dir, which is the very folder
    // being dragged.
    DragWithLeft(left.ScreenPointOf(left.IndexOf("dir")), belowRight);
    EXPECT_TRUE(m_drops.empty());
    WaitPastDoubleClick();
    // inner lies below the dragged folder, so this drop would put dir inside its own subtree.
    DragWithLeft(left.ScreenPointOf(left.IndexOf("dir")), right.ScreenPointOf(right.IndexOf("inner")));
    EXPECT_TRUE(m_drops.empty());
    // Another folder goes there.
    WaitPastDoubleClick();
    // The drop point is the same as in the first refusal; only the source differs, which shows
    // that the dragged folder was the reason.
    DragWithLeft(left.ScreenPointOf(left.IndexOf("sub")), belowRight);
    ASSERT_EQ(m_drops.size(), 1u);
    EXPECT_EQ(Names(*m_drops[0]->Files), m_root + "one\\sub");
    EXPECT_EQ(m_drops[0]->TargetPath, m_root + "one\\dir\\");
}

TEST_F(FileViewWithMainCtrlGui, TheDropOperationTargetsTheFolderUnderTheDropPoint)
{
    TMainCtrlTestView& view = NewView("one", framework::Align::Left);
    struct Case
    {
        const char* under;
        bool intoDirectories;
        std::string targetPath;
    };
    const Case cases[] = {
        {"dir", true, m_root + "one\\dir\\"},
        {"..", true, m_root},
        {"a.txt", true, m_root + "one\\"},
        {"dir", false, m_root + "one\\"},
    };
    for (const Case& c : cases)
    {
        // m_drops starts empty for each case, so entry 0 belongs to it. m_operations keeps
        // growing, which is why its last entry is checked.
        m_drops.clear();
        auto files = std::make_unique<TFiles>(m_root + "two\\");
        files->Add(MakeFile("x.txt", kArchive, 0, 45000.0, m_root + "two\\"));
        // The parameters start with the panel's current path as target, so the cases for dir and
        // the parent entry pass only if the view replaces it. The null source panel stands for a
        // drop that comes from no panel.
        auto params = std::make_unique<TDropParams>(std::move(files), TDropParams::deCopy,
                                                    view.ScreenPointOf(view.IndexOf(c.under)), c.intoDirectories,
                                                    nullptr, &view, view.GetFileSource(), view.GetCurrentPath());
        view.DoDragDropOperation(dopMove, std::move(params));
        ASSERT_EQ(m_drops.size(), 1u) << c.under;
        EXPECT_EQ(m_drops[0]->TargetPath, c.targetPath) << c.under;
        EXPECT_EQ(m_operations.back(), dopMove);
    }
}

TEST_F(FileViewWithMainCtrlGui, ADropFromAnotherProgramMakesEachFileFromItsOwnPath)
{
    // The first folder holds a file named like one of the second folder's, with other contents.
    std::ofstream(m_root + "two\\a.txt") << "the other a.txt, longer";
    TMainCtrlTestView& view = NewView("one", framework::Align::Left);
    ASSERT_NE(view.DragDropTarget(), nullptr);
    // The handler is called directly with paths and a point, so no second program has to take
    // part.
    const TDragDropTarget::TDrop& drop = view.DragDropTarget()->GetDropEvent();
    ASSERT_TRUE(drop);
    const framework::Point point = view.ScreenPointOf(view.IndexOf("a.txt"));
    EXPECT_TRUE(drop({m_root + "two\\x.txt", m_root + "one\\a.txt"}, ddeCopy, {point.x, point.y}));
    ASSERT_EQ(m_drops.size(), 1u);
    const TFiles& files = *m_drops[0]->Files;
    EXPECT_EQ(Names(files), m_root + "two\\x.txt " + m_root + "one\\a.txt");
    ASSERT_EQ(files.GetCount(), 2);
    // The file in one has 9 bytes and its namesake in two has 23, so the size shows which of them
    // was read. Taking the folder of the first path for both files would fail here.
    EXPECT_EQ(files[1]->GetSize(), static_cast<int64_t>(std::string("one\\a.txt").size()));
    // With no panel of this program behind the drop, there is no source to name.
    EXPECT_EQ(m_drops[0]->SourcePanel, nullptr);
    EXPECT_EQ(m_drops[0]->TargetPanel, &view);
    EXPECT_EQ(m_drops[0]->TargetPath, m_root + "one\\");
    EXPECT_TRUE(m_errors.empty());

    // A name that is gone: its message and no drop.
    EXPECT_FALSE(drop({m_root + "one\\gone.txt"}, ddeCopy, {point.x, point.y}));
    // The count still includes the earlier successful drop, so 1 means nothing was added.
    EXPECT_EQ(m_drops.size(), 1u);
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find("gone.txt"), std::string::npos) << m_errors[0];
}

TEST_F(FileViewWithMainCtrlGui, ClickOnTheCursorFileStartsTheRenameASecondLater)
{
    m_settings.miscellaneousInplaceRename = true;
    TRecordingView& view = NewView<TRecordingView>("one", framework::Align::Left);
    ASSERT_EQ(view.RenameTimer().Interval(), 1000u);
    // The first click of the panel only focuses and moves the cursor.
    Click(view, "a.txt");
    EXPECT_FALSE(view.RenameTimer().Enabled());
    // Without this wait the next click would count as a double click and open the file.
    WaitPastDoubleClick();
    Click(view, "a.txt");
    EXPECT_TRUE(view.RenameTimer().Enabled());
    // The view remembers the row while the timer runs and goes back to -1 once the rename has been
    // requested.
    EXPECT_EQ(view.RenamePendingIndex(), view.IndexOf("a.txt"));
    ASSERT_TRUE(PumpUntil([&] { return view.renameCalls == 1; }));
    EXPECT_EQ(view.RenamePendingIndex(), -1);
    EXPECT_FALSE(view.ClickToRenameArmed());

    // A double click opens the file and starts no rename.
    WaitPastDoubleClick();
    Click(view, "a.txt");
    Click(view, "a.txt");
    // Outlasts the 1000 ms rename interval, so a timer left running by the first of the two clicks
    // would show up as a second call.
    Pump(1500);
    EXPECT_EQ(view.renameCalls, 1);
    EXPECT_EQ(m_opened, std::vector<std::string>{"a.txt"});

    // A drag starts none either.
    WaitPastDoubleClick();
    const framework::Point a = view.ScreenPointOf(view.IndexOf("a.txt"));
    SendLeftDown(a);
    Pump();
    // The press alone already starts the timer; the drag that follows has to stop it.
    EXPECT_TRUE(view.RenameTimer().Enabled());
    MoveInSteps(a, view.ScreenPointOf(view.IndexOf("c.txt")));
    // The moves take about 240 ms, so the timer was stopped by the drag and had not simply run
    // out.
    EXPECT_FALSE(view.RenameTimer().Enabled());
    SendLeftUp(view.ScreenPointOf(view.IndexOf("c.txt")));
    Pump(1500);
    EXPECT_EQ(view.renameCalls, 1);
}

TEST_F(FileViewWithMainCtrlGui, TheFirstClickIntoAnInactivePanelStartsNoRename)
{
    m_settings.miscellaneousInplaceRename = true;
    TRecordingView& left = NewView<TRecordingView>("one", framework::Align::Left);
    TRecordingView& right = NewView<TRecordingView>("two", framework::Align::Right);
    // Makes b.txt the cursor file of the left panel. Without this the later click would prove
    // nothing, because a click elsewhere starts no rename anyway.
    Click(left, "b.txt");
    WaitPastDoubleClick();
    Click(right, "x.txt");
    // What the main window's notebooks do when the other panel becomes the active one.
    left.SetActive(false);
    WaitPastDoubleClick();
    // The cursor of the left panel is still on b.txt, but the panel has to be entered first.
    Click(left, "b.txt");
    EXPECT_FALSE(left.RenameTimer().Enabled());
    // Longer than the rename interval, to catch a timer started in some other way.
    Pump(1300);
    EXPECT_EQ(left.renameCalls, 0);
}

TEST_F(FileViewWithMainCtrlGui, TheMainControlTakesThePanelBackgroundDimmedWhenInactive)
{
    m_settings.colorsInactivePanelBrightness = 50;
    TMainCtrlTestView& view = NewView("one", framework::Align::Left);
    view.SetActive(true);
    const framework::Color active = view.Grid().GetColor();
    view.SetActive(false);
    EXPECT_EQ(view.Grid().GetColor(), view.AdjustColor(active));
    // Guards the check above, which would also pass if the adjustment returned the colour
    // unchanged.
    EXPECT_NE(view.Grid().GetColor(), active);
    view.SetActive(true);
    EXPECT_EQ(view.Grid().GetColor(), active);
}

TEST_F(FileViewWithMainCtrlGui, SingleClickStartAndDoubleClickToParent)
{
    struct Case
    {
        int32_t singleClickStart;
        const char* clicked;
        const char* opened;    // the file opened, "" none
        const char* enteredTo; // the folder entered, "" none
    };
    // With 0 a single click opens nothing, with 1 it opens files and enters folders, and with 2 it
    // enters folders but leaves files alone.
    const Case cases[] = {
        {0, "b.txt", "", ""}, {1, "b.txt", "b.txt", ""}, {1, "dir", "", "dir"},
        {2, "b.txt", "", ""}, {2, "dir", "", "dir"},
    };
    for (const Case& c : cases)
    {
        m_settings.mouseSingleClickStart = c.singleClickStart;
        m_opened.clear();
        TMainCtrlTestView& view = NewView("one", framework::Align::Left);
        view.SetFocus();
        Pump();
        // Hovering moves the cursor when a single click starts files.
        const framework::Point point = view.ScreenPointOf(view.IndexOf(c.clicked));
        // Starts on another row so that the pointer really moves onto the clicked file. With the
        // setting at 0 the cursor must stay on the parent entry, where it stands after loading.
        MoveInSteps(view.ScreenPointOf(view.IndexOf("a.txt")), point, 3);
        EXPECT_EQ(view.ActiveName(), c.singleClickStart > 0 ? c.clicked : "..") << c.singleClickStart;
        SendLeftClick(point);
        ASSERT_TRUE(PumpUntil([&] { return !view.IsLoadingFileList(); }));
        Pump();
        // Testing the first character tells an empty string from a name, so an empty entry expects
        // no opened file at all.
        EXPECT_EQ(m_opened, *c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{})
            << c.singleClickStart << " " << c.clicked;
        EXPECT_EQ(view.GetCurrentPath(), m_root + "one\\" + (*c.enteredTo ? c.enteredTo + std::string("\\") : ""))
            << c.singleClickStart << " " << c.clicked;
        WaitPastDoubleClick();
        // Removes the panel before the next case creates its own in the same place. The wait
        // before it separates the clicks of the two cases.
        m_form.DestroyComponent(view);
    }

    m_settings.mouseSingleClickStart = 0;
    m_settings.miscellaneousDblClickToParent = true;
    TMainCtrlTestView& view = NewView("one", framework::Align::Left);
    const framework::Rect last = view.GetFileRect(view.Files().Count() - 1);
    const framework::Point below = view.Grid().ClientToScreen({20, last.bottom + 30});
    SendLeftClick(below);
    // No pumping between the two clicks keeps them close enough together for a double click.
    SendLeftClick(below);
    ASSERT_TRUE(PumpUntil([&] { return view.GetCurrentPath() == m_root; }));
}

TEST_F(FileViewWithMainCtrlGui, TheHintIsTheNameOfTheFileUnderTheMouse)
{
    TMainCtrlTestView& view = NewView("one", framework::Align::Left);
    MoveInSteps(view.ScreenPointOf(view.IndexOf("a.txt")), view.ScreenPointOf(view.IndexOf("b.txt")), 2);
    EXPECT_EQ(view.Grid().Hint(), "b.txt");
    // A template's tip follows the name on lines of its own.
    filesources::FillFileFunctionList();
    auto tip = std::make_unique<THintItem>();
    tip->Mask = "a.*";
    // The doubled backslash makes this a literal backslash and n, which the tip turns into a line
    // break. The expected hint shows both kinds: a plain newline after the file name, and \r\n
    // inside the tip.
    tip->Hint = "Text [RV().GETFILENAME{}]\\nend";
    gFileInfoToolTip().AddHintItem(std::move(tip));
    m_settings.toolTipsActualToolTipMode = 3;
    MoveInSteps(view.ScreenPointOf(view.IndexOf("b.txt")), view.ScreenPointOf(view.IndexOf("a.txt")), 2);
    // The tip list is shared by the whole program, so it is emptied as soon as the hint has been
    // produced.
    gFileInfoToolTip().Clear();
    EXPECT_EQ(view.Grid().Hint(), "a.txt\nText a.txt\r\nend");
    // The parent entry gets no hint, and the text of the previous file has to disappear too.
    MoveInSteps(view.ScreenPointOf(view.IndexOf("a.txt")), view.ScreenPointOf(view.IndexOf("..")), 2);
    EXPECT_EQ(view.Grid().Hint(), "");
    m_settings.toolTipsShowToolTipMode = false;
    // c.txt would show its name if hints were on, so an empty hint here comes from the setting.
    MoveInSteps(view.ScreenPointOf(view.IndexOf("..")), view.ScreenPointOf(view.IndexOf("c.txt")), 2);
    EXPECT_EQ(view.Grid().Hint(), "");
}

TEST_F(FileViewWithMainCtrlGui, TheMainControlIsTheHotKeyManagersFilesPanel)
{
    // Declared before the manager that uses it, and so destroyed after it.
    hotkeys::test::MemoryHotkeyFiles files;
    hotkeys::THotKeyManager manager{files, "1.0"};
    manager.SetWindows(&hotkeys::FrameworkHotkeyWindows());
    hotkeys::SetHotMan(&manager);
    // The form is registered before the panel exists; the panel's grid has to add itself to the
    // form's controls when it is created.
    manager.RegisterForm(m_form, "Main");
    {
        TMainCtrlTestView& view = NewView("one", framework::Align::Left);
        const hotkeys::THMControl* control = manager.Forms().Find("Main")->Controls.FindByControl(&view.Grid());
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Name, "Files Panel");
        // The panel goes while the manager is still set, so the manager is left with no control of
        // a destroyed panel.
        m_form.DestroyComponent(view);
    }
    // The manager is a local object, so the global pointer must be reset before it goes out of
    // scope.
    hotkeys::SetHotMan(nullptr);
}

TEST_F(FileViewWithMainCtrlGui, IconClicksMiddleAndExtraButtons)
{
    m_settings.mouseSelectionIconClick = 1;
    TIconView& view = NewView<TIconView>("one", framework::Align::Left);
    const framework::Rect b = view.GetFileRect(view.IndexOf("b.txt"));
    // Five pixels from the left edge falls inside the 16-pixel icon area of TIconView, and the
    // middle of the row keeps clear of its neighbours.
    const framework::Point icon = view.Grid().ClientToScreen({b.left + 5, (b.top + b.bottom) / 2});
    SendLeftClick(icon);
    Pump();
    EXPECT_EQ(view.Selection(), "----+--");
    WaitPastDoubleClick();
    SendLeftClick(icon);
    Pump();
    // A second click on the icon takes the mark away again: the icon toggles its file.
    EXPECT_EQ(view.Selection(), "-------");
    // Beside the icon a plain click.
    WaitPastDoubleClick();
    view.MarkFile(view.Files()[view.IndexOf("d.txt")], true);
    Click(view, "b.txt");
    EXPECT_EQ(view.Selection(), "-------");

    // The middle button only moves the cursor.
    WaitPastDoubleClick();
    SendMouseButton(view.ScreenPointOf(view.IndexOf("c.txt")), MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, true,
                    true);
    Pump();
    EXPECT_EQ(view.ActiveName(), "c.txt");
    EXPECT_EQ(view.Selection(), "-------");

    // The back and forward buttons walk the history.
    view.SetCurrentPath(m_root + "one\\dir\\");
    ASSERT_TRUE(PumpUntil([&] { return !view.IsLoadingFileList(); }));
    m_form.RunLayout();
    Pump();
    // Row 0 exists even though one\dir is empty, since the parent entry is listed, so the pointer
    // is sure to be over the list.
    const framework::Point inList = view.ScreenPointOf(0);
    ::SetCursorPos(inList.x, inList.y);
    INPUT input[2] = {};
    for (INPUT& one : input)
    {
        one.type = INPUT_MOUSE;
        // XBUTTON1 is the back button. The press and the release both have to name it, so it is
        // set in both records.
        one.mi.mouseData = XBUTTON1;
    }
    input[0].mi.dwFlags = MOUSEEVENTF_XDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_XUP;
    ::SendInput(2, input, sizeof(INPUT));
    ASSERT_TRUE(PumpUntil([&] { return view.GetCurrentPath() == m_root + "one\\"; }));
}

} // namespace
