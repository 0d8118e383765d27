// The presence check of the hot list's paths: one short-lived thread per drive asks whether the drive
// is there, so an unreachable network drive costs one time-out rather than one per entry, and the
// entries whose paths are missing are marked in the list and the tree.
//
// How it works: each TCheckDrivePresenceThread asks the probe on its own thread, then reports through
// a call synchronised with the main thread into a list of missing drives and a pending counter. Only the
// main thread touches those two, so they need no lock; the owner serves the main thread's calls until
// the counter is back at zero, and only then reads the list or lets it go. No thread touches a window.
#pragma once

#include "platform/rtl/Thread.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace framework
{
class TreeModel;
}

namespace config
{

// Whether a path names an existing folder. Called on worker threads as well as the main thread.
using DirectoryProbe = std::function<bool(const std::string& path)>;

class TCheckDrivePresenceThread : public rtl::TThread
{
public:
    static constexpr size_t kStackSize = 4 * 1024 * 1024;

    // Starts a thread that frees itself. The caller has counted it in `pending` and keeps `missing`
    // and `pending` until the count is back to zero; an empty drive counts as present. When no
    // thread can be made the check is reported at once, as present.
    static void Start(std::string drive, std::vector<std::string>& missing, int& pending, DirectoryProbe probe);

protected:
    void Execute() override;

private:
    TCheckDrivePresenceThread(std::string drive, std::vector<std::string>& missing, int& pending, DirectoryProbe probe);

    const std::string m_drive;
    std::vector<std::string>& m_missing;
    int& m_pending;
    const DirectoryProbe m_probe;
};

enum class HotDirCheck
{
    Paths,
    PathsAndTargets,
};

struct HotDirPresenceServices
{
    DirectoryProbe directoryExists;
    // %-variables to full paths; the text unchanged when not given.
    std::function<std::string(std::string_view)> expandPath;
    // Called on the main thread while checks are pending, with their number: serves the window's
    // messages and the calls into the main thread. Not given, it serves the calls alone.
    std::function<void(int pending)> wait;
};

// Marks the path entries shown in `tree`: every entry whose path (and target, when asked) is missing
// gets the missing state and image, and each submenu above it the missing-submenu image; entries found
// present get the present state. Images of earlier marks are reset first.
void MarkMissingHotDirs(framework::TreeModel& tree, HotDirCheck check, const HotDirPresenceServices& services);

#ifdef _WIN32
// The system's folders with the program's path variables, waiting with the window's messages served.
HotDirPresenceServices SystemPresenceServices();
#endif

} // namespace config
