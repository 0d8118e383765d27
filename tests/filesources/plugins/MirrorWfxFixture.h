// The fixture of the tests on our folder-mirroring file-system plug-in: a copy of the plug-in over a
// folder of the test, configured under a root name no other test has, and its call log.
#pragma once

#include "filesources/File.h"
#include "filesources/plugins/WfxModule.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

// The source headers name methods as the Win32 headers name functions.
#undef CreateDirectory
#undef CreateFile
#undef DeleteFile
#undef GetClassName
#undef GetObject

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

namespace wfxtest
{

using namespace filesources;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;

inline int NextRootNumber()
{
    static std::atomic<int> s_counter{0};
    return s_counter++;
}

inline std::string TestPlugin(const std::string& name)
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::string self = testing_support::Narrow(path);
    return self.substr(0, self.rfind('\\') + 1) + "testplugins\\" + name;
}

// A UTF-16 settings file, which the system's profile functions read whatever its folder's name.
inline void WriteIni(const std::string& fileName, const std::string& lines)
{
    const std::wstring text = L"\xFEFF" + Wide(lines);
    WriteFileBytes(fileName, std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
}

// A loaded library can't be deleted, and a module stays loaded to the end of the run: the copies
// live in a folder of the process, and a later run removes what earlier ones left.
inline const std::string& LibraryFolder()
{
    static const std::string s_folder = []
    {
        wchar_t temp[MAX_PATH + 1];
        const std::wstring base(temp, ::GetTempPathW(MAX_PATH + 1, temp));
        WIN32_FIND_DATAW found{};
        const HANDLE search = ::FindFirstFileW((base + L"ravlen-wfx-*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE)
        {
            do
            {
                // Only what ended runs left: a running one's files are still in use.
                const DWORD process = static_cast<DWORD>(std::wcstoul(found.cFileName + 11, nullptr, 10));
                if (const HANDLE running = ::OpenProcess(SYNCHRONIZE, FALSE, process))
                {
                    const bool ended = ::WaitForSingleObject(running, 0) == WAIT_OBJECT_0;
                    ::CloseHandle(running);
                    if (!ended)
                        continue;
                }
                const std::wstring old = base + found.cFileName + L"\\";
                WIN32_FIND_DATAW inner{};
                const HANDLE files = ::FindFirstFileW((old + L"*").c_str(), &inner);
                if (files != INVALID_HANDLE_VALUE)
                {
                    do
                        ::DeleteFileW((old + inner.cFileName).c_str());
                    while (::FindNextFileW(files, &inner));
                    ::FindClose(files);
                }
                ::RemoveDirectoryW(old.c_str());
            } while (::FindNextFileW(search, &found));
            ::FindClose(search);
        }
        const std::wstring mine = base + L"ravlen-wfx-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
        ::CreateDirectoryW(mine.c_str(), nullptr);
        return testing_support::Narrow(mine);
    }();
    return s_folder;
}

// What a test keeps of its installed plug-in; the configured list is emptied when it goes.
class TMirrorPlugin
{
public:
    TMirrorPlugin() = default;
    TMirrorPlugin(const TMirrorPlugin&) = delete;
    TMirrorPlugin& operator=(const TMirrorPlugin&) = delete;
    ~TMirrorPlugin() { ConfiguredFileSystemPlugins().Clear(); }

    // A copy of the plug-in over a folder of its own, configured under a root name no other test has.
    std::string Install(const std::string& variant, const std::string& settings = {})
    {
        const std::string name = "m" + std::to_string(NextRootNumber());
        library = LibraryFolder() + name + ".wfx64";
        EXPECT_TRUE(::CopyFileW(Wide(TestPlugin(variant + ".wfx64")).c_str(), Wide(library).c_str(), FALSE));
        ::CreateDirectoryW(Wide(root).c_str(), nullptr);
        WriteIni(LibraryFolder() + name + ".ini", "[Mirror]\r\nRoot=" + root + "\r\nLog=" + log + "\r\n" + settings);
        rootName = "mirror-" + name;
        ConfiguredFileSystemPlugins().Add(rootName, library);
        return rootName;
    }

    std::vector<std::string> Calls() const
    {
        std::vector<std::string> calls;
        std::istringstream in(ReadFileBytes(log));
        for (std::string line; std::getline(in, line);)
            calls.push_back(line);
        return calls;
    }
    int Count(const std::string& prefix) const
    {
        const std::vector<std::string> calls = Calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& call)
                                              { return call == prefix || call.rfind(prefix + " ", 0) == 0; }));
    }
    static std::vector<std::string> Names(const TFiles& files)
    {
        std::vector<std::string> names;
        for (int i = 0; i < files.GetCount(); ++i)
            names.push_back(files[i]->GetName() + (files[i]->IsDirectory() ? "\\" : ""));
        return names;
    }

    TestFolder folder;
    const std::string root = folder / "root";
    const std::string log = folder / "calls.log";
    std::string library;
    std::string rootName;
};

class WfxSourceTest
    : public testing::Test
    , public TMirrorPlugin
{
protected:
    void SetUp() override { rtl::SetMainThread(); }
};

} // namespace wfxtest
