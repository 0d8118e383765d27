/*
 * Checks the main window's action table against the commands that can be run by name. The fixture
 * fills an action list from the table and builds TMainCommands over it, with a window that fails
 * the test on any call except a warning. Commands that are not built yet must still answer, with
 * the text "not available yet", while for built ones the tests look at the action and its texts
 * and do not run them, apart from the tool bar item command. Other tests load translated texts or
 * the default hot keys and check that each named command has an enabled action.
 */
#include "config/DefaultHotkeys.h"
#include "foundation/Keyboard.h"
#include "main/commands/MainActions.h"
#include "main/commands/MainCommands.h"
#include "platform/framework/Actions.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <set>

namespace commands
{
namespace
{

// A window no command may reach: every call fails the test.
class TUnreachableMainWindow : public IMainWindow
{
public:
    // The members below share Fail with their own return type, so a command that gets through to
    // the window is reported whichever member it calls.
    IMainFileView& ActiveFrame() override { return Fail<IMainFileView&>(); }
    IMainFileView& NotActiveFrame() override { return Fail<IMainFileView&>(); }
    void CopyFiles(std::string_view, bool, int32_t) override { Fail<void>(); }
    void MoveFiles(std::string_view, bool, int32_t) override { Fail<void>(); }
    bool IsConfirmed(TFileOpConfirmation) const override { return Fail<bool>(); }
    bool UseTrash() const override { return Fail<bool>(); }
    bool ShowDeleteDialog(std::string_view, const filesources::IFileSourceRef&, int32_t&) override
    {
        return Fail<bool>();
    }
    bool ShowMkDir(std::string&) override { return Fail<bool>(); }
    // The one call that is allowed: the warning is how a command that is not built answers, so its
    // text is kept for the tests to compare.
    void MsgWarning(std::string_view text) override { warnings.emplace_back(text); }
    void MsgError(std::string_view) override { Fail<void>(); }
    TMsgAnswer MsgYesNoBox(std::string_view, bool) override { return Fail<TMsgAnswer>(); }
    IMainCommandLine& CommandLine() override { return Fail<IMainCommandLine&>(); }
    void SetClipboardText(std::string_view) override { Fail<void>(); }
    bool ResolveLnkTarget(std::string_view, std::string&) override { return Fail<bool>(); }
    bool IsMultiList(const filesources::IFileSourceRef&) const override { return Fail<bool>(); }
    bool IsLocalFileSystem(const filesources::IFileSourceRef&) const override { return Fail<bool>(); }
    bool IsArchive(const filesources::IFileSourceRef&) const override { return Fail<bool>(); }
    bool TrashAvailable(std::string_view) const override { return Fail<bool>(); }
    void SetRecycle(filesources::TFileSourceOperation&, bool) override { Fail<void>(); }
    void AddOperationToQueue(std::unique_ptr<filesources::TFileSourceOperation>, int32_t) override { Fail<void>(); }
    void AddOperation(std::unique_ptr<filesources::TFileSourceOperation>) override { Fail<void>(); }
    void ExecuteInMainThread(filesources::TFileSourceOperation&) override { Fail<void>(); }
    std::unique_ptr<filesources::TFiles> MakeTemporaryTree(std::string_view) override
    {
        return Fail<std::unique_ptr<filesources::TFiles>>();
    }
    filesources::IFileSourceRef LocalFileSystem() override { return Fail<filesources::IFileSourceRef>(); }

    std::vector<std::string> warnings;

private:
    // T may be a reference or a type with no natural default value, so nothing is returned. The
    // throw leaves the function instead, and that suits every return type.
    template <class T> T Fail() const
    {
        // Recorded before the throw, so the test fails even if the exception is caught on its way
        // out.
        ADD_FAILURE() << "a command that is not available reached the main window";
        throw std::logic_error("unreachable");
    }
};

// A command of the action table whose subsystem is not built yet; empty once every one is.
std::string SomeCommandNotBuilt()
{
    // The first such row in table order is taken, so the command that the tests use changes as
    // more of them are built.
    for (const TMainActionRec& rec : MainActions())
        if (!IsMainCommandBuilt("cm_" + std::string(rec.name)))
            return "cm_" + std::string(rec.name);
    return {};
}

class MainActionsTest : public ::testing::Test
{
protected:
    // Answers like a key, menu or button would: never "not found"; a command not built runs and says
    // "not available yet".
    void ExpectAnswers(const std::string& command, const char* where)
    {
        const framework::Action* action = commands.GetCommandAction(command);
        EXPECT_TRUE(action != nullptr && action->Enabled()) << where << " " << command;
        // A built command is not executed here, because it would go on to the window, where calls
        // fail. An enabled action is all that is asked of it.
        if (IsMainCommandBuilt(command))
            return;
        // Earlier calls may have left warnings; after clearing, exactly one must come from this
        // command.
        window.warnings.clear();
        EXPECT_EQ(commands.ExecuteCommand(command, {}), cerSuccess) << where << " " << command;
        EXPECT_EQ(window.warnings, std::vector<std::string>{"not available yet"}) << where << " " << command;
    }

    // Fills the list and returns it, so that this can happen inside the initialiser of commands,
    // before TMainCommands receives the list.
    static framework::ActionList& Filled(framework::ActionList& list)
    {
        // The predicate tells which rows are built; a row that is not gets "not available yet" as
        // its long caption in place of the catalogue's hint.
        FillMainActionList(list, &IsMainCommandBuilt);
        return list;
    }

    // actions and window must stay above commands: members are initialised in this order, and the
    // initialiser of commands uses both.
    framework::ActionList actions;
    TUnreachableMainWindow window;
    TMainCommands commands{window, &Filled(actions)};
};

TEST_F(MainActionsTest, EveryRowIsOneActionAndOneCommand)
{
    std::set<std::string> names;
    for (const TMainActionRec& rec : MainActions())
    {
        // insert reports false in second for a name that is already in the set, which finds
        // duplicate rows.
        EXPECT_TRUE(names.insert(std::string(rec.name)).second) << "twice: " << rec.name;
        EXPECT_FALSE(rec.caption.Text().empty()) << rec.name;
        EXPECT_FALSE(rec.hint.Text().empty()) << rec.name;
        // The catalogue identifier follows from the row's name: Copy needs
        // "TfrmMain.actCopy.Caption" and "TfrmMain.actCopy.Hint". A row tied to another row's text
        // fails here.
        EXPECT_EQ(rec.caption.Identifier(), "TfrmMain.act" + std::string(rec.name) + ".Caption");
        EXPECT_EQ(rec.hint.Identifier(), "TfrmMain.act" + std::string(rec.name) + ".Hint");
        // The category must lie between 1 and 23. Index 0 is the name All, and 24 is past the end
        // of the category names.
        EXPECT_GT(rec.category, 0) << rec.name;
        EXPECT_LT(rec.category, 24) << rec.name;
        const std::string command = "cm_" + std::string(rec.name);
        framework::Action* action = commands.GetCommandAction(command);
        // An assertion, not an expectation, since the action is dereferenced right after it.
        ASSERT_NE(action, nullptr) << command;
        EXPECT_EQ(action->Tag(), rec.category) << command;
        // Enabled: its key, menu item and button reach the command, which says it is not there yet.
        EXPECT_TRUE(action->Enabled()) << command;
        if (!IsMainCommandBuilt(command))
        {
            EXPECT_EQ(commands.GetCommandCaption(command, cctLong), "not available yet") << command;
            window.warnings.clear();
            // A parameter is passed to show that it makes no difference to a command that is not
            // built.
            EXPECT_EQ(commands.ExecuteCommand(command, {"side=left"}), cerSuccess) << command;
            EXPECT_EQ(window.warnings, std::vector<std::string>{"not available yet"}) << command;
        }
    }
    // The exact number of rows: adding a row to the table or removing one means changing this
    // number as well.
    EXPECT_EQ(names.size(), 216u);
    for (const char* built :
         {"cm_Copy", "cm_CopyNoAsk", "cm_Rename", "cm_RenameNoAsk", "cm_MakeDir", "cm_Delete", "cm_Wipe"})
    {
        EXPECT_TRUE(IsMainCommandBuilt(built)) << built;
        // Cuts off the three characters of "cm_", so "cm_CopyNoAsk" is looked up in the table as
        // "CopyNoAsk". A built command must show the hint of its own row.
        const std::string name = std::string(built).substr(3);
        EXPECT_EQ(commands.GetCommandCaption(built, cctLong), FindMainAction(name)->hint.Text()) << built;
    }
    EXPECT_EQ(commands.ExecuteCommand("cm_NoSuchCommand", {}), cerNotFound);
    // The comment editor's command, not the main window's.
    EXPECT_EQ(commands.ExecuteCommand("cm_SaveDescription", {}), cerNotFound);
}

TEST_F(MainActionsTest, CaptionsAndHintsFollowTheLanguageFile)
{
    // What the language load does for the catalogue's texts.
    for (const auto& [identifier, text] :
         {std::pair{"TfrmMain.actCopy.Caption", "&Kopieren"}, std::pair{"TfrmMain.actCopy.Hint", "Dateien kopieren"},
          std::pair{"TfrmMain.actSortByName.Caption", "Nach &Name"}})
    {
        // Returns null for an identifier the catalogue does not have, so a renamed text stops the
        // test here.
        foundation::ResourceString* string = foundation::FindResourceString(identifier);
        ASSERT_NE(string, nullptr) << identifier;
        EXPECT_TRUE(string->SetTranslation(text));
    }
    framework::ActionList translated;
    // The list is filled while the translations are in place, since the texts are taken over at
    // this moment.
    FillMainActionList(translated, &IsMainCommandBuilt);
    TMainCommands german{window, &translated};
    // Resets the shared catalogue before the checks. The German texts below must therefore come
    // from the filled list, and later tests start in English again.
    foundation::ResetResourceStrings();

    // The short caption drops the ampersand that marks the access key: "&Kopieren" becomes
    // "Kopieren".
    EXPECT_EQ(german.GetCommandCaption("cm_Copy", cctShort), "Kopieren");
    EXPECT_EQ(german.GetCommandCaption("cm_Copy", cctLong), "Dateien kopieren");
    EXPECT_EQ(german.GetCommandCaption("cm_SortByName", cctShort), "Nach Name");
    // Untranslated texts stay English; a command not built keeps its "not available yet".
    EXPECT_EQ(german.GetCommandCaption("cm_Delete", cctLong), "Delete files");
    if (const std::string notBuilt = SomeCommandNotBuilt(); !notBuilt.empty())
    {
        EXPECT_EQ(german.GetCommandCaption(notBuilt, cctLong), "not available yet") << notBuilt;
    }
    // The fixture filled its own list before the translation was set, so that list is still
    // English.
    EXPECT_EQ(commands.GetCommandCaption("cm_Copy", cctShort), "Copy");
}

TEST_F(MainActionsTest, ToolbarItemCommandRunsByNameButIsNeverListed)
{
    rtl::TStringList list;
    commands.GetCommandsList(list);
    EXPECT_EQ(list.IndexOf("cm_ExecuteToolbarItem"), -1);
    EXPECT_NE(list.IndexOf("cm_Copy"), -1);
    // Only cerNotFound is ruled out. The call has no parameters, and the test leaves open which
    // other result it gives.
    EXPECT_NE(commands.ExecuteCommand("cm_ExecuteToolbarItem", {}), cerNotFound);
}

TEST_F(MainActionsTest, WithoutItsActionACommandNotBuiltWarnsInsteadOfSucceedingSilently)
{
    const std::string notBuilt = SomeCommandNotBuilt();
    if (notBuilt.empty())
        GTEST_SKIP() << "every command is built";
    // Without an action list there is no action to carry the text, so the warning has to come from
    // the command itself.
    TMainCommands bare{window, nullptr};
    EXPECT_EQ(bare.ExecuteCommand(notBuilt, {}), cerSuccess) << notBuilt;
    EXPECT_EQ(window.warnings, std::vector<std::string>{"not available yet"});
}

TEST_F(MainActionsTest, DefaultHotKeysOfMainNameActions)
{
    foundation::InitKeyboard();
    config::TMemoryConfigFiles files;
    config::TConfigHotkeyFiles hotkeyFiles{files};
    hotkeys::THotKeyManager manager{hotkeyFiles, "1.0"};
    std::string name = "shortcuts.scf";
    // Fills the manager with the built-in hot keys; the tests on the form below mean nothing
    // unless this succeeds.
    ASSERT_TRUE(config::AddDefaultHotkeys(manager, files, "C:\\cfg\\", name));
    const hotkeys::THMForm* form = manager.Forms().Find("Main");
    ASSERT_NE(form, nullptr);
    // Starts with the form's own keys, and the inner loop below adds one for each control key: 3
    // own keys and controls with 2 and 4 would give 9.
    size_t count = form->Hotkeys.Count();
    for (size_t i = 0; i < form->Hotkeys.Count(); ++i)
        ExpectAnswers(form->Hotkeys[i].Command, "hot key");
    for (size_t c = 0; c < form->Controls.Count(); ++c)
        for (size_t i = 0; i < form->Controls[c].Hotkeys.Count(); ++i, ++count)
            ExpectAnswers(form->Controls[c].Hotkeys[i].Command, "control hot key");
    // Guards against an empty or nearly empty set of defaults, with which the loops would pass
    // without checking much.
    EXPECT_GT(count, 100u);
}

TEST_F(MainActionsTest, DefaultBarsAndFunctionKeysNameActions)
{
    // The main and middle tool bars' built-in buttons and the function-key bar's commands.
    for (const char* command : {"cm_Refresh",
                                "cm_RunTerm",
                                "cm_Options",
                                "cm_BriefView",
                                "cm_ColumnsView",
                                "cm_ThumbnailsView",
                                "cm_FlatView",
                                "cm_ViewHistoryPrev",
                                "cm_ViewHistoryNext",
                                "cm_MarkPlus",
                                "cm_MarkMinus",
                                "cm_MarkInvert",
                                "cm_PackFiles",
                                "cm_ExtractFiles",
                                "cm_NetworkConnect",
                                "cm_Search",
                                "cm_MultiRename",
                                "cm_SyncDirs",
                                "cm_CopyFullNamesToClip",
                                "cm_View",
                                "cm_Edit",
                                "cm_Copy",
                                "cm_Rename",
                                "cm_MakeDir",
                                "cm_Delete",
                                "cm_Exit"})
        ExpectAnswers(command, "bar");
}

} // namespace
} // namespace commands
