/*
 * Moves file lists between the program and the system clipboard. Placing runs from the name list
 * through blocks of bytes to movable global memory, which the clipboard takes over format by
 * format. Pasting runs the other way: the drop effect decides between copy and cut, then the file
 * list is read, and what cannot be used as files goes to the shell's paste hook. The hooks are
 * shared state under a lock and are copied out before use. The clipboard has to be open while
 * blocks are placed or read, and closed again before the shell is called.
 */
#include "foundation/FileClipboard.h"

#include "foundation/DragDropBlocks.h"
#include "foundation/FilePrimitives.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <shlobj.h>

#include <cstring>
#include <mutex>

namespace foundation
{

using framework::ClipboardScope;

namespace
{

// The formats by name, registered once.
struct TClipboardFormats
{
    // The order of the fields is the order of the initialisers in ClipboardFormats; a new format
    // has to go in at the same position in both. A field is 0 when its registration failed.
    UINT preferredDropEffect;
    UINT fileName;
    UINT fileNameW;
    UINT uniformResourceLocator;
    UINT uniformResourceLocatorW;
    UINT shellIdListArray;
    UINT fileContents;
    UINT fileGroupDescriptor;
    UINT fileGroupDescriptorW;
    UINT htmlFormat;
    UINT richTextFormat;
};

// Registers on the first call; initialisation of the local static is thread-safe, so callers need
// no lock. The system gives each name the same number in every program, which is how the formats
// match across processes.
const TClipboardFormats& ClipboardFormats()
{
    static const TClipboardFormats s_formats{
        ::RegisterClipboardFormatA("Preferred DropEffect"),
        ::RegisterClipboardFormatA("FileName"),
        ::RegisterClipboardFormatA("FileNameW"),
        ::RegisterClipboardFormatA("UniformResourceLocator"),
        ::RegisterClipboardFormatA("UniformResourceLocatorW"),
        ::RegisterClipboardFormatA("Shell IDList Array"),
        ::RegisterClipboardFormatA("FileContents"),
        ::RegisterClipboardFormatA("FileGroupDescriptor"),
        ::RegisterClipboardFormatA("FileGroupDescriptorW"),
        ::RegisterClipboardFormatA("HTML Format"),
        ::RegisterClipboardFormatA("Rich Text Format"),
    };
    return s_formats;
}

std::mutex g_hooksLock;
TFileClipboardHooks g_hooks;

// Returns a copy, so the callbacks run after the lock is released. A hook may therefore call
// SetFileClipboardHooks without a deadlock.
TFileClipboardHooks Hooks()
{
    std::lock_guard lock(g_hooksLock);
    return g_hooks;
}

// Frees a block that the clipboard has not taken; after a successful SetClipboardData the pointer
// must be released first, or the clipboard's memory would be freed.
struct GlobalFreer
{
    void operator()(HGLOBAL memory) const noexcept { ::GlobalFree(memory); }
};
using UniqueGlobal = std::unique_ptr<std::remove_pointer_t<HGLOBAL>, GlobalFreer>;

UniqueGlobal ToGlobal(const std::vector<uint8_t>& bytes)
{
    // SetClipboardData requires movable memory. An empty input still gets one byte, because a
    // movable block of size zero is created as discarded and could not be locked.
    UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.empty() ? 1 : bytes.size()));
    if (!memory)
        return nullptr;
    void* target = ::GlobalLock(memory.get());
    if (!target)
        return nullptr;
    if (!bytes.empty())
        std::memcpy(target, bytes.data(), bytes.size());
    ::GlobalUnlock(memory.get());
    return memory;
}

// The shell's item-list block (CIDA): the desktop as the parent and each name's absolute item list.
} // namespace

// The layout is a count, then one offset for the parent and one for each child, then the lists
// themselves. With two names the header takes 4 * (2 + 2) = 16 bytes: the parent's offset is 16,
// its two null bytes end at 18, and the first child's offset is 18.
std::vector<uint8_t> MakeShellIdListBlock(const std::vector<std::string>& fileNames, bool refuseUnparsable)
{
    std::vector<std::vector<uint8_t>> lists;
    for (const std::string& name : fileNames)
    {
        PIDLIST_ABSOLUTE list = ::ILCreateFromPathW(framework::Widen(name).c_str());
        if (!list)
        {
            // A single name that cannot be parsed empties the whole result here; PlaceBlock then
            // refuses the empty block and the format is not offered.
            if (refuseUnparsable)
                return {};
            continue;
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(list);
        // The bytes are copied with their terminator, which ILGetSize counts, so the shell's list
        // can be freed at once.
        lists.emplace_back(bytes, bytes + ::ILGetSize(list));
        ::ILFree(list);
    }
    const size_t count = lists.size();
    const size_t header = sizeof(UINT) * (count + 2);
    std::vector<uint8_t> block(header, 0);
    // Writes through block.data() afresh at each call, because the insertions below may move the
    // buffer.
    auto putUint = [&block](size_t at, UINT value) { std::memcpy(block.data() + at, &value, sizeof(value)); };
    putUint(0, static_cast<UINT>(count));
    // The parent: the desktop's empty list, two null bytes.
    putUint(sizeof(UINT), static_cast<UINT>(block.size()));
    block.push_back(0);
    block.push_back(0);
    for (size_t i = 0; i < count; ++i)
    {
        // The offset is the block's size before the child is appended, so it has to be stored
        // first.
        putUint(sizeof(UINT) * (i + 2), static_cast<UINT>(block.size()));
        block.insert(block.end(), lists[i].begin(), lists[i].end());
    }
    return block;
}

namespace
{

// Places the block under the format; the clipboard owns it from then on.
bool PlaceBlock(UINT format, const std::vector<uint8_t>& bytes)
{
    // Zero is a format whose registration failed; an empty block is how the builders say they have
    // nothing to offer.
    if (format == 0 || bytes.empty())
        return false;
    UniqueGlobal memory = ToGlobal(bytes);
    // On failure the memory still belongs to this function and is freed on return.
    if (!memory || !::SetClipboardData(format, memory.get()))
        return false;
    memory.release();
    return true;
}

// The bytes of a global block another program placed, within the size the system gives it.
std::vector<uint8_t> ReadBlock(UINT format)
{
    HANDLE data = ::GetClipboardData(format);
    if (!data)
        return {};
    // The system may round a block up, so the size can exceed what the other program wrote;
    // readers must take the length from the data's own structure.
    const SIZE_T size = ::GlobalSize(data);
    const void* source = ::GlobalLock(data);
    if (!source)
        return {};
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(source), static_cast<const uint8_t*>(source) + size);
    ::GlobalUnlock(data);
    return bytes;
}

// Does nothing unless both hooks are set. It must run with the clipboard closed.
void HandToShell()
{
    const TFileClipboardHooks hooks = Hooks();
    if (hooks.shellPaste && hooks.activePanelFolder)
        hooks.shellPaste(hooks.activePanelFolder());
}

} // namespace

void SetFileClipboardHooks(TFileClipboardHooks hooks)
{
    std::lock_guard lock(g_hooksLock);
    g_hooks = std::move(hooks);
}

TFileClipboardHooks FileClipboardHooks()
{
    return Hooks();
}

bool CopyFilesToClipboard(const std::vector<std::string>& fileNames)
{
    return PutFilesOnClipboard(fileNames, TClipboardOperation::Copy);
}

bool CutFilesToClipboard(const std::vector<std::string>& fileNames)
{
    return PutFilesOnClipboard(fileNames, TClipboardOperation::Cut);
}

bool PutFilesOnClipboard(const std::vector<std::string>& fileNames, TClipboardOperation operation)
{
    if (fileNames.empty())
        return false;
    const TFileClipboardHooks hooks = Hooks();
    // The owner window is asked for before the clipboard is opened; without the hook the clipboard
    // is opened for no window.
    ClipboardScope clipboard(hooks.ownerWindow ? static_cast<HWND>(hooks.ownerWindow()) : nullptr);
    if (!clipboard.IsOpen())
        return false;
    ::EmptyClipboard();
    TDragDropInfo info(operation == TClipboardOperation::Cut ? kDropEffectMove : kDropEffectCopy);
    for (const std::string& name : fileNames)
        info.Add(name);
    const TClipboardFormats& formats = ClipboardFormats();
    // A failure here returns after the clipboard was emptied, so its former contents are gone as
    // well.
    if (formats.preferredDropEffect != 0 && !PlaceBlock(formats.preferredDropEffect, info.MakeDropEffectBlock()))
        return false;
    // Without the file list a paste finds nothing of ours; the drop effect alone does no harm.
    PlaceBlock(CF_HDROP, info.MakeHDropBlock());
    // The results of the file list and of this block are not checked: once the drop effect is
    // placed the function reports success.
    PlaceBlock(formats.shellIdListArray, MakeShellIdListBlock(info.Files(), true));
    return true;
}

bool PasteFilesFromClipboard(TClipboardOperation& operation, std::vector<std::string>& fileNames)
{
    // Both outputs are reset first, so a false return leaves an empty list. The operation can
    // still be Cut then, as the drop effect is read before the file list.
    operation = TClipboardOperation::Copy;
    fileNames.clear();
    bool handToShell = false;
    {
        ClipboardScope clipboard(nullptr);
        if (!clipboard.IsOpen())
            return false;
        const TClipboardFormats& formats = ClipboardFormats();
        if (formats.preferredDropEffect != 0 && ::IsClipboardFormatAvailable(formats.preferredDropEffect))
        {
            const std::vector<uint8_t> effect = ReadBlock(formats.preferredDropEffect);
            // The effect is a 32-bit value; a shorter block is ignored and the operation stays
            // Copy.
            if (effect.size() >= 4)
            {
                uint32_t value = 0;
                std::memcpy(&value, effect.data(), sizeof(value));
                // Only the exact move value means Cut; move combined with other bits is taken as
                // Copy.
                if (value == kDropEffectMove)
                    operation = TClipboardOperation::Cut;
            }
        }
        if (!::IsClipboardFormatAvailable(CF_HDROP))
            handToShell = true;
        else
        {
            // Only the first name is tested on disk below; the others are returned as they stand.
            std::vector<std::string> names = TFileDropTarget::FileNamesFromHDrop(ReadBlock(CF_HDROP));
            if (names.empty())
                return false;
            // Virtual items of another program have no name of their own here.
            if (!FileOrDirExists(names.front()))
                handToShell = true;
            else
                fileNames = std::move(names);
        }
    }
    // The shell opens the clipboard itself: ours is closed first.
    if (handToShell)
    {
        HandToShell();
        return false;
    }
    return true;
}

void ClearClipboard()
{
    ClipboardScope clipboard(nullptr);
    if (clipboard.IsOpen())
        ::EmptyClipboard();
}

bool PutTextOnClipboard(const std::string& text)
{
    return framework::SetClipboardText(text);
}

} // namespace foundation
