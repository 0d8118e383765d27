#include "platform/framework/TaskbarProgress.h"

#include <shobjidl.h>

namespace framework
{

namespace
{

struct ComReleaser
{
    void operator()(IUnknown* object) const noexcept { object->Release(); }
};

class ShellTaskbarProgress : public TaskbarProgress
{
public:
    explicit ShellTaskbarProgress(ITaskbarList3* list)
        : m_list(list)
    {
    }
    void SetProgressValue(HWND window, std::uint64_t completed, std::uint64_t total) override
    {
        m_list->SetProgressValue(window, completed, total);
    }

private:
    std::unique_ptr<ITaskbarList3, ComReleaser> m_list;
};

std::unique_ptr<TaskbarProgress> CreateShellTaskbarProgress()
{
    // The main thread's apartment stays for the life of the process: the list lives as long as its
    // bars, and other shell objects of this thread need it too.
    static const bool s_comReady = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (!s_comReady)
        return nullptr;
    ITaskbarList* list = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList,
                                  reinterpret_cast<void**>(&list))))
        return nullptr;
    std::unique_ptr<ITaskbarList, ComReleaser> owned(list);
    if (FAILED(list->HrInit()))
        return nullptr;
    // Only Windows 7 and later answer for the third interface.
    ITaskbarList3* list3 = nullptr;
    if (FAILED(list->QueryInterface(IID_ITaskbarList3, reinterpret_cast<void**>(&list3))))
        return nullptr;
    return std::make_unique<ShellTaskbarProgress>(list3);
}

TaskbarProgressFactory s_factory = nullptr;

} // namespace

std::unique_ptr<TaskbarProgress> CreateTaskbarProgress()
{
    return s_factory ? s_factory() : CreateShellTaskbarProgress();
}

void SetTaskbarProgressFactory(TaskbarProgressFactory factory) noexcept
{
    s_factory = factory;
}

} // namespace framework
