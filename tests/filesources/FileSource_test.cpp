/*
 * Runs test file sources through the behaviour they share: counted lifetime, default answers,
 * event listeners, child and parent references, listing, and lending a connection to one operation
 * at a time. The fixture sends debug log lines into a shared vector and empties the list of
 * destroyed sources before each test, so the tests can compare exact counts and orders. Many
 * checks sit just after an inner scope, because it is the end of that scope that drops the
 * references. The last three suites use no fixture and so look at neither the log nor the
 * destruction list.
 */
#include "TestFileSources.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceManager.h"
#include "filesources/Services.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <mutex>

namespace
{

using namespace filesourcestest;

// Held while a line is appended and while lines are counted, so a line logged by another thread
// can't reallocate the vector during a count.
std::mutex g_logLock;
std::vector<std::string> g_logLines;

void CaptureLog(std::string_view line)
{
    std::lock_guard lock(g_logLock);
    // Builds a string of its own from the view, so the stored line doesn't depend on how long the
    // caller's text lives.
    g_logLines.emplace_back(line);
}

class FileSourceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Operations tell their state listeners at once only in the main thread.
        rtl::SetMainThread();
        g_logLines.clear();
        // The list outlives a single test; names left by an earlier one would spoil the exact
        // comparisons below.
        DestroyedSources().clear();
        SetDebugLogSink(&CaptureLog);
    }
    void TearDown() override { SetDebugLogSink(nullptr); }

    // Counts lines equal to the whole text. A line with anything before or after it isn't counted,
    // so a result of 0 speaks for that exact wording only.
    static size_t LogCount(std::string_view line)
    {
        std::lock_guard lock(g_logLock);
        return static_cast<size_t>(std::count(g_logLines.begin(), g_logLines.end(), line));
    }
};

TEST_F(FileSourceTest, LifetimeIsCountedAndLogged)
{
    {
        IFileSourceRef source = rtl::MakeRef<TTestFileSource>("a");
        EXPECT_EQ(source->GetRefCount(), 1);
        EXPECT_EQ(source->GetClassName(), "TTestFileSource");
        // A second counted reference to the same object, not a copy of the source: the count goes
        // to 2, and one creation line is logged, not two.
        IFileSourceRef second = source;
        EXPECT_EQ(source->GetRefCount(), 2);
        EXPECT_TRUE(source->Equals(second));
        EXPECT_EQ(LogCount("Creating TTestFileSource"), 1u);
    }
    EXPECT_EQ(DestroyedSources(), std::vector<std::string>{"a"});
    EXPECT_EQ(LogCount("Destroying TTestFileSource when refcount=0"), 1u);
    EXPECT_EQ(LogCount("Error: RefCount <> 0 for TTestFileSource"), 0u);
}

TEST_F(FileSourceTest, BaseAnswers)
{
    IFileSourceRef source = rtl::MakeRef<TTestFileSource>("base");
    EXPECT_EQ(source->GetSupportedFileProperties(), TFilePropertiesTypes({fpName}));
    EXPECT_TRUE(source->GetProperties().IsEmpty());
    EXPECT_EQ(source->GetRootDir("\\x"), "\\");
    EXPECT_EQ(source->GetCurrentRootDir(), "\\");
    EXPECT_TRUE(source->IsPathAtRoot("\\"));
    EXPECT_FALSE(source->IsPathAtRoot("\\dir\\"));
    EXPECT_EQ(source->GetParentDir("\\dir\\sub\\"), "\\dir\\");
    // A text without a separator has no path type, even when it isn't empty. A separator inside
    // makes it relative, and one at the start makes it absolute.
    EXPECT_EQ(source->GetPathType(""), ptNone);
    EXPECT_EQ(source->GetPathType("name"), ptNone);
    EXPECT_EQ(source->GetPathType("dir\\name"), ptRelative);
    EXPECT_EQ(source->GetPathType("\\dir"), ptAbsolute);
    EXPECT_EQ(source->MapToRealPath("\\v"), "\\v");
    EXPECT_EQ(source->GetFileSystem(), "");
    EXPECT_NE(source->GetWatcher(), nullptr);
    EXPECT_EQ(source->GetProcessor(), DefaultFileSourceProcessor());
    EXPECT_EQ(source->GetViewEventHandler(), nullptr);
    EXPECT_EQ(source->GetOperationClass(fsoCopy), nullptr);
    EXPECT_EQ(source->CreateCopyOperation(TFiles(), "\\t"), nullptr);
    // Starts at a value other than 0, so the check below proves that the call writes the icon even
    // when it answers -1.
    uintptr_t icon = 7;
    TFile file("\\");
    EXPECT_EQ(source->GetCustomIcon(file, 16, icon), -1);
    EXPECT_EQ(icon, 0u);
    // Starts with one entry, so the empty list afterwards shows that GetDefaultView clears it
    // although it returns false.
    TFileSourceFields columns{TFileSourceField{}};
    EXPECT_FALSE(source->GetDefaultView(columns));
    EXPECT_TRUE(columns.empty());

    auto created = source->CreateFileObject("\\dir");
    EXPECT_EQ(created->GetPath(), "\\dir\\");
    EXPECT_EQ(created->GetAssignedProperties(), TFilePropertiesTypes({fpName}));

    EXPECT_TRUE(source->IsInterface<IFileSource>());
    EXPECT_FALSE(source->IsInterface<ILocalFileSource>());
    IFileSourceRef local = rtl::MakeRef<TOtherTestFileSource>();
    EXPECT_TRUE(local->IsInterface<ILocalFileSource>());
    EXPECT_TRUE(local->IsInterface<IRealFileSource>());
    EXPECT_TRUE(local->IsClass<TLocalFileSource>());
    EXPECT_FALSE(local->IsClass<TTestFileSource>());
}

TEST_F(FileSourceTest, CanRetrieveOnlyWhatIsMissingAndRetrievable)
{
    auto source = rtl::MakeRef<TTestFileSource>("r");
    TFile file("\\");
    file.SetSizeProperty(TFileSizeProperty::CreateWithSize(1));
    EXPECT_FALSE(source->CanRetrieveProperties(file, {fpSize, fpType})) << "the base retrieves nothing";
    source->m_retrievable = {fpSize, fpComment};
    EXPECT_FALSE(source->CanRetrieveProperties(file, {fpSize})) << "assigned already";
    EXPECT_FALSE(source->CanRetrieveProperties(file, {fpType}));
    // True as soon as one wanted kind is both missing from the file and retrievable. The size is
    // already assigned, so the comment alone decides; above, the type was missing but not
    // retrievable, which gives false.
    EXPECT_TRUE(source->CanRetrieveProperties(file, {fpSize, fpComment}));
}

TEST_F(FileSourceTest, HiddenAndSystemFiles)
{
    IFileSourceRef source = rtl::MakeRef<TTestFileSource>("h");
    const auto make = [](std::string_view name, std::unique_ptr<TFileAttributesProperty> attributes)
    {
        auto file = std::make_unique<TFile>("\\");
        file->SetName(name);
        // Without attributes the slot stays empty, which is how the cases passing nullptr reach
        // the answer for a file of unknown attributes.
        if (attributes)
            file->SetAttributesProperty(std::move(attributes));
        return file;
    };
    EXPECT_FALSE(source->IsHiddenFile(*make(".dot", nullptr))) << "no attributes";
    // With an NTFS word the name plays no part: 0x2 hides "x", while 0x20 leaves ".dot" visible.
    // With a Unix word the leading dot decides, except for "." and "..".
    EXPECT_TRUE(source->IsHiddenFile(*make("x", TNtfsFileAttributesProperty::CreateWithAttributes(0x2))));
    EXPECT_FALSE(source->IsHiddenFile(*make(".dot", TNtfsFileAttributesProperty::CreateWithAttributes(0x20))));
    EXPECT_TRUE(source->IsHiddenFile(*make(".dot", TUnixFileAttributesProperty::CreateWithAttributes(0100644))));
    EXPECT_FALSE(source->IsHiddenFile(*make("..", TUnixFileAttributesProperty::CreateWithAttributes(040755))));
    EXPECT_FALSE(source->IsHiddenFile(*make(".", TUnixFileAttributesProperty::CreateWithAttributes(040755))));
    EXPECT_TRUE(source->IsSystemFile(*make("s", TNtfsFileAttributesProperty::CreateWithAttributes(0x4))));
    EXPECT_FALSE(source->IsSystemFile(*make("s", nullptr)));
}

// Records its name in a vector shared with other listeners, so one vector shows the order of calls
// across all of them, and keeps what the last event carried.
class Listener
{
public:
    explicit Listener(std::vector<std::string>& calls, std::string name)
        : m_calls(calls)
        , m_name(std::move(name))
    {
    }
    void OnEvent(const TFileSourceEventParams& params)
    {
        m_calls.push_back(m_name);
        lastPaths = params.Paths;
        lastSource = params.FileSource;
        // Removes itself while the source is still delivering the event, so the source's walk over
        // its listeners has to survive a change of the list.
        if (removeSelfFrom)
            removeSelfFrom->RemoveEventListener(Notify());
    }
    // Builds a new value on each call. Removal and repeated adding work because values bound to
    // the same object and method count as the same listener.
    TFileSourceEventListener Notify() { return TFileSourceEventListener::Bind<&Listener::OnEvent>(this); }

    // Starts non-empty, so an event with no paths can be told from no event at all.
    TPathsArray lastPaths{"unset"};
    IFileSourceRef lastSource;
    // An uncounted pointer: the test must keep the source alive for as long as events can arrive.
    IFileSource* removeSelfFrom = nullptr;

private:
    std::vector<std::string>& m_calls;
    std::string m_name;
};

TEST_F(FileSourceTest, ReloadReachesEveryListenerOnce)
{
    IFileSourceRef source = rtl::MakeRef<TTestFileSource>("l");
    std::vector<std::string> calls;
    Listener first(calls, "first"), second(calls, "second");
    source->AddEventListener(first.Notify());
    source->AddEventListener(second.Notify());
    source->AddEventListener(first.Notify()); // moves to the end
    source->Reload({});
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(first.lastPaths.empty());
    EXPECT_TRUE(first.lastSource == source);
    first.lastSource.Reset();
    second.lastSource.Reset();

    calls.clear();
    second.removeSelfFrom = source.Get();
    source->ReloadPath("\\dir\\");
    EXPECT_EQ(first.lastPaths, TPathsArray{"\\dir\\"});
    source->ReloadPath("\\dir\\");
    // The first reload calls both, and second drops out during it without costing first its turn.
    // The second reload reaches first alone, which makes three calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first", "first"}));
    source->RemoveEventListener(first.Notify());
    first.lastSource.Reset();
    source->Reload({"\\a", "\\b"});
    // No listener is left, so the count stays at 3.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(FileSourceTest, ChildrenAreKeptUpTo33)
{
    auto parent = rtl::MakeRef<TTestFileSource>("parent");
    for (int i = 0; i < 40; ++i)
        parent->AddChild(rtl::MakeRef<TTestFileSource>("child" + std::to_string(i)));
    EXPECT_EQ(parent->ChildCount(), 33);
    // Of 40 children the newest 33 stay, so the oldest seven, child0 to child6, are dropped. The
    // parent held their last references, so they are destroyed at once.
    EXPECT_EQ(DestroyedSources(),
              (std::vector<std::string>{"child0", "child1", "child2", "child3", "child4", "child5", "child6"}));
    DestroyedSources().clear();
    parent.Reset();
    // The parent and its 33 children make 34. This is an ASSERT because front() on an empty vector
    // is undefined.
    ASSERT_EQ(DestroyedSources().size(), 34u);
    EXPECT_EQ(DestroyedSources().front(), "parent");
}

TEST_F(FileSourceTest, ParentReferenceKeepsParentAlive)
{
    IFileSourceRef child = rtl::MakeRef<TTestFileSource>("child");
    {
        IFileSourceRef parent = rtl::MakeRef<TTestFileSource>("parent");
        child->SetParentFileSource(parent);
    }
    EXPECT_TRUE(DestroyedSources().empty());
    // One reference is held by the child, the other is the one this call returns; the local
    // variable has already gone.
    EXPECT_EQ(child->GetParentFileSource()->GetRefCount(), 2);
}

TEST_F(FileSourceTest, GetFilesListsThroughTheListOperation)
{
    IFileSourceRef listing = rtl::MakeRef<TTestFileSource>("list", "", TFileSourceOperationTypes{fsoList});
    std::unique_ptr<TFiles> files = listing->GetFiles("\\dir");
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->GetPath(), "\\dir\\");
    ASSERT_EQ(files->GetCount(), 2);
    EXPECT_EQ(files->GetItem(1)->GetName(), "two");

    IFileSourceRef silent = rtl::MakeRef<TTestFileSource>("none");
    EXPECT_EQ(silent->GetFiles("\\dir"), nullptr) << "no list kind, no listing";
}

TEST_F(FileSourceTest, ConnectionIsLentToOneOperationAndGivenBackWhenItStops)
{
    auto source = rtl::MakeRef<TTestFileSource>("c");
    TTestOperation first, second; // outlive the connection, which looks at its operation when it ends
    {
        TFileSourceConnection connection("TTestConnection");
        connection.SetCurrentPath("\\root");
        EXPECT_EQ(connection.GetCurrentPath(), "\\root\\");
        EXPECT_EQ(source->TryAcquireConnection(connection, first), &connection);
        EXPECT_EQ(connection.GetAssignedOperation(), &first);
        EXPECT_EQ(first.ListenerCount(), 1u);

        // Refused because first still holds the connection; the refusal must leave second
        // untouched.
        EXPECT_EQ(source->TryAcquireConnection(connection, second), nullptr);
        EXPECT_EQ(second.ListenerCount(), 0u) << "no listener for a connection that wasn't lent";

        first.SetState(fsosRunning);
        EXPECT_TRUE(source->finishedOperations.empty());
        // Reaching the stopped state is what reports the operation as finished; running reported
        // nothing.
        first.SetState(fsosStopped);
        EXPECT_EQ(source->finishedOperations, std::vector<TFileSourceOperation*>{&first});
        EXPECT_EQ(first.ListenerCount(), 0u) << "the listener removes itself";
        connection.Release();
        EXPECT_TRUE(connection.Acquire(second));
        // Left running on purpose, so the connection is destroyed with an active operation and
        // logs the error line checked below.
        second.SetState(fsosRunning);
    }
    EXPECT_EQ(LogCount("Creating connection TTestConnection"), 1u);
    EXPECT_EQ(LogCount("Error: Destroying connection TTestConnection with active operation TTestOperation"), 1u);
    EXPECT_EQ(LogCount("Destroying connection TTestConnection"), 1u);
}

TEST(FileSourceUriTest, AddressKeepsProtocolUserHostAndPort)
{
    class TUriFileSource : public TFileSource
    {
    public:
        explicit TUriFileSource(const TURI& uri)
            : TFileSource("TUriFileSource", uri)
        {
        }
    };
    TURI uri;
    uri.Protocol = "SFTP";
    uri.Username = "user";
    uri.Password = "secret";
    uri.Host = "example.org";
    uri.Port = 2222;
    uri.Path = "/home/";
    uri.Document = "file";
    uri.HasAuthority = true;
    IFileSourceRef source = rtl::MakeRef<TUriFileSource>(uri);
    // The protocol is lowercased, and the password, path and document stay out of the address. The
    // password can still be read through GetURI.
    EXPECT_EQ(source->GetCurrentAddress(), "sftp://user@example.org:2222");
    EXPECT_EQ(source->GetURI().Password, "secret");
}

TEST(FileSourceErrorsTest, FileNotFound)
{
    const EFileNotFound error("C:\\missing.txt");
    EXPECT_STREQ(error.what(), "File \"C:\\missing.txt\" not found.");
    EXPECT_EQ(error.FilePath(), "C:\\missing.txt");
    EXPECT_STREQ(error.ClassName(), "EFileNotFound");
    // The cast gives null for an unrelated class, so this shows that a handler for
    // EFileSourceException also catches this error.
    EXPECT_NE(dynamic_cast<const EFileSourceException*>(&error), nullptr);
}

TEST(FileSourcesListTest, GetOutsideTheListIsNull)
{
    TFileSources list;
    list.Add(rtl::MakeRef<TTestFileSource>("x"));
    EXPECT_FALSE(list.Get(-1));
    EXPECT_FALSE(list.Get(1));
    EXPECT_TRUE(list.Get(0));
    // An entry may itself be null, so a null from Get doesn't tell an empty entry from an index
    // outside the list.
    list.Put(0, nullptr);
    EXPECT_FALSE(list.Get(0));
}

} // namespace
