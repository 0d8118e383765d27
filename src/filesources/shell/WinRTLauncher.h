// The three runtime classes that opening a picture in Photos with its neighbouring files needs
// (`TStorageFile`, `TStorageFolder`, `TLauncher`), their interfaces as the runtime lays them out, and
// the launch on a thread of its own (`TLauncherThread`), since the runtime's lookups complete
// asynchronously.
#pragma once

#include "filesources/shell/ComPtr.h"
#include "platform/rtl/Thread.h"

#include <windows.h>

#include <inspectable.h>

#include <atomic>
#include <string>

namespace filesources::shell
{

// COM objects go through Release: the interfaces have no virtual destructor by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
namespace winrt
{

template <class Result> struct IAsyncOperation;

// AsyncOperationCompletedHandler<Result>.
template <class Result> struct IAsyncOperationCompletedHandler : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Invoke(IAsyncOperation<Result>* operation, int status) = 0;
};

// IAsyncOperation<Result>: the results are an interface pointer, or a boolean.
template <class Result> struct IAsyncOperation : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE put_Completed(IAsyncOperationCompletedHandler<Result>* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Completed(IAsyncOperationCompletedHandler<Result>** handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetResults(Result* results) = 0;
};

using IStorageFileOperation = IAsyncOperation<IInspectable*>;
using IStorageFolderOperation = IAsyncOperation<IInspectable*>;
using ILaunchOperation = IAsyncOperation<boolean>;

struct IStorageFileStatics : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE GetFileFromPathAsync(HSTRING path, IStorageFileOperation** operation) = 0;
};

struct IStorageFolderStatics : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE GetFolderFromPathAsync(HSTRING path, IStorageFolderOperation** operation) = 0;
};

struct ILauncherStatics : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE LaunchFileAsync(IInspectable* file, ILaunchOperation** operation) = 0;
    virtual HRESULT STDMETHODCALLTYPE LaunchFileWithOptionsAsync(IInspectable* file, IInspectable* options,
                                                                 ILaunchOperation** operation) = 0;
};

struct ILauncherOptions2 : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE get_TargetApplicationPackageFamilyName(HSTRING* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TargetApplicationPackageFamilyName(HSTRING value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NeighboringFilesQuery(IInspectable** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_NeighboringFilesQuery(IInspectable* value) = 0;
};

struct IStorageFolderQueryOperations : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE GetIndexedStateAsync(IInspectable** operation) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateFileQueryOverloadDefault(IInspectable** query) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateFileQuery(int kind, IInspectable** query) = 0;
};

inline constexpr GUID kStorageFileStatics = {
    0x5984C710, 0xDAF2, 0x43C8, {0x8B, 0xB4, 0xA4, 0xD3, 0xEA, 0xCF, 0xD0, 0x3F}};
inline constexpr GUID kStorageFolderStatics = {
    0x08F327FF, 0x85D5, 0x48B9, {0xAE, 0xE9, 0x28, 0x51, 0x1E, 0x33, 0x9F, 0x9F}};
inline constexpr GUID kLauncherStatics = {0x277151C3, 0x9E3E, 0x42F6, {0x91, 0xA4, 0x5D, 0xFD, 0xEB, 0x23, 0x24, 0x51}};
inline constexpr GUID kLauncherOptions = {0xBAFA21D8, 0xB071, 0x4CD8, {0x85, 0x3E, 0x34, 0x12, 0x03, 0xE5, 0x57, 0xD3}};
inline constexpr GUID kLauncherOptions2 = {
    0x3BA08EB4, 0x6E40, 0x4DCE, {0xA1, 0xA3, 0x2F, 0x53, 0x95, 0x0A, 0xFB, 0x49}};
inline constexpr GUID kStorageFolderQueryOperations = {
    0xCB43CCC9, 0x446B, 0x4A4F, {0xBE, 0x97, 0x75, 0x77, 0x71, 0xBE, 0x52, 0x03}};
// AsyncOperationCompletedHandler<StorageFile> and <StorageFolder>.
inline constexpr GUID kStorageFileCompletedHandler = {
    0xE521C894, 0x2C26, 0x5946, {0x9E, 0x61, 0x2B, 0x5E, 0x18, 0x8D, 0x01, 0xED}};
inline constexpr GUID kStorageFolderCompletedHandler = {
    0xC211026E, 0x9E63, 0x5452, {0xBA, 0x54, 0xBD, 0x2F, 0x8B, 0x1D, 0x4A, 0xB4}};

} // namespace winrt
#pragma GCC diagnostic pop

// Each class fetches its factory once and keeps it for the process; a failed fetch raises
// EOleSysError. The runtime calls raise on a negative result.
class TStorageFile
{
public:
    static void GetFileFromPathAsync(const std::string& path, TComPtr<winrt::IStorageFileOperation>& operation);
};

class TStorageFolder
{
public:
    static void GetFolderFromPathAsync(const std::string& path, TComPtr<winrt::IStorageFolderOperation>& operation);
};

class TLauncher
{
public:
    static void LaunchFileAsync(IInspectable* file, IInspectable* options, TComPtr<winrt::ILaunchOperation>& operation);
    // Starts a `TLauncherThread` for the path and returns at once. False, with nothing started, when
    // the runtime or one of its classes is missing: the caller then opens the file another way.
    static bool LaunchFile(const std::string& path);
    // The launcher threads that have not ended yet.
    static int RunningThreads() noexcept;
};

class TLauncherThread final : public rtl::TThread
{
public:
    // Suspended, with a 4 MiB stack, freed when it ends.
    explicit TLauncherThread(std::string fileName);
    ~TLauncherThread() override;

    // On the runtime's thread: keeps the lookup's result (null when it failed) and wakes the thread.
    void Found(IInspectable* item);

protected:
    void Execute() override;

private:
    template <class Operation> TComPtr<IInspectable> Await(Operation& operation, const GUID& handlerId);

    HANDLE m_event;
    std::string m_fileName;
    TComPtr<IInspectable> m_found;
    TComPtr<IInspectable> m_file;
    TComPtr<IInspectable> m_folder;
};

// Drops the cached factories (the tests' fakes go with their runtime).
void ResetWinRTFactories();

} // namespace filesources::shell
