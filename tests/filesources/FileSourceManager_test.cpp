/*
 * Tests how the file source manager keeps a register of live sources, finds them by class and
 * address, and decides how a copy or move between two sources is to run. Sources enter the
 * register when they are created and leave it when their last reference goes, so most tests drive
 * it by making and resetting references. The base fixture redirects the debug log into a list and
 * notes the register's size before a test, then checks that the size is the same afterwards. The
 * consult tests fill one parameter record, pass it through ConsultBeforeOperate and sometimes on
 * to ConsultOperation, and read the verdict from that same record.
 */
#include "TestFileSources.h"
#include "filesources/FileSourceManager.h"
#include "filesources/Services.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace
{

using namespace filesourcestest;

// Guards g_logLines while lines are added and counted, since the racing test creates and releases
// sources on four threads and the sink may be called from them.
std::mutex g_logLock;
std::vector<std::string> g_logLines;

// Copies the text into a string of its own, because a string_view only borrows it and the line is
// compared long after the call.
void CaptureLog(std::string_view line)
{
    std::lock_guard lock(g_logLock);
    g_logLines.emplace_back(line);
}

class FileSourceManagerTest : public testing::Test
{
protected:
    // The log and the list of destroyed names are shared by the tests, and the tests compare them
    // exactly, so leftovers from an earlier test would break them.
    void SetUp() override
    {
        g_logLines.clear();
        DestroyedSources().clear();
        SetDebugLogSink(&CaptureLog);
        m_countBefore = FileSourceManager()->GetCount();
    }
    void TearDown() override
    {
        SetDebugLogSink(nullptr);
        // The test body's locals are gone by now and have dropped their references, so a higher
        // count means that a source was leaked or did not unregister.
        EXPECT_EQ(FileSourceManager()->GetCount(), m_countBefore) << "every source left the registry";
    }
    // Counts lines equal to the whole text, not lines containing it, so a changed message makes an
    // expected count fall to zero.
    static size_t LogCount(std::string_view line)
    {
        std::lock_guard lock(g_logLock);
        return static_cast<size_t>(std::count(g_logLines.begin(), g_logLines.end(), line));
    }

    // Size of the shared register before the test. Counts are compared with this value plus the
    // test's own sources, so the tests do not depend on the register starting empty.
    int m_countBefore = 0;
};

TEST_F(FileSourceManagerTest, RegistryFollowsTheSourcesLives)
{
    TFileSourceManager& manager = *FileSourceManager();
    IFileSourceRef first = rtl::MakeRef<TTestFileSource>("first", "arc://one");
    IFileSourceRef second = rtl::MakeRef<TTestFileSource>("second", "arc://two");
    EXPECT_EQ(manager.GetCount(), m_countBefore + 2);
    // If the register held a counted reference, the count would be 2 here and the Reset below
    // would not destroy the source.
    EXPECT_EQ(first->GetRefCount(), 1) << "the registration holds no reference";

    first.Reset();
    EXPECT_EQ(manager.GetCount(), m_countBefore + 1);
    EXPECT_EQ(DestroyedSources(), std::vector<std::string>{"first"});
    // The address of the destroyed source must stop resolving at once, while the other entry stays
    // reachable.
    EXPECT_FALSE(manager.Find<TTestFileSource>("arc://one"));
    EXPECT_TRUE(manager.Find<TTestFileSource>("arc://two") == second);

    second.Reset();
    EXPECT_EQ(DestroyedSources(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(LogCount("Error: Cannot remove file source - manager already destroyed!"), 0u);
}

TEST_F(FileSourceManagerTest, FindByClassAndAddress)
{
    TFileSourceManager& manager = *FileSourceManager();
    IFileSourceRef base = rtl::MakeRef<TTestFileSource>("base", "ftp://Host");
    IFileSourceRef derived = rtl::MakeRef<TDerivedTestFileSource>("derived", "zip://Archive.zip");
    IFileSourceRef local = rtl::MakeRef<TOtherTestFileSource>();

    EXPECT_TRUE(manager.Find<TTestFileSource>("ftp://Host") == base);
    // Addresses are compared with case by default. Passing false as the second argument, as in the
    // next check, makes the lookup ignore it.
    EXPECT_FALSE(manager.Find<TTestFileSource>("ftp://host"));
    EXPECT_TRUE(manager.Find<TTestFileSource>("FTP://HOST", false) == base);
    EXPECT_TRUE(manager.Find<TTestFileSource>("zip://Archive.zip") == derived) << "a descendant of the class";
    EXPECT_FALSE(manager.Find<TDerivedTestFileSource>("ftp://Host")) << "not an ancestor";
    EXPECT_TRUE(manager.Find<TOtherTestFileSource>("") == local) << "the local kind has an empty address";
    // The source found just above has this same empty address but is not of this class, so both
    // class and address have to match.
    EXPECT_FALSE(manager.Find<TTestFileSource>(""));

    // This form takes the class as a run-time value. Asking for the common base class lets a
    // source of a more derived class match.
    const IFileSourceRef found = manager.Find(TFileSourceClass::Of<TFileSource>(), "zip://archive.zip", false);
    EXPECT_TRUE(found == derived);
    // One reference is held by derived and one by found. The temporary results of the earlier
    // lookups have already released theirs.
    EXPECT_EQ(derived->GetRefCount(), 2) << "Find hands out one counted reference";
}

TEST_F(FileSourceManagerTest, SecondRegistrationIsRefused)
{
    TFileSourceManager& manager = *FileSourceManager();
    auto source = rtl::MakeRef<TTestFileSource>("twice");
    // The source registered itself when it was made, so this is its second registration. It must
    // be logged and leave the count at one, not add a duplicate entry.
    manager.Add(*source);
    EXPECT_EQ(manager.GetCount(), m_countBefore + 1);
    EXPECT_EQ(LogCount("Error: File source already exists in manager!"), 1u);
}

TEST_F(FileSourceManagerTest, ManagerEndingFirstLeavesSourcesAlone)
{
    auto source = rtl::MakeRef<TTestFileSource>("survivor");
    {
        // A second, short-lived manager that also lists the source. It ends at the closing brace
        // while the source is still alive and still registered with the shared manager.
        TFileSourceManager another;
        another.Add(*source);
        EXPECT_EQ(another.GetCount(), 1);
    }
    EXPECT_EQ(LogCount("Warning: Destroying manager with existing file sources!"), 1u);
    // The ending manager must not release a reference it never took: the count stays 1 and the
    // source is not destroyed until the test's own reference goes.
    EXPECT_EQ(source->GetRefCount(), 1);
    EXPECT_TRUE(DestroyedSources().empty());
}

// Sources created, found and released on several threads at once: under the sanitizers a source
// handed out while it is being destroyed, or destroyed twice, shows up here.
TEST_F(FileSourceManagerTest, FindRacesWithTheLastRelease)
{
    TFileSourceManager& manager = *FileSourceManager();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&manager, t]
            {
                for (int i = 0; i < 300; ++i)
                {
                    IFileSourceRef own = rtl::MakeRef<TTestFileSource>("race", "race://" + std::to_string(i % 3));
                    // Dropped before the lookup, so a hit can only be a source that another thread
                    // created. The reference from Find may then turn out to be the last one, which
                    // moves the destruction to this thread.
                    own.Reset();
                    if (IFileSourceRef other = manager.Find<TTestFileSource>("race://" + std::to_string((i + t) % 3)))
                    {
                        // Other threads may change the count at the same moment, so only a lower
                        // bound can be checked: the reference held here keeps it above zero.
                        EXPECT_GT(other->GetRefCount(), 0);
                    }
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    // 4 threads times 300 rounds give 1200 sources, each destroyed exactly once. The list is read
    // only after the joins, when no thread can still add to it.
    EXPECT_EQ(DestroyedSources().size(), 1200u);
}

class ConsultTest : public FileSourceManagerTest
{
protected:
    // Fills in just the question and leaves the result fields at their defaults, so what the tests
    // read there comes from the consult calls.
    static TFileSourceConsultParams Params(TFileSourceOperationType type, const IFileSourceRef& source,
                                           const IFileSourceRef& target, std::string targetPath = "\\target\\")
    {
        TFileSourceConsultParams params;
        params.OperationType = type;
        params.SourceFileSource = source;
        params.TargetFileSource = target;
        params.TargetPath = std::move(targetPath);
        return params;
    }
};

TEST_F(ConsultTest, CopyTable)
{
    const TFileSourceOperationTypes copyOnly{fsoCopy}, outOnly{fsoCopyOut}, inOnly{fsoCopyIn}, none{};
    IFileSourceRef local = rtl::MakeRef<TTestFileSource>("local", "", copyOnly + inOnly + outOnly);
    IFileSourceRef archive = rtl::MakeRef<TTestFileSource>("archive", "zip://a", outOnly + inOnly);
    IFileSourceRef otherLocal = rtl::MakeRef<TTestFileSource>("other", "", copyOnly);
    IFileSourceRef closed = rtl::MakeRef<TTestFileSource>("closed", "x://", none);

    // One row holds the question and the expected answer. A null resultSource means that no source
    // is chosen to run the operation.
    struct Case
    {
        const char* what;
        IFileSourceRef source;
        IFileSourceRef target;
        const char* targetPath;
        TFileSourceConsultResult result;
        TFileSourceOperationType kind;
        IFileSourceRef resultSource;
        bool throughTemporaryCopy;
    };
    // With both sides able to copy out and in, the source side copies out through a temporary
    // copy, in either direction. Equal addresses do not make two objects one source, so otherLocal
    // to local is refused. A target path starting with .. is settled on the source: the archive
    // row is supported even without fsoCopy, and the last row names closed as the result source
    // although there is no target.
    const Case cases[] = {
        {"same source", local, local, "\\t\\", fcrSupported, fsoCopy, local, false},
        {"copy out of an archive", archive, local, "\\t\\", fcrSupported, fsoCopyOut, archive, true},
        {"copy in from the local side", local, archive, "\\t\\", fcrSupported, fsoCopyOut, local, true},
        {"two objects with equal addresses", otherLocal, local, "\\t\\", fcrUnsupported, fsoCopy, nullptr, false},
        {"neither side can", closed, otherLocal, "\\t\\", fcrUnsupported, fsoCopy, nullptr, false},
        {"no target", local, nullptr, "\\t\\", fcrUnsupported, fsoCopy, nullptr, false},
        {"a parent path", archive, local, "..\\sub", fcrSupported, fsoCopy, archive, false},
        {"a parent path, no target", closed, nullptr, "..\\", fcrUnsupported, fsoCopy, closed, false},
    };
    TFileSourceManager& manager = *FileSourceManager();
    for (const Case& c : cases)
    {
        TFileSourceConsultParams params = Params(fsoCopy, c.source, c.target, c.targetPath);
        manager.ConsultBeforeOperate(params);
        EXPECT_EQ(params.ResultTargetPath, c.targetPath) << c.what;
        // Runs on the record the first consult has filled, so the checks below also show that the
        // second pass leaves the target path as it was.
        manager.ConsultOperation(params);
        EXPECT_EQ(params.Result, c.result) << c.what;
        EXPECT_EQ(params.ResultOperationType, c.kind) << c.what;
        EXPECT_TRUE(params.ResultFileSource == c.resultSource) << c.what;
        EXPECT_EQ(params.ThroughTemporaryCopy, c.throughTemporaryCopy) << c.what;
        EXPECT_EQ(params.ResultTargetPath, c.targetPath) << c.what;
    }
}

TEST_F(ConsultTest, MoveTable)
{
    const TFileSourceOperationTypes move{fsoMove}, outIn{fsoCopyOut, fsoCopyIn};
    IFileSourceRef disk = rtl::MakeRef<TTestFileSource>("disk", "", move);
    IFileSourceRef disk2 = rtl::MakeRef<TTestFileSource>("disk2", "", move);
    IFileSourceRef noMove = rtl::MakeRef<TTestFileSource>("noMove", "", outIn);
    IFileSourceRef archive = rtl::MakeRef<TTestFileSource>("archive", "zip://a", move + outIn);

    struct Case
    {
        const char* what;
        IFileSourceRef source;
        IFileSourceRef target;
        TFileSourceConsultResult result;
    };
    // Unlike a copy, a move between two objects with equal addresses is supported when both can
    // move, as with disk and disk2. Across addresses, one side must copy out and the other copy
    // in: archive to noMove can do that, but archive to disk cannot, because disk only has
    // fsoMove.
    const Case cases[] = {
        {"equal addresses, both move", disk, disk2, fcrSupported},
        {"equal addresses, one cannot move: copy out and in", noMove, archive, fcrByCopyOutIn},
        {"equal addresses, no way", disk, noMove, fcrUnsupported},
        {"other address", archive, disk, fcrUnsupported},
        {"other address, copy out and in", archive, noMove, fcrByCopyOutIn},
        {"no target", disk, nullptr, fcrUnsupported},
    };
    TFileSourceManager& manager = *FileSourceManager();
    for (const Case& c : cases)
    {
        TFileSourceConsultParams params = Params(fsoMove, c.source, c.target);
        manager.ConsultBeforeOperate(params);
        EXPECT_EQ(params.Result, c.result) << c.what;
        // The type stays fsoMove even when the move is refused or done by copying out and in; only
        // Result tells these apart.
        EXPECT_EQ(params.ResultOperationType, fsoMove) << c.what;
    }
}

// A processor that records who asked it and can settle the matter.
class TRecordingProcessor : public TFileSourceProcessor
{
public:
    void ConsultBeforeOperate(TFileSourceConsultParams& params) override
    {
        sides.push_back(params.Side);
        asked.push_back(params.AskedFileSource);
        partners.push_back(params.PartnerFileSource);
        // Side is 0 when the source is asked and 1 when the target is. Only the target's turn
        // changes the verdict here.
        if (params.Side == 1 && turnAround)
        {
            params.Result = fcrSupported;
            params.ResultOperationType = fsoCopyIn;
            params.ResultFileSource = params.AskedFileSource;
        }
        params.Handled = handle;
    }
    // Adds 10 so that one list shows both kinds of call in order: 1 is the target in the first
    // consult, 11 the target in the second.
    void ConsultOperation(TFileSourceConsultParams& params) override { sides.push_back(10 + params.Side); }

    std::vector<int> sides;
    // These are counted references, so the processor keeps the sources it has seen alive until it
    // is reset.
    std::vector<IFileSourceRef> asked, partners;
    bool handle = false;
    bool turnAround = false;
};

// Global because GetProcessor hands out a plain pointer to it, shared by the sources of the class
// below. Each use has to reset it first.
TRecordingProcessor g_recordingProcessor;

class TProcessedFileSource : public TTestFileSource
{
public:
    using TTestFileSource::TTestFileSource;
    TFileSourceProcessor* GetProcessor() const override { return &g_recordingProcessor; }
};

TEST_F(ConsultTest, TargetIsAskedUnlessTheSourceSettledIt)
{
    // Has no operations at all, so the default rules cannot support the copy and the target gets
    // its turn.
    IFileSourceRef source = rtl::MakeRef<TTestFileSource>("plain", "p://", TFileSourceOperationTypes{});
    IFileSourceRef target = rtl::MakeRef<TProcessedFileSource>("processed", "q://");
    g_recordingProcessor = {};
    g_recordingProcessor.turnAround = true;
    TFileSourceConsultParams params = Params(fsoCopy, source, target);
    FileSourceManager()->ConsultBeforeOperate(params);
    EXPECT_EQ(g_recordingProcessor.sides, std::vector<int>{1}) << "asked after the default said no";
    EXPECT_TRUE(g_recordingProcessor.asked[0] == target);
    EXPECT_TRUE(g_recordingProcessor.partners[0] == source);
    EXPECT_EQ(params.Result, fcrSupported);
    EXPECT_EQ(params.ResultOperationType, fsoCopyIn);
    EXPECT_TRUE(params.ResultFileSource == target);

    // The second consult keeps that verdict and asks both sides again.
    FileSourceManager()->ConsultOperation(params);
    // Only the target carries the recording processor, so the source's turn leaves no entry in
    // either consult.
    EXPECT_EQ(g_recordingProcessor.sides, (std::vector<int>{1, 11}));
    EXPECT_EQ(params.ResultOperationType, fsoCopyIn);

    // A source side that handles the question keeps the target out of it.
    g_recordingProcessor = {};
    g_recordingProcessor.handle = true;
    // The roles are swapped: the recording source is now side 0, and its Handled flag must stop
    // the consult before side 1.
    TFileSourceConsultParams settled = Params(fsoMove, target, source);
    FileSourceManager()->ConsultBeforeOperate(settled);
    EXPECT_EQ(g_recordingProcessor.sides, std::vector<int>{0});
    // Releases the references recorded above. Without this the global processor would keep both
    // sources registered and the count check in TearDown would fail.
    g_recordingProcessor = {};
}

// The twin has the same address and abilities but is another object, the mover is the same object
// but cannot copy, and a null partner gives false.
TEST(IsSameFileSourceForCopyTest, NeedsOneObjectThatCopies)
{
    IFileSourceRef copier = rtl::MakeRef<TTestFileSource>("c", "Net://Host", TFileSourceOperationTypes{fsoCopy});
    IFileSourceRef twin = rtl::MakeRef<TTestFileSource>("t", "Net://Host", TFileSourceOperationTypes{fsoCopy});
    IFileSourceRef mover = rtl::MakeRef<TTestFileSource>("m", "", TFileSourceOperationTypes{fsoMove});
    EXPECT_TRUE(IsSameFileSourceForCopy(copier, copier));
    EXPECT_FALSE(IsSameFileSourceForCopy(copier, twin));
    EXPECT_FALSE(IsSameFileSourceForCopy(mover, mover));
    EXPECT_FALSE(IsSameFileSourceForCopy(copier, nullptr));
}

} // namespace
