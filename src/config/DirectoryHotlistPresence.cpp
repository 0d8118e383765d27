/*
 * Marks the hot list entries whose folders are missing, in two walks over the tree with a wait
 * between them. The first walk resets old marks, expands the paths and starts one probe thread for
 * each distinct drive; the second asks for the folders themselves, except on drives reported
 * missing. The threads write by reference into local variables of MarkMissingHotDirs, so those
 * variables have to outlive every thread.
 */
#include "config/DirectoryHotlistPresence.h"

#include "config/DirectoryHotlist.h"
#include "foundation/PathUtils.h"
#include "platform/framework/TreeModel.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace config
{

TCheckDrivePresenceThread::TCheckDrivePresenceThread(std::string drive, std::vector<std::string>& missing, int& pending,
                                                     DirectoryProbe probe)
    : rtl::TThread(kStackSize)
    , m_drive(std::move(drive))
    , m_missing(missing)
    , m_pending(pending)
    , m_probe(std::move(probe))
{
    // No pointer to a running thread is kept, so it has to free itself.
    SetFreeOnTerminate(true);
}

void TCheckDrivePresenceThread::Start(std::string drive, std::vector<std::string>& missing, int& pending,
                                      DirectoryProbe probe)
{
    auto* thread = new TCheckDrivePresenceThread(std::move(drive), missing, pending, std::move(probe));
    try
    {
        // The static Start of this class hides the inherited one, so the base class has to be
        // named.
        thread->rtl::TThread::Start();
    }
    catch (...)
    {
        // A thread that did not start can neither free itself nor report, so both are done here;
        // without the decrement the caller would wait for ever.
        delete thread;
        --pending;
    }
}

// Runs on the thread.
void TCheckDrivePresenceThread::Execute()
{
    bool present = true;
    if (!m_drive.empty())
    {
        try
        {
            present = m_probe(m_drive);
        }
        catch (...)
        {
            present = false; // what cannot be asked cannot be reached either
        }
    }
    // The drive is added and the count lowered in one call on the main thread, so a count of zero
    // also means that the list is complete.
    Synchronize(
        [this, present]
        {
            if (!present)
                m_missing.push_back(m_drive);
            --m_pending;
        });
}

namespace
{

// Pairs BeginUpdate with EndUpdate even when an exception leaves the scope. A copy would end the
// same update twice, hence the deleted copy operations.
struct TreeUpdate
{
    explicit TreeUpdate(framework::TreeModel& tree)
        : tree(tree)
    {
        tree.BeginUpdate();
    }
    ~TreeUpdate() { tree.EndUpdate(); }
    TreeUpdate(const TreeUpdate&) = delete;
    TreeUpdate& operator=(const TreeUpdate&) = delete;
    framework::TreeModel& tree;
};

// Upper case lets paths that write one drive as c: and C: share a single check.
std::string DriveOf(const std::string& expandedPath)
{
    return rtl::Utf8UpperCase(foundation::DriveRootOf(expandedPath));
}

} // namespace

void MarkMissingHotDirs(framework::TreeModel& tree, HotDirCheck check, const HotDirPresenceServices& services)
{
    const auto expand = [&](const std::string& path) { return services.expandPath ? services.expandPath(path) : path; };
    const auto pathEntry = [](const framework::TreeNode& node)
    {
        auto* entry = static_cast<THotDir*>(node.Data());
        return entry != nullptr && entry->kind == hdkChangePath ? entry : nullptr;
    };

    // One check a drive; the wait keeps `missing` and `pending` alive until every thread has reported.
    // Each path is expanded once: the folder test after the wait takes the same text.
    struct Expanded
    {
        THotDir* entry;
        std::string path;
        std::string pathDrive;
        std::string target;
        std::string targetDrive;
    };
    std::vector<Expanded> expanded;
    std::vector<std::string> drives;
    std::vector<std::string> missing;
    int pending = 0;
    const auto checkDrive = [&](const std::string& drive)
    {
        // An empty drive gives nothing to probe; its folder is asked for directly in the second
        // walk.
        if (drive.empty() || std::find(drives.begin(), drives.end(), drive) != drives.end())
            return;
        drives.push_back(drive);
        // Counted before the start, because Start takes the count back when the thread cannot be
        // started.
        ++pending;
        TCheckDrivePresenceThread::Start(drive, missing, pending, services.directoryExists);
    };
    {
        // This update ends with the block, so the tree is not held in its updating state while the
        // wait serves messages.
        TreeUpdate update(tree);
        for (framework::TreeNode* node = tree.First(); node != nullptr; node = node->Next())
        {
            node->SetImageIndex(node->Count() > 0 ? kHotlistImageSubmenu : -1);
            if (THotDir* entry = pathEntry(*node))
            {
                Expanded& item = expanded.emplace_back();
                item.entry = entry;
                item.path = expand(entry->path);
                item.pathDrive = DriveOf(item.path);
                checkDrive(item.pathDrive);
                if (check == HotDirCheck::PathsAndTargets && !entry->target.empty())
                {
                    item.target = expand(entry->target);
                    item.targetDrive = DriveOf(item.target);
                    checkDrive(item.targetDrive);
                }
            }
            else if (auto* other = static_cast<THotDir*>(node->Data()))
                other->existenceState = 0;
        }
    }

    // The threads report into this frame: it is not left, not even by a failing wait, before they have.
    // The wait serves the window's messages, so the tree is walked afresh afterwards.
    std::exception_ptr failure;
    while (pending > 0)
    {
        // Once the caller's wait has thrown it is not called again; the loop then serves only the
        // threads' calls until the count reaches zero.
        if (services.wait && !failure)
        {
            try
            {
                services.wait(pending);
            }
            catch (...)
            {
                failure = std::current_exception();
            }
        }
        else
            rtl::CheckSynchronize(std::chrono::milliseconds(10));
    }
    if (failure)
        std::rethrow_exception(failure);

    // Folders are asked only on drives that answered.
    const auto present = [&](const std::string& path, const std::string& drive)
    {
        if (!drive.empty() && std::find(missing.begin(), missing.end(), drive) != missing.end())
            return false;
        return services.directoryExists(path);
    };
    TreeUpdate update(tree);
    size_t next = 0;
    for (framework::TreeNode* node = tree.First(); node != nullptr; node = node->Next())
    {
        THotDir* entry = pathEntry(*node);
        // The wait served messages: an entry whose expansion is not at hand is taken afresh.
        if (entry == nullptr)
            continue;
        Expanded fresh;
        // The stored pointer is only compared, since the entry behind it may be gone by now. With
        // A and B stored and X inserted between them, A uses its stored paths, X is expanded
        // afresh while `next` stays at 1, and B matches again.
        if (next >= expanded.size() || expanded[next].entry != entry)
        {
            fresh = {entry, expand(entry->path), {}, entry->target.empty() ? std::string() : expand(entry->target), {}};
            fresh.pathDrive = DriveOf(fresh.path);
            fresh.targetDrive = DriveOf(fresh.target);
        }
        const Expanded& item = next < expanded.size() && expanded[next].entry == entry ? expanded[next++] : fresh;
        bool found = present(item.path, item.pathDrive);
        if (found && check == HotDirCheck::PathsAndTargets && !entry->target.empty())
            found = present(item.target, item.targetDrive);
        entry->existenceState = found ? kHotDirExists : kHotDirMissing;
        if (found)
            continue;
        node->SetImageIndex(kHotlistImageMissing);
        // One missing entry marks the whole chain of submenus above it. The images were reset in
        // the first walk, so a later entry that is present does not undo this.
        for (framework::TreeNode* parent = node->Parent(); parent != nullptr; parent = parent->Parent())
        {
            if (auto* submenu = static_cast<THotDir*>(parent->Data()))
                submenu->existenceState = kHotDirMissing;
            parent->SetImageIndex(kHotlistImageSubmenuWithMissing);
        }
    }
}

} // namespace config
