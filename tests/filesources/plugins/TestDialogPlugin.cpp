// Our test plug-in for dialogs: it shows the dialogs it is given through the functions of its start-up
// record and keeps a log of what its dialog procedure received. When its dialog is shown it adds a
// button of its own, wired by handler name, and it swallows F2 in its edit. Built from our own
// interface header only.
#include "TestDialogPlugin.h"

#include "filesources/plugins/ExtensionApi.h"

#include <windows.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

namespace
{

using filesources::TDialogHandle;
using filesources::TExtensionStartupRecord;

TExtensionStartupRecord s_record;
std::mutex s_lock;
std::string s_events;
std::atomic<uint32_t> s_procThread{0};
std::atomic<TDialogHandle> s_last{0};
std::atomic<bool> s_threadDone{false};
std::atomic<intptr_t> s_threadResult{0};
HANDLE s_thread = nullptr;
std::string s_threadData;
uint32_t s_threadFlags = 0;

void Log(const std::string& line)
{
    const std::lock_guard lock(s_lock);
    s_events += line + "\n";
}

intptr_t DialogProc(TDialogHandle dialog, const char* controlName, int32_t message, intptr_t wParam, intptr_t)
{
    s_procThread = ::GetCurrentThreadId();
    s_last = dialog;
    const std::string name = controlName != nullptr ? controlName : "(null)";
    std::string parameter = std::to_string(wParam);
    if (message == 0x1003 && name == "edName")
        parameter = reinterpret_cast<const char*>(wParam);
    if (message == 7 || message == 8)
    {
        auto* key = reinterpret_cast<uint16_t*>(wParam);
        parameter = std::to_string(*key);
        if (message == 7 && *key == VK_F2)
            *key = 0;
    }
    Log(name + " " + std::to_string(message) + " " + parameter);
    if (message == 0x1005)
    {
        s_record.DialogBoxCreateControl(dialog, "gbOptions", "btnAdded", "TButton", 0);
        s_record.DialogBoxSetProperty(dialog, "btnAdded", "OnClick", "ButtonClick", 1);
        s_record.DialogBoxSetProperty(dialog, "btnAdded", "Caption", "Added", 1);
        const int32_t bounds[4] = {150, 20, 230, 45};
        s_record.DialogBoxSendMessage(dialog, "btnAdded", 31, reinterpret_cast<intptr_t>(bounds), 0);
        s_record.DialogBoxSendMessage(dialog, "lbChoices", 23, reinterpret_cast<intptr_t>("third"), 0);
    }
    return 0;
}

DWORD WINAPI ShowThread(void*)
{
    s_threadResult = s_record.DialogBoxFromFormTextEx(s_threadData.data(), static_cast<uint32_t>(s_threadData.size()),
                                                      DialogProc, s_threadFlags, 0, 0);
    s_threadDone = true;
    return 0;
}

} // namespace

extern "C" __declspec(dllexport) void ExtensionInitialize(const TExtensionStartupRecord* record)
{
    std::memcpy(&s_record, record, sizeof s_record);
}

extern "C" __declspec(dllexport) intptr_t TestDlgShow(const void* data, uint32_t size, uint32_t flags)
{
    return s_record.DialogBoxFromFormTextEx(data, size, DialogProc, flags, 0, 0);
}

extern "C" __declspec(dllexport) int32_t TestDlgStartShow(const void* data, uint32_t size, uint32_t flags)
{
    s_threadData.assign(static_cast<const char*>(data), size);
    s_threadFlags = flags;
    s_threadDone = false;
    s_thread = ::CreateThread(nullptr, 0, ShowThread, nullptr, 0, nullptr);
    return s_thread != nullptr ? 1 : 0;
}

extern "C" __declspec(dllexport) int32_t TestDlgShowDone()
{
    if (!s_threadDone)
        return 0;
    if (s_thread != nullptr)
    {
        ::WaitForSingleObject(s_thread, INFINITE);
        ::CloseHandle(s_thread);
        s_thread = nullptr;
    }
    return 1;
}

extern "C" __declspec(dllexport) intptr_t TestDlgThreadResult()
{
    return s_threadResult;
}

extern "C" __declspec(dllexport) int32_t TestDlgEvents(char* buffer, int32_t size)
{
    const std::lock_guard lock(s_lock);
    const auto length = static_cast<int32_t>(s_events.size());
    if (buffer != nullptr && size > length)
        std::memcpy(buffer, s_events.c_str(), s_events.size() + 1);
    s_events.clear();
    return length;
}

extern "C" __declspec(dllexport) uint32_t TestDlgProcThread()
{
    return s_procThread;
}

extern "C" __declspec(dllexport) intptr_t TestDlgSendToLast(int32_t message)
{
    return s_record.DialogBoxSendMessage(s_last, "", message, 0, 0);
}
