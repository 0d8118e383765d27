// The Windows Runtime launcher on a fake runtime of our own (Wine has none): both storage lookups
// complete on a runtime thread of their own and the launch is asked once with the neighbours' query;
// a lookup that completes with an error still wakes the launcher, which ends without launching; two
// launches run on two threads. Then Wine itself, where the launcher declines at once.
#include "filesources/shell/ShellUtil.h"
#include "filesources/shell/WinRTCore.h"
#include "filesources/shell/WinRTLauncher.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace filesources::shell;

// Windows Runtime objects answer to this id as well as to IUnknown, so QueryInterface below
// accepts it for all the fakes.
constexpr GUID kInspectable = {0xAF86E2E0, 0xB12D, 0x4C6A, {0x9C, 0x5A, 0xD7, 0xAA, 0x65, 0x10, 0x1E, 0x90}};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Gives a fake its reference count and identity, while the derived class names its further
// interfaces through Accepts. An object starts with one reference that belongs to whoever created
// it, and the last Release deletes it. All accepted ids yield the same pointer, which works
// because a fake derives from a single interface chain.
template <class Interface> class TFakeInspectable : public Interface
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, kInspectable) || Accepts(id))
        {
            *object = this;
            // The caller owns the reference it gets, so it is counted before the pointer is used.
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is kept in a local because the object may be gone by the time it is
        // returned.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel*) override { return E_NOTIMPL; }

protected:
    // Protected, so that a fake can end only through Release and cannot be made on the stack.
    virtual ~TFakeInspectable() = default;
    virtual bool Accepts(REFIID) const { return false; }

private:
    // Atomic because the launcher threads and the runtime threads take and drop references at the
    // same time.
    std::atomic<ULONG> m_references{1};
};

// What the fake runtime was asked, across its threads.
struct TRuntimeLog
{
    // Guards calls, launchThreads and runtimeThreads. failFileLookup is not covered and has to be
    // set before a launch starts.
    std::mutex lock;
    std::vector<std::string> calls;
    std::set<std::thread::id> launchThreads;
    std::vector<std::thread> runtimeThreads;
    bool failFileLookup = false;

    void Add(std::string call)
    {
        const std::lock_guard guard(lock);
        calls.push_back(std::move(call));
    }
    // Returns a copy made under the lock, so a test can walk through it while threads still add
    // calls.
    std::vector<std::string> Calls()
    {
        const std::lock_guard guard(lock);
        return calls;
    }
};
// The fake runtime functions are plain functions without a context argument, so they reach the log
// of the running test through this pointer. It is null outside a test of the fixture.
TRuntimeLog* g_log = nullptr;

// Narrows the text unit by unit, which is exact for ASCII such as the paths and class names used
// with it here.
std::string TextOf(HSTRING text)
{
    UINT32 length = 0;
    const wchar_t* raw = WinRT().WindowsGetStringRawBuffer(text, &length);
    return std::string(raw, raw + length);
}

class TFakeItem final : public TFakeInspectable<IInspectable>
{
public:
    explicit TFakeItem(std::string name)
        : name(std::move(name))
    {
    }
    // The path the lookup was asked for, which lets the launch show in the log which file reached
    // it.
    std::string name;
};

// Has no behaviour: its type alone lets the options tell that the query they are given came from
// the fake folder.
class TFakeQuery final : public TFakeInspectable<IInspectable>
{
};

class TFakeFolder final : public TFakeInspectable<winrt::IStorageFolderQueryOperations>
{
public:
    HRESULT STDMETHODCALLTYPE GetIndexedStateAsync(IInspectable**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateFileQueryOverloadDefault(IInspectable**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateFileQuery(int kind, IInspectable** query) override
    {
        // The kind is logged as a number, so the expected calls also pin which query is asked for.
        g_log->Add("query " + std::to_string(kind));
        *query = new TFakeQuery;
        return S_OK;
    }

protected:
    bool Accepts(REFIID id) const override { return IsEqualIID(id, winrt::kStorageFolderQueryOperations); }
};

// A lookup that completes on a runtime thread of its own once its handler is set.
class TFakeLookup final : public TFakeInspectable<winrt::IAsyncOperation<IInspectable*>>
{
public:
    // Takes over the first reference of the result, which the destructor gives back. A failing
    // lookup owns a result too, though it never hands it out.
    TFakeLookup(IInspectable* result, bool fails)
        : m_result(result)
        , m_fails(fails)
    {
    }
    HRESULT STDMETHODCALLTYPE put_Completed(winrt::IAsyncOperationCompletedHandler<IInspectable*>* handler) override
    {
        // Both references are taken before the thread starts, because the caller may drop its own
        // as soon as this returns. The thread gives them back after the handler has run.
        handler->AddRef();
        AddRef();
        // The thread object is stored under the lock since two launches can set handlers at once.
        // TearDown joins it later.
        const std::lock_guard guard(g_log->lock);
        g_log->runtimeThreads.emplace_back(
            [this, handler]
            {
                // Windows Runtime status values: 1 is completed and 3 is error. The handler is
                // called in both cases, and that call is what wakes a waiting launcher.
                handler->Invoke(this, m_fails ? 3 : 1);
                handler->Release();
                Release();
            });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Completed(winrt::IAsyncOperationCompletedHandler<IInspectable*>**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetResults(IInspectable** results) override
    {
        // The result has to fail as well as the status, so a launcher that ignored the status
        // would still get no file.
        if (m_fails)
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        // The lookup keeps its own reference, so the caller gets one more.
        m_result->AddRef();
        *results = m_result;
        return S_OK;
    }

private:
    ~TFakeLookup() override { m_result->Release(); }
    IInspectable* m_result;
    bool m_fails;
};

class TFakeFileStatics final : public TFakeInspectable<winrt::IStorageFileStatics>
{
public:
    HRESULT STDMETHODCALLTYPE GetFileFromPathAsync(HSTRING path, winrt::IStorageFileOperation** operation) override
    {
        g_log->Add("file " + TextOf(path));
        *operation = new TFakeLookup(new TFakeItem(TextOf(path)), g_log->failFileLookup);
        return S_OK;
    }

protected:
    bool Accepts(REFIID id) const override { return IsEqualIID(id, winrt::kStorageFileStatics); }
};

class TFakeFolderStatics final : public TFakeInspectable<winrt::IStorageFolderStatics>
{
public:
    HRESULT STDMETHODCALLTYPE GetFolderFromPathAsync(HSTRING path, winrt::IStorageFolderOperation** operation) override
    {
        g_log->Add("folder " + TextOf(path));
        *operation = new TFakeLookup(new TFakeFolder, false);
        return S_OK;
    }

protected:
    bool Accepts(REFIID id) const override { return IsEqualIID(id, winrt::kStorageFolderStatics); }
};

class TFakeOptions final : public TFakeInspectable<winrt::ILauncherOptions2>
{
public:
    HRESULT STDMETHODCALLTYPE get_TargetApplicationPackageFamilyName(HSTRING*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_TargetApplicationPackageFamilyName(HSTRING) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_NeighboringFilesQuery(IInspectable**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_NeighboringFilesQuery(IInspectable* query) override
    {
        // Only a query made by the fake folder counts, so a null or foreign pointer leaves the
        // flag false.
        neighbours = dynamic_cast<TFakeQuery*>(query) != nullptr;
        return S_OK;
    }
    bool neighbours = false;

protected:
    bool Accepts(REFIID id) const override
    {
        // Both versions of the options interface are accepted and get the same pointer, so the
        // launcher may ask for either.
        return IsEqualIID(id, winrt::kLauncherOptions2) || IsEqualIID(id, winrt::kLauncherOptions);
    }
};

class TFakeLauncherStatics final : public TFakeInspectable<winrt::ILauncherStatics>
{
public:
    HRESULT STDMETHODCALLTYPE LaunchFileAsync(IInspectable*, winrt::ILaunchOperation**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LaunchFileWithOptionsAsync(IInspectable* file, IInspectable* options,
                                                         winrt::ILaunchOperation** operation) override
    {
        const auto* item = dynamic_cast<TFakeItem*>(file);
        // The options come in as a bare IInspectable. Since QueryInterface gives out one pointer
        // for every id, it can be read as ILauncherOptions2 first and then checked for the fake's
        // type.
        const auto* launchOptions =
            dynamic_cast<TFakeOptions*>(static_cast<winrt::ILauncherOptions2*>(static_cast<void*>(options)));
        g_log->Add("launch " + (item ? item->name : std::string("?")) +
                   (launchOptions && launchOptions->neighbours ? " with neighbours" : ""));
        {
            // Add has released the lock by now, so it can be taken again; the mutex is not
            // recursive and holding it across Add would hang.
            const std::lock_guard guard(g_log->lock);
            g_log->launchThreads.insert(std::this_thread::get_id());
        }
        *operation = nullptr;
        return S_OK;
    }

protected:
    bool Accepts(REFIID id) const override { return IsEqualIID(id, winrt::kLauncherStatics); }
};
#pragma GCC diagnostic pop

HRESULT WINAPI FakeRoInitialize(int)
{
    return S_OK;
}
void WINAPI FakeRoUninitialize() {}
// A string handle here is a pointer to a heap std::wstring. The length is passed on, so embedded
// zeros survive, and FakeWindowsDeleteString must free what is made here.
HRESULT WINAPI FakeWindowsCreateString(const wchar_t* text, UINT32 length, HSTRING* string)
{
    *string = reinterpret_cast<HSTRING>(new std::wstring(text, length));
    return S_OK;
}
HRESULT WINAPI FakeWindowsDeleteString(HSTRING string)
{
    delete reinterpret_cast<std::wstring*>(string);
    return S_OK;
}
const wchar_t* WINAPI FakeWindowsGetStringRawBuffer(HSTRING string, UINT32* length)
{
    const auto* text = reinterpret_cast<const std::wstring*>(string);
    // The length is optional, so a caller that wants only the text may pass null.
    if (length)
        *length = static_cast<UINT32>(text->size());
    return text->c_str();
}
HRESULT WINAPI FakeRoActivateInstance(HSTRING name, IInspectable** instance)
{
    g_log->Add("activate " + TextOf(name));
    *instance = new TFakeOptions;
    return S_OK;
}
// Makes a new factory for the three classes the launcher needs and reports any other as not
// registered.
HRESULT WINAPI FakeRoGetActivationFactory(HSTRING name, REFIID id, void** factory)
{
    const std::string className = TextOf(name);
    IInspectable* made = nullptr;
    if (className == "Windows.Storage.StorageFile")
        made = new TFakeFileStatics;
    else if (className == "Windows.Storage.StorageFolder")
        made = new TFakeFolderStatics;
    else if (className == "Windows.System.Launcher")
        made = new TFakeLauncherStatics;
    else
        return REGDB_E_CLASSNOTREG;
    // QueryInterface adds the caller's reference and Release drops the one from creation. If the
    // id is refused, that Release deletes the factory.
    const HRESULT result = made->QueryInterface(id, factory);
    made->Release();
    return result;
}

// Puts the fake runtime in place of the system's for one test. The function table is handed over
// by pointer, so a test can swap a single entry afterwards and the code sees it.
class WinRTLauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log = &log;
        functions.RoInitialize = &FakeRoInitialize;
        functions.RoUninitialize = &FakeRoUninitialize;
        functions.RoActivateInstance = &FakeRoActivateInstance;
        functions.RoGetActivationFactory = &FakeRoGetActivationFactory;
        functions.WindowsCreateString = &FakeWindowsCreateString;
        functions.WindowsDeleteString = &FakeWindowsDeleteString;
        functions.WindowsGetStringRawBuffer = &FakeWindowsGetStringRawBuffer;
        // Factories kept from before would bypass the fake functions, so they are dropped before
        // the table is set.
        ResetWinRTFactories();
        SetWinRTFunctions(&functions);
    }
    void TearDown() override
    {
        // The launchers must end first, as they add to runtimeThreads while the loop below would
        // be walking over it. The log is detached last because the fakes write through it.
        WaitForLaunchers();
        for (std::thread& thread : log.runtimeThreads)
            thread.join();
        ResetWinRTFactories();
        SetWinRTFunctions(nullptr);
        g_log = nullptr;
    }

    // The launcher threads end: none waits for ever.
    static bool WaitForLaunchers()
    {
        // Polls up to 400 times at 25 ms, about ten seconds, so a launcher that hangs fails the
        // test instead of blocking the run.
        for (int i = 0; i < 400 && TLauncher::RunningThreads() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return TLauncher::RunningThreads() == 0;
    }

    TWinRTFunctions functions;
    TRuntimeLog log;
};

TEST_F(WinRTLauncherTest, BothLookupsCompleteAndTheLaunchIsAskedOnceWithTheNeighbours)
{
    ASSERT_TRUE(TLauncher::LaunchFile("C:\\pics\\a.jpg"));
    ASSERT_TRUE(WaitForLaunchers());
    // The order is fixed although the lookups complete on other threads, because the launcher logs
    // them as it starts them. The folder is the file's parent without a trailing backslash.
    EXPECT_EQ(log.Calls(), (std::vector<std::string>{"file C:\\pics\\a.jpg", "folder C:\\pics",
                                                     "activate Windows.System.LauncherOptions", "query 0",
                                                     "launch C:\\pics\\a.jpg with neighbours"}));
}

TEST_F(WinRTLauncherTest, ALookupCompletingWithAnErrorEndsTheThreadWithoutLaunching)
{
    log.failFileLookup = true;
    ASSERT_TRUE(TLauncher::LaunchFile("C:\\pics\\gone.jpg"));
    ASSERT_TRUE(WaitForLaunchers()) << "the launcher waits for ever";
    // Looks for launch at the very start of a call, so an activate line that names the launcher
    // options does not count.
    for (const std::string& call : log.Calls())
        EXPECT_NE(call.rfind("launch", 0), 0u) << call;
}

TEST_F(WinRTLauncherTest, TwoLaunchesRunOnTwoThreads)
{
    ASSERT_TRUE(TLauncher::LaunchFile("C:\\pics\\a.jpg"));
    ASSERT_TRUE(TLauncher::LaunchFile("C:\\pics\\b.jpg"));
    ASSERT_TRUE(WaitForLaunchers());
    // The set is read directly and not through a copying method, so the lock is taken here.
    const std::lock_guard guard(log.lock);
    EXPECT_EQ(log.launchThreads.size(), 2u);
    // Neither launch may run on the calling thread, which would be blocked while it waits for the
    // lookups.
    EXPECT_EQ(log.launchThreads.count(std::this_thread::get_id()), 0u);
}

TEST_F(WinRTLauncherTest, AMissingClassDeclinesAtOnce)
{
    // Replaces one entry after SetUp. With no factory to be had, the launcher has to answer false
    // before it starts a thread.
    functions.RoGetActivationFactory = [](HSTRING, REFIID, void**) -> HRESULT { return REGDB_E_CLASSNOTREG; };
    EXPECT_FALSE(TLauncher::LaunchFile("C:\\pics\\a.jpg"));
    EXPECT_EQ(TLauncher::RunningThreads(), 0);
}

TEST_F(WinRTLauncherTest, WindowsStringsCarryTheirTextBothWays)
{
    // The two bytes are one letter in UTF-8, so the text goes to UTF-16 and back. The second case
    // has a zero in the middle and must keep all three characters.
    EXPECT_EQ(TWindowsString(std::string("Fotos \xC3\xBC")).ToString(), "Fotos \xC3\xBC");
    EXPECT_EQ(TWindowsString(std::wstring_view(L"a\0b", 3)).ToString(), std::string("a\0b", 3));
    functions.WindowsCreateString = [](const wchar_t*, UINT32, HSTRING*) -> HRESULT { return E_OUTOFMEMORY; };
    EXPECT_THROW(TWindowsString("x"), EOleSysError);
}

// Wine: no runtime library, so the launcher declines at once and the file opens through its association.
TEST(WinRTLauncherWineTest, TheLauncherDeclinesAtOnceWithoutTheRuntime)
{
    // This test uses no fixture, so the table is the system's own. On a system where it is
    // complete, going on would really open a file.
    if (WinRT().Complete())
        GTEST_SKIP() << "the system has the Windows Runtime: the launch would start Photos";
    EXPECT_FALSE(TLauncher::LaunchFile("C:\\windows\\a.jpg"));
    EXPECT_EQ(TLauncher::RunningThreads(), 0);
}

} // namespace
