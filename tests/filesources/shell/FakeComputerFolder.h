// A computer folder of our own for what Wine's shell has not: phones and their folders. An in-memory
// tree of items, each with a file name (System.FileName), display and parsing names, shell
// attributes, size, dates and capacity; every folder is an IShellFolder2 that enumerates its children
// in a fixed order, binds them (a test sets the code a binding fails with) and gives its absolute ID
// list. Item IDs carry a node number behind a type byte no shell item has. The tree owns every
// object; the namespace function gives the source its desktop and computer folder.
#pragma once

#include "filesources/shell/ComPtr.h"
#include "filesources/shell/ShellFileSource.h"

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shelltest
{

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

constexpr BYTE kFakeItemType = 0xFE;
// What a binding to an item that is no folder answers.
constexpr HRESULT kNotAFolder = HRESULT_FROM_WIN32(ERROR_DIRECTORY);

// A detail value: empty, an integer of the given type, a date or a text.
struct TFakeValue
{
    // An empty value makes GetDetailsEx answer E_FAIL, as for a detail the folder does not know.
    VARTYPE type = VT_EMPTY;
    int64_t integer = 0;
    double date = 0;
    std::wstring text;

    static TFakeValue Integer(int64_t value, VARTYPE type = VT_UI8) { return {type, value, 0, {}}; }
    static TFakeValue Date(double value) { return {VT_DATE, 0, value, {}}; }
    static TFakeValue Text(std::wstring value) { return {VT_BSTR, 0, 0, std::move(value)}; }

    // Overwrites the variant without clearing it first, so it must not own anything yet. A text is
    // copied into a new BSTR that the receiver frees with VariantClear.
    void Fill(VARIANT& variant) const
    {
        ::VariantInit(&variant);
        variant.vt = type;
        switch (type)
        {
        case VT_BSTR:
            variant.bstrVal = ::SysAllocString(text.c_str());
            break;
        case VT_DATE:
            variant.date = date;
            break;
        case VT_I4:
            variant.lVal = static_cast<LONG>(integer);
            break;
        case VT_UI4:
            variant.ulVal = static_cast<ULONG>(integer);
            break;
        case VT_BOOL:
            // VARIANT_TRUE is -1, not 1, so the integer cannot be stored as it is.
            variant.boolVal = integer ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        default:
            variant.llVal = integer;
            break;
        }
    }
};

class TFakeComputer;
class TFakeNodeFolder;

// One item of the tree, as plain data a test may change at any time: the folder reads the fields
// anew at each call. The pointers own nothing; TFakeComputer holds both the nodes and the folders.
struct TFakeNode
{
    // The index in the tree's node table, which is also the number an item ID carries.
    uint32_t id = 0;
    TFakeNode* parent = nullptr;
    std::wstring fileName; // System.FileName; empty: the folder gives none
    std::wstring displayName;
    std::wstring parsingName;         // SHGDN_FORPARSING: the whole path of names
    std::wstring inFolderParsingName; // with SHGDN_INFOLDER
    SFGAOF attributes = 0;
    TFakeValue size, modified, created, capacity;
    std::vector<std::pair<PROPERTYKEY, TFakeValue>> details; // any other detail
    HRESULT bindResult = S_OK; // what binding to it answers; S_OK binds a folder, kNotAFolder a file
    HRESULT enumResult = S_OK; // what listing it answers
    HRESULT attributesResult = S_OK;
    std::vector<TFakeNode*> children; // in enumeration order
    // Noted by EnumObjects even when it then fails, so a test can see which kinds of items were
    // asked for.
    SHCONTF lastEnumFlags = 0;
    TFakeNodeFolder* folder = nullptr;
};

// Builds a list of one ID: a 2-byte size of 7, the type byte, the 4-byte node number, and a zero
// size that ends the list, 9 bytes in all. The size covers itself but not the end mark. The caller
// frees the list with CoTaskMemFree.
inline PITEMID_CHILD MakeFakeId(uint32_t id)
{
    constexpr size_t kSize = sizeof(USHORT) + 1 + sizeof(uint32_t);
    auto* item = static_cast<BYTE*>(::CoTaskMemAlloc(kSize + sizeof(USHORT)));
    std::memset(item, 0, kSize + sizeof(USHORT));
    *reinterpret_cast<USHORT*>(item) = kSize;
    item[2] = kFakeItemType;
    // Copied bytewise because offset 3 is not aligned for a 32-bit write.
    std::memcpy(item + 3, &id, sizeof(id));
    return reinterpret_cast<PITEMID_CHILD>(item);
}

// The node numbers of an ID list, in order; none for an ID that is not ours.
inline std::optional<std::vector<uint32_t>> FakeIds(PCUIDLIST_RELATIVE list)
{
    std::vector<uint32_t> ids;
    const auto* bytes = reinterpret_cast<const BYTE*>(list);
    // A null or empty list ends at once and gives an empty vector, not nullopt, so callers have to
    // check for both.
    while (bytes && *reinterpret_cast<const USHORT*>(bytes) != 0)
    {
        const USHORT size = *reinterpret_cast<const USHORT*>(bytes);
        // One foreign ID rejects the whole list. The size is checked first, since the type byte
        // and the number may be read only from an item long enough to hold them.
        if (size != sizeof(USHORT) + 1 + sizeof(uint32_t) || bytes[2] != kFakeItemType)
            return std::nullopt;
        // Puts the number together from the lowest byte up: 02 01 00 00 gives 2 + 256 = 258. The
        // top byte is made unsigned before the shift, so that it does not land in the sign bit of
        // an int.
        const uint32_t id = bytes[3] | (bytes[4] << 8) | (bytes[5] << 16) | (static_cast<uint32_t>(bytes[6]) << 24);
        ids.push_back(id);
        bytes += size;
    }
    return ids;
}

// Hands out the IDs EnumObjects has picked. It works on its own copy of the numbers, so adding or
// removing nodes during a listing does not disturb it. It is born with one reference, which
// belongs to the receiver, and deletes itself when the last is released.
class TFakeIdEnumerator final : public IEnumIDList
{
public:
    explicit TFakeIdEnumerator(std::vector<uint32_t> ids)
        : m_ids(std::move(ids))
    {
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override
    {
        if (IsEqualIID(interfaceId, IID_IUnknown) || IsEqualIID(interfaceId, IID_IEnumIDList))
        {
            *object = static_cast<IEnumIDList*>(this);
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
    // Each ID is a fresh allocation the caller frees. With nodes 4, 5 and 6, Next(2) gives 4 and 5
    // with S_OK, and a second Next(2) gives 6 with S_FALSE and a fetched count of 1.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, PITEMID_CHILD* items, ULONG* fetched) override
    {
        ULONG done = 0;
        while (done < count && m_next < m_ids.size())
            items[done++] = MakeFakeId(m_ids[m_next++]);
        if (fetched)
            *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override
    {
        // May run past the end; Next then finds nothing, as it compares with less-than.
        m_next += count;
        return m_next <= m_ids.size() ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        m_next = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumIDList**) override { return E_NOTIMPL; }

private:
    // Private, so that Release remains the one way to destroy it.
    ~TFakeIdEnumerator() = default;
    std::atomic<ULONG> m_references{1};
    std::vector<uint32_t> m_ids;
    size_t m_next = 0;
};

// The folder of one node; owned by the tree, so its count only shows who still holds it.
class TFakeNodeFolder final
    : public IShellFolder2
    , public IPersistFolder2
{
public:
    TFakeNodeFolder(TFakeComputer& tree, TFakeNode& node)
        : m_tree(tree)
        , m_node(node)
    {
    }

    // Both bases derive from IUnknown. IUnknown is answered through IShellFolder2 whichever
    // interface the question came through, as COM takes equal IUnknown pointers to mean the same
    // object.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override
    {
        if (IsEqualIID(interfaceId, IID_IUnknown) || IsEqualIID(interfaceId, IID_IShellFolder) ||
            IsEqualIID(interfaceId, IID_IShellFolder2))
            *object = static_cast<IShellFolder2*>(this);
        else if (IsEqualIID(interfaceId, IID_IPersist) || IsEqualIID(interfaceId, IID_IPersistFolder) ||
                 IsEqualIID(interfaceId, IID_IPersistFolder2))
            *object = static_cast<IPersistFolder2*>(this);
        else
        {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    // Only the names the tree was told of, relative to this folder.
    HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND, IBindCtx*, LPWSTR name, ULONG*, PIDLIST_RELATIVE* item,
                                               ULONG*) override;
    HRESULT STDMETHODCALLTYPE EnumObjects(HWND, SHCONTF flags, IEnumIDList** items) override;
    HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE item, IBindCtx*, REFIID interfaceId,
                                           void** object) override;
    HRESULT STDMETHODCALLTYPE BindToStorage(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateViewObject(HWND, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY items, SFGAOF* attributes) override;
    HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND, UINT, PCUITEMID_CHILD_ARRAY, REFIID, UINT*, void** object) override
    {
        // No item of the tree has a context menu or any other UI object.
        *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD item, SHGDNF flags, STRRET* name) override;
    HRESULT STDMETHODCALLTYPE SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDefaultSearchGUID(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumSearches(IEnumExtraSearch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDefaultColumn(DWORD, ULONG*, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDefaultColumnState(UINT, SHCOLSTATEF*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDetailsEx(PCUITEMID_CHILD item, const SHCOLUMNID* key, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE GetDetailsOf(PCUITEMID_CHILD, UINT, SHELLDETAILS*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MapColumnToSCID(UINT, SHCOLUMNID*) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* classId) override
    {
        *classId = CLSID_NULL;
        return S_OK;
    }
    // Accepts and ignores the list, because the node given at construction already fixes the
    // folder's place.
    HRESULT STDMETHODCALLTYPE Initialize(PCIDLIST_ABSOLUTE) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetCurFolder(PIDLIST_ABSOLUTE* list) override;

    // Starts at 1 for the tree itself, so a test can compare with 1 to find out whether a
    // reference is still held outside.
    ULONG references = 1;

private:
    // Null for an ID of another folder, a list of several IDs or a foreign ID; the callers turn
    // that into E_INVALIDARG.
    TFakeNode* Child(PCUITEMID_CHILD item) const;

    TFakeComputer& m_tree;
    TFakeNode& m_node;
};

// Builds and owns the tree. No node is destroyed before the tree is, so the pointers the Add
// methods return stay valid, even after Remove, and tests set further fields through them.
class TFakeComputer
{
public:
    TFakeComputer()
    {
        // The desktop must come first, as Add needs it for a parent. It gets number 0 and the
        // computer folder number 1.
        m_desktop = NewNode(nullptr);
        m_desktop->displayName = L"Desktop";
        computer = Add(*m_desktop, std::wstring(), L"Computer", L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}",
                       SFGAO_FOLDER | SFGAO_HASSUBFOLDER);
    }
    // The folders refer to this very object, so a copy would leave them pointing at the first
    // tree.
    TFakeComputer(const TFakeComputer&) = delete;
    TFakeComputer& operator=(const TFakeComputer&) = delete;

    // A new last child of `parent`; its whole parsing name is its folder's, a backslash and its own.
    TFakeNode* Add(TFakeNode& parent, std::wstring fileName, std::wstring displayName, std::wstring parsingName,
                   SFGAOF attributes)
    {
        TFakeNode* node = NewNode(&parent);
        node->fileName = std::move(fileName);
        node->displayName = std::move(displayName);
        // Reads `parsingName` before the next line moves it away. DCIM under a parent that parses
        // as P becomes P\DCIM, while a child of the desktop, whose name is empty, keeps its own.
        node->parsingName = parent.parsingName.empty() ? parsingName : parent.parsingName + L"\\" + parsingName;
        node->inFolderParsingName = std::move(parsingName);
        node->attributes = attributes;
        // Without the folder attribute binding fails, unless a test sets `bindResult` afterwards.
        if ((attributes & SFGAO_FOLDER) == 0)
            node->bindResult = kNotAFolder;
        parent.children.push_back(node);
        return node;
    }
    // A folder of a phone: a storage folder whose file name is its display name.
    TFakeNode* AddFolder(TFakeNode& parent, const std::wstring& name, SFGAOF extra = 0)
    {
        return Add(parent, name, name, name, SFGAO_FOLDER | SFGAO_STORAGE | extra);
    }
    TFakeNode* AddFile(TFakeNode& parent, const std::wstring& name, int64_t size, SFGAOF extra = 0)
    {
        TFakeNode* node = Add(parent, name, name, name, SFGAO_STORAGE | SFGAO_STREAM | extra);
        node->size = TFakeValue::Integer(size);
        return node;
    }
    // A phone: a folder outside the file system with a device parsing name.
    TFakeNode* AddDevice(const std::wstring& name, const std::wstring& serial)
    {
        // Add puts the computer folder's parsing name in front, so the bare device path is the
        // in-folder name and not the whole one.
        return Add(*computer, name, name,
                   L"\\\\?\\usb#vid_04e8&pid_6860#" + serial + L"#{6ac27878-a6fa-4155-ba85-f98f491d4f33}",
                   SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_STORAGE);
    }
    // A drive with a letter: a file-system folder whose parsing name is its root.
    TFakeNode* AddDrive(const std::wstring& letter, const std::wstring& label)
    {
        TFakeNode* node = Add(*computer, letter, label + L" (" + letter + L")", letter + L"\\",
                              SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER);
        // Replaces the name Add has built, which would start with the computer folder's.
        node->parsingName = letter + L"\\";
        return node;
    }
    // The item leaves its folder, as a disconnected phone's folders do.
    void Remove(TFakeNode& node) { std::erase(node.parent->children, &node); }

    // Also finds removed nodes, as Remove just takes them out of the parent's children. An old ID
    // therefore still binds unless `bindResult` is set to a failure. An unknown number gives null.
    TFakeNode* Node(uint32_t id) const { return id < m_nodes.size() ? m_nodes[id].get() : nullptr; }
    // The node an absolute list of the tree names; null for another list.
    TFakeNode* NodeOf(PCIDLIST_ABSOLUTE list) const
    {
        const std::optional<std::vector<uint32_t>> ids = FakeIds(list);
        // The last ID decides; the steps before it are not checked. The empty list of the desktop
        // gives null as well.
        return ids && !ids->empty() ? Node(ids->back()) : nullptr;
    }
    // Walks up towards the desktop and inserts each number in front, so the topmost comes first.
    // The desktop itself is left out, as it is the root and has the empty list. The caller frees
    // the result with CoTaskMemFree.
    PIDLIST_ABSOLUTE AbsoluteList(const TFakeNode& node) const
    {
        std::vector<uint32_t> chain;
        for (const TFakeNode* step = &node; step && step != m_desktop; step = step->parent)
            chain.insert(chain.begin(), step->id);
        PIDLIST_ABSOLUTE list = static_cast<PIDLIST_ABSOLUTE>(::CoTaskMemAlloc(sizeof(USHORT)));
        *reinterpret_cast<USHORT*>(list) = 0;
        for (uint32_t id : chain)
        {
            const filesources::shell::TUniqueItemIdList part(MakeFakeId(id));
            // ILCombine allocates a new list from both parts, so the shorter one is freed right
            // after.
            PIDLIST_ABSOLUTE longer = ::ILCombine(list, part.get());
            ::CoTaskMemFree(list);
            list = longer;
        }
        return list;
    }
    // No reference is added, so the caller must not release it.
    IShellFolder* Desktop() const { return m_desktop->folder; }

    // What the source is given in place of the system's namespace.
    filesources::shell::TShellNamespaceFunction NamespaceFunction()
    {
        // Captures the tree by pointer and looks up the fields at each call, so a folder made or a
        // failure set later takes effect. The tree must live as long as the function is in use.
        return [this](int specialFolder, IShellFolder** desktop, PIDLIST_ABSOLUTE* folder)
        {
            if (FAILED(namespaceResult))
                return namespaceResult;
            // The recycle bin and the network folder are null until first made, so asking for one
            // earlier fails with E_INVALIDARG like an unknown folder.
            const TFakeNode* node = specialFolder == CSIDL_DESKTOP     ? m_desktop
                                    : specialFolder == CSIDL_DRIVES    ? computer
                                    : specialFolder == CSIDL_BITBUCKET ? recycleBin
                                    : specialFolder == CSIDL_NETWORK   ? network
                                                                       : nullptr;
            if (!node)
                return E_INVALIDARG;
            m_desktop->folder->AddRef();
            *desktop = m_desktop->folder;
            *folder = AbsoluteList(*node);
            return S_OK;
        };
    }

    // The recycle bin's folder beside the computer folder, made on first use.
    TFakeNode& RecycleBin()
    {
        if (!recycleBin)
            recycleBin = Add(*m_desktop, std::wstring(), L"Recycle Bin", L"::{645FF040-5081-101B-9F08-00AA002F954E}",
                             SFGAO_FOLDER);
        return *recycleBin;
    }

    // The shell's Network folder, made on first use; its computers parse as "\\NAME".
    TFakeNode& Network()
    {
        if (!network)
            network =
                Add(*m_desktop, std::wstring(), L"Network", L"::{F02C1A0D-BE21-4350-88B0-7367FC96EF3C}", SFGAO_FOLDER);
        return *network;
    }
    TFakeNode* AddComputer(const std::wstring& name)
    {
        TFakeNode* node = Add(Network(), name, name, L"\\\\" + name, SFGAO_FOLDER);
        // Add has put the Network folder's name in front; a computer parses as its bare \\NAME.
        node->parsingName = L"\\\\" + name;
        return node;
    }

    // A UNC server the desktop parses by its name ("\\wsl.localhost"), its folders below it.
    TFakeNode* AddServer(const std::wstring& unc)
    {
        // The desktop has no parsing name, so `unc` stays the whole name. Without the entry in
        // `parseable` ParseDisplayName would not find the server.
        TFakeNode* node = Add(*m_desktop, std::wstring(), unc, unc, SFGAO_FOLDER);
        parseable[unc] = node;
        return node;
    }

    std::map<std::wstring, TFakeNode*> parseable;
    TFakeNode* computer = nullptr;
    TFakeNode* recycleBin = nullptr;
    TFakeNode* network = nullptr;
    HRESULT namespaceResult = S_OK;

private:
    // The number is the table size before the push, so Node can use it as an index. The folder
    // takes a reference to the node before the unique_ptr moves into the table; the move leaves
    // the node itself where it is.
    TFakeNode* NewNode(TFakeNode* parent)
    {
        auto node = std::make_unique<TFakeNode>();
        node->id = static_cast<uint32_t>(m_nodes.size());
        node->parent = parent;
        m_folders.push_back(std::make_unique<TFakeNodeFolder>(*this, *node));
        node->folder = m_folders.back().get();
        m_nodes.push_back(std::move(node));
        return m_nodes.back().get();
    }

    // Held through pointers, so growing the vectors does not move nodes or folders. m_folders is
    // declared second and therefore destroyed first, before the nodes it refers to.
    std::vector<std::unique_ptr<TFakeNode>> m_nodes;
    std::vector<std::unique_ptr<TFakeNodeFolder>> m_folders;
    TFakeNode* m_desktop = nullptr;
};

inline TFakeNode* TFakeNodeFolder::Child(PCUITEMID_CHILD item) const
{
    const std::optional<std::vector<uint32_t>> ids = FakeIds(item);
    if (!ids || ids->size() != 1)
        return nullptr;
    TFakeNode* node = m_tree.Node(ids->front());
    return node && node->parent == &m_node ? node : nullptr;
}

inline HRESULT TFakeNodeFolder::ParseDisplayName(HWND, IBindCtx*, LPWSTR name, ULONG*, PIDLIST_RELATIVE* item, ULONG*)
{
    *item = nullptr;
    const auto found = m_tree.parseable.find(name);
    // The map serves the whole tree, so a name that belongs below another folder is refused here.
    if (found == m_tree.parseable.end() || found->second->parent != &m_node)
        return HRESULT_FROM_WIN32(ERROR_BAD_NETPATH);
    *item = reinterpret_cast<PIDLIST_RELATIVE>(MakeFakeId(found->second->id));
    return S_OK;
}

inline HRESULT TFakeNodeFolder::EnumObjects(HWND, SHCONTF flags, IEnumIDList** items)
{
    *items = nullptr;
    m_node.lastEnumFlags = flags;
    if (FAILED(m_node.enumResult))
        return m_node.enumResult;
    std::vector<uint32_t> ids;
    for (const TFakeNode* child : m_node.children)
    {
        const bool folder = (child->attributes & SFGAO_FOLDER) != 0;
        // Folders and other items are asked for by separate flags, so a call with neither lists
        // nothing; hidden items need a third flag besides.
        if ((folder && (flags & SHCONTF_FOLDERS) == 0) || (!folder && (flags & SHCONTF_NONFOLDERS) == 0))
            continue;
        if ((child->attributes & SFGAO_HIDDEN) != 0 && (flags & SHCONTF_INCLUDEHIDDEN) == 0)
            continue;
        ids.push_back(child->id);
    }
    *items = new TFakeIdEnumerator(std::move(ids));
    return S_OK;
}

inline HRESULT TFakeNodeFolder::BindToObject(PCUIDLIST_RELATIVE item, IBindCtx*, REFIID interfaceId, void** object)
{
    *object = nullptr;
    const std::optional<std::vector<uint32_t>> ids = FakeIds(item);
    if (!ids || ids->empty())
        return E_INVALIDARG;
    TFakeNode* node = &m_node;
    // Goes down one level per ID, each a child of the one before. The first failing `bindResult`
    // ends the walk, so a phone set to fail also blocks the folders below it.
    for (uint32_t id : *ids)
    {
        TFakeNode* child = m_tree.Node(id);
        if (!child || child->parent != node)
            return E_INVALIDARG;
        if (FAILED(child->bindResult))
            return child->bindResult;
        node = child;
    }
    // Adds the caller's reference, and refuses an interface the folder has not.
    return node->folder->QueryInterface(interfaceId, object);
}

// On entry `attributes` holds the bits asked for, on return those of them that all items have: a
// folder with storage and a file with storage and stream share storage. With a count of 0 the bits
// stay as they were.
inline HRESULT TFakeNodeFolder::GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY items, SFGAOF* attributes)
{
    SFGAOF common = ~SFGAOF{0};
    for (UINT i = 0; i < count; ++i)
    {
        const TFakeNode* child = Child(items[i]);
        if (!child)
            return E_INVALIDARG;
        if (FAILED(child->attributesResult))
            return child->attributesResult;
        common &= child->attributes;
    }
    *attributes &= common;
    return S_OK;
}

inline HRESULT TFakeNodeFolder::GetDisplayNameOf(PCUITEMID_CHILD item, SHGDNF flags, STRRET* name)
{
    // The desktop names the computer folder by its absolute list, which is one ID long.
    const TFakeNode* child = Child(item);
    if (!child)
        return E_INVALIDARG;
    // Without the parsing flag the display name is given, with it the whole name, and with the
    // in-folder flag as well just the item's own part.
    const std::wstring& text = (flags & SHGDN_FORPARSING) == 0 ? child->displayName
                               : (flags & SHGDN_INFOLDER) != 0 ? child->inFolderParsingName
                                                               : child->parsingName;
    if (text.empty())
        return E_FAIL;
    name->uType = STRRET_WSTR;
    // Counts the end mark too. The text is a separate allocation, since the receiver frees pOleStr
    // itself.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    name->pOleStr = static_cast<LPWSTR>(::CoTaskMemAlloc(bytes));
    std::memcpy(name->pOleStr, text.c_str(), bytes);
    return S_OK;
}

inline HRESULT TFakeNodeFolder::GetDetailsEx(PCUITEMID_CHILD item, const SHCOLUMNID* key, VARIANT* value)
{
    static constexpr GUID kFileNameFormat = {
        0x41CF5AE0, 0xF75A, 0x4806, {0xBD, 0x87, 0x59, 0xC7, 0xD9, 0x24, 0x8E, 0xB9}};
    static constexpr GUID kStorageFormat = {
        0xB725F130, 0x47EF, 0x101A, {0xA5, 0xF1, 0x02, 0x60, 0x8C, 0x9E, 0xEB, 0xAC}};
    static constexpr GUID kVolumeFormat = {
        0x9B174B35, 0x40FF, 0x11D2, {0xA2, 0x7E, 0x00, 0xC0, 0x4F, 0xC3, 0x08, 0x71}};
    const TFakeNode* child = Child(item);
    if (!child)
        return E_INVALIDARG;
    const TFakeValue* found = nullptr;
    // Declared out here because `found` may point to it until Fill.
    TFakeValue fileName;
    // A node without a file name falls through to `details`, which may still supply one.
    if (IsEqualGUID(key->fmtid, kFileNameFormat) && key->pid == 100 && !child->fileName.empty())
    {
        fileName = TFakeValue::Text(child->fileName);
        found = &fileName;
    }
    else if (IsEqualGUID(key->fmtid, kStorageFormat) && key->pid == 12)
        found = &child->size;
    else if (IsEqualGUID(key->fmtid, kStorageFormat) && key->pid == 14)
        found = &child->modified;
    else if (IsEqualGUID(key->fmtid, kStorageFormat) && key->pid == 15)
        found = &child->created;
    else if (IsEqualGUID(key->fmtid, kVolumeFormat) && key->pid == 3)
        found = &child->capacity;
    // The built-in fields come first and a set `found` shuts out the rest. So a size given in
    // `details` has no effect, even while `size` is empty.
    for (const auto& [detailKey, detail] : child->details)
        if (!found && IsEqualGUID(key->fmtid, detailKey.fmtid) && key->pid == detailKey.pid)
            found = &detail;
    if (!found || found->type == VT_EMPTY)
        return E_FAIL;
    found->Fill(*value);
    return S_OK;
}

inline HRESULT TFakeNodeFolder::GetCurFolder(PIDLIST_ABSOLUTE* list)
{
    *list = m_tree.AbsoluteList(m_node);
    return S_OK;
}

#pragma GCC diagnostic pop

// Puts the tree in place of the system's namespace for a test's life.
class TFakeNamespaceScope
{
public:
    // Declare the tree before the scope, so that it is destroyed after it: the installed function
    // points to the tree.
    explicit TFakeNamespaceScope(TFakeComputer& tree)
    {
        filesources::shell::SetShellNamespaceFunction(tree.NamespaceFunction());
    }
    // Puts back an empty function, not the one set before, so scopes do not nest.
    ~TFakeNamespaceScope() { filesources::shell::SetShellNamespaceFunction({}); }
    TFakeNamespaceScope(const TFakeNamespaceScope&) = delete;
    TFakeNamespaceScope& operator=(const TFakeNamespaceScope&) = delete;
};

} // namespace shelltest
