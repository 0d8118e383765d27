#include "filesources/FileSourceOperationKinds.h"
#include "filesources/OperationTestSupport.h"
#include "filesources/OperationsManager.h"
#include "foundation/PathUtils.h"
#include "main/window/CopyMoveLogic.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mainwindow
{
void PrintTo(const TDestination& destination, std::ostream* out)
{
    *out << '"' << destination.path << "\" + \"" << destination.mask << '"';
}
} // namespace mainwindow

namespace
{

using namespace filesources;
using namespace mainwindow;

std::unique_ptr<TFiles> MakeFiles(const std::string& folder, const std::vector<std::string>& names,
                                  bool directories = false)
{
    auto files = std::make_unique<TFiles>(folder);
    for (const std::string& name : names)
    {
        auto file = std::make_unique<TFile>(folder);
        file->SetName(name);
        file->SetAttributesProperty(TFileAttributesProperty::CreateOSAttributes(directories ? 0x10 : 0x20));
        files->Add(std::move(file));
    }
    return files;
}

// What the fake operations did, in the order they ran.
struct TRunLog
{
    std::mutex lock;
    std::vector<std::string> entries;
    void Add(std::string entry)
    {
        std::lock_guard guard(lock);
        entries.push_back(std::move(entry));
    }
    std::vector<std::string> Entries()
    {
        std::lock_guard guard(lock);
        return entries;
    }
};

// A copy of any kind that logs itself and, when told to, gives up halfway.
class TFakeCopyOperation : public TFileSourceCopyOperation
{
public:
    TFakeCopyOperation(TFileSourceOperationType kind, const IFileSourceRef& source, const IFileSourceRef& target,
                       const TFiles& files, std::string_view path, TRunLog& log, bool failHalfway)
        : TFileSourceCopyOperation(kind, source, target, files.Clone(), path)
        , m_log(log)
        , m_failHalfway(failHalfway)
    {
    }
    const char* ClassName() const noexcept override { return "TFakeCopyOperation"; }

protected:
    void MainExecute() override
    {
        if (m_failHalfway)
        {
            SetProgress(0.5);
            RaiseAbortOperation();
        }
        m_log.Add(Text());
    }

private:
    std::string Text() const
    {
        std::string text = std::to_string(GetID()) + " " + TargetPath() + RenameMask + " <";
        for (int i = 0; i < SourceFiles().GetCount(); ++i)
            text += " " + SourceFiles().GetItem(i)->GetFullPath();
        return text + " >";
    }
    TRunLog& m_log;
    bool m_failHalfway;
};

class TFakeMoveOperation : public TFileSourceMoveOperation
{
public:
    TFakeMoveOperation(const IFileSourceRef& source, const TFiles& files, std::string_view path)
        : TFileSourceMoveOperation(source, files.Clone(), path)
    {
    }
    const char* ClassName() const noexcept override { return "TFakeMoveOperation"; }

protected:
    void MainExecute() override {}
};

// A source of the kind the test names: what it offers, whether its paths are local and where its root is.
struct TFakeSourceSpec
{
    std::string address;
    TFileSourceOperationTypes operations{};
    TFileSourceProperties properties{};
    bool failCopy = false;
    // Offers copies but makes none, as a source that claims more than it has.
    bool createsNothing = false;
};

template <class Base> class TFakeSourceOf : public Base
{
public:
    TFakeSourceOf(TFakeSourceSpec spec, TRunLog& log)
        : Base("TFakeSource")
        , m_spec(std::move(spec))
        , m_log(log)
    {
    }
    std::string GetCurrentAddress() const override { return m_spec.address; }
    TFileSourceOperationTypes GetOperationsTypes() const override { return m_spec.operations; }
    TFileSourceProperties GetProperties() const override { return m_spec.properties; }
    TPathType GetPathType(std::string_view path) const override
    {
        return foundation::ClassifyPath(path) == foundation::PathKind::Absolute ? ptAbsolute : ptRelative;
    }
    std::string GetFileName(const TFile& file) const override { return "[" + file.GetName() + "]"; }
    std::unique_ptr<TFileSourceOperation> CreateCopyOperation(const TFiles& files, std::string_view path) override
    {
        return Copy(fsoCopy, Self(), Self(), files, path);
    }
    std::unique_ptr<TFileSourceOperation> CreateCopyInOperation(const IFileSourceRef& source, const TFiles& files,
                                                                std::string_view path) override
    {
        return Copy(fsoCopyIn, source, Self(), files, path);
    }
    std::unique_ptr<TFileSourceOperation> CreateCopyOutOperation(const IFileSourceRef& target, const TFiles& files,
                                                                 std::string_view path) override
    {
        return Copy(fsoCopyOut, Self(), target, files, path);
    }
    std::unique_ptr<TFileSourceOperation> CreateMoveOperation(const TFiles& files, std::string_view path) override
    {
        return std::make_unique<TFakeMoveOperation>(Self(), files, path);
    }

private:
    IFileSourceRef Self() { return IFileSourceRef(static_cast<IFileSource*>(this)); }
    std::unique_ptr<TFileSourceOperation> Copy(TFileSourceOperationType kind, const IFileSourceRef& source,
                                               const IFileSourceRef& target, const TFiles& files, std::string_view path)
    {
        if (m_spec.createsNothing)
            return nullptr;
        return std::make_unique<TFakeCopyOperation>(kind, source, target, files, path, m_log, m_spec.failCopy);
    }
    TFakeSourceSpec m_spec;
    TRunLog& m_log;
};

class TPlainSource : public TFileSource
{
protected:
    using TFileSource::TFileSource;
};

using TFakeLocalSource = TFakeSourceOf<TLocalFileSource>;
using TFakeRemoteSource = TFakeSourceOf<TPlainSource>;

template <class Source> IFileSourceRef MakeSource(TFakeSourceSpec spec, TRunLog& log)
{
    return IFileSourceRef(static_cast<IFileSource*>(new Source(std::move(spec), log)));
}

// The dialog as a script: each Execute takes the next answer (none: Cancel).
class TScriptedDialog : public ICopyMoveDialog
{
public:
    struct TAnswer
    {
        std::string destination;
        int32_t queue = 0;
    };
    struct TRecord
    {
        std::string question;
        std::string shownDestination;
        bool readOnly = false;
        bool queueFixed = false;
        int shown = 0;
        int optionsSet = 0;
    };

    TScriptedDialog(std::deque<std::optional<TAnswer>>& answers, TRecord& record)
        : m_answers(answers)
        , m_record(record)
    {
    }
    void SetQuestion(const std::string& text) override { m_record.question = text; }
    void SetDestination(const std::string& text, bool readOnly) override
    {
        m_record.shownDestination = text;
        m_record.readOnly = readOnly;
    }
    void FixModalQueue() override { m_record.queueFixed = true; }
    bool Execute() override
    {
        ++m_record.shown;
        if (m_answers.empty() || !m_answers.front())
            return false;
        m_current = *m_answers.front();
        m_answers.pop_front();
        return true;
    }
    std::string Destination() const override { return m_current.destination; }
    int32_t QueueIdentifier() const override { return m_record.queueFixed ? ModalQueueId : m_current.queue; }
    void SetOperationOptions(TFileSourceOperation&) override { ++m_record.optionsSet; }

private:
    std::deque<std::optional<TAnswer>>& m_answers;
    TRecord& m_record;
    TAnswer m_current;
};

class TFakeHost : public ICopyMoveHost
{
public:
    explicit TFakeHost(TRunLog& log)
        : m_log(log)
    {
    }
    std::unique_ptr<ICopyMoveDialog> CreateCopyMoveDialog(TCopyMoveKind, const IFileSourceRef&,
                                                          const TFileSourceOperationOptionsUIClass*) override
    {
        return std::make_unique<TScriptedDialog>(answers, dialog);
    }
    void Warning(const std::string& text) override { messages.push_back("warning: " + text); }
    void ErrorBox(const std::string& caption, const std::string& text) override
    {
        messages.push_back(caption + ": " + text);
    }
    bool LocalFolderExists(const IFileSourceRef& target, const std::string& path) override
    {
        return target && target->IsClass<TLocalFileSource>() && localFolders.contains(path);
    }
    TPreviousLocation PreviousLocation() override { return previous; }
    IFileSourceRef CreateTemporaryFileSource(std::string& rootFolder) override
    {
        rootFolder = "C:\\Temp\\rv1\\";
        temporary = MakeSource<TFakeLocalSource>({"", {fsoCopy, fsoCopyIn, fsoCopyOut}, {}}, m_log);
        return temporary;
    }
    std::function<void(const std::string&)> DeferredError() override
    {
        return [this](const std::string& text) { messages.push_back("later: " + text); };
    }
    TOperationsManager& Operations() override { return manager; }

    std::deque<std::optional<TScriptedDialog::TAnswer>> answers;
    TScriptedDialog::TRecord dialog;
    std::vector<std::string> messages;
    std::set<std::string> localFolders;
    TPreviousLocation previous;
    IFileSourceRef temporary;
    TOperationsManager manager;

private:
    TRunLog& m_log;
};

// The queue every operation joined, in the order they were added.
struct TQueueWatch
{
    explicit TQueueWatch(TOperationsManager& manager)
        : m_manager(manager)
    {
        manager.AddEventsListener({omevOperationAdded}, TOperationManagerEventNotify::Bind<&TQueueWatch::Added>(this));
    }
    ~TQueueWatch()
    {
        m_manager.RemoveEventsListener({omevOperationAdded},
                                       TOperationManagerEventNotify::Bind<&TQueueWatch::Added>(this));
    }
    void Added(TOperationsManagerItem& item, TOperationManagerEvent)
    {
        queues.push_back(item.Queue() ? item.Queue()->Identifier() : -100);
    }
    std::vector<int32_t> queues;

private:
    TOperationsManager& m_manager;
};

class CopyMoveRunTest : public operationstest::OperationFixture
{
protected:
    bool WaitForOperations()
    {
        return operationstest::WaitUntil([this] { return host.manager.GetOperationsCount() == 0; });
    }
    // Lets queued state notifications and the threads' ends arrive.
    void Settle()
    {
        operationstest::WaitUntil([] { return false; }, std::chrono::milliseconds(100));
    }

    TRunLog log;
    TFakeHost host{log};
    bool temporaryCopySucceeded = true;
    TCopyMoveRunner runner{host, temporaryCopySucceeded};
};

// --- The text the dialog starts with ---

struct TInitialCase
{
    TCopyMoveKind kind;
    std::vector<std::string> names;
    bool directories;
    std::string targetPath;
    std::string expected;
};

TEST(CopyMoveInitialDestination, FollowsTheKindAndTheFiles)
{
    const TInitialCase cases[] = {
        {TCopyMoveKind::Copy, {"a:b?.txt"}, false, "D:\\t\\", "D:\\t\\a%3Ab%3F.txt"},
        {TCopyMoveKind::Copy, {"one", "two"}, false, "D:\\t\\", "D:\\t\\*.*"},
        {TCopyMoveKind::Copy, {"dir"}, true, "D:\\t\\", "D:\\t\\*.*"},
        {TCopyMoveKind::Copy, {"dir"}, true, "", "dir"},
        {TCopyMoveKind::Move, {"a:b?.txt"}, false, "D:\\t\\", "D:\\t\\a:b?.txt"},
        {TCopyMoveKind::Move, {"dir"}, true, "", "*.*"},
        {TCopyMoveKind::Move, {"one", "two"}, false, "D:\\t\\", "D:\\t\\*.*"},
    };
    for (const TInitialCase& c : cases)
    {
        const auto files = MakeFiles("C:\\src\\", c.names, c.directories);
        EXPECT_EQ(InitialDestination(c.kind, *files, c.targetPath), c.expected) << c.names[0] << " to " << c.targetPath;
    }
}

// --- What an entered destination means ---

struct TDestinationCase
{
    const char* entered;
    int fileCount;
    bool localTarget;
    TDestination expected;
};

TEST(CopyMoveDestination, PathAndMaskOfTheEnteredText)
{
    TRunLog log;
    const IFileSourceRef local = MakeSource<TFakeLocalSource>({}, log);
    const IFileSourceRef remote = MakeSource<TFakeRemoteSource>({"remote://"}, log);
    const TLocalFolderExists folders = [](const IFileSourceRef& target, const std::string& path)
    { return target->IsClass<TLocalFileSource>() && path == "D:\\t\\existing"; };
    const TDestinationCase cases[] = {
        {"newname", 1, true, {"C:\\src\\", "newname"}},
        {"D:\\t\\", 1, true, {"D:\\t\\", "*.*"}},
        {"D:/t/", 2, true, {"D:\\t\\", "*.*"}},
        {"sub", 2, true, {"C:\\src\\sub", "*.*"}},
        {"sub", 1, true, {"C:\\src\\", "sub"}},
        {"D:\\t\\*", 1, true, {"D:\\t\\", "*.*"}},
        {"D:\\t\\*.bak", 2, true, {"D:\\t\\", "*.bak"}},
        {"D:\\t\\existing", 1, true, {"D:\\t\\existing", "*.*"}},
        {"..\\up\\n.txt", 1, true, {"C:\\up\\", "n.txt"}},
        {".\\x.txt", 1, true, {"C:\\src\\", "x.txt"}},
        {"sub\\f", 1, false, {"\\sub\\", "f"}},
        {"\\dir\\", 1, false, {"\\dir\\", "*.*"}},
    };
    for (const TDestinationCase& c : cases)
    {
        const auto files = MakeFiles("C:\\src\\", c.fileCount == 1 ? std::vector<std::string>{"a.txt"}
                                                                   : std::vector<std::string>{"a.txt", "b.txt"});
        EXPECT_EQ(GetDestinationPathAndMask(*files, c.localTarget ? local : remote, c.entered, "C:\\src\\", folders),
                  c.expected)
            << c.entered << " for " << c.fileCount;
    }
}

TEST(CopyMoveDestination, DotDotAtTheRootOfAnArchiveGoesBackToThePreviousSource)
{
    TRunLog log;
    // An archive is a local source whose root is not final; its files count from the archive's folder.
    const IFileSourceRef archive = MakeSource<TFakeLocalSource>({"C:\\arch\\a.zip"}, log);
    const IFileSourceRef local = MakeSource<TFakeLocalSource>({}, log);
    const TPreviousLocation previous{local, "C:\\arch"};
    const auto atRoot = MakeFiles("\\", {"in.txt"});
    struct
    {
        const char* entered;
        TDestination expected;
    } const cases[] = {
        {"..\\", {"C:\\arch\\", "*.*"}},
        {"..", {"C:\\arch\\", "*.*"}},
        {"..\\x.txt", {"C:\\arch\\", "x.txt"}},
        {"../deep/x.txt", {"C:\\arch\\", "x.txt"}},
    };
    for (const auto& c : cases)
    {
        IFileSourceRef target = archive;
        EXPECT_EQ(GetDestinationFromDialog(*atRoot, archive, target, c.entered, "C:\\arch\\", previous, {}), c.expected)
            << c.entered;
        EXPECT_TRUE(target && target->Equals(local)) << c.entered;
    }

    // Nowhere to go back to: no target at all.
    IFileSourceRef target = archive;
    EXPECT_EQ(GetDestinationFromDialog(*atRoot, archive, target, "..\\", "C:\\arch\\", {}, {}), TDestination{});
    EXPECT_FALSE(target);

    // Below the root ".." is an ordinary relative path and the target stays.
    const auto inFolder = MakeFiles("\\sub\\", {"in.txt"});
    target = archive;
    EXPECT_EQ(GetDestinationFromDialog(*inFolder, archive, target, "..\\", "C:\\arch\\", previous, {}),
              (TDestination{"C:\\", "*.*"}));
    EXPECT_TRUE(target->Equals(archive));

    // The root of a top-level source leads nowhere.
    const IFileSourceRef topLevel = MakeSource<TFakeLocalSource>({"", {}, {fspTopLevel}}, log);
    target = topLevel;
    EXPECT_EQ(GetDestinationFromDialog(*atRoot, topLevel, target, "..\\x", "C:\\src\\", previous, {}),
              (TDestination{"C:\\", "x"}));
    EXPECT_TRUE(target->Equals(topLevel));
}

TEST(CopyMoveQuestion, NamesOneFileAsTheSourceShowsItAndCountsMore)
{
    TRunLog log;
    const IFileSourceRef source = MakeSource<TFakeLocalSource>({}, log);
    EXPECT_EQ(
        ComposeOperationQuestion(rsMsgCpSel.Text(), rsMsgCpFldr.Text(), *MakeFiles("C:\\", {"a.txt"}), source.Get()),
        "Copy selected \"[a.txt]\"?");
    EXPECT_EQ(ComposeOperationQuestion(rsMsgRenSel.Text(), rsMsgRenFldr.Text(), *MakeFiles("C:\\", {"a", "b", "c"}),
                                       source.Get()),
              "Rename/move 3 selected files/directories?");
    try
    {
        ComposeOperationQuestion(rsMsgCpSel.Text(), rsMsgCpFldr.Text(), TFiles("C:\\"), source.Get());
        ADD_FAILURE() << "an empty list raises";
    }
    catch (const rtl::Exception& error)
    {
        EXPECT_EQ(error.Message(), "No files selected.");
    }
}

// --- The dialog loop ---

TEST_F(CopyMoveRunTest, ForbiddenCharactersKeepTheDialogOpenUntilAFolderIsAccepted)
{
    const IFileSourceRef source = MakeSource<TFakeLocalSource>({"", {fsoCopy}}, log);
    const auto files = MakeFiles("C:\\src\\", {"a.txt", "b.txt"});
    host.answers = {TScriptedDialog::TAnswer{"D:\\t*\\x\\", 2}, TScriptedDialog::TAnswer{"D:\\t\\", 2}};
    TQueueWatch watch(host.manager);

    EXPECT_TRUE(runner.CopyFileList(source, source, *files, "D:\\t\\", true, 0));
    ASSERT_TRUE(WaitForOperations());

    EXPECT_EQ(host.dialog.shown, 2);
    EXPECT_EQ(host.dialog.shownDestination, "D:\\t\\*.*");
    EXPECT_FALSE(host.dialog.readOnly);
    EXPECT_EQ(host.dialog.question, "Copy 2 selected files/directories?");
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"Invalid path: Path D:\\t*\\x\\ contains forbidden characters."}));
    EXPECT_EQ(watch.queues, (std::vector<int32_t>{2}));
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"1 D:\\t\\*.* < C:\\src\\a.txt C:\\src\\b.txt >"}));
    EXPECT_EQ(host.dialog.optionsSet, 1);
}

TEST_F(CopyMoveRunTest, ANameWithoutFolderEndsTheCallWhenTheTargetIsAnotherSource)
{
    const IFileSourceRef source = MakeSource<TFakeLocalSource>({"", {fsoCopy, fsoCopyOut}}, log);
    const IFileSourceRef other = MakeSource<TFakeLocalSource>({"", {fsoCopyIn}}, log);
    const auto files = MakeFiles("C:\\src\\", {"a.txt"});
    host.answers = {TScriptedDialog::TAnswer{"renamed.txt"}, TScriptedDialog::TAnswer{"D:\\t\\"}};

    EXPECT_FALSE(runner.CopyFileList(source, other, *files, "D:\\t\\", true, 0));
    EXPECT_EQ(host.dialog.shown, 1);
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Invalid path: You cannot change a target location!"}));
    EXPECT_EQ(host.manager.GetOperationsCount(), 0);

    // Inside one source the bare name is a rename in the same folder.
    host.messages.clear();
    host.answers = {TScriptedDialog::TAnswer{"renamed.txt"}};
    EXPECT_TRUE(runner.CopyFileList(source, source, *files, "", true, 0));
    ASSERT_TRUE(WaitForOperations());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"1 C:\\src\\renamed.txt < C:\\src\\a.txt >"}));
}

TEST_F(CopyMoveRunTest, CancelQueuesNothing)
{
    const IFileSourceRef source = MakeSource<TFakeLocalSource>({"", {fsoCopy, fsoMove}}, log);
    const auto files = MakeFiles("C:\\src\\", {"a.txt"});
    host.answers = {std::nullopt};
    EXPECT_FALSE(runner.CopyFileList(source, source, *files, "D:\\t\\", true, 0));
    host.answers = {std::nullopt};
    EXPECT_FALSE(runner.MoveFileList(source, source, *files, "D:\\t\\", true, 0));
    EXPECT_EQ(host.dialog.shown, 2);
    EXPECT_EQ(host.manager.GetOperationsCount(), 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CopyMoveRunTest, WithoutDialogTheInitialTextIsTheDestination)
{
    const IFileSourceRef source = MakeSource<TFakeLocalSource>({"", {fsoCopy}}, log);
    const auto files = MakeFiles("C:\\src\\", {"a.txt"});
    EXPECT_TRUE(runner.CopyFileList(source, source, *files, "D:\\t\\", false, 0));
    ASSERT_TRUE(WaitForOperations());
    EXPECT_EQ(host.dialog.shown, 0);
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"1 D:\\t\\a.txt < C:\\src\\a.txt >"}));
    EXPECT_FALSE(runner.CopyFileList(source, source, TFiles("C:\\src\\"), "D:\\t\\", false, 0));
}

TEST_F(CopyMoveRunTest, SourcesThatCannotExchangeFilesAreRefused)
{
    const IFileSourceRef source = MakeSource<TFakeLocalSource>({"", {fsoCopy}}, log);
    const IFileSourceRef other = MakeSource<TFakeRemoteSource>({"remote://", {fsoCopyIn}}, log);
    const auto files = MakeFiles("C:\\src\\", {"a.txt"});
    EXPECT_FALSE(runner.CopyFileList(source, other, *files, "\\t\\", true, 0));
    EXPECT_EQ(host.messages, (std::vector<std::string>{"warning: Function not supported!"}));
    EXPECT_EQ(host.dialog.shown, 0);
}

// --- Moves ---

TEST_F(CopyMoveRunTest, MoveConsultDecidesBeforeTheDialog)
{
    const auto files = MakeFiles("C:\\src\\", {"a.txt"});
    const IFileSourceRef local = MakeSource<TFakeLocalSource>({"", {fsoMove, fsoCopyOut, fsoCopyIn}}, log);
    const IFileSourceRef remote = MakeSource<TFakeRemoteSource>({"remote://", {fsoCopyIn}}, log);
    const IFileSourceRef mute = MakeSource<TFakeRemoteSource>({"mute://", {}}, log);
    EXPECT_FALSE(runner.MoveFileList(local, remote, *files, "\\t\\", true, 0));
    EXPECT_FALSE(runner.MoveFileList(local, mute, *files, "\\t\\", true, 0));
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"warning: Not implemented.", "warning: Function not supported!"}));
    EXPECT_EQ(host.dialog.shown, 0);
}

TEST_F(CopyMoveRunTest, MoveAsksAgainUntilThereIsATarget)
{
    const IFileSourceRef archive = MakeSource<TFakeRemoteSource>({"arc://", {fsoMove}}, log);
    const auto files = MakeFiles("\\", {"dir"}, true);
    host.answers = {TScriptedDialog::TAnswer{"..\\"}, TScriptedDialog::TAnswer{"\\sub\\new"}};
    TQueueWatch watch(host.manager);

    EXPECT_TRUE(runner.MoveFileList(archive, archive, *files, "", true, 0));
    ASSERT_TRUE(WaitForOperations());
    EXPECT_EQ(host.dialog.shownDestination, "*.*");
    EXPECT_EQ(host.dialog.question, "Rename/move selected \"[dir]\"?");
    EXPECT_EQ(host.dialog.shown, 2);
    EXPECT_EQ(host.messages, (std::vector<std::string>{": Invalid path"}));
    EXPECT_EQ(watch.queues, (std::vector<int32_t>{0}));
    EXPECT_EQ(host.dialog.optionsSet, 1);
}

// --- Two steps through the temporary folder ---

enum class TQueueMode
{
    Numbered,
    Free,
    Modal,
};

struct TTwoStepCase
{
    TQueueMode mode;
    bool firstFails;
};

class CopyMoveTwoStepTest
    : public CopyMoveRunTest
    , public ::testing::WithParamInterface<TTwoStepCase>
{
};

TEST_P(CopyMoveTwoStepTest, TheSecondStepRunsOnlyAfterAFinishedFirstStep)
{
    const TTwoStepCase c = GetParam();
    TFakeSourceSpec sourceSpec{"arc://", {fsoCopyOut}, {}, c.firstFails};
    if (c.mode == TQueueMode::Modal)
        sourceSpec.properties = {fspNoBackgroundCopyOut};
    const IFileSourceRef source = MakeSource<TFakeRemoteSource>(sourceSpec, log);
    const IFileSourceRef target = MakeSource<TFakeLocalSource>({"", {fsoCopyIn}}, log);
    const auto files = MakeFiles("\\docs\\", {"a.txt"});
    host.answers = {TScriptedDialog::TAnswer{"D:\\t\\new.txt", c.mode == TQueueMode::Numbered ? 3 : 0}};
    TQueueWatch watch(host.manager);

    const bool queued = runner.CopyFileList(source, target, *files, "D:\\t\\", true, 0);
    ASSERT_TRUE(WaitForOperations());
    Settle();

    EXPECT_TRUE(host.dialog.readOnly);
    EXPECT_EQ(host.dialog.queueFixed, c.mode == TQueueMode::Modal);
    const int32_t queue = c.mode == TQueueMode::Modal ? ModalQueueId : c.mode == TQueueMode::Numbered ? 3 : 1;
    const std::string told =
        "later: The copy into the temporary folder did not finish, so nothing was copied into \"D:\\t\\\".";
    // The first step keeps the names; the second renames on the way into the target.
    const std::string firstStep = "3 C:\\Temp\\rv1\\*.* < \\docs\\a.txt >";
    const std::string secondStep = "2 D:\\t\\new.txt < C:\\Temp\\rv1\\a.txt >";
    if (c.firstFails)
    {
        EXPECT_EQ(watch.queues, (std::vector<int32_t>{queue}));
        EXPECT_TRUE(log.Entries().empty());
        EXPECT_EQ(host.messages, (std::vector<std::string>{told}));
        // A modal run knows at once; a queued one has both steps made before it starts.
        EXPECT_EQ(queued, c.mode != TQueueMode::Modal);
    }
    else
    {
        EXPECT_EQ(watch.queues, (std::vector<int32_t>{queue, queue}));
        EXPECT_EQ(log.Entries(), (std::vector<std::string>{firstStep, secondStep}));
        EXPECT_TRUE(host.messages.empty());
        EXPECT_TRUE(queued);
    }
    if (c.mode == TQueueMode::Modal)
    {
        EXPECT_EQ(temporaryCopySucceeded, !c.firstFails);
    }
    EXPECT_EQ(host.dialog.optionsSet, 2);
    // Nothing holds the temporary folder once the steps are gone.
    EXPECT_EQ(host.temporary->GetRefCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(QueueModes, CopyMoveTwoStepTest,
                         ::testing::Values(TTwoStepCase{TQueueMode::Numbered, true},
                                           TTwoStepCase{TQueueMode::Numbered, false},
                                           TTwoStepCase{TQueueMode::Free, true}, TTwoStepCase{TQueueMode::Free, false},
                                           TTwoStepCase{TQueueMode::Modal, true},
                                           TTwoStepCase{TQueueMode::Modal, false}));

TEST_F(CopyMoveRunTest, ATargetThatMakesNoSecondStepGetsNoFirstStepEither)
{
    const IFileSourceRef source = MakeSource<TFakeRemoteSource>({"arc://", {fsoCopyOut}}, log);
    TFakeSourceSpec lying{"", {fsoCopyIn}};
    lying.createsNothing = true;
    const IFileSourceRef target = MakeSource<TFakeLocalSource>(lying, log);
    TQueueWatch watch(host.manager);
    EXPECT_FALSE(runner.CopyFileList(source, target, *MakeFiles("\\docs\\", {"a.txt"}), "D:\\t\\", false, 0));
    EXPECT_TRUE(watch.queues.empty());
    EXPECT_EQ(host.messages, (std::vector<std::string>{"warning: Not implemented."}));
    EXPECT_EQ(host.temporary->GetRefCount(), 1);
}

// Another operation queued behind the first step meanwhile still runs after the second step.
TEST_F(CopyMoveRunTest, TheSecondStepTakesItsPlaceRightBehindTheFirst)
{
    const IFileSourceRef source = MakeSource<TFakeRemoteSource>({"arc://", {fsoCopyOut}}, log);
    const IFileSourceRef target = MakeSource<TFakeLocalSource>({"", {fsoCopyIn, fsoCopy}}, log);
    const auto files = MakeFiles("\\docs\\", {"a.txt"});
    host.manager.GetOrCreateQueue(4)->Pause();
    ASSERT_TRUE(runner.CopyFileList(source, target, *files, "D:\\t\\", false, 4));
    ASSERT_TRUE(runner.CopyFileList(target, target, *MakeFiles("D:\\other\\", {"b.txt"}), "D:\\t\\", false, 4));
    host.manager.GetQueueByIdentifier(4)->UnPause();
    ASSERT_TRUE(WaitForOperations());
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].substr(0, 2), "3 ");
    EXPECT_EQ(entries[1].substr(0, 2), "2 ");
    EXPECT_EQ(entries[2], "1 D:\\t\\b.txt < D:\\other\\b.txt >");
}

} // namespace
