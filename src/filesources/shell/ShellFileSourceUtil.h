// What the shell-namespace and recycle-bin sources and their operations share: the owning list of
// item-ID lists an operation hands to the shell, the file property that ties a TFile to its shell
// item, the progress sink through which the shell's IFileOperation feeds an operation's statistics
// and log, and the one way of running such an operation (the run sequence).
#pragma once

#include "filesources/FileProperty.h"
#include "filesources/shell/ComPtr.h"
#include "filesources/shell/ShellFileOperationProgress.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace filesources::shell
{

// Absolute item-ID lists in the order they were added, which is the order of the shell's item array
// made from them. The list owns them.
class TItemList
{
public:
    TItemList() = default;
    TItemList(const TItemList&) = delete;
    TItemList& operator=(const TItemList&) = delete;
    ~TItemList();

    // Takes over `item`.
    void Add(PIDLIST_ABSOLUTE item);
    size_t Count() const noexcept { return m_items.size(); }
    PCIDLIST_ABSOLUTE operator[](size_t index) const noexcept { return m_items[index]; }
    PCIDLIST_ABSOLUTE_ARRAY List() const noexcept { return const_cast<PCIDLIST_ABSOLUTE_ARRAY>(m_items.data()); }

private:
    std::vector<PIDLIST_ABSOLUTE> m_items;
};

// The link property of a file of the shell: the link text is the item's parsing name, and the item's
// absolute ID list goes with it. A clone has its own copy of the list.
class TFileShellProperty final : public TFileLinkProperty
{
public:
    TFileShellProperty() = default;
    // Takes over `item`.
    explicit TFileShellProperty(PIDLIST_ABSOLUTE item) noexcept
        : m_item(item)
    {
    }
    // Copies go through Clone, which copies the list: a plain copy would free it twice.
    TFileShellProperty(const TFileShellProperty&) = delete;
    TFileShellProperty& operator=(const TFileShellProperty&) = delete;
    ~TFileShellProperty() override;

    std::unique_ptr<TFileProperty> Clone() const override;
    void CloneTo(TFileProperty& target) const override;

    PCIDLIST_ABSOLUTE Item() const noexcept { return m_item; }
    // Takes over `item`; the list held before is freed.
    void SetItem(PIDLIST_ABSOLUTE item) noexcept;

private:
    PIDLIST_ABSOLUTE m_item = nullptr;
};

// The shell32 calls that turn item-ID lists into shell items; E_NOTIMPL before Windows 6.
HRESULT GetIDListFromObject(IUnknown* object, PIDLIST_ABSOLUTE* item);
HRESULT CreateItemFromIDList(PCIDLIST_ABSOLUTE item, REFIID interfaceId, void** result);
HRESULT CreateItemFromParsingName(const std::string& name, IBindCtx* bindContext, REFIID interfaceId, void** result);
HRESULT CreateShellItemArrayFromIDLists(const TItemList& items, IShellItemArray** result);

// The shell's IFileOperation (CLSID_FileOperation), or what a test puts in its place (an empty
// factory gives the system's back).
using TFileOperationFactory = std::function<HRESULT(IFileOperation** operation)>;
void SetFileOperationFactory(TFileOperationFactory factory);
HRESULT CreateFileOperation(IFileOperation** operation);
// A single-threaded COM apartment for the calling thread (an operation's thread, which has none),
// entered once and left when the thread ends; where one exists already it is used as it is.
void EnterShellApartment() noexcept;

// The item's name as the shell shows it in an editable address (SIGDN_DESKTOPABSOLUTEEDITING); none
// when the shell cannot give it.
std::optional<std::string> ShellItemName(IShellItem* item);

// COM objects go through Release, never through a pointer to their interface: the interfaces have no
// virtual destructor by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// The program's IFileOperationProgressSink: it passes what the shell reports to the operation's
// statistics and log (TFileOperationProgress) and answers the shell's progress with the operation's
// Stop. The shell holds it while it is advised; it is freed with its last reference.
class TFileOperationProgressSink final : public IFileOperationProgressSink
{
public:
    // Starts with one reference, the caller's.
    explicit TFileOperationProgressSink(TFileOperationProgress progress);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE StartOperations() override;
    HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT result) override;
    HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD flags, IShellItem* item, LPCWSTR newName) override;
    HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD flags, IShellItem* item, LPCWSTR newName, HRESULT result,
                                             IShellItem* newItem) override;
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD flags, IShellItem* item, IShellItem* destinationFolder,
                                          LPCWSTR newName) override;
    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD flags, IShellItem* item, IShellItem* destinationFolder,
                                           LPCWSTR newName, HRESULT result, IShellItem* newItem) override;
    HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD flags, IShellItem* item, IShellItem* destinationFolder,
                                          LPCWSTR newName) override;
    HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD flags, IShellItem* item, IShellItem* destinationFolder,
                                           LPCWSTR newName, HRESULT result, IShellItem* newItem) override;
    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem* item) override;
    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD flags, IShellItem* item, HRESULT result,
                                             IShellItem* newItem) override;
    HRESULT STDMETHODCALLTYPE PreNewItem(DWORD flags, IShellItem* destinationFolder, LPCWSTR newName) override;
    HRESULT STDMETHODCALLTYPE PostNewItem(DWORD flags, IShellItem* destinationFolder, LPCWSTR newName,
                                          LPCWSTR templateName, DWORD fileAttributes, HRESULT result,
                                          IShellItem* newItem) override;
    HRESULT STDMETHODCALLTYPE UpdateProgress(UINT workTotal, UINT workSoFar) override;
    HRESULT STDMETHODCALLTYPE ResetTimer() override;
    HRESULT STDMETHODCALLTYPE PauseTimer() override;
    HRESULT STDMETHODCALLTYPE ResumeTimer() override;

private:
    ~TFileOperationProgressSink() = default;
    void PreCopy(IShellItem* item, IShellItem* destinationFolder, LPCWSTR newName);

    std::atomic<ULONG> m_references{1};
    TFileOperationProgress m_progress;
};
#pragma GCC diagnostic pop

// The operation flags of the run sequence: silent, no question before making a folder (copy, move,
// rename); silent, no confirmation, no recursion (delete). The shell may still ask about conflicts.
constexpr DWORD kShellCopyOperationFlags = FOF_SILENT | FOF_NOCONFIRMMKDIR;
constexpr DWORD kShellDeleteOperationFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NORECURSION;

// The run sequence of a shell file operation after its sink is made: sets `flags`, advises the sink,
// lets `queueItems` queue the work, performs it and unadvises the sink, also when a step raises. A
// cancel by the user (or the program's Stop) aborts the operation without a message; another failure
// of queueing or performing raises EOleSysError with the code's system text.
void RunShellFileOperation(IFileOperation& fileOperation, IFileOperationProgressSink& sink, DWORD flags,
                           const std::function<HRESULT(IFileOperation&)>& queueItems);
// The run sequence of a copy or move of `items` into `destinationFolder`, or a delete of them.
void RunShellTransfer(IFileOperation& fileOperation, IFileOperationProgressSink& sink, TShellItemAction action,
                      const TItemList& items, IShellItem* destinationFolder);

} // namespace filesources::shell
