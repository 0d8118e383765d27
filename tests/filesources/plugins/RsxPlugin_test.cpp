// Our test search plug-in through the module: the settings file's name in UTF-8, every file of a
// folder reported and then the empty name, and a search ended early.
#include "TestRsx.h"
#include "config/ConfigPaths.h"
#include "filesources/plugins/RsxModule.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace filesources
{
namespace
{

std::string TestPluginPath()
{
    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const std::string path = testing_support::Narrow(std::wstring(exe, length));
    return path.substr(0, path.rfind('\\') + 1) + "testplugins\\testrsx.rsx";
}

std::mutex s_lock;
std::vector<std::string> s_found;
bool s_ended = false;
int32_t s_statusNr = -1;

void AddFile(int32_t, const char* fileName)
{
    std::lock_guard lock(s_lock);
    if (!fileName || !*fileName)
        s_ended = true;
    else
        s_found.emplace_back(fileName);
}

void UpdateStatus(int32_t pluginNr, const char*, int32_t)
{
    std::lock_guard lock(s_lock);
    s_statusNr = pluginNr;
}

class RsxPlugin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedConfigDir = config::ConfigDir;
        config::ConfigDir = m_folder / "配置\\";
        std::lock_guard lock(s_lock);
        s_found.clear();
        s_ended = false;
        s_statusNr = -1;
        m_module.Name = "TestRsx";
        m_module.FileName = TestPluginPath();
        for (const char* name : {"a.txt", "b.dat", "Ω.txt"})
            testing_support::WriteFileBytes(m_folder / name, name);
    }
    void TearDown() override
    {
        m_module.UnloadModule();
        config::ConfigDir = m_savedConfigDir;
    }
    bool Ended()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline)
        {
            {
                std::lock_guard lock(s_lock);
                if (s_ended)
                    return true;
            }
            ::Sleep(10);
        }
        return false;
    }

    testing_support::TestFolder m_folder;
    std::string m_savedConfigDir;
    TRsxModule m_module;
};

TEST_F(RsxPlugin, ReportsEveryFileThenTheEmptyName)
{
    ASSERT_TRUE(m_module.LoadModule());
    m_module.CallInit(&AddFile, &UpdateStatus);
    EXPECT_EQ(m_module.PluginNr(), 7);
    const auto iniName = reinterpret_cast<test_rsx::TestRsxIniNameFunc>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"testrsx.rsx"), "TestRsxIniName")));
    ASSERT_NE(iniName, nullptr);
    EXPECT_EQ(std::string(iniName()), m_folder / "配置\\rsx.ini");

    TRsxSearchCriteria criteria;
    criteria.startPath = m_folder.Path();
    criteria.fileMask = "*";
    TRsxSearchRecord record;
    std::string error;
    ASSERT_TRUE(BuildRsxSearchRecord(criteria, record, error));
    m_module.CallStartSearch(record);
    ASSERT_TRUE(Ended());
    m_module.CallFinalize();
    std::lock_guard lock(s_lock);
    std::vector<std::string> found = s_found;
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{m_folder / "a.txt", m_folder / "b.dat", m_folder / "Ω.txt"}));
    EXPECT_EQ(s_statusNr, 7);
}

TEST_F(RsxPlugin, StopThenFinalizeEndTheSearchEarly)
{
    ASSERT_TRUE(m_module.LoadModule());
    m_module.CallInit(&AddFile, &UpdateStatus);
    TRsxSearchCriteria criteria;
    criteria.startPath = m_folder.Path();
    criteria.fileMask = "wait";
    criteria.partialName = true;
    TRsxSearchRecord record;
    std::string error;
    ASSERT_TRUE(BuildRsxSearchRecord(criteria, record, error));
    m_module.CallStartSearch(record);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;)
    {
        {
            std::lock_guard lock(s_lock);
            if (!s_found.empty() || std::chrono::steady_clock::now() > deadline)
                break;
        }
        ::Sleep(5);
    }
    m_module.CallStopSearch();
    m_module.CallFinalize();
    std::lock_guard lock(s_lock);
    EXPECT_TRUE(s_ended);
    EXPECT_EQ(s_found.size(), 1u);
}

TEST_F(RsxPlugin, ALibraryThatDoesNotLoadStartsNothing)
{
    m_module.FileName = m_folder / "missing.rsx";
    EXPECT_FALSE(m_module.LoadModule());
    m_module.CallInit(&AddFile, &UpdateStatus);
    EXPECT_EQ(m_module.PluginNr(), 0);
}

} // namespace
} // namespace filesources
