// The probe plug-in: it keeps a copy of the start-up record it is handed, translates a text through
// it at once, and on request calls the three boxes from a thread of its own, the way a plug-in asks
// for a password while it works. Built from our own interface header only.
#include "ProbePlugin.h"

#include "filesources/plugins/ExtensionApi.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace
{

using filesources::TExtensionStartupRecord;

TExtensionStartupRecord s_record;
std::atomic<bool> s_initialized{false};
char s_translation[256];
int32_t s_translationLength = -1;
std::atomic<int32_t> s_finalized{0};

probe_plugin::BoxResults s_results;
int32_t s_inputSize = 0;
std::atomic<bool> s_boxesDone{false};
HANDLE s_thread = nullptr;
std::atomic<int32_t> s_fault{probe_plugin::kNoFault};

// A plug-in that crashes: the host must survive it.
void FaultIf(int32_t mode)
{
    if (s_fault != mode)
        return;
    if (mode == probe_plugin::kDivideInInitialize)
    {
        volatile int zero = 0;
        volatile int one = 1;
        s_translationLength = one / zero;
        return;
    }
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

DWORD WINAPI BoxThread(LPVOID)
{
    s_results.threadId = ::GetCurrentThreadId();
    s_results.inputResult = s_record.PluginInputBox("Probe", "Password:", 0, s_results.inputBuffer, s_inputSize);
    s_results.messageResult = s_record.PluginMessageBox("Probe is done", "Probe", MB_OKCANCEL);
    static char names[probe_plugin::kEndlessButtons][8];
    static const char* buttons[probe_plugin::kEndlessButtons];
    for (int i = 0; i < probe_plugin::kEndlessButtons; ++i)
    {
        names[i][0] = 'B';
        names[i][1] = static_cast<char>('0' + i / 10);
        names[i][2] = static_cast<char>('0' + i % 10);
        buttons[i] = names[i];
    }
    s_results.choiceResult = s_record.PluginChoiceBox("Probe chooses", "Probe", buttons, 0, -1);
    s_boxesDone = true;
    return 0;
}

} // namespace

extern "C"
{

    void ExtensionInitialize(const TExtensionStartupRecord* record)
    {
        FaultIf(probe_plugin::kWriteInInitialize);
        FaultIf(probe_plugin::kDivideInInitialize);
        // The record lives only during this call: a plug-in keeps a copy.
        std::memcpy(&s_record, record, sizeof(s_record));
        s_translationLength = s_record.TranslateString(s_record.Translation, probe_plugin::kGreetingIdentifier,
                                                       probe_plugin::kGreeting, s_translation, sizeof(s_translation));
        s_initialized = true;
    }

    void ExtensionFinalize(void*)
    {
        FaultIf(probe_plugin::kWriteInFinalize);
        ++s_finalized;
    }

    const void* ProbeRecord()
    {
        return s_initialized ? &s_record : nullptr;
    }

    int32_t ProbeTranslation(char* output, int32_t size)
    {
        if (s_translationLength < 0 || size <= s_translationLength)
            return -1;
        std::memcpy(output, s_translation, static_cast<size_t>(s_translationLength) + 1);
        return s_translationLength;
    }

    void ProbeSetFault(int32_t mode)
    {
        s_fault = mode;
    }

    int32_t ProbeFinalizeCount()
    {
        return s_finalized;
    }

    int32_t ProbeStartBoxes(int32_t inputSize, const char* initialText)
    {
        if (!s_initialized || s_thread != nullptr)
            return 0;
        std::memset(&s_results, 0, sizeof(s_results));
        std::memset(s_results.inputBuffer, '#', sizeof(s_results.inputBuffer));
        // Only the text and its NUL: the rest stays '#', so a write past the size given shows.
        std::memcpy(s_results.inputBuffer, initialText,
                    std::min(std::strlen(initialText) + 1, sizeof(s_results.inputBuffer)));
        s_inputSize = inputSize;
        s_boxesDone = false;
        s_thread = ::CreateThread(nullptr, 0, &BoxThread, nullptr, 0, nullptr);
        return s_thread != nullptr ? 1 : 0;
    }

    int32_t ProbeBoxesDone()
    {
        return s_boxesDone ? 1 : 0;
    }

    void ProbeBoxResults(probe_plugin::BoxResults* results)
    {
        if (s_thread != nullptr)
        {
            ::WaitForSingleObject(s_thread, INFINITE);
            ::CloseHandle(s_thread);
            s_thread = nullptr;
        }
        std::memcpy(results, &s_results, sizeof(s_results));
    }

} // extern "C"
