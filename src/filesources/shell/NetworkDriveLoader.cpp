/*
 * Fetches one drive icon on a thread of its own and hands it to the main thread. The thread object
 * takes copies of all it needs, runs the icon function, queues the receiver under the owner and
 * then frees itself, so the starter keeps no handle to it.
 */
#include "filesources/shell/NetworkDriveLoader.h"

#include "filesources/shell/ShellFileSourceUtil.h"
#include "platform/rtl/Thread.h"

#include <utility>

namespace filesources::shell
{
namespace
{

constexpr size_t kLoaderStackSize = 4 * 1024 * 1024;

class TNetworkDriveLoader final : public rtl::TThread
{
public:
    TNetworkDriveLoader(const foundation::TDrive& drive, int size, framework::Color background,
                        TDriveIconFunction loadIcon, TDriveIconReceiver receiver, const void* owner)
        : TThread(kLoaderStackSize)
        , m_drive(drive)
        , m_size(size)
        , m_background(background)
        , m_loadIcon(std::move(loadIcon))
        , m_receiver(std::move(receiver))
        , m_owner(owner)
    {
        SetFreeOnTerminate(true);
    }

protected:
    void Execute() override
    {
        // The shell's icons of a drive need COM in the asking thread.
        EnterShellApartment();
        // Held by a shared pointer so that the queued lambda can be copied, which a captured
        // unique_ptr would prevent; the receiver still gets sole ownership, by a move on the main
        // thread.
        auto icon = std::make_shared<TDriveIcon>();
        icon->drive = m_drive;
        icon->icon = m_loadIcon(m_drive, m_size, m_background);
        rtl::QueueAsyncCall([receiver = std::move(m_receiver), icon]() mutable
                            { receiver(std::make_unique<TDriveIcon>(std::move(*icon))); },
                            m_owner);
    }

private:
    foundation::TDrive m_drive;
    int m_size;
    framework::Color m_background;
    TDriveIconFunction m_loadIcon;
    TDriveIconReceiver m_receiver;
    const void* m_owner;
};

} // namespace

void StartNetworkDriveLoader(const foundation::TDrive& drive, int size, framework::Color background,
                             TDriveIconFunction loadIcon, TDriveIconReceiver receiver, const void* owner)
{
    auto loader =
        std::make_unique<TNetworkDriveLoader>(drive, size, background, std::move(loadIcon), std::move(receiver), owner);
    // If Start throws, the unique_ptr still frees the loader. After it the thread may already be
    // gone, which is harmless because release() only forgets the pointer.
    loader->Start();
    // Started, it frees itself.
    loader.release();
}

} // namespace filesources::shell
