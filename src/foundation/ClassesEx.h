// A few base classes that other subsystems derive from or use as they are: a cloneable object, a
// lock-guarded owning list of them, a read-only stream over a caller's memory, the key-name and size
// rules of the window-position store (IniPropStorageEx) and the copy and select-all keys of an editor.
#pragma once

#include "platform/framework/Text.h"
#include "platform/framework/editor/SynEditOptions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace foundation
{

class TObjectEx
{
public:
    virtual ~TObjectEx() = default;
    // A new object of the same kind, with the same content.
    virtual std::unique_ptr<TObjectEx> Clone() const = 0;
};

// An owning list of T (a TObjectEx) that threads share. The list is touched only between LockList and
// UnlockList (or while a Guard lives); CloneItems gives a thread a private copy to work on without
// holding the lock. The lock is re-entrant, as a critical section is.
template <class T = TObjectEx> class TThreadObjectList
{
public:
    using List = std::vector<std::unique_ptr<T>>;

    TThreadObjectList() = default;
    TThreadObjectList(const TThreadObjectList&) = delete;
    TThreadObjectList& operator=(const TThreadObjectList&) = delete;
    ~TThreadObjectList()
    {
        std::lock_guard lock(m_lock);
        m_list.clear();
    }

    List& LockList()
    {
        m_lock.lock();
        return m_list;
    }
    void UnlockList() { m_lock.unlock(); }

    // LockList and UnlockList for one scope.
    class Guard
    {
    public:
        explicit Guard(TThreadObjectList& owner)
            : m_owner(owner)
            , m_list(owner.LockList())
        {
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard() { m_owner.UnlockList(); }
        List* operator->() const noexcept { return &m_list; }
        List& operator*() const noexcept { return m_list; }

    private:
        TThreadObjectList& m_owner;
        List& m_list;
    };

    // The caller holds the lock.
    void Add(std::unique_ptr<T> item) { m_list.push_back(std::move(item)); }

    // Raises EInvalidCast when an item's Clone gives an object of another kind.
    List CloneItems()
    {
        std::lock_guard lock(m_lock);
        List clones;
        clones.reserve(m_list.size());
        for (const std::unique_ptr<T>& item : m_list)
        {
            std::unique_ptr<TObjectEx> clone = item->Clone();
            T* typed = dynamic_cast<T*>(clone.get());
            if (!typed)
                throw rtl::EInvalidCast("Clone gave an object of another kind");
            clone.release();
            clones.emplace_back(typed);
        }
        return clones;
    }

private:
    List m_list;
    std::recursive_mutex m_lock;
};

// Reads a block that its caller owns and keeps alive, without copying it; never writes or frees it.
class TBlobStream : public rtl::TCustomMemoryStream
{
public:
    TBlobStream(const void* memory, size_t size) { SetPointer(memory, size); }
};

// --- Window-position store rules --------------------------------------------------------------------

// A key that begins with the owner's component name gets the owner's class name in its place, so that
// numbered instances of one window class ("frmViewer2") share one set of stored positions.
std::string SessionKeyName(std::string_view key, std::string_view componentName, std::string_view className);

// A stored "_Width" or "_Height" integer, saved at `storedPpi`, in the density the window's own scaling
// starts from (`windowPpi`), so that scaling gives the saved size back: MulDiv(value, windowPpi,
// storedPpi). Other keys, other texts and a density that isn't positive leave the value as it is.
std::string RescaleSessionSize(std::string_view key, std::string_view value, int windowPpi, int storedPpi);

// --- Editor keys ------------------------------------------------------------------------------------

// One key stroke of an editor's key map, as the editor control takes it.
using TEditorKeyStroke = framework::TSynEditKeyStroke;
using TEditorKeyStrokes = framework::TSynEditKeyStrokes;
using framework::ecCopy;
using framework::ecSelectAll;

// Ctrl+C copies and Ctrl+A selects all, also in editors that are read-only or have other keys removed.
void AddCopySelectAllKeys(TEditorKeyStrokes& keyStrokes);

} // namespace foundation
