/*
 * Wraps the shell's item and file-operation calls so that operations can queue copies, moves and
 * deletes and follow their progress. RunShellTransfer picks the flags and hands
 * RunShellFileOperation a callback that turns a TItemList into a shell item array and queues it.
 * RunShellFileOperation then sets the flags, advises the sink, queues, performs and unadvises, in
 * that order. While the work is performed, the shell calls TFileOperationProgressSink, which turns
 * shell items into UTF-8 names and passes them on to its TFileOperationProgress. The shell32 entry
 * points and the file-operation factory are shared by the whole process, the factory behind a
 * lock.
 */
#include "filesources/shell/ShellFileSourceUtil.h"

#include "filesources/FileSourceOperation.h"
#include "filesources/shell/Shell32Entry.h"
#include "filesources/shell/ShellUtil.h"
#include "foundation/WindowsInfo.h"
#include "platform/rtl/ThreadOwned.h"
#include "platform/rtl/Utf8.h"

#include <sherrors.h>

#include <mutex>
#include <utility>

namespace filesources::shell
{
namespace
{

using SHGetIDListFromObjectFunction = HRESULT(WINAPI*)(IUnknown*, PIDLIST_ABSOLUTE*);
using SHCreateItemFromIDListFunction = HRESULT(WINAPI*)(PCIDLIST_ABSOLUTE, REFIID, void**);
using SHCreateItemFromParsingNameFunction = HRESULT(WINAPI*)(PCWSTR, IBindCtx*, REFIID, void**);
using SHCreateShellItemArrayFromIDListsFunction = HRESULT(WINAPI*)(UINT, PCIDLIST_ABSOLUTE_ARRAY, IShellItemArray**);

struct TShellItemEntries
{
    SHGetIDListFromObjectFunction getIDListFromObject = nullptr;
    SHCreateItemFromIDListFunction createItemFromIDList = nullptr;
    SHCreateItemFromParsingNameFunction createItemFromParsingName = nullptr;
    SHCreateShellItemArrayFromIDListsFunction createShellItemArrayFromIDLists = nullptr;
};

// Empty before Windows 6, where the sources that use them are not offered.
const TShellItemEntries& ShellItemEntries()
{
    // The lambda runs once, on the first call, and C++ makes other threads wait for that
    // initialisation. On version 5.1 the early return leaves all four pointers null, and the
    // wrappers below then answer E_NOTIMPL instead of calling through them.
    static const TShellItemEntries s_entries = []
    {
        TShellItemEntries entries;
        if (foundation::WindowsVersion().major < 6)
            return entries;
        entries.getIDListFromObject = Shell32Entry<SHGetIDListFromObjectFunction>("SHGetIDListFromObject");
        entries.createItemFromIDList = Shell32Entry<SHCreateItemFromIDListFunction>("SHCreateItemFromIDList");
        entries.createItemFromParsingName =
            Shell32Entry<SHCreateItemFromParsingNameFunction>("SHCreateItemFromParsingName");
        entries.createShellItemArrayFromIDLists =
            Shell32Entry<SHCreateShellItemArrayFromIDListsFunction>("SHCreateShellItemArrayFromIDLists");
        return entries;
    }();
    return s_entries;
}

bool IsFolderShellItem(IShellItem* item)
{
    // GetAttributes can succeed with S_FALSE when the item lacks a requested attribute, so success
    // alone does not mean a folder and the bit has to be tested too. A null item or a failed call
    // counts as no folder.
    SFGAOF attributes = 0;
    return item != nullptr && SUCCEEDED(item->GetAttributes(SFGAO_FOLDER, &attributes)) &&
           (attributes & SFGAO_FOLDER) != 0;
}

} // namespace

// TItemList

TItemList::~TItemList()
{
    for (PIDLIST_ABSOLUTE item : m_items)
        ::CoTaskMemFree(item);
}

void TItemList::Add(PIDLIST_ABSOLUTE item)
{
    // push_back may throw when the vector has to grow. Until the pointer is stored, the guard owns
    // it and frees it on that path; release comes last so that the list and the guard never both
    // free it.
    TUniqueItemIdList owner(item);
    m_items.push_back(item);
    owner.release();
}

// TFileShellProperty

TFileShellProperty::~TFileShellProperty()
{
    ::CoTaskMemFree(m_item);
}

std::unique_ptr<TFileProperty> TFileShellProperty::Clone() const
{
    auto copy = std::make_unique<TFileShellProperty>();
    CloneTo(*copy);
    return copy;
}

// The base class copies the link part first. The ID list follows only when the target is also a
// TFileShellProperty, so another kind of property gets just the link part. Cloning onto itself
// leaves the list as it is.
void TFileShellProperty::CloneTo(TFileProperty& target) const
{
    TFileLinkProperty::CloneTo(target);
    if (auto* shell = dynamic_cast<TFileShellProperty*>(&target); shell != nullptr && shell != this)
        shell->SetItem(m_item ? ::ILClone(m_item) : nullptr);
}

void TFileShellProperty::SetItem(PIDLIST_ABSOLUTE item) noexcept
{
    // Passing the list already held must change nothing: freeing it would leave m_item pointing at
    // released memory. Otherwise the new pointer is stored and the old one freed; null simply
    // drops the old list.
    if (item != m_item)
        ::CoTaskMemFree(std::exchange(m_item, item));
}

// Shell items

HRESULT GetIDListFromObject(IUnknown* object, PIDLIST_ABSOLUTE* item)
{
    const auto function = ShellItemEntries().getIDListFromObject;
    return function ? function(object, item) : E_NOTIMPL;
}

HRESULT CreateItemFromIDList(PCIDLIST_ABSOLUTE item, REFIID interfaceId, void** result)
{
    const auto function = ShellItemEntries().createItemFromIDList;
    return function ? function(item, interfaceId, result) : E_NOTIMPL;
}

HRESULT CreateItemFromParsingName(const std::string& name, IBindCtx* bindContext, REFIID interfaceId, void** result)
{
    const auto function = ShellItemEntries().createItemFromParsingName;
    // The temporary wide string lives until the end of the full expression, so the pointer from
    // c_str stays valid for the whole call.
    return function ? function(rtl::Utf8ToWide(name).c_str(), bindContext, interfaceId, result) : E_NOTIMPL;
}

HRESULT CreateShellItemArrayFromIDLists(const TItemList& items, IShellItemArray** result)
{
    // Count and List describe the same vector, so the shell reads exactly as many pointers as the
    // list holds. The lists stay owned by `items`.
    const auto function = ShellItemEntries().createShellItemArrayFromIDLists;
    return function ? function(static_cast<UINT>(items.Count()), items.List(), result) : E_NOTIMPL;
}

namespace
{

// Guards g_fileOperationFactory, which is replaced in SetFileOperationFactory and copied in
// CreateFileOperation.
std::mutex g_fileOperationFactoryLock;
TFileOperationFactory g_fileOperationFactory;

// Left when the thread ends; the count of a thread that had COM already is only raised and lowered.
struct TThreadApartment
{
    // S_FALSE, the answer for a thread already in such an apartment, counts as entered because it
    // too raised the count and needs a matching CoUninitialize. A thread in the multithreaded
    // apartment gets a failure code, and then the destructor must not lower a count that was never
    // raised.
    TThreadApartment() noexcept
        : entered(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
    {
    }
    ~TThreadApartment()
    {
        if (entered)
            ::CoUninitialize();
    }
    bool entered;
};

} // namespace

void SetFileOperationFactory(TFileOperationFactory factory)
{
    const std::lock_guard lock(g_fileOperationFactoryLock);
    g_fileOperationFactory = std::move(factory);
}

HRESULT CreateFileOperation(IFileOperation** operation)
{
    // The factory is copied under the lock but called outside it. It may therefore call
    // SetFileOperationFactory itself without a deadlock, and a replacement made by another thread
    // does not destroy the function while it runs.
    TFileOperationFactory factory;
    {
        const std::lock_guard lock(g_fileOperationFactoryLock);
        factory = g_fileOperationFactory;
    }
    if (factory)
        return factory(operation);
    return ::CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation,
                              reinterpret_cast<void**>(operation));
}

void EnterShellApartment() noexcept
{
    struct TApartmentTag;
    (void)rtl::ThreadOwned<TThreadApartment, TApartmentTag>();
}

std::optional<std::string> ShellItemName(IShellItem* item)
{
    wchar_t* name = nullptr;
    if (item == nullptr || FAILED(item->GetDisplayName(SIGDN_DESKTOPABSOLUTEEDITING, &name)) || name == nullptr)
        return std::nullopt;
    // The shell allocates the name and the caller has to free it; the guard does so even if the
    // conversion to UTF-8 throws.
    const TUniqueCoTaskString owner(name);
    return rtl::WideToUtf8(name);
}

// TFileOperationProgressSink

TFileOperationProgressSink::TFileOperationProgressSink(TFileOperationProgress progress)
    : m_progress(std::move(progress))
{
}

HRESULT TFileOperationProgressSink::QueryInterface(REFIID interfaceId, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    if (IsEqualIID(interfaceId, IID_IUnknown) || IsEqualIID(interfaceId, IID_IFileOperationProgressSink))
    {
        *object = static_cast<IFileOperationProgressSink*>(this);
        // A pointer handed out through QueryInterface carries its own reference, which the
        // receiver gives back with Release.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG TFileOperationProgressSink::AddRef()
{
    return ++m_references;
}

ULONG TFileOperationProgressSink::Release()
{
    // The count is kept in a local because the object, and m_references with it, may be gone by
    // the time the value is returned.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT TFileOperationProgressSink::StartOperations()
{
    return S_OK;
}

HRESULT TFileOperationProgressSink::FinishOperations(HRESULT)
{
    return S_OK;
}

HRESULT TFileOperationProgressSink::PreRenameItem(DWORD, IShellItem* item, LPCWSTR)
{
    m_progress.PreRenameItem(ShellItemName(item));
    return S_OK;
}

HRESULT TFileOperationProgressSink::PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT, IShellItem*)
{
    return S_OK;
}

// Shared by PreMoveItem and PreCopyItem, so a move is announced the same way as a copy; the two
// differ only in the action given to PostCopyItem afterwards. A null new name is passed on as an
// empty string.
void TFileOperationProgressSink::PreCopy(IShellItem* item, IShellItem* destinationFolder, LPCWSTR newName)
{
    m_progress.PreCopyItem(ShellItemName(item), ShellItemName(destinationFolder),
                           newName ? rtl::WideToUtf8(newName) : std::string());
}

HRESULT TFileOperationProgressSink::PreMoveItem(DWORD, IShellItem* item, IShellItem* destinationFolder, LPCWSTR newName)
{
    PreCopy(item, destinationFolder, newName);
    return S_OK;
}

HRESULT TFileOperationProgressSink::PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT result, IShellItem*)
{
    m_progress.PostCopyItem(TShellItemAction::Move, result);
    return S_OK;
}

HRESULT TFileOperationProgressSink::PreCopyItem(DWORD, IShellItem* item, IShellItem* destinationFolder, LPCWSTR newName)
{
    PreCopy(item, destinationFolder, newName);
    return S_OK;
}

HRESULT TFileOperationProgressSink::PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT result, IShellItem*)
{
    m_progress.PostCopyItem(TShellItemAction::Copy, result);
    return S_OK;
}

HRESULT TFileOperationProgressSink::PreDeleteItem(DWORD, IShellItem* item)
{
    m_progress.PreDeleteItem(ShellItemName(item));
    return S_OK;
}

HRESULT TFileOperationProgressSink::PostDeleteItem(DWORD, IShellItem* item, HRESULT result, IShellItem*)
{
    // The item is asked for its folder attribute here, after its deletion was attempted; if it can
    // no longer answer, it is reported as not a folder.
    m_progress.PostDeleteItem(result, IsFolderShellItem(item));
    return S_OK;
}

HRESULT TFileOperationProgressSink::PreNewItem(DWORD, IShellItem*, LPCWSTR)
{
    return S_OK;
}

HRESULT TFileOperationProgressSink::PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT, IShellItem*)
{
    return S_OK;
}

HRESULT TFileOperationProgressSink::UpdateProgress(UINT workTotal, UINT workSoFar)
{
    // This result goes back to the shell unchanged, unlike the fixed S_OK of the other
    // notifications: a failure code here is how a stop reaches the running operation.
    return m_progress.UpdateProgress(workTotal, workSoFar);
}

HRESULT TFileOperationProgressSink::ResetTimer()
{
    return S_OK;
}

HRESULT TFileOperationProgressSink::PauseTimer()
{
    return S_OK;
}

HRESULT TFileOperationProgressSink::ResumeTimer()
{
    return S_OK;
}

// The run sequence

void RunShellFileOperation(IFileOperation& fileOperation, IFileOperationProgressSink& sink, DWORD flags,
                           const std::function<HRESULT(IFileOperation&)>& queueItems)
{
    HRESULT result = fileOperation.SetOperationFlags(flags);
    if (FAILED(result))
        RaiseOleSysError(result);
    DWORD cookie = 0;
    result = fileOperation.Advise(&sink, &cookie);
    if (FAILED(result))
        RaiseOleSysError(result);
    // Declared only once Advise has succeeded, so the cookie is valid whenever the destructor
    // runs. From here on the sink is unadvised on normal return and also when queueing or
    // performing raises.
    struct TUnadvise
    {
        IFileOperation& fileOperation;
        DWORD cookie;
        ~TUnadvise() { fileOperation.Unadvise(cookie); }
    } unadvise{fileOperation, cookie};

    // Nothing is copied, moved or deleted yet: the callback only queues, and a failure from it
    // raises before PerformOperations starts.
    result = queueItems(fileOperation);
    if (FAILED(result))
        RaiseOleSysError(result);
    result = fileOperation.PerformOperations();
    // The cancel code is itself a failure code, so it has to be tested before FAILED; otherwise a
    // cancel would be raised as a system error.
    if (result == COPYENGINE_E_USER_CANCELLED)
        TFileSourceOperation::RaiseAbortOperation();
    if (FAILED(result))
        RaiseOleSysError(result);
}

void RunShellTransfer(IFileOperation& fileOperation, IFileOperationProgressSink& sink, TShellItemAction action,
                      const TItemList& items, IShellItem* destinationFolder)
{
    const DWORD flags = action == TShellItemAction::Delete ? kShellDeleteOperationFlags : kShellCopyOperationFlags;
    // Capturing by reference is enough because the callback is called before RunShellFileOperation
    // returns. Building the array inside it lets a failure, such as E_NOTIMPL, take the same path
    // as a failed queueing call: the sink is unadvised and the error raised.
    RunShellFileOperation(fileOperation, sink, flags,
                          [&](IFileOperation& operation)
                          {
                              TComPtr<IShellItemArray> array;
                              HRESULT result = CreateShellItemArrayFromIDLists(items, array.Put());
                              if (FAILED(result))
                                  return result;
                              switch (action)
                              {
                              case TShellItemAction::Copy:
                                  return operation.CopyItems(array.Get(), destinationFolder);
                              case TShellItemAction::Move:
                                  return operation.MoveItems(array.Get(), destinationFolder);
                              case TShellItemAction::Delete:
                                  // Delete leaves the switch for the DeleteItems call below, which
                                  // also gives the lambda a return on every path.
                                  // destinationFolder is not used for it.
                                  break;
                              }
                              return operation.DeleteItems(array.Get());
                          });
}

} // namespace filesources::shell
