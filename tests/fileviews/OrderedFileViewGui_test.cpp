#include "FileViewsTestSupport.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/OrderedFileView.h"
#include "foundation/FilePrimitives.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using namespace fileviewstest;

// An ordered view whose control is an index: every file visible, the cursor where it is put.
class TIndexView : public TOrderedFileView
{
public:
    explicit TIndexView(TFileViewFlags flags)
        : TOrderedFileView(flags)
    {
    }
    ~TIndexView() override { Close(); }

    int GetActiveFileIndex() const override { return cursor < Files().Count() ? cursor : -1; }
    framework::Rect GetFileRect(int) const override { return {}; }
    std::pair<int, int> GetVisibleFilesIndexes() const override { return {0, Files().Count() - 1}; }
    void RedrawFileAt(int) override {}
    void SetActiveFileIndex(int index, bool, int64_t topRow) override
    {
        cursor = index;
        DoActiveFileIndexChanged(index, topRow);
    }
    // Shift with a cursor key: the range step, then the cursor move, which makes the new file the anchor.
    void ShiftKey(uint16_t key, int newIndex)
    {
        SelectRangeByKey(key, newIndex);
        SetActiveFileIndex(newIndex, true, -1);
    }
    std::string ActiveName() const
    {
        const TDisplayFile* file = GetActiveDisplayFile();
        return file ? file->FSFile()->GetName() : std::string();
    }
    using TFileView::LastActiveFileName;
    using TOrderedFileView::SetActiveFile;

    int cursor = 0;
    int listsLoaded = 0;

protected:
    void EnsureDisplayProperties() override {}
    void RedrawFile(TDisplayFile*) override {}
    void Redraw() override {}
    void AfterMakeFileList() override
    {
        TOrderedFileView::AfterMakeFileList();
        ++listsLoaded;
    }
};

class OrderedFileViewGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        m_settings.listFilesInThread = false;
        SetFileViewSettings(&m_settings);
        filesources::TFileSourceUtilServices& services = filesources::FileSourceUtilServices();
        m_savedServices = services;
        services.canReadDirectory = [](const std::string& path) { return foundation::DirectoryExists(path); };
        services.sharedFileSystemSource = [] { return filesources::TFileSystemFileSource::GetSharedInstance(); };
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        m_root = std::string(temp) + "ravlen-ordered-" + std::to_string(::GetCurrentProcessId()) + "\\";
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root + "dir");
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
            std::ofstream(m_root + name) << name;
        m_form.SetClientSize(600, 300);
        m_form.Show();
    }
    void TearDown() override
    {
        m_form.Hide();
        filesources::FileSourceUtilServices() = m_savedServices;
        SetFileViewSettings(nullptr);
        GuiTestFixture::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    TIndexView& NewView()
    {
        TIndexView& view = TFileView::CreateNew<TIndexView>(
            m_form, filesources::TFileSystemFileSource::GetSharedInstance(), m_root, {vfNoWatch});
        view.SetAlign(framework::Align::Client);
        view.SetSorting(Sorting({fsfName}, sdAscending));
        view.UpdateView();
        EXPECT_TRUE(PumpUntil([&] { return view.listsLoaded > 0 && !view.IsLoadingFileList(); }));
        return view;
    }
    std::string Selected(const TIndexView& view) const
    {
        std::string text;
        for (const TDisplayFile* file : view.Files().List())
            text += file->Selected ? '+' : '-';
        return text;
    }

    config::TMainSettings m_settings;
    filesources::TFileSourceUtilServices m_savedServices;
    framework::Form m_form;
    std::string m_root;
};

TEST_F(OrderedFileViewGui, TheGoToCommandsAndTheCursorByName)
{
    TIndexView& view = NewView();
    // "..", dir, a..e.
    ASSERT_EQ(view.Files().Count(), 7);
    view.cm_GoToLastEntry({});
    EXPECT_EQ(view.ActiveName(), "e.txt");
    view.cm_GoToNextEntry({});
    EXPECT_EQ(view.ActiveName(), "e.txt");
    view.cm_GoToFirstFile({});
    EXPECT_EQ(view.ActiveName(), "a.txt");
    view.cm_GoToPrevEntry({});
    EXPECT_EQ(view.ActiveName(), "dir");
    view.cm_GoToFirstEntry({});
    EXPECT_EQ(view.cursor, 0);

    view.SetActiveFile("c.txt");
    EXPECT_EQ(view.ActiveName(), "c.txt");
    EXPECT_TRUE(view.RequestedActiveFileName().empty());
    EXPECT_EQ(view.LastActiveFileName(), m_root + "c.txt");
    view.SetActiveFile(m_root + "d.txt");
    EXPECT_EQ(view.ActiveName(), "d.txt");
    view.SetActiveFile("nothing.txt");
    EXPECT_EQ(view.RequestedActiveFileName(), "nothing.txt");
    EXPECT_EQ(view.ActiveName(), "d.txt");
}

TEST_F(OrderedFileViewGui, AVanishedRequestedFileKeepsTheCursorsPlace)
{
    TIndexView& view = NewView();
    view.SetActiveFile("c.txt");
    const int index = view.cursor;
    std::filesystem::remove(m_root + "c.txt");
    view.Reload(true);
    ASSERT_TRUE(PumpUntil([&] { return view.listsLoaded > 1 && !view.IsLoadingFileList(); }));
    view.cursor = 0;
    EXPECT_FALSE(view.SetActiveFileByName("c.txt", true, -1));
    EXPECT_EQ(view.cursor, index);
    EXPECT_EQ(view.ActiveName(), "d.txt");
    // Another missing name leaves the cursor alone.
    view.cursor = 0;
    EXPECT_FALSE(view.SetActiveFileByName("x.txt", true, -1));
    EXPECT_EQ(view.cursor, 0);
}

TEST_F(OrderedFileViewGui, ShiftKeysSelectARangeAndInsertInverts)
{
    TIndexView& view = NewView();
    view.SetActiveFile("a.txt");
    const int a = view.cursor;
    // Each step takes the file left behind, selecting it when it was not selected and the reverse.
    view.ShiftKey(0x28, a + 1);
    EXPECT_EQ(Selected(view), "--+----");
    view.ShiftKey(0x28, a + 2);
    EXPECT_EQ(Selected(view), "--++---");
    view.ShiftKey(0x26, a + 1);
    EXPECT_EQ(Selected(view), "--+++--");
    view.ShiftKey(0x26, a);
    EXPECT_EQ(Selected(view), "--+-+--");
    view.InvertActiveFile();
    EXPECT_EQ(Selected(view), "----+--");
    // ".." is never inverted.
    view.cm_GoToFirstEntry({});
    view.InvertActiveFile();
    EXPECT_EQ(Selected(view), "----+--");
}

} // namespace

namespace
{

TEST_F(OrderedFileViewGui, QuickSearchMovesTheCursorAndTheFilterHidesTheRest)
{
    TIndexView& view = NewView();
    TSearchFilterOptions options;
    options.Match = {};
    options.Direction = qsdNext;
    view.SetActiveFile("a.txt");
    EXPECT_FALSE(view.QuickSearchChanged("txt", options, false));
    EXPECT_EQ(view.ActiveName(), "b.txt");
    view.SetActiveFile("e.txt");
    EXPECT_FALSE(view.QuickSearchChanged("txt", options, false));
    EXPECT_EQ(view.ActiveName(), "a.txt");
    EXPECT_FALSE(view.QuickSearchChanged("zzz", options, false));
    EXPECT_EQ(view.ActiveName(), "a.txt");
    // A cycle that finds nothing further closes the bar.
    options.CycleState = qscSearching;
    view.SetActiveFile("c.txt");
    EXPECT_TRUE(view.QuickSearchChanged("c.txt", options, false));
    EXPECT_EQ(view.ActiveName(), "b.txt");

    options = {};
    options.Match = {};
    view.QuickFilterChanged("d", options);
    ASSERT_TRUE(PumpUntil([&] { return view.Files().Count() < 7; }));
    EXPECT_EQ(view.FileFilter(), "d");
    std::string shown;
    for (const TDisplayFile* file : view.Files().List())
        shown += file->FSFile()->GetName() + " ";
    EXPECT_EQ(shown, ".. dir d.txt ");
}

} // namespace
