/*
 * Runs the marking, comparing, directory-changing and clipboard commands by name through a
 * TMainCommands built on a fake window, and judges them by what the fakes recorded. The panels and
 * the window append text lines to their logs, so comparing a whole vector checks parameters, order
 * and the absence of further calls at once. Directory comparison works differently: the panel
 * hands out entries keyed by index, gets marks back through those keys, and is judged by the names
 * left selected. Logs and marks last as long as the fixture, so the table-driven tests reset what
 * they check before running a row.
 */
#include "MainCommandsFakes.h"

#include <gtest/gtest.h>

namespace commands::fakes
{
namespace
{

// One second as a TDateTime.
constexpr double kSecond = 1.0 / 86400;

// A panel of named entries with times and marks; the marking calls record their parameters.
class TMarkView : public TFakeView
{
public:
    // Tests fill this by aggregate initialisation, so the field order is part of the test data:
    // {"kept.txt", false, t, true} is a file that starts out marked, while {"a.txt"} takes the
    // defaults for the rest. A new field belongs at the end.
    struct TEntry
    {
        std::string name;
        bool directory = false;
        // Counted in days, so one second is kSecond and a plain 1 is a whole day.
        double time = 0;
        bool selected = false;
    };

    void MarkFilesWithAttributes(int mode, const std::optional<std::string>& pattern) override
    {
        calls.push_back("attr " + std::to_string(mode) + " " + pattern.value_or("<none>"));
    }
    void MarkGroup(std::string_view mask, bool select, std::optional<bool> caseSensitive,
                   std::optional<bool> ignoreAccents, std::optional<bool> windows,
                   const std::optional<std::string>& pattern) override
    {
        calls.push_back("group " + std::string(mask) + Options(select, caseSensitive, ignoreAccents, windows, pattern));
    }
    void MarkGroupWithDialog(bool select, std::optional<bool> caseSensitive, std::optional<bool> ignoreAccents,
                             std::optional<bool> windows, const std::optional<std::string>& pattern) override
    {
        // As the view does: an empty panel opens no dialog.
        if (entries.empty())
            return;
        // Nothing is logged for an empty panel, so a test that expects this line must put at least
        // one entry in the view first.
        calls.push_back("dialog" + Options(select, caseSensitive, ignoreAccents, windows, pattern));
    }
    // When this is true, the marking command is expected to call ShowSelectDuplicates and not
    // MarkGroup, even if a mask was given.
    bool ShowsDuplicates() const override { return duplicates; }
    void ShowSelectDuplicates() override { calls.push_back("duplicates"); }
    std::vector<TCompareEntry> CompareEntries() const override
    {
        // The key is the entry's index, which is how MarkCompareEntry finds it again. It stays
        // right as long as entries is neither reordered nor resized between the two calls.
        std::vector<TCompareEntry> list;
        for (size_t i = 0; i < entries.size(); ++i)
            list.push_back({entries[i].name, entries[i].directory, entries[i].time, static_cast<int>(i)});
        return list;
    }
    void MarkCompareEntry(const TCompareEntry& entry, bool select) override
    {
        // Writes the mark in both directions, so a comparison can clear one as well as set it.
        // at() throws on a key outside the list, and entries not passed here keep the mark they
        // had.
        entries.at(static_cast<size_t>(entry.key)).selected = select;
    }
    void SelectionMarked() override { calls.push_back("redraw"); }
    // to_string takes the bool as an int, so true is logged as "up 1".
    void ChangePathToParent(bool leave) override { calls.push_back("up " + std::to_string(leave)); }

    std::string Selected() const
    {
        // Joins the marked names in entry order with single spaces, and stays empty when nothing
        // is marked. Expected strings such as "new.txt only-left.txt" therefore depend on the
        // order of entries.
        std::string names;
        for (const TEntry& entry : entries)
            if (entry.selected)
                names += (names.empty() ? "" : " ") + entry.name;
        return names;
    }

    std::vector<TEntry> entries;
    std::vector<std::string> calls;
    bool duplicates = false;

private:
    // Has three results: "1" or "0" for a given value and "-" for none, so casesensitive=off can
    // be told from a missing parameter.
    static std::string Word(std::optional<bool> value) { return value ? (*value ? "1" : "0") : "-"; }
    static std::string Options(bool select, std::optional<bool> caseSensitive, std::optional<bool> ignoreAccents,
                               std::optional<bool> windows, const std::optional<std::string>& pattern)
    {
        // The leading space lets callers append this straight after a mask or the word "dialog".
        // For example, select false with true, false, true and "+d" gives " - case=1 accents=0
        // windows=1 attr=+d".
        return std::string(select ? " +" : " -") + " case=" + Word(caseSensitive) + " accents=" + Word(ignoreAccents) +
               " windows=" + Word(windows) + " attr=" + pattern.value_or("<none>");
    }
};

// A source that makes the copy-out and move operations a paste asks for.
class TPasteSource : public TFakeSource
{
public:
    using TFakeSource::TFakeSource;
    std::unique_ptr<TFileSourceOperation> CreateCopyOutOperation(const IFileSourceRef& target, const TFiles& files,
                                                                 std::string_view targetPath) override
    {
        // Packs the target's class name, the first file's name and the target path into one
        // string, such as "local|a.txt|C:\left\". The list must hold at least one file, and
        // further files leave no trace in the record.
        return std::make_unique<TRecordedOperation>(IFileSourceRef(this), fsoCopyOut,
                                                    target->GetClassName() + "|" + files[0]->GetName() + "|" +
                                                        std::string(targetPath));
    }
    std::unique_ptr<TFileSourceOperation> CreateMoveOperation(const TFiles& files, std::string_view targetPath) override
    {
        // Two parts where the copy has three, because a move is given no target source to name.
        return std::make_unique<TRecordedOperation>(IFileSourceRef(this), fsoMove,
                                                    files[0]->GetName() + "|" + std::string(targetPath));
    }
};

// Uses a recording TMarkView for both panels and lets leftActive decide which one is active, so
// the same command can be run from either side.
class TMarkWindow : public TFakeMainWindow
{
public:
    IMainFileView& ActiveFrame() override { return leftActive ? left : right; }
    IMainFileView& NotActiveFrame() override { return leftActive ? right : left; }
    IMainFileView* FrameLeft() override { return &left; }
    IMainFileView* FrameRight() override { return &right; }
    bool NtfsHourTimeDelay() const override { return hourDelay; }
    // The comparison of a with b means that passing one panel's string twice gives false even with
    // fatNtfs set, so the command has to ask about both sides.
    bool IsFat32NtfsPair(const std::string& a, const std::string& b) const override { return fatNtfs && a != b; }
    bool PutFilesOnClipboard(const std::vector<std::string>& names, bool cut) override
    {
        std::string text = cut ? "cut" : "copy";
        for (const std::string& name : names)
            text += " " + name;
        calls.push_back(text);
        return true;
    }
    bool PasteFilesFromClipboard(bool& cut, std::vector<std::string>& names) override
    {
        // An empty list plays a clipboard without files: the call logs the shell's paste, returns
        // false and leaves cut and names untouched, so they carry no result in that case.
        if (clipboardFiles.empty())
        {
            calls.push_back("shell paste");
            return false;
        }
        cut = clipboardCut;
        names = clipboardFiles;
        return true;
    }
    void ClearFileClipboard() override
    {
        // Besides logging, this really empties the list, so a later paste finds files only if the
        // test fills it again.
        calls.push_back("clear");
        clipboardFiles.clear();
    }
    std::unique_ptr<TFiles> LocalFilesFromDisk(const std::vector<std::string>& names) override
    {
        auto files = std::make_unique<TFiles>("C:\\from\\");
        // Keeps the part after the last backslash: "C:\from\a.txt" becomes "a.txt". Without a
        // backslash, npos + 1 wraps to 0 and the whole name is kept. The folder is fixed, whatever
        // the input says.
        for (const std::string& name : names)
            files->Add(MakeFile(name.substr(name.rfind('\\') + 1), kArchive, "C:\\from\\"));
        return files;
    }
    void SetRenameWhenTargetIsSource(TFileSourceOperation& operation) override
    {
        // The cast is unchecked, so an operation that reaches this window must be a
        // TRecordedOperation. The logged text is the one packed when the operation was created.
        calls.push_back("rename on self " + static_cast<TRecordedOperation&>(operation).what);
    }
    std::string PrepareCommandParameters(std::string_view text) override
    {
        // Matches the text with its spaces, so the placeholder is replaced only if the command
        // passes the value on untrimmed. Other text comes back unchanged.
        return std::string(text) == " %D " ? "C:\\prepared\\" : std::string(text);
    }
    std::string ExpandVariables(std::string_view text) override
    {
        // Wants the spaces on input and returns them around the result. The expected event has
        // none, so trimming has to follow the expansion.
        return std::string(text) == " %USERPROFILE%\\Documents " ? " C:\\Users\\me\\Documents " : std::string(text);
    }

    TMarkView left, right;
    bool leftActive = true;
    bool hourDelay = false;
    bool fatNtfs = false;
    std::vector<std::string> clipboardFiles;
    bool clipboardCut = false;
};

class MarkingCommandsTest : public ::testing::Test
{
protected:
    MarkingCommandsTest()
    {
        // Both panels start on the same source but on different paths, so a logged path tells
        // which side was used.
        window.left.source = window.local;
        window.right.source = window.local;
        window.left.path = "C:\\left\\";
        window.right.path = "D:\\right\\";
    }

    // Must stay declared before commands: members are constructed in declaration order, and
    // commands is built on this window.
    TMarkWindow window;
    TMainCommands commands{window, nullptr};
};

TEST_F(MarkingCommandsTest, MarkAllCommandsPassTheirModeAndTheLastAttributeFilter)
{
    commands.ExecuteCommand("cm_MarkMarkAll", {"attr=+d"});
    commands.ExecuteCommand("cm_MarkUnmarkAll", {});
    commands.ExecuteCommand("cm_MarkInvert", {"attr=-d", "attr="});
    // The three commands differ in the mode number 0, 1 or 2. Of the two filters given to the last
    // one, the later counts, although it is empty.
    EXPECT_EQ(window.left.calls, (std::vector<std::string>{"attr 0 +d", "attr 1 <none>", "attr 2 "}));
    EXPECT_TRUE(window.right.calls.empty());
}

TEST_F(MarkingCommandsTest, MarkPlusAndMinusReadTheirParameters)
{
    // One entry is enough to let the rows without a mask reach the "dialog" line.
    window.left.entries = {{"a.txt"}};
    // A mask leads to MarkGroup and no mask to the dialog, with the other options passed either
    // way. Of repeated masks the last counts, so *.a then *.b gives *.b. The words on, yes, 0 and
    // off are read as Booleans, while "maybe" leaves the earlier case=1 standing.
    const struct
    {
        const char* command;
        TCommandParams params;
        const char* expected;
    } cases[] = {
        {"cm_MarkPlus", {"mask=*.txt"}, "group *.txt + case=- accents=- windows=- attr=<none>"},
        {"cm_MarkMinus",
         {"mask=*.a", "casesensitive=on", "ignoreaccents=0", "windowsinterpretation=yes", "attr=+d", "mask=*.b"},
         "group *.b - case=1 accents=0 windows=1 attr=+d"},
        // A value that is not a Boolean word counts as absent, also over an earlier valid one.
        {"cm_MarkPlus",
         {"mask=*", "casesensitive=on", "casesensitive=maybe"},
         "group * + case=1 accents=- windows=- attr=<none>"},
        {"cm_MarkPlus", {"mask=>Big files"}, "group >Big files + case=- accents=- windows=- attr=<none>"},
        {"cm_MarkPlus", {"casesensitive=off"}, "dialog + case=0 accents=- windows=- attr=<none>"},
        {"cm_MarkMinus", {"attr=-d"}, "dialog - case=- accents=- windows=- attr=-d"},
    };
    for (const auto& c : cases)
    {
        window.left.calls.clear();
        commands.ExecuteCommand(c.command, c.params);
        // front() needs a non-empty list, so a row added here must have at least one parameter.
        EXPECT_EQ(window.left.calls, std::vector<std::string>{c.expected}) << c.command << " " << c.params.front();
    }
}

TEST_F(MarkingCommandsTest, MarkPlusOnAnEmptyPanelOpensNoDialogAndDuplicateResultsOpenTheirOwn)
{
    commands.ExecuteCommand("cm_MarkPlus", {});
    EXPECT_TRUE(window.left.calls.empty());
    window.left.duplicates = true;
    // The panel still has no entries here, so the duplicates view takes precedence over both the
    // empty panel and the given mask.
    commands.ExecuteCommand("cm_MarkMinus", {"mask=*"});
    EXPECT_EQ(window.left.calls, std::vector<std::string>{"duplicates"});
}

TEST_F(MarkingCommandsTest, CompareDirectoriesMarksTheNewerAndTheMissing)
{
    // A double of this size resolves steps of less than a microsecond when counted in days, so
    // offsets of whole seconds survive the addition.
    const double t = 45000.5;
    // In the first row NEW.TXT pairs with new.txt, so names match regardless of case. A difference
    // of 60 s marks the newer side, 3 s counts as equal, and a name without a partner is marked
    // where it exists.
    const struct
    {
        const char* name;
        TCommandParams params;
        // Three rows with a gap of exactly 3600 s show that both flags are needed: with one of
        // them the newer file is marked, with both the pair counts as equal.
        bool hourDelay, fatNtfs;
        // A fourth value of true presets a mark. In the row about untouched entries the older "a"
        // on the right loses its preset mark, while "dir", which is not compared, keeps it.
        std::vector<TMarkView::TEntry> left, right;
        const char* leftSelected;
        const char* rightSelected;
    } cases[] = {
        {"newer, older, equal within 3.1 s, missing on either side",
         {},
         false,
         false,
         {{"new.txt", false, t + 60 * kSecond},
          {"old.txt", false, t},
          {"same.txt", false, t + 3 * kSecond},
          {"only-left.txt", false, t}},
         {{"NEW.TXT", false, t},
          {"old.txt", false, t + 60 * kSecond},
          {"same.txt", false, t},
          {"only-right.txt", false, t}},
         "new.txt only-left.txt",
         "old.txt only-right.txt"},
        {"an hour apart differs without the FAT32/NTFS pair",
         {},
         true,
         false,
         {{"a", false, t + 3600 * kSecond}},
         {{"a", false, t}},
         "a",
         ""},
        {"an hour apart is equal for the FAT32/NTFS pair with the option",
         {},
         true,
         true,
         {{"a", false, t + 3600 * kSecond}},
         {{"a", false, t}},
         "",
         ""},
        {"the pair alone does not shift",
         {},
         false,
         true,
         {{"a", false, t + 3600 * kSecond}},
         {{"a", false, t}},
         "a",
         ""},
        {"directories alone; files keep their marks",
         {"directories=on", "files=off"},
         false,
         false,
         {{"dir", true, t}, {"kept.txt", false, t, true}, {"unmarked.txt", false, t}},
         {{"other", true, t}, {"kept.txt", false, t + 60 * kSecond}},
         "dir kept.txt",
         "other"},
        {"both false compares files",
         {"directories=off", "files=off"},
         false,
         false,
         {{"dir", true, t}, {"f", false, t}},
         {{"dir", true, t + 60 * kSecond}},
         "f",
         ""},
        {"untouched entries of the other side keep their marks",
         {},
         false,
         false,
         {{"a", false, t + 60 * kSecond}},
         {{"a", false, t, true}, {"dir", true, t, true}},
         "a",
         "dir"},
        {"an empty active panel selects all of the other",
         {},
         false,
         false,
         {},
         {{"x", false, t}, {"y", false, t}},
         "",
         "x y"},
    };
    for (const auto& c : cases)
    {
        window.hourDelay = c.hourDelay;
        window.fatNtfs = c.fatNtfs;
        // Assigning fresh copies also resets the marks, so no row sees the selection left by the
        // one before.
        window.left.entries = c.left;
        window.right.entries = c.right;
        window.left.calls.clear();
        window.right.calls.clear();
        commands.ExecuteCommand("cm_CompareDirectories", c.params);
        EXPECT_EQ(window.left.Selected(), c.leftSelected) << c.name;
        EXPECT_EQ(window.right.Selected(), c.rightSelected) << c.name;
        // Both panels get exactly one redraw, even in rows where nothing ends up marked on one
        // side or on both.
        EXPECT_EQ(window.left.calls, std::vector<std::string>{"redraw"}) << c.name;
        EXPECT_EQ(window.right.calls, std::vector<std::string>{"redraw"}) << c.name;
    }
}

TEST_F(MarkingCommandsTest, CompareDirectoriesWorksFromTheRightPanel)
{
    window.leftActive = false;
    // The times are two days and one day, so the newer file sits in the inactive panel and is
    // marked there: age decides, not which panel is active.
    window.left.entries = {{"a", false, 2}};
    window.right.entries = {{"a", false, 1}};
    commands.ExecuteCommand("cm_CompareDirectories", {});
    EXPECT_EQ(window.left.Selected(), "a");
    EXPECT_EQ(window.right.Selected(), "");
}

TEST_F(MarkingCommandsTest, ChangeDirTakesABarePathOrKeyedPanels)
{
    commands.ExecuteCommand("cm_ChangeDir", {" %USERPROFILE%\\Documents "});
    // The quotes around the left path are dropped but the space inside stays. "ignored" has no key
    // and changes nothing next to the keyed values.
    commands.ExecuteCommand("cm_ChangeDir", {"leftpath=\"C:\\with space\\\"", "rightpath= %D ", "ignored"});
    commands.ExecuteCommand("cm_ChangeDir", {"inactivepath=E:\\", "activepath=F:\\"});
    // Two bare elements name no path.
    commands.ExecuteCommand("cm_ChangeDir", {"G:\\", "H:\\"});
    // The left panel is active, so the bare path and activepath= land here and inactivepath= goes
    // to the right panel.
    EXPECT_EQ(window.left.events,
              (std::vector<std::string>{"choose C:\\Users\\me\\Documents", "choose C:\\with space\\", "choose F:\\"}));
    EXPECT_EQ(window.right.events, (std::vector<std::string>{"choose C:\\prepared\\", "choose E:\\"}));
}

TEST_F(MarkingCommandsTest, ChangeDirToParentMayLeaveTheSource)
{
    commands.ExecuteCommand("cm_ChangeDirToParent", {});
    EXPECT_EQ(window.left.calls, std::vector<std::string>{"up 1"});
}

TEST_F(MarkingCommandsTest, ClipboardCopyAndCutNeedRealLocalFiles)
{
    window.left.selection.push_back(MakeFile("a.txt"));
    window.left.selection.push_back(MakeFile("b.txt"));
    // With direct access the selected files go to the clipboard under their full paths.
    window.left.source = new TFakeSource("local", {}, {fspDirectAccess});
    commands.ExecuteCommand("cm_CopyToClipboard", {});
    commands.ExecuteCommand("cm_CutToClipboard", {});
    // The selection stays the same and only the source changes, so the warning comes from the
    // source lacking direct access. Nothing more reaches the clipboard.
    window.left.source = new TFakeSource("archive", {fsoCopyOut});
    commands.ExecuteCommand("cm_CutToClipboard", {});
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"copy C:\\dir\\a.txt C:\\dir\\b.txt", "cut C:\\dir\\a.txt C:\\dir\\b.txt"}));
    EXPECT_EQ(window.messages, std::vector<std::string>{"warning Function not supported!"});
}

TEST_F(MarkingCommandsTest, PasteRules)
{
    // Plays the local file system for the whole table. It can create both the copy-out and the
    // move that a paste into a local panel needs.
    const IFileSourceRef local = new TPasteSource("local", {fsoCopyIn, fsoMove, fsoDelete});
    // A copy into a local target is a copy-out of the local source (queued with 3), a cut is a
    // move (4), and a copy into a plug-in uses the target's own copy-in (2). Refused rows leave
    // calls empty, so a refused cut does not empty the clipboard.
    const struct
    {
        const char* name;
        IFileSourceRef target;
        bool cut;
        bool hasFiles;
        std::vector<std::string> calls;
        std::vector<std::string> queued;
        std::vector<std::string> messages;
    } cases[] = {
        {"local copy",
         local,
         false,
         true,
         {"rename on self local|a.txt|C:\\left\\"},
         {"now 3 local|a.txt|C:\\left\\"},
         {}},
        {"local move empties the clipboard",
         local,
         true,
         true,
         {"rename on self a.txt|C:\\left\\", "clear"},
         {"now 4 a.txt|C:\\left\\"},
         {}},
        {"copy into a plug-in source",
         new TFakeSource("plugin", {fsoCopyIn}),
         false,
         true,
         {"rename on self C:\\from\\|a.txt|C:\\left\\"},
         {"now 2 C:\\from\\|a.txt|C:\\left\\"},
         {}},
        {"move into a source that copies in",
         new TFakeSource("plugin", {fsoCopyIn}),
         true,
         true,
         {},
         {},
         {"warning Not implemented."}},
        {"move into a source that takes nothing",
         new TFakeSource("plugin", {}),
         true,
         true,
         {},
         {},
         {"warning Function not supported!"}},
        {"copy into a source that takes nothing",
         new TFakeSource("archive", {fsoCopyOut}),
         false,
         true,
         {},
         {},
         {"warning Function not supported!"}},
        {"a local move the source cannot do",
         new TPasteSource("local", {fsoCopyIn}),
         true,
         true,
         {},
         {},
         {"warning Function not supported!"}},
        {"no drop list: the shell's paste", local, false, false, {"shell paste"}, {}, {}},
    };
    for (const auto& c : cases)
    {
        window.local = local;
        window.left.source = c.target;
        window.calls.clear();
        window.queued.clear();
        window.messages.clear();
        window.clipboardCut = c.cut;
        // Has to be emptied explicitly, because a row without files must not inherit the list of
        // the row before it.
        window.clipboardFiles.clear();
        if (c.hasFiles)
            window.clipboardFiles = {"C:\\from\\a.txt"};
        commands.ExecuteCommand("cm_PasteFromClipboard", {});
        EXPECT_EQ(window.calls, c.calls) << c.name;
        EXPECT_EQ(window.queued, c.queued) << c.name;
        EXPECT_EQ(window.messages, c.messages) << c.name;
    }
}

TEST_F(MarkingCommandsTest, MarkingCommandsAreBuilt)
{
    // Looks the names up without running them. cm_LoadSelectionFromClip and cm_SyncChangeDir are
    // covered by this check alone among the tests here.
    for (const char* command : {"cm_MarkPlus", "cm_CompareDirectories", "cm_PasteFromClipboard", "cm_ChangeDir",
                                "cm_LoadSelectionFromClip", "cm_SyncChangeDir"})
        EXPECT_TRUE(IsMainCommandBuilt(command)) << command;
}

} // namespace
} // namespace commands::fakes
