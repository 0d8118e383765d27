/*
 * Connects the program to OLE drag and drop in both directions. Dragging out, DoDragDrop gives the
 * system a data object that builds each format when asked, and a drop source that decides when the
 * drag ends. Dropping in, TFileDropTarget passes the system's calls to its owner's handlers, and
 * DropDataObject turns the data into file names: a plain file list first, or virtual files and
 * text written to the temporary folder. Settings and prompts are shared globals behind one lock.
 * InitializeOleDragDrop has to run on the dragging thread before either direction can work.
 */
#include "filesources/shell/OleDragDrop.h"

#include "controls/ShowMsg.h"
#include "filesources/shell/DropData.h"
#include "foundation/DragDropBlocks.h"
#include "foundation/FileClipboard.h"
#include "foundation/LocalClock.h"
#include "foundation/ResourceStrings.h"
#include "foundation/RunningPrograms.h"
#include "foundation/StringUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HandleStream.h"
#include "platform/rtl/Utf8.h"

#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

namespace filesources::shell
{
namespace
{

const rtl::ResourceString rsMsgInvalidFilename{"ulng.rsmsginvalidfilename", "Invalid filename"};

// Identifiers of the clipboard formats. CF_HDROP is fixed by the system; the others are registered
// by name while the program runs, and 0 stands for a registration that failed.
struct TFormats
{
    CLIPFORMAT hdrop = CF_HDROP;
    CLIPFORMAT preferredDropEffect;
    CLIPFORMAT fileName;
    CLIPFORMAT fileNameW;
    CLIPFORMAT shellIdListArray;
    CLIPFORMAT fileContents;
    CLIPFORMAT fileGroupDescriptor;
    CLIPFORMAT fileGroupDescriptorW;
    CLIPFORMAT html;
    CLIPFORMAT richText;
};

// Filled on the first call; the initialisation of a local static is thread-safe, so later callers
// read without a lock.
const TFormats& Formats()
{
    static const TFormats formats = []
    {
        const auto registered = [](const char* name)
        { return static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(name)); };
        TFormats f;
        f.preferredDropEffect = registered("Preferred DropEffect");
        f.fileName = registered("FileName");
        f.fileNameW = registered("FileNameW");
        f.shellIdListArray = registered("Shell IDList Array");
        f.fileContents = registered("FileContents");
        f.fileGroupDescriptor = registered("FileGroupDescriptor");
        f.fileGroupDescriptorW = registered("FileGroupDescriptorW");
        f.html = registered("HTML Format");
        f.richText = registered("Rich Text Format");
        return f;
    }();
    return formats;
}

// The formats a dragged file list is offered in, in this order; a format whose registration failed
// is left out.
const std::vector<FORMATETC>& OfferedFormats()
{
    static const std::vector<FORMATETC> offered = []
    {
        std::vector<FORMATETC> list;
        const TFormats& f = Formats();
        for (CLIPFORMAT format : {f.hdrop, f.preferredDropEffect, f.fileName, f.fileNameW, f.shellIdListArray})
            if (format != 0)
                list.push_back({format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        return list;
    }();
    return offered;
}

// Guards both g_settings and g_prompts.
std::mutex g_settingsLock;
std::function<TDropSettings()> g_settings;
TDropPrompts g_prompts;
std::atomic<bool> g_oleInitialized = false;

// The settings function runs while the lock is held, so it must not call SetDropSettings or
// SetDropPrompts: the mutex is not recursive. Without a function the defaults of TDropSettings
// apply.
TDropSettings CurrentSettings()
{
    std::lock_guard guard(g_settingsLock);
    return g_settings ? g_settings() : TDropSettings{};
}

// Returns a copy, so that a prompt, which may wait for the user, is called after the lock is gone.
TDropPrompts CurrentPrompts()
{
    std::lock_guard guard(g_settingsLock);
    return g_prompts;
}

// The block belongs to the caller. Null stands for empty input as well as for failed memory, and
// GetData answers both with DV_E_FORMATETC.
HGLOBAL GlobalOf(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return nullptr;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    if (!memory)
        return nullptr;
    void* target = ::GlobalLock(memory);
    if (!target)
    {
        ::GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(target, bytes.data(), bytes.size());
    ::GlobalUnlock(memory);
    return memory;
}

// The bytes of a global block, within the size the system gives it.
std::vector<uint8_t> BytesOf(HGLOBAL memory)
{
    // The system may round a block's size up, so the bytes can run past what the source wrote; the
    // parsers in DropData rely on counts and terminators instead of this size.
    const SIZE_T size = ::GlobalSize(memory);
    const void* source = ::GlobalLock(memory);
    if (!source)
        return {};
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(source), static_cast<const uint8_t*>(source) + size);
    ::GlobalUnlock(memory);
    return bytes;
}

// COM's interfaces have no virtual destructor; ours is virtual, so a Release deletes the whole object.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <typename Interface> class TComObject : public Interface
{
public:
    virtual ~TComObject() = default;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // Kept in a local because `delete this` destroys the counter before the return.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, __uuidof(Interface)))
        {
            *object = static_cast<Interface*>(this);
            // The pointer handed out carries a reference of its own, which the asker has to
            // release.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

private:
    // Starts at one: whoever creates the object holds that reference and ends it with Release, not
    // with delete.
    std::atomic<ULONG> m_references = 1;
};
#pragma GCC diagnostic pop

// A position in the shared list of OfferedFormats. Nothing is copied from the list, so clones are
// cheap and move independently from the position they were made at.
class TEnumFormatEtc final : public TComObject<IEnumFORMATETC>
{
public:
    explicit TEnumFormatEtc(size_t index)
        : m_index(index)
    {
    }
    // As many as asked and left; S_FALSE when fewer.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) override
    {
        if (!formats)
            return E_POINTER;
        // With five formats offered, a request for three gives three and S_OK; the next gives the
        // remaining two and S_FALSE.
        const std::vector<FORMATETC>& offered = OfferedFormats();
        ULONG given = 0;
        while (given < count && m_index < offered.size())
            formats[given++] = offered[m_index++];
        if (fetched)
            *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override
    {
        const size_t size = OfferedFormats().size();
        // Written as a subtraction so that a huge count cannot overflow. It holds because m_index
        // does not pass the list's size: Next stops there and Skip sets it there at most.
        if (size - m_index < count)
        {
            m_index = size;
            return S_FALSE;
        }
        m_index += count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        m_index = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** clone) override
    {
        if (!clone)
            return E_POINTER;
        *clone = new TEnumFormatEtc(m_index);
        return S_OK;
    }

private:
    size_t m_index;
};

// Offers a list of files to other programs. It keeps only the names and the preferred effect; each
// request builds a new block from them, so one answer can be freed without touching another.
class THDropDataObject final : public TComObject<IDataObject>
{
public:
    explicit THDropDataObject(DWORD dropEffect)
        : m_info(dropEffect)
    {
    }
    void Add(const std::string& name) { m_info.Add(name); }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (!format || !medium)
            return E_POINTER;
        *medium = {};
        // Whatever QueryGetData objects to, be it aspect, format or medium, is reported here as
        // DV_E_FORMATETC.
        if (QueryGetData(format) != S_OK)
            return DV_E_FORMATETC;
        HGLOBAL data = BuildData(format->cfFormat);
        if (!data)
            return DV_E_FORMATETC;
        // The medium was cleared above, so its pUnkForRelease is null and the receiver's
        // ReleaseStgMedium frees the block: ownership passes to the receiver.
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = data;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        if (!format)
            return E_POINTER;
        if (format->dwAspect != DVASPECT_CONTENT)
            return DV_E_DVASPECT;
        const std::vector<FORMATETC>& offered = OfferedFormats();
        const auto found =
            std::find_if(offered.begin(), offered.end(),
                         [format](const FORMATETC& entry) { return entry.cfFormat == format->cfFormat; });
        if (found == offered.end())
            return DV_E_FORMATETC;
        // A medium of -1 accepts anything; otherwise one common bit is enough. A request for a
        // stream or global memory (4 | 1 = 5) meets the offered 1, while one for a stream alone
        // gives 4 & 1 = 0 and is refused.
        if (format->tymed != static_cast<DWORD>(-1) && ((format->tymed & 0xFF) & (found->tymed & 0xFF)) == 0)
            return DV_E_TYMED;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        if (out)
            out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override
    {
        if (!enumerator)
            return E_POINTER;
        // Only the reading direction has formats to list, in keeping with SetData, which takes
        // nothing.
        if (direction != DATADIR_GET)
        {
            *enumerator = nullptr;
            return E_NOTIMPL;
        }
        *enumerator = new TEnumFormatEtc(0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** enumerator) override
    {
        if (enumerator)
            *enumerator = nullptr;
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    HGLOBAL BuildData(CLIPFORMAT format) const
    {
        const TFormats& f = Formats();
        if (format == f.hdrop)
            return GlobalOf(m_info.MakeHDropBlock());
        if (format == f.preferredDropEffect)
            return GlobalOf(m_info.MakeDropEffectBlock());
        // The file list and the effect are built even without files; the formats below describe
        // actual names and have nothing to give for an empty list.
        if (m_info.Files().empty())
            return nullptr;
        if (format == f.fileName)
            return GlobalOf(m_info.MakeFileNameBlock());
        if (format == f.fileNameW)
            return GlobalOf(m_info.MakeFileNameWBlock());
        if (format == f.shellIdListArray)
            return GlobalOf(foundation::MakeShellIdListBlock(m_info.Files(), false));
        return nullptr;
    }

    foundation::TDragDropInfo m_info;
};

class TFileDropSource final : public TComObject<IDropSource>
{
public:
    // The order of the tests decides how a drag ends. Escape comes first, then released buttons,
    // so that a release drops even over the program's own window, and only then the return to the
    // program. Both cancels give the system the same answer; gDragBackToProgram tells them apart,
    // false after Escape and true after a return.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override
    {
        if (escapePressed)
        {
            fileviews::gDragBackToProgram = false;
            return DRAGDROP_S_CANCEL;
        }
        if (!(keyState & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
            return DRAGDROP_S_DROP;
        if (fileviews::gAllowDragBackToProgram)
        {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            // Stays 0 when no window lies under the cursor, which does not match this process.
            DWORD owner = 0;
            if (HWND under = ::WindowFromPoint(cursor))
                ::GetWindowThreadProcessId(under, &owner);
            if (owner == ::GetCurrentProcessId())
            {
                fileviews::gDragBackToProgram = true;
                return DRAGDROP_S_CANCEL;
            }
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// A request of `format` as global memory (an index for "FileContents").
struct TMedium
{
    STGMEDIUM medium{};
    bool taken = false;
    ~TMedium()
    {
        if (taken)
            ::ReleaseStgMedium(&medium);
    }
};

// `result` has to be a fresh TMedium: one that already holds a medium would be overwritten without
// being released. An index of -1 asks for the whole data.
bool Request(IDataObject* data, CLIPFORMAT format, LONG index, DWORD media, TMedium& result)
{
    FORMATETC request{format, nullptr, DVASPECT_CONTENT, index, media};
    result.taken = SUCCEEDED(data->GetData(&request, &result.medium));
    return result.taken;
}

constexpr size_t kStreamPiece = 1024 * 1024;

// One virtual file's contents into `target`; false when they could not be got or written.
bool SaveVirtualFile(IDataObject* data, LONG index, const TVirtualFileEntry& entry, const std::wstring& target)
{
    // The contents go to a work file beside the target and are renamed at the end, so the target's
    // name does not appear on a half-written file. Being in the same folder, the rename needs no
    // copy between volumes.
    const std::filesystem::path work = std::filesystem::path(target).parent_path() / L"CfuContentFile.bin";
    TMedium contents;
    if (!Request(data, Formats().fileContents, index, TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_ISTORAGE, contents))
        return false;
    bool written = false;
    // A storage has no plain byte stream to copy, so it is copied into a new compound file on
    // disk, whose root has to be committed before the release.
    if (contents.medium.tymed == TYMED_ISTORAGE && contents.medium.pstg)
    {
        IStorage* copy = nullptr;
        if (SUCCEEDED(::StgCreateDocfile(work.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &copy)))
        {
            written = SUCCEEDED(contents.medium.pstg->CopyTo(0, nullptr, nullptr, copy)) &&
                      SUCCEEDED(copy->Commit(STGC_DEFAULT));
            // The copy was opened for exclusive use, so it has to be closed before the work file
            // can be moved or deleted.
            copy->Release();
        }
    }
    else if (contents.medium.tymed == TYMED_HGLOBAL || contents.medium.tymed == TYMED_ISTREAM)
    {
        HANDLE file =
            ::CreateFileW(work.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        written = true;
        DWORD done = 0;
        if (contents.medium.tymed == TYMED_HGLOBAL)
        {
            const std::vector<uint8_t> bytes = BytesOf(contents.medium.hGlobal);
            // An empty block is a valid, empty file and needs no write; otherwise a short write
            // counts as a failure.
            written = bytes.empty() ||
                      (::WriteFile(file, bytes.data(), DWORD(bytes.size()), &done, nullptr) && done == bytes.size());
        }
        else if (IStream* stream = contents.medium.pstm)
        {
            // The claimed size bounds what is read; the bytes come in pieces, never all at once.
            uint64_t left = UINT64_MAX;
            if (entry.flags & kFdFileSize)
                left = entry.fileSize;
            std::vector<uint8_t> piece(kStreamPiece);
            while (left > 0 && written)
            {
                ULONG read = 0;
                // A claimed size of 2.5 MiB is read as 1 MiB, 1 MiB and 0.5 MiB. Without the size
                // flag `left` starts at the largest value, so the end of the stream ends the loop.
                const ULONG wanted = static_cast<ULONG>(std::min<uint64_t>(left, piece.size()));
                const HRESULT result = stream->Read(piece.data(), wanted, &read);
                if (FAILED(result))
                    written = false;
                // Reading nothing is the normal end of a stream; a failed read has already cleared
                // `written`, which makes the step below delete the work file.
                if (read == 0 || FAILED(result))
                    break;
                written = ::WriteFile(file, piece.data(), read, &done, nullptr) && done == read;
                left -= read;
            }
        }
        ::CloseHandle(file);
    }
    if (!written || !::MoveFileExW(work.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
    {
        ::DeleteFileW(work.c_str());
        return false;
    }
    // In the order of entry.times and of SetFileTime's arguments: creation, last access, last
    // write.
    const uint32_t marks[3] = {kFdCreateTime, kFdAccessTime, kFdWriteTime};
    if (!(entry.flags & (kFdCreateTime | kFdAccessTime | kFdWriteTime)))
        return true;
    // Opened anew after the rename, when writing is over, because a later write would change the
    // last-write time again. The right to write attributes is all that setting times needs.
    HANDLE file =
        ::CreateFileW(target.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME times[3] = {};
    for (int t = 0; t < 3; ++t)
    {
        times[t].dwLowDateTime = static_cast<DWORD>(entry.times[size_t(t)]);
        times[t].dwHighDateTime = static_cast<DWORD>(entry.times[size_t(t)] >> 32);
    }
    // A null pointer tells SetFileTime to leave that time as it is, so only times whose flag is
    // set are applied.
    const auto chosen = [&](int t) { return (entry.flags & marks[t]) ? &times[t] : nullptr; };
    const bool set = ::SetFileTime(file, chosen(0), chosen(1), chosen(2));
    ::CloseHandle(file);
    return set;
}

// The virtual files of a descriptor format written into the folder; nothing taken when the request
// failed. `names` gets each file written.
bool TakeVirtualFiles(IDataObject* data, bool wide, const std::string& folder, const TDropSettings& settings,
                      std::vector<std::string>& names)
{
    TMedium descriptor;
    if (!Request(data, wide ? Formats().fileGroupDescriptorW : Formats().fileGroupDescriptor, -1, TYMED_HGLOBAL,
                 descriptor))
        return false;
    // Still counts as taken: no names are added, and DropDataObject then reports that nothing was
    // dropped.
    if (descriptor.medium.tymed != TYMED_HGLOBAL)
        return true;
    const std::vector<uint8_t> block = BytesOf(descriptor.medium.hGlobal);
    // Converts in two calls, the first only measuring the length. It captures nothing, which lets
    // it be passed as the plain function pointer the parser expects.
    const auto ansi = [](std::string_view text)
    {
        const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
        std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), wide.data(), length);
        return rtl::WideToUtf8(wide);
    };
    std::set<std::string> taken;
    const std::vector<TVirtualFileEntry> entries = ParseFileGroupDescriptor(block, wide, wide ? nullptr : +ansi);
    std::filesystem::path root = std::filesystem::path(rtl::Utf8ToWide(folder)).lexically_normal();
    // A folder given with a closing separator has no last component: "C:\Temp\a\" becomes
    // "C:\Temp\a" here. Without this, the parent of each target would differ from `root` in the
    // comparison below, and no file would be written.
    if (!root.has_filename())
        root = root.parent_path();
    // The index goes along to SaveVirtualFile because the source knows each file's contents by its
    // place in the descriptor; a skipped entry must not shift those after it.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        // The name is the other program's: only its last part, made a plain name, inside the folder.
        const std::optional<std::string> safe = SafeDroppedFileName(entries[i].name);
        if (!safe)
            continue;
        // `taken` knows only the names of this drop; a file already in the folder under the same
        // name is replaced by the rename.
        const std::string name = UniqueDroppedName(*safe, taken, settings.typeOfDuplicatedRename);
        const std::filesystem::path target = root / rtl::Utf8ToWide(name);
        if (target.parent_path() != root)
            continue;
        const std::wstring path = target.wstring();
        if (SaveVirtualFile(data, static_cast<LONG>(i), entries[i], path))
            names.push_back(rtl::WideToUtf8(path));
    }
    return true;
}

// The chosen text format written into a file of the folder; nothing taken when the request failed.
bool TakeText(IDataObject* data, TDroppedTextFormat format, const std::string& folder, const TDropSettings& settings,
              std::vector<std::string>& names)
{
    const TFormats& f = Formats();
    // Indexed by TDroppedTextFormat, so the order has to follow the enumeration, as does the same
    // table in DropDataObject.
    const CLIPFORMAT formats[] = {f.richText, f.html, CF_UNICODETEXT, CF_TEXT};
    TMedium text;
    if (!Request(data, formats[static_cast<size_t>(format)], -1, TYMED_HGLOBAL, text))
        return false;
    if (text.medium.tymed != TYMED_HGLOBAL)
        return true;
    std::string name =
        DroppedTextFileName(format, foundation::DateTimeStamp(foundation::LocalNow()), settings.unicodeTextAsUtf8);
    if (!settings.textAutoFilename)
    {
        const TDropPrompts prompts = CurrentPrompts();
        // The prompt starts from the default name. Cancelling it leaves `names` empty, which ends
        // as no drop, while an emptied name falls back to the default.
        std::string typed = name;
        if (prompts.askFileName && !prompts.askFileName(typed))
            return true; // taken, but no file
        if (!typed.empty())
            name = typed;
    }
    // A typed name passes the same filter as a foreign one, so a typed path is cut to its last
    // part and the file stays in the folder.
    const std::optional<std::string> safe = SafeDroppedFileName(name);
    if (!safe)
        return true;
    const std::string bytes = DroppedTextFileBytes(format, BytesOf(text.medium.hGlobal), settings.unicodeTextAsUtf8);
    const std::wstring target = (std::filesystem::path(rtl::Utf8ToWide(folder)) / rtl::Utf8ToWide(*safe)).wstring();
    HANDLE file =
        ::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return true;
    DWORD done = 0;
    // The file is reported only after a complete write.
    const bool written = ::WriteFile(file, bytes.data(), DWORD(bytes.size()), &done, nullptr) && done == bytes.size();
    ::CloseHandle(file);
    if (written)
        names.push_back(rtl::WideToUtf8(target));
    return true;
}

} // namespace

void SetDropSettings(std::function<TDropSettings()> settings)
{
    std::lock_guard guard(g_settingsLock);
    g_settings = std::move(settings);
}

void SetDropPrompts(TDropPrompts prompts)
{
    std::lock_guard guard(g_settingsLock);
    g_prompts = std::move(prompts);
}

void InitializeOleDragDrop()
{
    // The exchange lets the first call through and turns later ones away, even when two threads
    // arrive together. OleInitialize applies to the calling thread, so that has to be the one that
    // drags and registers windows.
    if (g_oleInitialized.exchange(true))
        return;
    ::OleInitialize(nullptr);
    OfferedFormats();
}

bool OleDragDropInitialized()
{
    return g_oleInitialized;
}

// The object comes with one reference, which the caller has to release.
IDataObject* CreateHDropDataObject(const std::vector<std::string>& fileNames, DWORD dropEffect)
{
    auto* object = new THDropDataObject(dropEffect);
    for (const std::string& name : fileNames)
        object->Add(name);
    return object;
}

std::vector<std::string> GetDropFileNames(HDROP drop)
{
    std::vector<std::string> names;
    if (!drop)
        return names;
    // This index asks for the number of files instead of a name.
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i)
    {
        // The length excludes the terminator: a name of 10 characters needs a buffer of 11, and
        // the resize below cuts the extra one off again.
        const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
        std::wstring name(length + 1, L'\0');
        ::DragQueryFileW(drop, i, name.data(), length + 1);
        name.resize(length);
        const std::string utf8 = rtl::WideToUtf8(name);
        // A "?" cannot be part of a Windows file name. One such entry throws, and the names read
        // before it are lost too, so the list is taken whole or not at all.
        if (name.find(L'?') != std::wstring::npos)
            throw rtl::Exception(std::string(rsMsgInvalidFilename.Text()) + ": \r\n" + utf8);
        names.push_back(utf8);
    }
    return names;
}

HRESULT DropDataObject(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect, const TDropHandler& handler,
                       const std::string& tempFolder)
{
    if (!data)
        return E_POINTER;
    // Its own reference keeps the source's data alive for the whole function; the guard below
    // gives it back on every way out, exceptions included.
    data->AddRef();
    struct Release
    {
        IDataObject* data;
        ~Release() { data->Release(); }
    } release{data};

    IEnumFORMATETC* enumerator = nullptr;
    const HRESULT enumerated = data->EnumFormatEtc(DATADIR_GET, &enumerator);
    if (FAILED(enumerated) || !enumerator)
        throw rtl::Exception(rtl::SysErrorMessage(static_cast<uint32_t>(enumerated)));
    std::vector<CLIPFORMAT> offered;
    FORMATETC format{};
    ULONG fetched = 0;
    while (enumerator->Next(1, &format, &fetched) == S_OK && fetched == 1)
    {
        offered.push_back(format.cfFormat);
        // The enumerator allocates the target device for the caller, who has to free it.
        if (format.ptd)
            ::CoTaskMemFree(format.ptd);
    }
    enumerator->Release();
    // A format whose registration failed is 0 and must not count as offered.
    const auto offers = [&offered](CLIPFORMAT wanted)
    { return wanted != 0 && std::find(offered.begin(), offered.end(), wanted) != offered.end(); };

    const TFormats& f = Formats();
    const TDropSettings settings = CurrentSettings();
    std::vector<std::string> names;
    bool taken = false;
    // The source's own order decides between a file list and virtual files: the first request that
    // succeeds ends the loop, and a failed one lets the next format try. For virtual files the
    // wide descriptor comes first, and the other is asked only if that request failed.
    for (CLIPFORMAT offer : offered)
    {
        if (offer == CF_HDROP)
        {
            TMedium files;
            if (Request(data, CF_HDROP, -1, TYMED_HGLOBAL, files))
            {
                taken = true;
                if (files.medium.tymed == TYMED_HGLOBAL)
                    names = GetDropFileNames(static_cast<HDROP>(files.medium.hGlobal));
            }
        }
        else if (offer == f.fileContents)
        {
            if (offers(f.fileGroupDescriptorW))
                taken = TakeVirtualFiles(data, true, tempFolder, settings, names);
            if (!taken && offers(f.fileGroupDescriptor))
                taken = TakeVirtualFiles(data, false, tempFolder, settings, names);
        }
        if (taken)
            break;
    }
    if (!taken)
    {
        std::vector<TDroppedTextFormat> texts;
        const CLIPFORMAT byEntry[] = {f.richText, f.html, CF_UNICODETEXT, CF_TEXT};
        for (int entry = 0; entry < 4; ++entry)
            if (offers(byEntry[entry]))
                texts.push_back(static_cast<TDroppedTextFormat>(entry));
        texts = SortTextFormatsByPreference(texts, settings.textDesireLevels);
        // Text is considered only when no files were taken. The preferred format is first after
        // the sort, so 0 picks it; -1, or an answer of the prompt outside the list, takes nothing.
        int chosen = texts.empty() ? -1 : 0;
        const TDropPrompts prompts = CurrentPrompts();
        if (texts.size() > 1 && settings.askFormatEachTime && prompts.chooseTextFormat)
        {
            std::vector<std::string> items;
            for (TDroppedTextFormat text : texts)
                items.push_back(TextFormatDisplayName(text));
            chosen = prompts.chooseTextFormat(items, 0);
        }
        if (chosen >= 0 && chosen < static_cast<int>(texts.size()))
            taken = TakeText(data, texts[static_cast<size_t>(chosen)], tempFolder, settings, names);
    }
    // Nothing taken, or nothing that came of it: no drop, so that a source that moves deletes nothing.
    if (!taken || names.empty())
    {
        if (effect)
            *effect = DROPEFFECT_NONE;
        return S_FALSE;
    }
    // The keys select one effect and the source's permission may remove it: with copy and move
    // allowed (3), Shift (2) leaves 3 & 2 = 2, a move. The source reads the result from `effect`.
    const DWORD allowed = effect ? *effect & DropEffectAllowedByKeys(keyState) : DropEffectAllowedByKeys(keyState);
    if (effect)
        *effect = allowed;
    if (handler)
        handler(names, static_cast<fileviews::TDragDropEffect>(DropEffectFromSystem(allowed)), {point.x, point.y});
    return S_OK;
}

// The system's view of one window as a drop target. It refers to its owner without owning it, so
// the owner has to call FinalRelease before it goes; the memory itself lasts until the last
// reference is released.
class TFileDropTarget final : public TComObject<IDropTarget>
{
public:
    explicit TFileDropTarget(TDragDropTargetWindows& owner)
        : m_owner(owner)
        , m_window(static_cast<HWND>(owner.GetControl()))
    {
        ::CoLockObjectExternal(this, TRUE, FALSE);
        // On failure the window is forgotten, which makes Registered() false and keeps
        // FinalRelease from revoking a registration that was not made.
        if (!m_window || FAILED(::RegisterDragDrop(m_window, this)))
            m_window = nullptr;
    }
    bool Registered() const noexcept { return m_window != nullptr; }

    // Once: unlocks, revokes the registration, and lets go of its own reference.
    void FinalRelease()
    {
        // A second pass would release a reference that is no longer its own.
        if (m_released)
            return;
        m_released = true;
        ::CoLockObjectExternal(this, FALSE, TRUE);
        // The window may have been destroyed before its target; then there is no handle left to
        // revoke.
        if (m_window && ::IsWindow(m_window))
            ::RevokeDragDrop(m_window);
        m_window = nullptr;
        // Has to be the last step, because it may delete the object.
        Release();
    }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD keyState, POINTL point, DWORD* effect) override
    {
        return Over(m_owner.GetDragEnterEvent(), keyState, point, effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override
    {
        return Over(m_owner.GetDragOverEvent(), keyState, point, effect);
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override
    {
        const auto& leave = m_owner.GetDragLeaveEvent();
        return !leave || leave() ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override
    {
        // A C++ exception must not pass into the system's COM call, so it ends here as a message
        // and a drop without effect.
        try
        {
            return DropDataObject(data, keyState, point, effect, m_owner.GetDropEvent(),
                                  foundation::GetSessionTempDir());
        }
        catch (const std::exception& error)
        {
            controls::MsgError(error.what());
            if (effect)
                *effect = DROPEFFECT_NONE;
            return S_FALSE;
        }
    }

private:
    HRESULT Over(const fileviews::TDragDropTarget::TDragOver& handler, DWORD keyState, POINTL point, DWORD* effect)
    {
        if (!effect)
            return E_POINTER;
        *effect &= DropEffectAllowedByKeys(keyState);
        if (!handler)
            return S_OK;
        // Example: a source that allows everything (7) under Ctrl + Shift leaves 7 & 4 = 4, which
        // the handler sees as the program's link, 3, and which is turned back into 4 for the
        // system.
        auto chosen = static_cast<fileviews::TDragDropEffect>(DropEffectFromSystem(*effect));
        if (!handler(chosen, {point.x, point.y}))
            return S_FALSE;
        *effect = DropEffectToSystem(chosen);
        return S_OK;
    }

    TDragDropTargetWindows& m_owner;
    HWND m_window;
    bool m_released = false;
};

bool TDragDropSourceWindows::RegisterEvents(TDragBegin dragBegin, TRequestData requestData, TDragEnd dragEnd)
{
    TDragDropSource::RegisterEvents(std::move(dragBegin), std::move(requestData), std::move(dragEnd));
    return true;
}

bool TDragDropSourceWindows::DoDragDrop(const std::vector<std::string>& fileNames, fileviews::TDragMouseButton,
                                        fileviews::TDragPoint)
{
    // A refusal here ends the call before anything is created, and the end handler is then not
    // called.
    if (m_dragBegin && !m_dragBegin())
        return false;
    IDropSource* source = new TFileDropSource();
    IDataObject* data = CreateHDropDataObject(fileNames, DROPEFFECT_COPY);
    DWORD effect = DROPEFFECT_NONE;
    // Returns only when the drag is over; until then the system calls the drop source and the data
    // object from inside this call.
    const HRESULT result = ::DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
    bool dropped = false;
    if (result == DRAGDROP_S_DROP)
    {
        m_lastStatus = fileviews::dsDropped;
        dropped = true;
    }
    else if (result == DRAGDROP_S_CANCEL)
        m_lastStatus = fileviews::dsCancelled;
    else
    {
        m_lastStatus = fileviews::dsFailed;
        controls::MsgError(rtl::SysErrorMessage(static_cast<uint32_t>(result)));
    }
    if (m_dragEnd)
    {
        // Called after a cancelled or failed drag as well, but its answer counts only for a drop,
        // which it can turn into false.
        const bool agreed = m_dragEnd();
        if (dropped)
            dropped = agreed;
    }
    // Gives up the creator's references; a receiver that still holds the data object keeps it
    // alive.
    data->Release();
    source->Release();
    return dropped;
}

TDragDropTargetWindows::~TDragDropTargetWindows()
{
    // The target object holds a reference to this one, so it has to be detached before the members
    // go.
    UnregisterEvents();
}

bool TDragDropTargetWindows::RegisterEvents(TDragOver dragEnter, TDragOver dragOver, TDrop drop, TDragLeave dragLeave)
{
    // Removes an earlier target first, because the system accepts only one registration for a
    // window.
    UnregisterEvents();
    TDragDropTarget::RegisterEvents(std::move(dragEnter), std::move(dragOver), std::move(drop), std::move(dragLeave));
    if (!GetControl() || !::IsWindow(static_cast<HWND>(GetControl())))
        return false;
    // True from here means that a target was created; whether the system accepted the window is
    // what IsRegistered tells.
    m_target = new TFileDropTarget(*this);
    return true;
}

void TDragDropTargetWindows::UnregisterEvents()
{
    TDragDropTarget::UnregisterEvents();
    if (m_target)
    {
        m_target->FinalRelease();
        // Cleared because FinalRelease may have deleted the target.
        m_target = nullptr;
    }
}

bool TDragDropTargetWindows::IsRegistered() const noexcept
{
    return m_target && m_target->Registered();
}

} // namespace filesources::shell
