// The test content plug-in. Built three times: as testwdx.wdx64, with TEST_WDX_ENDLESS as a variant
// whose field list never ends, and with TEST_WDX_FAULT as one whose value call faults. Each value
// call first appends a line (the library's name and the file's) to the file that the environment's
// RAVLEN_TEST_WDX_CALLS names, when it names one: what a test of another process counts.
#include "TestWdx.h"

#include "filesources/plugins/WdxApi.h"

#include <windows.h>

#include <atomic>
#include <cstring>
#include <cwchar>
#include <string>

namespace
{

using namespace filesources;
using test_wdx::Field;

// ContentSetDefaultParams zeroes these, the other exports count into them, and TestWdxCounters
// hands out their address. LibraryName uses that address too, as a point known to lie inside this
// library.
test_wdx::Counters s_counters;
// Atomic because a stop export sets it from another thread while ContentGetValueW is still waiting
// in its loop.
std::atomic<bool> s_stop{false};

struct FieldInfo
{
    const char* name;
    const char* units;
    int32_t type;
};

// The rows must stand in the order of test_wdx::Field: the host's field index picks the row here
// and the case in ContentGetValueW. Units and choices are separated by "|", and their position is
// the unit index, so "kilobytes" is unit 1 of Int64.
constexpr FieldInfo kFields[test_wdx::kFieldCount] = {
    {"Int32", "", ft_numeric_32},
    {"Int64", "bytes|kilobytes", ft_numeric_64},
    {"Float", "", ft_numeric_floating},
    {"Date", "", ft_date},
    {"Time", "", ft_time},
    {"Boolean", "", ft_boolean},
    {"Choice", "red|green|blue", ft_multiplechoice},
    {"Text", "", ft_string},
    {"FullText", "", ft_fulltext},
    {"DateTime", "", ft_datetime},
    {"WideText", "", ft_stringw},
    {"WideFullText", "", ft_fulltextw},
    {"Blocking", "", ft_string},
    {"Empty", "", ft_string},
    {"NoNul", "", ft_string},
};

// `maxLen` counts the closing NUL and must be at least 1. With "green" and a `maxLen` of 4 the
// target gets "gre" and the NUL.
void CopyText(char* target, const char* text, int32_t maxLen)
{
    const size_t length = std::min(std::strlen(text), static_cast<size_t>(maxLen - 1));
    std::memcpy(target, text, length);
    target[length] = 0;
}

// The file's name after its last backslash, in ASCII.
std::string BaseName(const char16_t* fileName)
{
    // Each separator empties the name collected so far, so "C:\a\b.txt" leaves "b.txt" and a path
    // ending in a separator leaves nothing. Every UTF-16 unit outside ASCII becomes one '?', two
    // for a surrogate pair.
    std::string name;
    for (const char16_t* c = fileName; *c != 0; ++c)
    {
        if (*c == u'\\' || *c == u'/')
            name.clear();
        else
            name += *c < 0x80 ? static_cast<char>(*c) : '?';
    }
    return name;
}

// An unset or empty variable gives `otherwise`; a text that does not start with a number gives 0,
// not `otherwise`.
long EnvironmentNumber(const wchar_t* name, long otherwise)
{
    wchar_t value[32] = {};
    return ::GetEnvironmentVariableW(name, value, 32) == 0 ? otherwise : std::wcstol(value, nullptr, 10);
}

std::string LibraryName()
{
    // Asking by address finds this very library under whatever file name it was built or copied.
    // The reference count is left alone, so there is no handle to free and the host can still
    // unload the library.
    HMODULE self = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&s_counters), &self);
    char16_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(self, reinterpret_cast<wchar_t*>(path), MAX_PATH);
    return BaseName(path);
}

void NoteCall(const char16_t* fileName)
{
    wchar_t calls[MAX_PATH] = {};
    if (::GetEnvironmentVariableW(L"RAVLEN_TEST_WDX_CALLS", calls, MAX_PATH) == 0)
        return;
    // With append access alone, each write lands at the end of the file, and the sharing mode lets
    // several processes hold it open at once. The file is created on the first call.
    const HANDLE file = ::CreateFileW(calls, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // A line reads like "testwdx.wdx64 ContentGetValueW a.txt". It goes out in a single write, so
    // the lines of several callers stay whole.
    const std::string line = LibraryName() + " ContentGetValueW " + BaseName(fileName) + "\n";
    DWORD written = 0;
    ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ::CloseHandle(file);
}

} // namespace

extern "C"
{

    int32_t ContentGetSupportedField(int32_t fieldIndex, char* fieldName, char* units, int32_t maxLen)
    {
#ifdef TEST_WDX_ENDLESS
        // Every index gets a name ("Field0", "Field1" and so on) and ft_nomorefields is never
        // returned, so a host that lists the fields has to set its own limit.
        const std::string name = "Field" + std::to_string(fieldIndex);
        CopyText(fieldName, name.c_str(), maxLen);
        CopyText(units, "", maxLen);
        return ft_string;
#else
        if (fieldIndex < 0 || fieldIndex >= test_wdx::kFieldCount)
            return ft_nomorefields;
        CopyText(fieldName, kFields[fieldIndex].name, maxLen);
        CopyText(units, kFields[fieldIndex].units, maxLen);
        return kFields[fieldIndex].type;
#endif
    }

    void ContentGetDetectString(char* detectString, int32_t maxLen)
    {
        // The leading blanks and the line break are part of what the host receives.
        CopyText(detectString, "  EXT=\"TXT\" | EXT=\"DAT\"\r\n", maxLen);
    }

    void ContentSetDefaultParams(TContentDefaultParamStruct* params)
    {
        // Cleared first, so all counts start again at each call of this export.
        s_counters = {};
        s_counters.defaultParamsSize = static_cast<int32_t>(params->size);
        s_counters.defaultParamsVersionLow = static_cast<int32_t>(params->pluginInterfaceVersionLow);
        s_counters.defaultParamsVersionHigh = static_cast<int32_t>(params->pluginInterfaceVersionHi);
        // Copies the full 260 bytes whatever the name's length, so the host's structure must hold
        // an array at least that long.
        std::memcpy(s_counters.defaultIniName, params->defaultIniName, sizeof s_counters.defaultIniName);
    }

    // Called only when the wide form is missing: never here.
    int32_t ContentGetValue(const char*, int32_t, int32_t, void* fieldValue, int32_t maxLen, int32_t)
    {
        ++s_counters.ansiValueCalls;
        CopyText(static_cast<char*>(fieldValue), "ansi", maxLen);
        return ft_string;
    }

    int32_t ContentGetValueW(const char16_t* fileName, int32_t fieldIndex, int32_t unitIndex, void* fieldValue,
                             int32_t maxLen, int32_t)
    {
        ++s_counters.wideValueCalls;
        // Noted before the faulting variant's write, so the line is in the file even when the call
        // never returns.
        NoteCall(fileName);
#ifdef TEST_WDX_FAULT
        *static_cast<volatile int*>(nullptr) = fieldIndex;
#endif
        char* text = static_cast<char*>(fieldValue);
        switch (fieldIndex)
        {
        case test_wdx::kInt32:
        {
            // The values are copied bytewise because the host's buffer is untyped and need not be
            // aligned for them.
            const int32_t value = -123456;
            std::memcpy(fieldValue, &value, sizeof value);
            return ft_numeric_32;
        }
        case test_wdx::kInt64:
        {
            // The same size in either unit: 4096 bytes are 4 kilobytes. Any unit index other than
            // 1 gives bytes.
            const int64_t value = unitIndex == 1 ? 4 : 4096;
            std::memcpy(fieldValue, &value, sizeof value);
            return ft_numeric_64;
        }
        case test_wdx::kFloat:
        {
            const double value = 31.25;
            std::memcpy(fieldValue, &value, sizeof value);
            return ft_numeric_floating;
        }
        case test_wdx::kDate:
        {
            const TWdxDate value{2024, 2, 31}; // no such day
            std::memcpy(fieldValue, &value, sizeof value);
            return ft_date;
        }
        case test_wdx::kTime:
        {
            const TWdxTime value{13, 14, 15};
            std::memcpy(fieldValue, &value, sizeof value);
            return ft_time;
        }
        case test_wdx::kBoolean:
        {
            const uint32_t value = 1;
            std::memcpy(fieldValue, &value, sizeof value);
            return ft_boolean;
        }
        case test_wdx::kChoice:
            CopyText(text, "green", maxLen);
            return ft_multiplechoice;
        case test_wdx::kText:
            CopyText(text, BaseName(fileName).c_str(), maxLen);
            return ft_string;
        case test_wdx::kFullText:
        case test_wdx::kWideFullText:
        {
            // Eight characters a piece from the offset the host gives in place of the unit.
            const std::string all = test_wdx::kFullTextValue;
            // The wide text's offset counts bytes, the narrow one's characters. Offset 8 of
            // FullText and offset 16 of WideFullText both give "k brown ".
            const size_t characters =
                fieldIndex == test_wdx::kFullText ? static_cast<size_t>(unitIndex) : static_cast<size_t>(unitIndex) / 2;
            // The text has 44 characters: offset 40 still gives "dog.", offset 44 ends it. A
            // negative offset ends it too.
            if (unitIndex < 0 || characters >= all.size())
                return ft_fieldempty;
            const std::string piece = all.substr(characters, 8);
            if (fieldIndex == test_wdx::kFullText)
            {
                CopyText(text, piece.c_str(), maxLen);
                return ft_fulltext;
            }
            char16_t* wide = static_cast<char16_t*>(fieldValue);
            // `maxLen` is not consulted here: the buffer must have room for eight units and the
            // NUL, 18 bytes.
            for (size_t i = 0; i < piece.size(); ++i)
                wide[i] = static_cast<char16_t>(piece[i]);
            wide[piece.size()] = 0;
            return ft_fulltextw;
        }
        case test_wdx::kDateTime:
            std::memcpy(fieldValue, &test_wdx::kDateTimeValue, sizeof test_wdx::kDateTimeValue);
            return ft_datetime;
        case test_wdx::kWideText:
        {
            const char16_t value[] = u"Gr\u00fc\u00dfe \u65e5\u672c";
            std::memcpy(fieldValue, value, sizeof value);
            return ft_stringw;
        }
        case test_wdx::kBlocking:
        {
            // Cleared before `blockedCalls` goes up: a test that waits for the counter and then
            // asks for the stop cannot have its request wiped out here. A stop left from an
            // earlier call does not end this one.
            s_stop = false;
            s_counters.blockedCalls = s_counters.blockedCalls + 1;
            // Bounded, so that a host that never stops it fails the test instead of hanging it: 10 s, or
            // what RAVLEN_TEST_WDX_BLOCK_SECONDS says; with RAVLEN_TEST_WDX_IGNORE_STOP it never listens.
            const int seconds = static_cast<int>(EnvironmentNumber(L"RAVLEN_TEST_WDX_BLOCK_SECONDS", 10));
            const bool ignoreStop = EnvironmentNumber(L"RAVLEN_TEST_WDX_IGNORE_STOP", 0) != 0;
            // A hundred turns of 10 ms make a second, so the default of 10 gives 1000 turns. Zero
            // seconds skips the wait altogether.
            for (int i = 0; i < seconds * 100 && (ignoreStop || !s_stop); ++i)
                ::Sleep(10);
            s_counters.blockedCalls = s_counters.blockedCalls - 1;
            // When stops are ignored, the full time passes, yet the answer is still "stopped" if a
            // request came in meanwhile.
            CopyText(text, s_stop ? "stopped" : "timed out", maxLen);
            return ft_string;
        }
        case test_wdx::kEmpty:
            return ft_fieldempty;
        case test_wdx::kNoNul:
            // Every one of the `maxLen` bytes is written, so the host can find the end only by its
            // own buffer size.
            std::memset(fieldValue, 'N', static_cast<size_t>(maxLen));
            return ft_string;
        default:
            return ft_nosuchfield;
        }
    }

    void ContentStopGetValueW(const char16_t*)
    {
        ++s_counters.stopCalls;
        s_stop = true;
    }

    // The narrow form has the same effect and raises the same counter, so the count does not tell
    // which form the host used.
    void ContentStopGetValue(const char*)
    {
        ++s_counters.stopCalls;
        s_stop = true;
    }

    int32_t ContentGetDefaultSortOrder(int32_t fieldIndex)
    {
        return fieldIndex == test_wdx::kDateTime ? -1 : 1;
    }

    int32_t ContentGetSupportedFieldFlags(int32_t fieldIndex)
    {
        return fieldIndex == test_wdx::kText ? 4 : 0;
    }

    const test_wdx::Counters* TestWdxCounters()
    {
        // The host gets the live structure, not a snapshot: `blockedCalls` can be watched while a
        // value call waits. The pointer is good only as long as the library stays loaded.
        return &s_counters;
    }

} // extern "C"
