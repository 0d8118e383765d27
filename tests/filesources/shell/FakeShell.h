// Shell objects of our own for what Wine's shell cannot show: a folder whose answers a test sets
// (names, attributes, details, an info tip), and an IFileOperation that drives the progress sink the
// way the shell does. Each counts its references so that a test sees none leaked.
#pragma once

#include "filesources/OperationServices.h"
#include "filesources/shell/ComPtr.h"
#include "foundation/GuiMessageQueue.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace shelltest
{

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// A copy of `text` in memory the shell's allocator gives, as the shell hands strings out.
inline wchar_t* CoTaskString(const std::wstring& text)
{
    // The extra element leaves room for the terminator, so an empty `text` still gives a valid
    // allocation of one wchar_t. The receiver owns the copy and gives it back with CoTaskMemFree.
    auto* copy = static_cast<wchar_t*>(::CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    std::copy(text.begin(), text.end(), copy);
    // CoTaskMemAlloc does not clear what it returns, so the terminator has to be written.
    copy[text.size()] = L'\0';
    return copy;
}

// A one-level item-ID list carrying `name`, allocated as the shell allocates them.
inline PIDLIST_RELATIVE MakeItem(const std::wstring& name)
{
    // For "a.txt" `bytes` is 12 and `size` is 16: a 2-byte length, the terminated name, and a
    // 2-byte zero that ends the list. The stored length is 14, since an item ID counts its own
    // length field but not the ending zero.
    const size_t bytes = (name.size() + 1) * sizeof(wchar_t);
    const size_t size = sizeof(USHORT) + bytes + sizeof(USHORT);
    auto* item = static_cast<BYTE*>(::CoTaskMemAlloc(size));
    // Clearing the whole block supplies both the name's terminator and the zero length that ends
    // the list; the copy below writes neither.
    std::fill(item, item + size, BYTE{0});
    *reinterpret_cast<USHORT*>(item) = static_cast<USHORT>(sizeof(USHORT) + bytes);
    const auto* source = reinterpret_cast<const BYTE*>(name.data());
    std::copy(source, source + name.size() * sizeof(wchar_t), item + sizeof(USHORT));
    return reinterpret_cast<PIDLIST_RELATIVE>(item);
}

// Reads back the name of an item laid out by MakeItem. The characters are taken straight from
// behind the length field, so an ID list of another layout must not be passed.
inline std::wstring ItemName(PCUIDLIST_RELATIVE item)
{
    return reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(item) + sizeof(USHORT));
}

// Implements IUnknown once for the fakes below. The count starts at one for the test's own
// reference, so a test that finds one again knows that the code it ran gave back what it took.
template <class Interface> class TFakeUnknown : public Interface
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override
    {
        // IUnknown is answered here, so Accepts decides only about the other interfaces.
        if (IsEqualIID(interfaceId, IID_IUnknown) || Accepts(interfaceId))
        {
            *object = static_cast<Interface*>(this);
            // A successful query hands out a reference the caller must release; a refused one
            // nulls the pointer and leaves the count alone.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count is a plain integer, so references must not be taken and released by several
    // threads at once.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Reaching zero deletes nothing. The object lives as long as its owner keeps it, which may be
    // on the stack, and must outlast the pointers handed out.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    // The test owns the object; this counts the references others hold beside its own.
    ULONG references = 1;

protected:
    // An accepted ID must belong to Interface or to one of its bases, because QueryInterface
    // returns the same Interface pointer for whatever is accepted.
    virtual bool Accepts(REFIID interfaceId) const = 0;
};

class TFakeQueryInfo final : public TFakeUnknown<IQueryInfo>
{
public:
    HRESULT STDMETHODCALLTYPE GetInfoTip(DWORD flags, PWSTR* tip) override
    {
        // Kept so that a test can check which flags the tip was asked for with.
        lastFlags = flags;
        *tip = CoTaskString(text);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetInfoFlags(DWORD* flags) override
    {
        *flags = 0;
        return S_OK;
    }

    // The tip to give. When empty, GetInfoTip still succeeds, with an allocated empty string and
    // not a null pointer.
    std::wstring text;
    DWORD lastFlags = 0;

protected:
    bool Accepts(REFIID interfaceId) const override { return IsEqualIID(interfaceId, IID_IQueryInfo); }
};

// Every item is the name it was parsed from; binding gives the folder itself.
class TFakeFolder final : public TFakeUnknown<IShellFolder2>
{
public:
    // Any name parses. The eaten count and the attributes are not written, so a caller must not
    // rely on them here.
    HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND, IBindCtx*, LPWSTR name, ULONG*, PIDLIST_RELATIVE* item,
                                               ULONG*) override
    {
        parsed.push_back(name);
        *item = MakeItem(name);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumObjects(HWND, SHCONTF, IEnumIDList**) override { return E_NOTIMPL; }
    // The item is ignored and the folder answers for itself, so a bind adds to this object's
    // reference count, and an interface it does not accept gives E_NOINTERFACE.
    HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE, IBindCtx*, REFIID interfaceId, void** object) override
    {
        return QueryInterface(interfaceId, object);
    }
    HRESULT STDMETHODCALLTYPE BindToStorage(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateViewObject(HWND, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF* attributes) override
    {
        // A failure returns before the caller's mask is touched; a success code other than S_OK is
        // passed on as it is.
        if (FAILED(attributesResult))
            return attributesResult;
        *attributes &= attributesValue;
        return attributesResult;
    }
    // Only the info tip object can be had. Without a `queryInfo` the folder behaves as one with no
    // tips and answers E_NOINTERFACE.
    HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND, UINT, PCUITEMID_CHILD_ARRAY, REFIID interfaceId, UINT*,
                                            void** object) override
    {
        if (queryInfo && IsEqualIID(interfaceId, IID_IQueryInfo))
            return queryInfo->QueryInterface(interfaceId, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD item, SHGDNF flags, STRRET* name) override
    {
        // Recorded before the lookup, so requests that fail are listed too.
        nameRequests.push_back(flags);
        // The flags must match a key exactly. A name set for SHGDN_FORPARSING is not found when
        // SHGDN_FORPARSING | SHGDN_INFOLDER is asked for; that combination needs its own entry.
        const auto found = displayNames.find(flags);
        if (found == displayNames.end())
            return E_FAIL;
        (void)item;
        // STRRET_WSTR says that the string was allocated for the caller, who must free it or
        // convert it with a function that does.
        name->uType = STRRET_WSTR;
        name->pOleStr = CoTaskString(found->second);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDefaultSearchGUID(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumSearches(IEnumExtraSearch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDefaultColumn(DWORD, ULONG*, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDefaultColumnState(UINT, SHCOLSTATEF*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDetailsEx(PCUITEMID_CHILD, const SHCOLUMNID*, VARIANT* value) override
    {
        // An empty function stands for a folder that has no details. The callback sees neither
        // item nor column, so it answers alike for all of them.
        if (!details)
            return E_FAIL;
        return details(*value);
    }
    HRESULT STDMETHODCALLTYPE GetDetailsOf(PCUITEMID_CHILD, UINT, SHELLDETAILS*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MapColumnToSCID(UINT, SHCOLUMNID*) override { return E_NOTIMPL; }

    std::map<SHGDNF, std::wstring> displayNames;
    std::vector<SHGDNF> nameRequests;
    std::vector<std::wstring> parsed;
    HRESULT attributesResult = S_OK;
    // The attributes the items have. GetAttributesOf keeps the requested bits that are also set
    // here: a request of 0x30 against 0x11 comes back as 0x10.
    SFGAOF attributesValue = 0;
    std::function<HRESULT(VARIANT&)> details;
    // Not owned and not counted by the folder; the test must keep it alive while the folder may
    // hand it out.
    TFakeQueryInfo* queryInfo = nullptr;

protected:
    bool Accepts(REFIID interfaceId) const override
    {
        // IShellFolder2 derives from IShellFolder, so one pointer serves both IDs.
        return IsEqualIID(interfaceId, IID_IShellFolder) || IsEqualIID(interfaceId, IID_IShellFolder2);
    }
};

// Performs what was queued by calling the advised sink as the shell does: for each item its Pre and
// Post call with the item's result, and a progress report after each.
class TFakeFileOperation final : public TFakeUnknown<IFileOperation>
{
public:
    HRESULT STDMETHODCALLTYPE Advise(IFileOperationProgressSink* sink, DWORD* cookie) override
    {
        calls.push_back("Advise");
        m_sink = filesources::shell::TComPtr<IFileOperationProgressSink>(sink);
        // The fake keeps a reference of its own to the sink until Unadvise resets it, as COM
        // expects of a stored pointer.
        sink->AddRef();
        *cookie = kCookie;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override
    {
        // The cookie is recorded and not checked: a caller that returns the one Advise gave shows
        // up in `calls` as "Unadvise 77".
        calls.push_back("Unadvise " + std::to_string(cookie));
        m_sink.Reset();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetOperationFlags(DWORD value) override
    {
        flags = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetProgressMessage(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProgressDialog(IOperationsProgressDialog*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProperties(IPropertyChangeArray*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetOwnerWindow(HWND) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ApplyPropertiesToItem(IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ApplyPropertiesToItems(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RenameItem(IShellItem* item, LPCWSTR newName, IFileOperationProgressSink*) override
    {
        calls.push_back("RenameItem");
        // A refused call is still listed in `calls`, but queues nothing.
        if (FAILED(queueResult))
            return queueResult;
        item->AddRef();
        m_items.push_back(filesources::shell::TComPtr<IShellItem>(item));
        // Replaces whatever names a test had set, so the new name belongs to index 0.
        newNames.assign(1, newName);
        m_queued = "RenameItem";
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RenameItems(IUnknown*, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveItem(IShellItem*, IShellItem*, LPCWSTR, IFileOperationProgressSink*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE MoveItems(IUnknown* items, IShellItem* destination) override
    {
        return Queue("MoveItems", items, destination);
    }
    HRESULT STDMETHODCALLTYPE CopyItem(IShellItem*, IShellItem*, LPCWSTR, IFileOperationProgressSink*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CopyItems(IUnknown* items, IShellItem* destination) override
    {
        return Queue("CopyItems", items, destination);
    }
    HRESULT STDMETHODCALLTYPE DeleteItem(IShellItem*, IFileOperationProgressSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteItems(IUnknown* items) override { return Queue("DeleteItems", items, nullptr); }
    HRESULT STDMETHODCALLTYPE NewItem(IShellItem* folder, DWORD attributes, LPCWSTR name, LPCWSTR,
                                      IFileOperationProgressSink*) override
    {
        // Nothing goes into `m_items`, so a later PerformOperations with only this queued makes no
        // Pre or Post call, just StartOperations and FinishOperations.
        calls.push_back("NewItem");
        if (FAILED(queueResult))
            return queueResult;
        newItemAttributes = attributes;
        newNames.assign(1, name);
        destination = ListOf(folder);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PerformOperations() override
    {
        calls.push_back("PerformOperations");
        ++performCount;
        // A failing `performResult` with no items queued fails before the sink hears anything.
        // With items queued, the sink gets the full run first and the failure comes at the end.
        // Without a sink the result is returned at once.
        if ((FAILED(performResult) && m_items.empty()) || !m_sink)
            return performResult;
        // Drops the queued items on any way out of the run, an exception from a callback included,
        // so that their references are released and a second run does not repeat them.
        struct TQueueReset
        {
            TFakeFileOperation& operation;
            ~TQueueReset() { operation.m_items.clear(); }
        } reset{*this};
        m_sink->StartOperations();
        const UINT count = static_cast<UINT>(m_items.size());
        HRESULT overall = S_OK;
        for (UINT index = 0; index < count; ++index)
        {
            IShellItem* item = m_items[index].Get();
            // Read before this item's own progress call, so a cancellation takes effect from the
            // next item on. The remaining items still get their Pre and Post calls, with
            // COPYENGINE_E_USER_CANCELLED as the result.
            const bool cancelled = overall == COPYENGINE_E_USER_CANCELLED;
            // With `results` holding only E_FAIL and three items queued, the first fails and the
            // other two get S_OK. An item's failure does not change `overall`.
            const HRESULT result =
                cancelled ? COPYENGINE_E_USER_CANCELLED : (index < results.size() ? results[index] : S_OK);
            const wchar_t* newName = index < newNames.size() ? newNames[index].c_str() : nullptr;
            if (m_queued == "RenameItem")
            {
                m_sink->PreRenameItem(0, item, newName);
                m_sink->PostRenameItem(0, item, newName, result, nullptr);
            }
            else if (m_queued == "CopyItems")
            {
                m_sink->PreCopyItem(0, item, m_destination.Get(), newName);
                m_sink->PostCopyItem(0, item, m_destination.Get(), newName, result, nullptr);
            }
            else if (m_queued == "MoveItems")
            {
                m_sink->PreMoveItem(0, item, m_destination.Get(), newName);
                m_sink->PostMoveItem(0, item, m_destination.Get(), newName, result, nullptr);
            }
            else
            {
                // Reached for "DeleteItems", the one other name that `m_queued` can hold while
                // items are queued.
                m_sink->PreDeleteItem(0, item);
                m_sink->PostDeleteItem(0, item, result, nullptr);
            }
            // Runs between an item's Post call and its progress report, so a test can change state
            // that the sink's UpdateProgress will then see, such as a cancel request at a chosen
            // index.
            if (beforeProgress)
                beforeProgress(index);
            // Each item weighs 100: with three items the reports are 100, 200 and 300 of 300. The
            // answer to this call is the only one that can cancel the run, and after a
            // cancellation no more progress is reported.
            if (!cancelled && m_sink->UpdateProgress(count * 100, (index + 1) * 100) == COPYENGINE_E_USER_CANCELLED)
                overall = COPYENGINE_E_USER_CANCELLED;
        }
        m_sink->FinishOperations(overall);
        // A cancellation wins over `performResult`, which is returned only when the run went to
        // its end.
        return overall == S_OK ? performResult : overall;
    }
    HRESULT STDMETHODCALLTYPE GetAnyOperationsAborted(BOOL* aborted) override
    {
        *aborted = FALSE;
        return S_OK;
    }

    static constexpr DWORD kCookie = 77;
    DWORD flags = 0;
    std::vector<std::string> calls;
    std::vector<HRESULT> results;       // each item's result, S_OK for the rest
    std::vector<std::wstring> newNames; // each item's new name, none for the rest
    // Returned when a queuing call is to be refused; `performResult` is for the run itself. Any
    // failure code set here keeps the item from being queued.
    HRESULT queueResult = S_OK;
    HRESULT performResult = S_OK;
    std::function<void(UINT index)> beforeProgress; // after an item's Post call
    // What was queued: the items of each queued array in order, the destination folder of the last
    // transfer or new item, and its attributes.
    std::vector<filesources::shell::TUniqueItemIdList> queuedItems;
    filesources::shell::TUniqueItemIdList destination;
    DWORD newItemAttributes = 0;
    int performCount = 0;
    bool SinkAdvised() const noexcept { return static_cast<bool>(m_sink); }

protected:
    bool Accepts(REFIID interfaceId) const override { return IsEqualIID(interfaceId, IID_IFileOperation); }

private:
    // Shared by the array calls. Items are appended, so several calls add up, whereas the kind of
    // operation and the destination are those of the last call and apply to the whole run.
    HRESULT Queue(const char* name, IUnknown* items, IShellItem* destination)
    {
        calls.push_back(name);
        if (FAILED(queueResult))
            return queueResult;
        filesources::shell::TComPtr<IShellItemArray> array;
        // Only a shell item array is taken; anything else is refused with nothing queued, though
        // the call is already listed.
        if (FAILED(items->QueryInterface(IID_IShellItemArray, array.PutVoid())))
            return E_INVALIDARG;
        DWORD count = 0;
        array->GetCount(&count);
        for (DWORD index = 0; index < count; ++index)
        {
            filesources::shell::TComPtr<IShellItem> item;
            array->GetItemAt(index, item.Put());
            // The ID list outlives the run, which clears `m_items`, so a test can still compare
            // what was queued afterwards.
            queuedItems.push_back(ListOf(item.Get()));
            m_items.push_back(item);
        }
        m_queued = name;
        // Deletion passes no destination, which leaves both the stored folder and its ID list
        // null.
        if (destination)
            destination->AddRef();
        m_destination = filesources::shell::TComPtr<IShellItem>(destination);
        // The parameter hides the member of the same name, hence `this->`.
        this->destination = ListOf(destination);
        return S_OK;
    }
    static filesources::shell::TUniqueItemIdList ListOf(IShellItem* item)
    {
        // Stays null when there is no item or its ID list cannot be had, so the result may be
        // empty. Otherwise the returned object owns the list.
        PIDLIST_ABSOLUTE list = nullptr;
        if (item)
            ::SHGetIDListFromObject(item, &list);
        return filesources::shell::TUniqueItemIdList(list);
    }

    filesources::shell::TComPtr<IFileOperationProgressSink> m_sink;
    std::vector<filesources::shell::TComPtr<IShellItem>> m_items;
    filesources::shell::TComPtr<IShellItem> m_destination;
    // Name of the last queuing method that put items in `m_items`; PerformOperations picks the
    // pair of sink calls by it.
    std::string m_queued;
};

#pragma GCC diagnostic pop

// What a test of shell operations runs in, for its life: COM in the test's thread, which is the main
// thread and serves the operations' notifications, and every operation-log line caught in `lines`.
class TShellOperationScope
{
public:
    // `lines` is held by reference and must outlive the scope. CoInitializeEx also succeeds, with
    // S_FALSE, when the thread already has COM, and that success needs its CoUninitialize as well;
    // a failure such as RPC_E_CHANGED_MODE must not be balanced by one.
    explicit TShellOperationScope(std::vector<std::string>& lines)
        : m_com(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
    {
        rtl::SetMainThread();
        foundation::StartGuiMessageQueue();
        filesources::SetOperationLogSink([&lines](rtl::TThread*, const std::string& text, filesources::TLogMessageType,
                                                  bool, bool) { lines.push_back(text); });
        filesources::OperationSettings().LogOptions = 0x3FF;
    }
    ~TShellOperationScope()
    {
        // The sink goes first because it refers to the caller's `lines`; COM goes last, after the
        // message queue has finished.
        filesources::SetOperationLogSink({});
        foundation::FinishGuiMessageQueue();
        if (m_com)
            ::CoUninitialize();
    }
    // A copy would end the message queue and COM a second time when destroyed.
    TShellOperationScope(const TShellOperationScope&) = delete;
    TShellOperationScope& operator=(const TShellOperationScope&) = delete;

private:
    bool m_com;
};

} // namespace shelltest
