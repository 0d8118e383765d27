/*
 * Covers commands that deal with parameters, plug-ins, file lists, the log file, help pages and
 * the command chooser. The fake window stands in for the disk and the dialogs: tests fill its sets
 * and answers beforehand, and the calls it receives are logged in order. The active view is also
 * attached to a notebook page, because loading a list is checked against the notebook's log as
 * well. Messages, calls and view events are kept apart, so a test can show that a failing command
 * touched none of the others.
 */
#include "MainCommandsFakes.h"
#include "filesources/MultiListFileSource.h"
#include "main/commands/MainCommandsMisc.h"

namespace commands::fakes
{
namespace
{

class TMiscWindow : public TFakeMainWindow
{
public:
    std::string PrepareCommandParameters(std::string_view text) override
    {
        std::string expanded(text);
        // Replaces the first %p only and returns text without one unchanged.
        if (const size_t at = expanded.find("%p"); at != std::string::npos)
            expanded.replace(at, 2, "C:\\dir\\");
        return expanded;
    }
    // This and the next method read the same set, so the fake makes no difference between files
    // and directories.
    bool FileExists(const std::string& name) const override { return existing.contains(name); }
    bool FileOrDirectoryExists(const std::string& name) const override { return existing.contains(name); }
    void AddPluginInOptions(int kind, const std::string& name) override
    {
        calls.push_back("add plugin " + std::to_string(kind) + " " + name);
    }
    void InstallPluginFromArchive(const std::string& name) override { calls.push_back("install " + name); }
    bool ChoosePluginFile(const std::string& folder, std::string& name) override
    {
        // Logged before the answer is looked at, so a cancelled dialog still shows the folder it
        // was opened in.
        calls.push_back("choose in " + folder);
        name = chosenPlugin;
        // An empty chosenPlugin plays the user cancelling.
        return !name.empty();
    }
    std::string LogFileName() const override { return "C:\\log\\ravlen.log"; }
    bool DeleteLocalFile(const std::string& name) override
    {
        // Reports success without consulting existing, so tests see the request and not an effect.
        calls.push_back("delete " + name);
        return true;
    }
    void ShowViewerByGlob(const std::string& name) override { calls.push_back("view " + name); }
    void ShowHelpPage(const std::string& page) override { calls.push_back("help " + page); }
    void ShowBrowserAddress(const std::string& address, const std::string& title) override
    {
        calls.push_back("browse " + address + " " + title);
    }
    bool ReadTextLines(const std::string& name, std::vector<std::string>& lines) override
    {
        // A list that was not set up counts as unreadable: false is returned and lines stays as it
        // was. at() below would throw without this check.
        if (!listFiles.contains(name))
            return false;
        lines = listFiles.at(name);
        return true;
    }
    std::unique_ptr<TFileTreeNode> LocalTreeFromDisk(const std::vector<std::string>& paths) override
    {
        auto tree = std::make_unique<TFileTreeNode>();
        for (const std::string& path : paths)
        {
            // One line per path makes it visible which list entries got this far, and in what
            // order.
            calls.push_back("tree " + path);
            auto file = std::make_unique<TFile>("C:\\");
            file->SetFullPath(path);
            // The tree takes over the file, so file must not be used after this line.
            tree->AddSubNode(std::move(file));
        }
        return tree;
    }
    bool ShowMainCommandDlg(const std::string& initial, std::string& chosen) override
    {
        // Records the command proposed to the user. As with the plug-in dialog, an empty answer
        // means cancelled.
        calls.push_back("chooser " + initial);
        chosen = chooserAnswer;
        return !chosen.empty();
    }
    std::string LastDoAnyCommand() const override { return lastCommand; }
    void StoreLastDoAnyCommand(const std::string& command) override { lastCommand = command; }
    void NetworkDisconnect() override { calls.push_back("disconnect"); }

    std::set<std::string> existing;
    std::string chosenPlugin;
    std::map<std::string, std::vector<std::string>> listFiles;
    std::string chooserAnswer;
    // The start value shows up as the proposal in the first "chooser cm_Refresh" line.
    std::string lastCommand = "cm_Refresh";
};

class MiscCommandsTest : public ::testing::Test
{
protected:
    MiscCommandsTest()
    {
        window.active.source = window.local;
        window.other.source = window.local;
        auto& page = window.activeNotebook.AddPage("active");
        // The page refers to the window's own view, which lives as long as the window does.
        page.view = &window.active;
    }
    // Comes before commands so that it is constructed first and destroyed last.
    TMiscWindow window;
    TMainCommands commands{window, nullptr};
};

TEST_F(MiscCommandsTest, DebugParametersShowsEachElementAndItsExpansion)
{
    commands.ExecuteCommand("cm_DebugShowCommandParameters", {});
    commands.ExecuteCommand("cm_DebugShowCommandParameters", {"%p", "b=1"});
    // Elements are numbered from 0 and shown before and after expansion: %p turns into the
    // directory, while b=1 stays the same on both sides of the arrow. With no parameters the count
    // stands alone.
    EXPECT_EQ(window.messages,
              (std::vector<std::string>{
                  "ok Number of parameters: 0",
                  "ok Number of parameters: 2\n\nParameter #0: %p ==> C:\\dir\\\nParameter #1: b=1 ==> b=1",
              }));
}

TEST_F(MiscCommandsTest, PluginKindWords)
{
    // A leading dot, a trailing 64 and the letter case do not matter, so ".wlx64" gives WLX. Parts
    // of a word, such as "CX", or a word with an extra character, such as "WCX|", give no kind.
    const std::pair<const char*, std::optional<TPluginKind>> words[] = {
        {"wcx64", TPluginKind{"WCX", 1}},
        {".wdx", TPluginKind{"WDX", 2}},
        {"WFX", TPluginKind{"WFX", 3}},
        {"rsx", TPluginKind{"RSX", 0}},
        {".wlx64", TPluginKind{"WLX", 4}},
        {"zip", std::nullopt},
        {"CX", std::nullopt},
        {"WCX|", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [word, kind] : words)
        EXPECT_EQ(PluginKindOf(word), kind) << word;
}

TEST_F(MiscCommandsTest, AddPluginFindsTheKindAndTheFile)
{
    window.existing = {"C:\\p\\x.wfx", "C:\\p\\a.wcx64", "C:\\p\\pack.zip", "C:\\dir\\w.wdx"};
    struct Case
    {
        TCommandParams params;
        std::vector<std::string> calls;
    };
    // Without type= the file's extension decides. The quoted "%pw.wdx" loses its quotes, expands
    // to C:\dir\w.wdx, exists, and is added as kind 2. The zip goes to the archive installer
    // instead. With no parameters the dialog opens, and the empty answer ends the command there.
    const Case cases[] = {
        {{"type=wcx64", "file=C:\\p\\a.wcx64"}, {"add plugin 1 C:\\p\\a.wcx64"}},
        {{"file=\"%pw.wdx\""}, {"add plugin 2 C:\\dir\\w.wdx"}},
        {{"C:\\p\\x.wfx"}, {"add plugin 3 C:\\p\\x.wfx"}},
        {{"C:\\p\\pack.zip"}, {"install C:\\p\\pack.zip"}},
        // A kind without an existing file does nothing.
        {{"type=wlx"}, {}},
        {{"type=wlx", "file=C:\\p\\gone.wlx"}, {}},
        {{}, {"choose in C:\\dir\\"}},
    };
    for (const Case& c : cases)
    {
        window.calls.clear();
        commands.ExecuteCommand("cm_AddPlugin", c.params);
        // One row has no parameters, so front() is called only after the check for an empty list.
        EXPECT_EQ(window.calls, c.calls) << (c.params.empty() ? "(none)" : c.params.front());
    }
    window.calls.clear();
    // With an answer set, the chosen file takes the same route as one given by parameter and is
    // added as kind 3.
    window.chosenPlugin = "C:\\p\\x.wfx";
    commands.ExecuteCommand("cm_AddPlugin", {});
    EXPECT_EQ(window.calls, (std::vector<std::string>{"choose in C:\\dir\\", "add plugin 3 C:\\p\\x.wfx"}));
}

TEST_F(MiscCommandsTest, LoadListShowsTheListFlatAndAMissingEntryChangesNothing)
{
    window.existing = {"C:\\a.txt", "C:\\dir\\b.txt"};
    window.listFiles["C:\\list.txt"] = {"C:\\a.txt", "", "C:\\dir\\b.txt", "  "};
    // The first entry exists and the second does not. The expected empty call log shows that no
    // tree is built for the good entry either.
    window.listFiles["C:\\bad.txt"] = {"C:\\a.txt", "C:\\gone.txt"};

    commands.ExecuteCommand("cm_LoadList", {"filename=C:\\bad.txt"});
    EXPECT_EQ(window.messages, std::vector<std::string>{"error File \"C:\\gone.txt\" not found."});
    EXPECT_TRUE(window.active.events.empty());
    EXPECT_TRUE(window.calls.empty());

    window.messages.clear();
    // No filename and a filename that cannot be read give different messages.
    commands.ExecuteCommand("cm_LoadList", {});
    commands.ExecuteCommand("cm_LoadList", {"filename=C:\\none.txt"});
    EXPECT_EQ(window.messages,
              (std::vector<std::string>{"error Invalid filename", "error File \"C:\\none.txt\" not found."}));

    // Blank lines, as editors leave them, are no entries.
    window.messages.clear();
    commands.ExecuteCommand("cm_LoadList", {"filename=C:\\list.txt"});
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(window.calls, (std::vector<std::string>{"tree C:\\a.txt", "tree C:\\dir\\b.txt"}));
    // Guards the access to the first event below. Only the start of that event is compared, so the
    // rest of its text may change freely.
    ASSERT_EQ(window.active.events.size(), 1u);
    EXPECT_TRUE(window.active.events[0].starts_with("add ")) << window.active.events[0];
    EXPECT_EQ(window.activeNotebook.log.back(), "active active");
}

TEST_F(MiscCommandsTest, LogHelpAndChooserCommands)
{
    window.answer = std::nullopt; // Escape answers the proposed No
    commands.ExecuteCommand("cm_ClearLogFile", {});
    EXPECT_EQ(window.messages, std::vector<std::string>{"no? &Delete log file (C:\\log\\ravlen.log)"});
    EXPECT_TRUE(window.calls.empty());
    // Only an explicit Yes leads to the deletion. The first run, without an answer, asked the
    // question and left the call log empty.
    window.answer = TMsgAnswer::Yes;
    commands.ExecuteCommand("cm_ClearLogFile", {});
    commands.ExecuteCommand("cm_ViewLogFile", {});
    commands.ExecuteCommand("cm_HelpIndex", {});
    commands.ExecuteCommand("cm_Keyboard", {});
    commands.ExecuteCommand("cm_VisitHomePage", {});
    commands.ExecuteCommand("cm_NetworkDisconnect", {});
    // The address comes from kHomePageAddress, so changing that constant does not break this test.
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"delete C:\\log\\ravlen.log", "view C:\\log\\ravlen.log", "help /index.html",
                                        "help /shortcuts.html",
                                        std::string("browse ") + kHomePageAddress + " Ravlen Web Site", "disconnect"}));

    // The chosen command is remembered, proposed next time and run.
    window.calls.clear();
    window.chooserAnswer = "cm_HelpIndex";
    commands.ExecuteCommand("cm_DoAnyCmCommand", {});
    // An empty answer cancels the second chooser: it still proposes cm_HelpIndex, but no help call
    // follows and the remembered command stays.
    window.chooserAnswer.clear();
    commands.ExecuteCommand("cm_DoAnyCmCommand", {});
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"chooser cm_Refresh", "help /index.html", "chooser cm_HelpIndex"}));
    EXPECT_EQ(window.lastCommand, "cm_HelpIndex");
}

} // namespace
} // namespace commands::fakes
