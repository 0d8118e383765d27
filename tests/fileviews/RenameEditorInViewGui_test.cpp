#include "FileViewsTestSupport.h"
#include "LocalViewGuiFixture.h"
#include "RenameEditorTestView.h"
#include "filesources/DialogServices.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace fileviewstest;

class RenameEditorInViewGui : public TLocalViewGuiFixture
{
protected:
    RenameEditorInViewGui()
        : TLocalViewGuiFixture("rename")
    {
    }
    void SetUp() override
    {
        TLocalViewGuiFixture::SetUp();
        m_settings.autoRefreshOptions = 3;
        TFileViewServices viewServices = m_savedViewServices;
        viewServices.showError = [this](const std::string&, const std::string& text) { m_errors.push_back(text); };
        SetFileViewServices(viewServices);
        std::filesystem::create_directories(m_root + "dir");
        for (const char* name : {"a.b.c.txt", "b.txt", "c.txt", "d.txt"})
            std::ofstream(m_root + name) << name;
        m_form.SetBounds(0, 0, 500, 400);
        m_form.Show();
    }
    void TearDown() override
    {
        m_form.Hide();
        TLocalViewGuiFixture::TearDown();
    }
    // Watched unless the test says otherwise, as a panel is.
    TRenameTestView& NewView(TFileViewFlags flags = {})
    {
        TRenameTestView& view = TFileView::CreateNew<TRenameTestView>(
            m_form, filesources::TFileSystemFileSource::GetSharedInstance(), m_root, flags);
        view.SetAlign(framework::Align::Client);
        view.SetSorting(Sorting({fsfName}, sdAscending));
        view.UpdateView();
        EXPECT_TRUE(PumpUntil([&] { return view.listsLoaded > 0 && !view.IsLoadingFileList(); }));
        m_form.RunLayout();
        view.SetFocus();
        Pump();
        return view;
    }
    static void Pump(int milliseconds = 50)
    {
        const DWORD end = ::GetTickCount() + milliseconds;
        PumpUntil([&] { return ::GetTickCount() >= end; });
    }
    // Opens the editor on a file as the rename command does, and lets its first selection come.
    static void Rename(TRenameTestView& view, const std::string& name)
    {
        view.SetActiveFileIndex(view.IndexOf(name), true, -1);
        view.cm_RenameOnly({});
        Pump();
    }
    static void Key(TRenameTestView& view, WORD key)
    {
        const HWND field = view.Editor().Field().Handle();
        ::PostMessageW(field, WM_KEYDOWN, key, 1);
        ::PostMessageW(field, WM_KEYUP, key, 0xC0000001);
        Pump();
    }
    bool OnDisk(const std::string& name) const { return std::filesystem::exists(m_root + name); }

    std::vector<std::string> m_errors;
    framework::Form m_form;
};

TEST_F(RenameEditorInViewGui, ReturnRenamesOnDiskAndTheCursorFollows)
{
    TRenameTestView& view = NewView();
    Rename(view, "b.txt");
    ASSERT_TRUE(view.EditorShown());
    TEditButtonEx& editor = view.Editor();
    EXPECT_EQ(editor.Text(), "b.txt");
    EXPECT_EQ(editor.Hint(), m_root + "b.txt");
    EXPECT_EQ(editor.BoundsRect(), view.Grid().CellRect(0, view.IndexOf("b.txt")));
    EXPECT_EQ(::GetFocus(), editor.Field().Handle());

    editor.SetText("bee.txt");
    Key(view, VK_RETURN);
    EXPECT_FALSE(view.EditorShown());
    EXPECT_EQ(view.RenameTarget(), nullptr);
    EXPECT_TRUE(OnDisk("bee.txt"));
    EXPECT_FALSE(OnDisk("b.txt"));
    ASSERT_TRUE(PumpUntil([&] { return view.IndexOf("bee.txt") >= 0 && !view.IsLoadingFileList(); }));
    Pump();
    EXPECT_EQ(view.ActiveName(), "bee.txt");
    EXPECT_EQ(::GetFocus(), view.Grid().Handle());
    EXPECT_TRUE(m_errors.empty());
}

// In a flat view the file lies in its own folder, not in the current path: the list takes the new name
// at once, and the cursor follows it there.
TEST_F(RenameEditorInViewGui, FlatViewRenamesInTheFilesOwnFolder)
{
    std::ofstream(m_root + "dir\\inner.txt") << "inner";
    TRenameTestView& view = NewView({vfNoWatch});
    view.SetFlatView(true);
    view.Reload(true);
    ASSERT_TRUE(PumpUntil([&] { return view.IndexOf("inner.txt") >= 0 && !view.IsLoadingFileList(); }));
    Rename(view, "inner.txt");
    ASSERT_TRUE(view.EditorShown());
    view.Editor().SetText("0new.txt");
    Key(view, VK_RETURN);
    EXPECT_TRUE(OnDisk("dir\\0new.txt"));
    EXPECT_FALSE(OnDisk("0new.txt"));
    ASSERT_TRUE(PumpUntil([&] { return view.IndexOf("0new.txt") >= 0 && !view.IsLoadingFileList(); }));
    Pump();
    EXPECT_EQ(view.IndexOf("inner.txt"), -1);
    ASSERT_NE(view.GetActiveDisplayFile(), nullptr);
    EXPECT_EQ(view.GetActiveDisplayFile()->FSFile()->GetFullPath(), m_root + "dir\\0new.txt");
    // No request for a file of that name in the current path is left waiting for a later list.
    EXPECT_EQ(view.RequestedActiveFileName(), "");
}

// With "RenameConfirmMouse" a press in the list accepts as Return does.
TEST_F(RenameEditorInViewGui, PressInTheListAccepts)
{
    m_settings.filesViewsRenameConfirmMouse = true;
    TRenameTestView& view = NewView({vfNoWatch});
    Rename(view, "d.txt");
    ASSERT_TRUE(view.EditorShown());
    view.Editor().SetText("dee.txt");
    SendLeftClick(view.ScreenPointOf(view.IndexOf("b.txt")));
    Pump();
    EXPECT_FALSE(view.EditorShown());
    EXPECT_TRUE(OnDisk("dee.txt"));
    EXPECT_FALSE(OnDisk("d.txt"));
}

// The OK button accepts as Return does.
TEST_F(RenameEditorInViewGui, OkButtonAccepts)
{
    TRenameTestView& view = NewView({vfNoWatch});
    Rename(view, "c.txt");
    ASSERT_TRUE(view.Editor().ButtonShown());
    view.Editor().SetText("sea.txt");
    view.Editor().OkButton().Click();
    Pump();
    EXPECT_FALSE(view.EditorShown());
    EXPECT_TRUE(OnDisk("sea.txt"));
    EXPECT_FALSE(OnDisk("c.txt"));
}

// A name that is not one plain name is refused before the disk is asked, with the reason; a rename
// the disk refuses is reported too. Either way the editor stays for the name to be corrected.
TEST_F(RenameEditorInViewGui, RefusedNameShowsTheMessageAndTheEditorStays)
{
    TRenameTestView& view = NewView({vfNoWatch});
    Rename(view, "b.txt");
    view.Editor().SetText("dir\\b.txt");
    Key(view, VK_RETURN);
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0].rfind("Cannot rename file b.txt to dir\\b.txt:\nInvalid filename (", 0), 0u) << m_errors[0];
    EXPECT_TRUE(view.EditorShown());
    EXPECT_EQ(::GetFocus(), view.Editor().Field().Handle());
    EXPECT_TRUE(OnDisk("b.txt"));
    EXPECT_FALSE(OnDisk("dir\\b.txt"));

    // The file is open elsewhere without leave to delete it: the disk refuses, the user skips the file
    // in the rename's own question, and the rename failed.
    std::vector<std::string> questions;
    filesources::TDialogServices dialogs;
    dialogs.msgBox = [&questions](const std::string& message, const std::vector<filesources::TMyMsgButton>&,
                                  filesources::TMyMsgButton, filesources::TMyMsgButton,
                                  const filesources::TMsgBoxActionHandler&)
    {
        questions.push_back(message);
        return filesources::msmbSkip;
    };
    filesources::SetDialogServices(dialogs);
    const HANDLE held = ::CreateFileW(std::filesystem::path(m_root + "b.txt").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    view.Editor().SetText("gone.txt");
    Key(view, VK_RETURN);
    ::CloseHandle(held);
    filesources::SetDialogServices({});
    EXPECT_EQ(questions.size(), 1u);
    ASSERT_EQ(m_errors.size(), 2u);
    EXPECT_EQ(m_errors[1], "Cannot rename file b.txt to gone.txt");
    EXPECT_TRUE(view.EditorShown());
    EXPECT_FALSE(OnDisk("gone.txt"));
}

// A trailing blank or dot and a device name would be created literally through the long-path prefix:
// refused with the system's reason, as the shell refuses them, and nothing reaches the disk.
TEST_F(RenameEditorInViewGui, ReservedNamesAreRefusedWithTheSystemsReason)
{
    TRenameTestView& view = NewView({vfNoWatch});
    Rename(view, "b.txt");
    const struct
    {
        const char* name;
        DWORD error;
    } cases[] = {{"CON", ERROR_BAD_DEVICE},
                 {"nul.txt", ERROR_BAD_DEVICE},
                 {"b.txt.", ERROR_INVALID_NAME},
                 {"bee.txt ", ERROR_INVALID_NAME}};
    for (const auto& c : cases)
    {
        m_errors.clear();
        view.Editor().SetText(c.name);
        Key(view, VK_RETURN);
        ASSERT_EQ(m_errors.size(), 1u) << c.name;
        const std::string reason = foundation::GetSystemErrorText(c.error);
        EXPECT_EQ(m_errors[0],
                  "Cannot rename file b.txt to " + std::string(c.name) + ":\nInvalid filename (" + reason + ")");
        EXPECT_TRUE(view.EditorShown()) << c.name;
    }
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_root))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"a.b.c.txt", "b.txt", "c.txt", "d.txt", "dir"}));
}

// Up and Down rename the file and move the editor on, with the watcher off; the list is read once,
// when the editor finally goes. The same name counts as renamed; ".." and the ends stop the move.
TEST_F(RenameEditorInViewGui, UpAndDownRenameAndMoveWithOneReloadAtTheEnd)
{
    TRenameTestView& view = NewView();
    ASSERT_TRUE(view.IsWatching());
    // "..", dir, a.b.c.txt, b.txt, c.txt, d.txt.
    ASSERT_EQ(view.Files().Count(), 6);
    const int loads = view.listsLoaded;
    Rename(view, "b.txt");
    view.Editor().SetText("b2.txt");
    Key(view, VK_DOWN);
    EXPECT_FALSE(view.IsWatching());
    EXPECT_TRUE(OnDisk("b2.txt"));
    EXPECT_FALSE(OnDisk("b.txt"));
    EXPECT_EQ(view.ActiveName(), "c.txt");
    ASSERT_TRUE(view.EditorShown());
    EXPECT_EQ(view.Editor().Text(), "c.txt");
    EXPECT_EQ(view.Editor().BoundsRect(), view.Grid().CellRect(0, view.IndexOf("c.txt")));
    EXPECT_EQ(view.Files()[view.IndexOf("c.txt") - 1]->FSFile()->GetName(), "b2.txt");

    view.Editor().SetText("c2.txt");
    Key(view, VK_UP);
    EXPECT_TRUE(OnDisk("c2.txt"));
    EXPECT_EQ(view.ActiveName(), "b2.txt");
    Key(view, VK_UP); // unchanged: no rename, the editor moves on
    EXPECT_EQ(view.ActiveName(), "a.b.c.txt");
    Key(view, VK_UP);
    Key(view, VK_UP); // onto ".." it does not go
    EXPECT_EQ(view.ActiveName(), "dir");
    EXPECT_EQ(view.Editor().Text(), "dir");
    Key(view, VK_UP);
    EXPECT_EQ(view.ActiveName(), "dir");
    EXPECT_EQ(view.listsLoaded, loads);
    EXPECT_TRUE(m_errors.empty());

    Key(view, VK_ESCAPE);
    EXPECT_FALSE(view.EditorShown());
    EXPECT_TRUE(view.IsWatching());
    ASSERT_TRUE(PumpUntil([&] { return view.listsLoaded > loads && !view.IsLoadingFileList(); }));
    Pump(300);
    EXPECT_EQ(view.listsLoaded, loads + 1);
    EXPECT_EQ(view.Editor().Tag(), 0);
    EXPECT_GE(view.IndexOf("c2.txt"), 0);

    // Down from the last file does nothing either.
    Rename(view, "d.txt");
    Key(view, VK_DOWN);
    EXPECT_EQ(view.ActiveName(), "d.txt");
    EXPECT_TRUE(view.EditorShown());
    EXPECT_TRUE(view.IsWatching());
}

// Escape closes without renaming; so do the wheel and the scroll bar of the list under the editor.
TEST_F(RenameEditorInViewGui, EscapeAndScrollingCloseTheEditor)
{
    TRenameTestView& view = NewView({vfNoWatch});
    Rename(view, "b.txt");
    view.Editor().SetText("other.txt");
    Key(view, VK_ESCAPE);
    EXPECT_FALSE(view.EditorShown());
    EXPECT_EQ(::GetFocus(), view.Grid().Handle());
    EXPECT_TRUE(OnDisk("b.txt"));
    EXPECT_FALSE(OnDisk("other.txt"));

    // The wheel comes to the focused edit, which hands it to the list, or to the list under the mouse.
    const framework::Point middle = view.Grid().ClientToScreen({50, 50});
    for (const bool toEdit : {true, false})
    {
        Rename(view, "b.txt");
        ASSERT_TRUE(view.EditorShown());
        ::PostMessageW(toEdit ? view.Editor().Field().Handle() : view.Grid().Handle(), WM_MOUSEWHEEL,
                       MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(middle.x, middle.y));
        Pump();
        EXPECT_FALSE(view.EditorShown()) << toEdit;
        EXPECT_EQ(::GetFocus(), view.Grid().Handle()) << toEdit;
    }

    Rename(view, "c.txt");
    ASSERT_TRUE(view.EditorShown());
    ::SendMessageW(view.Grid().Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    Pump();
    EXPECT_FALSE(view.EditorShown());
    EXPECT_TRUE(OnDisk("b.txt"));
    EXPECT_TRUE(OnDisk("c.txt"));

    // The list's own window procedure is back (it had none).
    EXPECT_FALSE(view.Grid().windowProc);
}

// The rename command again and again on a name with two dots and an extension: the whole name, the
// name, the extension, then word after word.
TEST_F(RenameEditorInViewGui, RenameCommandCyclesThroughTheNameParts)
{
    TRenameTestView& view = NewView({vfNoWatch});
    Rename(view, "a.b.c.txt");
    EXPECT_EQ(view.SelectedText(), "a.b.c.txt");
    const std::vector<std::string> expected = {"a.b.c", "txt", "a", "b", "c", "txt"};
    for (const std::string& part : expected)
    {
        view.cm_RenameOnly({});
        EXPECT_EQ(view.SelectedText(), part);
    }

    // A moved caret turns to the word it stands in, then on word by word: Left (from before "c" back
    // to the end of "b"), or a click at the start.
    Key(view, VK_ESCAPE);
    Rename(view, "a.b.c.txt");
    view.Editor().Field().SetSelection(4, 0);
    Key(view, VK_LEFT);
    view.cm_RenameOnly({});
    EXPECT_EQ(view.SelectedText(), "b");
    view.cm_RenameOnly({});
    EXPECT_EQ(view.SelectedText(), "c");
    Key(view, VK_ESCAPE);
    Rename(view, "a.b.c.txt");
    const HWND field = view.Editor().Field().Handle();
    ::PostMessageW(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
    ::PostMessageW(field, WM_LBUTTONUP, 0, MAKELPARAM(1, 5));
    Pump();
    view.cm_RenameOnly({});
    EXPECT_EQ(view.SelectedText(), "a");

    // A directory opens on its whole name and stays there.
    Key(view, VK_ESCAPE);
    Rename(view, "dir");
    EXPECT_EQ(view.SelectedText(), "dir");
    view.cm_RenameOnly({});
    EXPECT_EQ(view.SelectedText(), "dir");
}

// "..": the path editor instead, while the address bar is shown.
TEST_F(RenameEditorInViewGui, RenameOnTheParentEntryOpensThePathEditor)
{
    TRenameTestView& view = NewView({vfNoWatch});
    view.SetActiveFileIndex(view.IndexOf(".."), true, -1);
    m_settings.layoutCurrentDirectory = false;
    view.cm_RenameOnly({});
    Pump();
    EXPECT_FALSE(view.EditorShown());
    EXPECT_FALSE(view.Header().PathEdit().Visible());
    m_settings.layoutCurrentDirectory = true;
    view.cm_RenameOnly({});
    Pump();
    EXPECT_FALSE(view.EditorShown());
    EXPECT_TRUE(view.Header().PathEdit().Visible());
}

} // namespace
