#include "filesources/shell/WinRTLauncher.h"

#include "filesources/shell/ShellUtil.h"
#include "filesources/shell/WinRTCore.h"
#include "foundation/PathUtils.h"

#include <mutex>
#include <utility>

namespace filesources::shell
{
namespace
{

constexpr GUID kAgileObject = {0x94EA2B94, 0xE9CC, 0x49E0, {0xC0, 0xFF, 0xEE, 0x64, 0xCA, 0x8F, 0x5B, 0x90}};

std::atomic<int> g_runningThreads{0};

// The factories shared by every launcher thread; the first fill is made under the lock.
struct TFactories
{
    std::mutex lock;
    TComPtr<IUnknown> storageFile;
    TComPtr<IUnknown> storageFolder;
    TComPtr<IUnknown> launcher;
};

TFactories& Factories()
{
    static TFactories s_factories;
    return s_factories;
}

template <class Interface>
TComPtr<Interface> Factory(TComPtr<IUnknown> TFactories::*slot, const char* className, const GUID& interfaceId)
{
    TFactories& factories = Factories();
    const std::lock_guard guard(factories.lock);
    TComPtr<IUnknown>& cached = factories.*slot;
    if (!cached)
    {
        TComPtr<IUnknown> found;
        const HRESULT result = GetActivationFactory(className, interfaceId, found.PutVoid());
        if (FAILED(result) || !found)
            RaiseOleSysError(FAILED(result) ? result : E_NOINTERFACE);
        cached = std::move(found);
    }
    cached->AddRef();
    return TComPtr<Interface>(static_cast<Interface*>(static_cast<void*>(cached.Get())));
}

void Check(HRESULT result)
{
    if (FAILED(result))
        RaiseOleSysError(result);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// The completion of a storage lookup: it only hands the result over and wakes the launcher thread,
// which waits for it. A lookup that failed hands over nothing, and wakes it all the same.
class TCompletedHandler final : public winrt::IAsyncOperationCompletedHandler<IInspectable*>
{
public:
    TCompletedHandler(TLauncherThread& thread, const GUID& handlerId)
        : m_thread(thread)
        , m_handlerId(handlerId)
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualGUID(interfaceId, IID_IUnknown) || IsEqualGUID(interfaceId, kAgileObject) ||
            IsEqualGUID(interfaceId, m_handlerId))
        {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    // On a thread of the runtime.
    HRESULT STDMETHODCALLTYPE Invoke(winrt::IAsyncOperation<IInspectable*>* operation, int) override
    {
        IInspectable* item = nullptr;
        if (!operation || FAILED(operation->GetResults(&item)))
            item = nullptr;
        if (!std::exchange(m_reported, true))
            m_thread.Found(item);
        else if (item)
            item->Release();
        return S_OK;
    }

private:
    ~TCompletedHandler() = default;

    std::atomic<ULONG> m_references{1};
    TLauncherThread& m_thread;
    GUID m_handlerId;
    bool m_reported = false;
};
#pragma GCC diagnostic pop

std::string FolderOf(const std::string& fileName)
{
    std::string folder = foundation::ExtractDirPart(fileName);
    // The runtime takes a folder without its last separator, except a drive's root.
    if (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder;
}

} // namespace

void TStorageFile::GetFileFromPathAsync(const std::string& path, TComPtr<winrt::IStorageFileOperation>& operation)
{
    const auto factory = Factory<winrt::IStorageFileStatics>(&TFactories::storageFile, "Windows.Storage.StorageFile",
                                                             winrt::kStorageFileStatics);
    const TWindowsString text(path);
    Check(factory->GetFileFromPathAsync(text.Handle(), operation.Put()));
}

void TStorageFolder::GetFolderFromPathAsync(const std::string& path, TComPtr<winrt::IStorageFolderOperation>& operation)
{
    const auto factory = Factory<winrt::IStorageFolderStatics>(
        &TFactories::storageFolder, "Windows.Storage.StorageFolder", winrt::kStorageFolderStatics);
    const TWindowsString text(path);
    Check(factory->GetFolderFromPathAsync(text.Handle(), operation.Put()));
}

void TLauncher::LaunchFileAsync(IInspectable* file, IInspectable* options, TComPtr<winrt::ILaunchOperation>& operation)
{
    const auto factory =
        Factory<winrt::ILauncherStatics>(&TFactories::launcher, "Windows.System.Launcher", winrt::kLauncherStatics);
    Check(factory->LaunchFileWithOptionsAsync(file, options, operation.Put()));
}

bool TLauncher::LaunchFile(const std::string& path)
{
    if (!WinRT().Complete())
        return false;
    try
    {
        // Asked here, so that a system without the classes opens the file another way at once.
        Factory<IUnknown>(&TFactories::storageFile, "Windows.Storage.StorageFile", winrt::kStorageFileStatics);
        Factory<IUnknown>(&TFactories::storageFolder, "Windows.Storage.StorageFolder", winrt::kStorageFolderStatics);
        Factory<IUnknown>(&TFactories::launcher, "Windows.System.Launcher", winrt::kLauncherStatics);
        auto* thread = new TLauncherThread(path);
        thread->Start();
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

int TLauncher::RunningThreads() noexcept
{
    return g_runningThreads.load();
}

TLauncherThread::TLauncherThread(std::string fileName)
    : rtl::TThread(0x400000)
    , m_event(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
    , m_fileName(std::move(fileName))
{
    ++g_runningThreads;
    SetFreeOnTerminate(true);
}

TLauncherThread::~TLauncherThread()
{
    if (m_event)
        ::CloseHandle(m_event);
    --g_runningThreads;
}

void TLauncherThread::Found(IInspectable* item)
{
    m_found = TComPtr<IInspectable>(item);
    ::SetEvent(m_event);
}

template <class Operation> TComPtr<IInspectable> TLauncherThread::Await(Operation& operation, const GUID& handlerId)
{
    auto* handler = new TCompletedHandler(*this, handlerId);
    const HRESULT result = operation ? operation->put_Completed(handler) : E_POINTER;
    handler->Release();
    // A handler the runtime did not take never reports: waiting for it would be for ever.
    Check(result);
    ::WaitForSingleObject(m_event, INFINITE);
    ::ResetEvent(m_event);
    return std::move(m_found);
}

void TLauncherThread::Execute()
{
    const TWinRTFunctions& runtime = WinRT();
    const HRESULT initialized = runtime.RoInitialize ? runtime.RoInitialize(1) : E_NOTIMPL;
    try
    {
        TComPtr<winrt::IStorageFileOperation> fileLookup;
        TStorageFile::GetFileFromPathAsync(m_fileName, fileLookup);
        m_file = Await(fileLookup, winrt::kStorageFileCompletedHandler);
        TComPtr<winrt::IStorageFolderOperation> folderLookup;
        TStorageFolder::GetFolderFromPathAsync(FolderOf(m_fileName), folderLookup);
        m_folder = Await(folderLookup, winrt::kStorageFolderCompletedHandler);
        if (m_file && m_folder)
        {
            TComPtr<IInspectable> options;
            Check(ActivateInstance("Windows.System.LauncherOptions", options.Put()));
            TComPtr<winrt::ILauncherOptions2> neighbours;
            Check(options->QueryInterface(winrt::kLauncherOptions2, neighbours.PutVoid()));
            TComPtr<winrt::IStorageFolderQueryOperations> queries;
            Check(m_folder->QueryInterface(winrt::kStorageFolderQueryOperations, queries.PutVoid()));
            TComPtr<IInspectable> query;
            Check(queries->CreateFileQuery(0, query.Put()));
            Check(neighbours->put_NeighboringFilesQuery(query.Get()));
            // The launch takes the options' first interface.
            TComPtr<IInspectable> launchOptions;
            if (FAILED(options->QueryInterface(winrt::kLauncherOptions, launchOptions.PutVoid())))
                launchOptions = options;
            TComPtr<winrt::ILaunchOperation> launch;
            TLauncher::LaunchFileAsync(m_file.Get(), launchOptions.Get(), launch);
        }
    }
    catch (const std::exception&)
    {
        // A launch that cannot be made ends here; the runtime has said why in its own error.
    }
    m_file.Reset();
    m_folder.Reset();
    if (SUCCEEDED(initialized) && runtime.RoUninitialize)
        runtime.RoUninitialize();
}

void ResetWinRTFactories()
{
    TFactories& factories = Factories();
    const std::lock_guard guard(factories.lock);
    factories.storageFile.Reset();
    factories.storageFolder.Reset();
    factories.launcher.Reset();
}

} // namespace filesources::shell
