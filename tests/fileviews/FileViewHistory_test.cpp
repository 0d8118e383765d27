/*
 * Checks the history of a view: a list of file sources, each with its visited paths and the file
 * name remembered for each path, plus a current position in both. Adding moves that position to
 * the new entry, GoBack moves it without removing anything, and the next visit cuts off what lies
 * after it. Most checks read the position and the stored paths after such a series of calls.
 */
#include "FileViewsTestSupport.h"
#include "fileviews/FileViewHistory.h"

#include <gtest/gtest.h>

namespace
{

using namespace fileviewstest;

// Going back as the view's history commands do: one path back, or to the previous source's last.
void GoBack(TFileViewHistory& history)
{
    // On the oldest path of the first source, or in an empty history, neither branch applies and
    // the call does nothing, so a loop may call it more often than there are steps.
    if (history.CurrentPathIndex() > 0)
        history.SetIndexes(history.CurrentFileSourceIndex(), history.CurrentPathIndex() - 1);
    else if (history.CurrentFileSourceIndex() > 0)
        history.SetIndexes(history.CurrentFileSourceIndex() - 1,
                           history.PathsCount(history.CurrentFileSourceIndex() - 1) - 1);
}

TEST(FileViewHistoryTest, KeepsTheLastFiftyFoldersAndGoingBackStopsAtTheOldest)
{
    TFileViewHistory history;
    history.AddFileSource(MakeSource());
    for (int i = 0; i < 60; ++i)
        history.AddPath("C:\\d" + std::to_string(i));
    // Sixty visits leave d10 to d59, since the oldest drop out at the front and the current index
    // stays on the last of 50.
    EXPECT_EQ(history.PathsCount(0), 50);
    EXPECT_EQ(history.CurrentPath(), "C:\\d59\\");
    EXPECT_EQ(history.CurrentPathIndex(), 49);
    // The first 49 calls reach index 0 and the other 11 change nothing.
    for (int i = 0; i < 60; ++i)
        GoBack(history);
    EXPECT_EQ(history.CurrentPathIndex(), 0);
    EXPECT_EQ(history.CurrentPath(), "C:\\d10\\");
}

TEST(FileViewHistoryTest, StoresAFolderOnceWhateverItsDelimiter)
{
    struct Case
    {
        std::vector<std::string> visits;
        std::vector<std::string> stored;
    };
    // The closing delimiter is added before a visit is compared, so "C:\a" and "C:\a\" are the
    // same folder. Only the current path is compared: returning to a folder after another one
    // stores it again. An empty path stays empty and gets no delimiter.
    const Case cases[] = {
        {{"C:\\a", "C:\\a"}, {"C:\\a\\"}},
        {{"C:\\a", "C:\\a\\"}, {"C:\\a\\"}},
        {{"C:\\a\\", "C:\\b", "C:\\a"}, {"C:\\a\\", "C:\\b\\", "C:\\a\\"}},
        {{"", ""}, {""}},
    };
    for (const Case& c : cases)
    {
        TFileViewHistory history;
        history.AddFileSource(MakeSource());
        for (const std::string& visit : c.visits)
            history.AddPath(visit);
        std::vector<std::string> stored;
        for (int j = 0; j < history.PathsCount(0); ++j)
            stored.push_back(history.Path(0, j));
        EXPECT_EQ(stored, c.stored) << c.visits.front();
    }
}

TEST(FileViewHistoryTest, AVisitAfterGoingBackDropsTheForwardPart)
{
    TFileViewHistory history;
    history.Add(MakeSource(), "C:\\a");
    history.AddPath("C:\\b");
    history.AddPath("C:\\c");
    history.SetFilenameForCurrentPath("file.txt");
    GoBack(history);
    GoBack(history);
    history.AddPath("C:\\x");
    ASSERT_EQ(history.PathsCount(0), 2);
    EXPECT_EQ(history.Path(0, 1), "C:\\x\\");
    EXPECT_EQ(history.CurrentPath(), "C:\\x\\");
    EXPECT_EQ(history.Filename(0, 1), "");
}

TEST(FileViewHistoryTest, AnArchiveEnteredAndLeftReturnsToTheFolder)
{
    TFileViewHistory history;
    const IFileSourceRef local = MakeSource();
    const IFileSourceRef archive = MakeSource("C:\\a\\pack.zip");
    history.Add(local, "C:\\a");
    history.AddPath("C:\\a\\b");
    history.SetFilenameForCurrentPath("pack.zip");
    history.Add(archive, "\\");
    history.AddPath("\\sub");
    ASSERT_EQ(history.Count(), 2);
    EXPECT_EQ(history.CurrentFileSource().Get(), archive.Get());
    // The same source is not entered twice in a row.
    history.AddFileSource(archive);
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(history.CurrentPathIndex(), 1);

    // Removing the archive makes the source before it current again, at its last path and with the
    // file name remembered there, so the cursor can return to the archive's file.
    history.DeleteFromCurrentFileSource();
    EXPECT_EQ(history.Count(), 1);
    EXPECT_EQ(history.CurrentFileSource().Get(), local.Get());
    EXPECT_EQ(history.CurrentPath(), "C:\\a\\b\\");
    EXPECT_EQ(history.CurrentFilename(), "pack.zip");
    // Removing the only source left empties the history, and both indexes become -1.
    history.DeleteFromCurrentFileSource();
    EXPECT_EQ(history.Count(), 0);
    EXPECT_EQ(history.CurrentFileSourceIndex(), -1);
    EXPECT_EQ(history.CurrentPathIndex(), -1);
    EXPECT_EQ(history.CurrentFileSource().Get(), nullptr);
    EXPECT_EQ(history.CurrentPath(), "");
}

TEST(FileViewHistoryTest, AnEmptyHistoryIgnoresPathsAndAnswersEmpty)
{
    TFileViewHistory history;
    // A path belongs to a source, so without one there is nowhere to store it and the call is
    // ignored.
    history.AddPath("C:\\a");
    history.SetFilenameForCurrentPath("x");
    history.DeleteAfterCurrent();
    EXPECT_EQ(history.Count(), 0);
    EXPECT_EQ(history.PathsCount(0), 0);
    EXPECT_EQ(history.Path(0, 0), "");
    EXPECT_EQ(history.Filename(3, -1), "");
    EXPECT_EQ(history.FileSource(-1).Get(), nullptr);
}

TEST(FileViewHistoryTest, AssignCopiesTheEntriesAndSharesTheSources)
{
    const IFileSourceRef local = MakeSource();
    const long before = local->GetRefCount();
    TFileViewHistory copy;
    {
        TFileViewHistory history;
        history.Add(local, "C:\\a");
        history.AddPath("C:\\b");
        history.SetFilenameForCurrentPath("f");
        GoBack(history);
        // Gives the copy an entry of its own first; the count of 1 after Assign shows that it was
        // replaced and not added to.
        copy.Add(MakeSource(), "D:\\");
        copy.Assign(history);
        history.AddPath("C:\\changed");
    }
    // The original history is gone by now. The copy holds one reference for the source entry,
    // however many paths it has, and Clear gives it back.
    EXPECT_EQ(local->GetRefCount(), before + 1);
    EXPECT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.CurrentPath(), "C:\\a\\");
    EXPECT_EQ(copy.Path(0, 1), "C:\\b\\");
    EXPECT_EQ(copy.Filename(0, 1), "f");
    copy.Clear();
    EXPECT_EQ(local->GetRefCount(), before);
}

} // namespace
