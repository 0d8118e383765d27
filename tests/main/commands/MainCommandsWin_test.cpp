// The directory commands over the real local file system and the session's temporary folder, and the
// context menu handed to the shell's menu factory.
#include "controls/OSFormHelpers.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceOperation.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/TestFolder.h"
#include "main/commands/MainCommands.h"
#include "main/commands/MainWindowServicesWin.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace commands
{
namespace
{

using namespace filesources;

// Hands the commands a view with no file under the cursor and an empty selection: CloneActiveFile
// gives null and CloneSelectedOrActiveFiles an empty list that still carries the path. The tests
// set source and path directly, and cursor collects the names passed to SetActiveFile. The other
// setters do nothing, so a command that navigates through them leaves no trace here.
class TLocalView : public IMainFileView
{
public:
    IFileSourceRef GetFileSource() const override { return source; }
    std::string GetCurrentPath() const override { return path; }
    std::unique_ptr<TFile> CloneActiveFile() const override { return nullptr; }
    std::unique_ptr<TFiles> CloneSelectedOrActiveFiles() const override { return std::make_unique<TFiles>(path); }
    void SetCurrentPath(std::string_view) override {}
    void SetActiveFile(std::string_view name) override { cursor.emplace_back(name); }
    void ChooseFileSystemFileSource(std::string_view) override {}
    void AddFileSource(const IFileSourceRef&, std::string_view) override {}
    void ChooseFileSource(std::string_view) override {}
    bool ChooseArchiveOrPlugin(const IFileSourceRef&, const TFile&) override { return false; }
    bool CanFocus() const override { return false; }
    void SetFocus() override {}

    IFileSourceRef source;
    std::string path;
    std::vector<std::string> cursor;
};

// A source that takes directories only by copying in, and records what it was given.
class TCopyInOnlySource : public TFileSource
{
public:
    TCopyInOnlySource()
        : TFileSource("TCopyInOnlySource")
    {
    }
    // Offering copying in and nothing else is what steers cm_MakeDir away from creating the
    // directory in place.
    TFileSourceOperationTypes GetOperationsTypes() const override { return {fsoCopyIn}; }
    std::unique_ptr<TFileSourceOperation> CreateCopyInOperation(const IFileSourceRef&, const TFiles& files,
                                                                std::string_view targetPath) override
    {
        // The list arrives by reference and is read during the call, so what the test needs later
        // is copied into strings here.
        rootPath = files.GetPath();
        // A list of any other length leaves the name empty and the flag false, so handing over
        // several entries fails the test's checks.
        firstName = files.GetCount() == 1 ? files[0]->GetName() : std::string();
        firstIsDirectory = files.GetCount() == 1 && files[0]->IsDirectory();
        target = targetPath;
        return nullptr; // nothing to run here: what it was handed is the point
    }
    std::string rootPath, firstName, target;
    bool firstIsDirectory = false;
};

// Answers the commands without showing a dialog: the directory prompt succeeds with the text in
// typed, and messages are gathered in one list, warnings and errors alike and without a prefix. A
// test must set typed before it runs cm_MakeDir.
class TLocalWindow : public TMainWindowServices
{
public:
    IMainFileView& ActiveFrame() override { return active; }
    IMainFileView& NotActiveFrame() override { return other; }
    void CopyFiles(std::string_view, bool, int32_t) override {}
    void MoveFiles(std::string_view, bool, int32_t) override {}
    bool IsConfirmed(TFileOpConfirmation) const override { return false; }
    bool UseTrash() const override { return false; }
    bool ShowMkDir(std::string& name) override
    {
        name = typed;
        return true;
    }
    void MsgWarning(std::string_view text) override { messages.emplace_back(text); }
    void MsgError(std::string_view text) override { messages.emplace_back(text); }
    // The command line is the main window's; these tests use none.
    IMainCommandLine& CommandLine() override { throw std::logic_error("no command line"); }

    TLocalView active, other;
    std::string typed;
    std::vector<std::string> messages;
};

TEST(MainCommandsWin, MakeDirOnTheLocalFileSystem)
{
    // The command runs the operation in the main thread, as the program's main window does.
    rtl::SetMainThread();
    testing_support::TestFolder folder;
    foundation::ForceDirectories(folder / "current");
    TLocalWindow window;
    window.active.source = TFileSystemFileSource::GetSharedInstance();
    window.active.path = folder / "current\\";
    window.other.source = window.active.source;
    TMainCommands commands(window, nullptr);

    // One command creates the three nested levels, and the name passed on to the view is that of
    // the last component, "c".
    window.typed = "a\\b\\c";
    EXPECT_EQ(commands.ExecuteCommand("cm_MakeDir", {}), cerSuccess);
    EXPECT_TRUE(foundation::DirectoryExists(folder / "current\\a\\b\\c"));
    EXPECT_EQ(window.active.cursor, (std::vector<std::string>{"c"})); // not in the folder: the cursor stays

    // The dot component is resolved against the current folder: "current\" plus "..\sibling" ends
    // up beside "current", not inside it.
    window.typed = "..\\sibling";
    commands.ExecuteCommand("cm_MakeDir", {});
    EXPECT_TRUE(foundation::DirectoryExists(folder / "sibling"));
    EXPECT_TRUE(window.messages.empty());
}

TEST(MainCommandsWin, MakeDirByCopyingInHandsTheTreeFromTheTemporaryFolder)
{
    TLocalWindow window;
    // The raw pointer is kept to read back what was recorded, so the view's reference has to hold
    // the source until the last check.
    auto* archive = new TCopyInOnlySource;
    window.active.source = archive;
    window.active.path = "\\inner\\";
    window.other.source = TFileSystemFileSource::GetSharedInstance();
    TMainCommands commands(window, nullptr);

    window.typed = "x\\y";
    commands.ExecuteCommand("cm_MakeDir", {});
    // For "x\y" the source is handed the top directory "x" alone, while the whole tree exists
    // below rootPath. That root is joined to "x\y" without a delimiter, so it has to end with one.
    EXPECT_EQ(archive->firstName, "x");
    EXPECT_TRUE(archive->firstIsDirectory);
    EXPECT_EQ(archive->target, "\\inner\\");
    EXPECT_TRUE(foundation::DirectoryExists(archive->rootPath + "x\\y"));
    // The null returned by CreateCopyInOperation is what produces this message.
    EXPECT_EQ(window.messages, (std::vector<std::string>{"Not implemented."}));

    window.messages.clear();
    for (const char* name : {"..\\x", "C:\\x"})
    {
        // Cleared before each name, so that a name still empty afterwards proves
        // CreateCopyInOperation was not reached. Each refused name adds one message, hence two in
        // the end.
        archive->firstName.clear();
        window.typed = name;
        commands.ExecuteCommand("cm_MakeDir", {});
        EXPECT_TRUE(archive->firstName.empty()) << name;
    }
    EXPECT_EQ(window.messages.size(), 2u);
}

TEST(MainCommandsWin, ContextMenuOfLocalFilesGoesToTheShellsMenuFactory)
{
    std::vector<std::string> shown;
    // The lambda holds shown by reference, so the factory has to be reset before this test's
    // locals go away. Returning null means there is no menu object to pop up, and the recorded
    // text is the whole result.
    controls::SetShellContextMenuFactory(
        [&shown](framework::Control*, std::unique_ptr<TFiles> files, bool background, int32_t menuKind,
                 std::function<void()>) -> std::unique_ptr<controls::IShellContextMenu>
        {
            std::string text = "background=" + std::to_string(background) + " kind=" + std::to_string(menuKind);
            for (int i = 0; i < files->GetCount(); ++i)
                text += " " + (*files)[i]->GetFullPath() + ((*files)[i]->IsDirectory() ? "\\" : "");
            shown.push_back(text);
            return nullptr;
        });
    TLocalWindow window;
    window.active.source = TFileSystemFileSource::GetSharedInstance();
    window.active.path = "C:\\work\\current\\";
    TMainCommands commands(window, nullptr);
    // Nothing selected: the current folder, as its parent's entry.
    commands.DoContextMenu(window.active, {10, 20}, false, true);
    // Both calls hand over the same folder entry. The third argument comes through as background,
    // and the fourth as the kind: true gives 1, false gives 0.
    commands.DoContextMenu(window.active, {10, 20}, true, false);
    controls::SetShellContextMenuFactory({});
    EXPECT_EQ(shown, (std::vector<std::string>{"background=0 kind=1 C:\\work\\current\\",
                                               "background=1 kind=0 C:\\work\\current\\"}));
}

} // namespace
} // namespace commands
