// Our scripted packer libraries under Wine: which export sets load, what they are handed, how their
// records are read, and the list's cache of loaded modules.
#include "ScriptedPacker.h"
#include "config/ConfigChain.h"
#include "config/ConfigPaths.h"
#include "filesources/archives/WcxModule.h"
#include "filesources/archives/WcxModuleList.h"
#include "foundation/EncodingConversion.h"
#include "foundation/TestFolder.h"
#include "foundation/XmlConfig.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace filesources
{
namespace
{

using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;

// Finds the plug-ins beside the running test program, whatever the current directory is:
// C:\t\run.exe and a.wcx64 give C:\t\testplugins\a.wcx64.
std::string TestPluginPath(const std::string& name)
{
    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const std::string path = testing_support::Narrow(std::wstring(exe, length));
    return path.substr(0, path.rfind('\\') + 1) + "testplugins\\" + name;
}

// Asks the loaded library for its own record of what was called, through its ScriptedProbe export.
// The reference points into the library: later calls show up in it, and it must not be read once
// the module is unloaded.
const scripted_packer::Probe& ProbeOf(const TWcxModule& module)
{
    const auto probe = reinterpret_cast<scripted_packer::TScriptedProbe>(
        reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(module.LibraryHandle()), "ScriptedProbe")));
    return *probe();
}

// The library leaves its path in an environment variable when it is finalized, because its probe
// is gone once it is unmapped. With the variable unset the zeroed buffer stays as it is and the
// result is empty.
std::string FinalizedBy()
{
    wchar_t value[MAX_PATH] = {};
    ::GetEnvironmentVariableW(scripted_packer::kFinalizedVariable, value, MAX_PATH);
    return testing_support::Narrow(value);
}

// GetModuleHandleW does not raise the library's reference count, so asking does not keep it
// loaded.
bool IsInProcess(const std::string& fileName)
{
    return ::GetModuleHandleW(Wide(fileName).c_str()) != nullptr;
}

class WcxModuleLoadTest : public ::testing::Test
{
protected:
    // The environment and ConfigDir belong to the whole process. A path left by an earlier test
    // would read as a finalize of this one, and ConfigDir is put back in TearDown.
    void SetUp() override
    {
        m_configDir = config::ConfigDir;
        ::SetEnvironmentVariableW(scripted_packer::kFinalizedVariable, nullptr);
    }
    void TearDown() override { config::ConfigDir = m_configDir; }

    // Each case gets its own copy, so no library is still loaded from an earlier one.
    std::string Copy(const std::string& name)
    {
        // The counter goes in front, so the extension is kept: the first copy is
        // 1scripted_wide.wcx64.
        const std::string target = folder / (std::to_string(++m_copies) + name);
        EXPECT_TRUE(::CopyFileW(Wide(TestPluginPath(name)).c_str(), Wide(target).c_str(), FALSE));
        return target;
    }

    // The archive is a text file whose lines tell the scripted library what to answer. It shares
    // the counter with Copy, so each call gets a new name.
    std::string Archive(const std::string& script)
    {
        const std::string name = folder / ("archive" + std::to_string(++m_copies) + ".txt");
        WriteFileBytes(name, script);
        return name;
    }

    TestFolder folder;

private:
    std::string m_configDir;
    int m_copies = 0;
};

// The last two columns tell which header function the module chose. Each loading case reads twice,
// one entry and then the end, so the chosen one counts 2 and the other 0; a library with both
// exports is read through the wide one.
TEST_F(WcxModuleLoadTest, TheLoadMatrix)
{
    const struct
    {
        const char* library;
        bool loads;
        int32_t readHeaderCalls;
        int32_t readHeaderExWCalls;
    } cases[] = {
        {"scripted_wide.wcx64", true, 0, 2},          {"scripted_ansi.wcx64", true, 2, 0},
        {"scripted_both.wcx64", true, 0, 2},          {"scripted_ansi_noclose.wcx64", false, 0, 0},
        {"scripted_wide_noclose.wcx64", false, 0, 0},
    };
    // Each pass clears the finalized variable first, since the module of a loading pass writes its
    // path there when it is destroyed.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.library);
        ::SetEnvironmentVariableW(scripted_packer::kFinalizedVariable, nullptr);
        const std::string path = Copy(c.library);
        auto module = std::make_unique<TWcxModule>();
        ASSERT_EQ(module->LoadModule(path), c.loads);
        if (!c.loads)
        {
            EXPECT_FALSE(module->IsLoaded());
            EXPECT_FALSE(IsInProcess(path)) << "a library that does not load is freed";
            // Destroyed before the check, so that a finalize call from the destructor would be
            // noticed too.
            module.reset();
            EXPECT_EQ(FinalizedBy(), "") << "nor finalized";
            continue;
        }
        EXPECT_EQ(module->ModuleName(), path.substr(path.rfind('\\') + 1));
        int32_t result = -1;
        const wcx::THandle handle = module->OpenArchive(Archive("entry 1 0 2 0 0 32 0 inside.txt\n"), 0, result);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(result, 0);
        std::unique_ptr<TWCXHeader> header;
        EXPECT_EQ(module->ReadHeader(handle, header), 0);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->FileName, "inside.txt");
        EXPECT_EQ(header->UnpSize, 2);
        // The script has one entry, so the second read gives 10, the code for no more files, and
        // also empties the header pointer left from the first.
        EXPECT_EQ(module->ReadHeader(handle, header), 10);
        EXPECT_EQ(header, nullptr);
        EXPECT_EQ(module->CloseArchive(handle), 0);
        // Read before the reset below, as the probe lives in the library that the reset frees.
        EXPECT_EQ(ProbeOf(*module).readHeaderCalls, c.readHeaderCalls);
        EXPECT_EQ(ProbeOf(*module).readHeaderExWCalls, c.readHeaderExWCalls);
        module.reset();
        EXPECT_FALSE(IsInProcess(path));
    }
}

TEST_F(WcxModuleLoadTest, StartUpHandsTheDefaultParamsAndFinalizesBeforeTheFree)
{
    config::ConfigDir = "C:\\" + std::string(300, 'c') + "\\";
    const std::string path = Copy("scripted_wide.wcx64");
    {
        // The inner scope ends the module's life, so the finalize and the free can be looked at
        // after it. The probe reference ends with it.
        TWcxModule module;
        ASSERT_TRUE(module.LoadModule(path));
        const scripted_packer::Probe& probe = ProbeOf(module);
        EXPECT_EQ(probe.defaultParamsCalls, 1);
        EXPECT_EQ(probe.defaultParams.Size, 272);
        EXPECT_EQ(probe.defaultParams.PluginInterfaceVersionLow, 22u);
        EXPECT_EQ(probe.defaultParams.PluginInterfaceVersionHigh, 2u);
        EXPECT_EQ(std::string(probe.defaultParams.DefaultIniName), ("C:\\" + std::string(300, 'c')).substr(0, 259));
        EXPECT_EQ(probe.initializeCalls, 1);
        EXPECT_EQ(module.BackgroundFlags(), wcx::kBackgroundUnpack);
        EXPECT_EQ(module.GetPluginCapabilities(), wcx::kCapsNew | wcx::kCapsMultiple);
        // A second load on the same object reports success without starting the plug-in again, as
        // the count of 1 below shows.
        EXPECT_TRUE(module.LoadModule(path)) << "loaded once";
        EXPECT_EQ(probe.initializeCalls, 1);
        EXPECT_EQ(FinalizedBy(), "");
    }
    // The library may report its path with short 8.3 names, so it is expanded before it is
    // compared. This works after the unload because the file is still on disk.
    wchar_t longPath[MAX_PATH];
    ::GetLongPathNameW(Wide(FinalizedBy()).c_str(), longPath, MAX_PATH);
    EXPECT_EQ(testing_support::Narrow(longPath), path);
    EXPECT_FALSE(IsInProcess(path));

    config::ConfigDir = folder.Path();
    TWcxModule module;
    ASSERT_TRUE(module.LoadModule(Copy("scripted_wide.wcx64")));
    // In the system code page, as every ANSI text.
    EXPECT_EQ(std::string(ProbeOf(module).defaultParams.DefaultIniName), foundation::Utf8ToSys(folder / "wcx.ini"));
}

TEST_F(WcxModuleLoadTest, APackerThatFaultsInItsStartUpDoesNotLoad)
{
    ::SetEnvironmentVariableW(scripted_packer::kFaultVariable, L"1");
    // The fault variable is process-wide and has to be removed before the second load, or that
    // copy would fault as well.
    TWCXModuleList list;
    // Not a copy in the test's folder: the faulted library stays mapped until the process ends.
    EXPECT_EQ(list.LoadModule(TestPluginPath("scripted_wide.wcx64")), nullptr);
    ::SetEnvironmentVariableW(scripted_packer::kFaultVariable, nullptr);
    EXPECT_EQ(FinalizedBy(), "") << "a faulted plug-in is not called again";
    EXPECT_NE(list.LoadModule(Copy("scripted_wide.wcx64")), nullptr) << "the program goes on";
}

TEST_F(WcxModuleLoadTest, HostileRecordsAndAnswers)
{
    TWcxModule module;
    ASSERT_TRUE(module.LoadModule(Copy("scripted_wide.wcx64")));
    int32_t result = -1;
    // A refused open gives no handle, and the plug-in's code, here 15, comes back through result.
    EXPECT_EQ(module.OpenArchive(Archive("open 15\n"), 1, result), nullptr);
    EXPECT_EQ(result, 15);
    EXPECT_EQ(module.OpenArchive(folder / "missing.txt", 0, result), nullptr);
    EXPECT_EQ(result, 15);

    // The sizes come as low and high halves. The packed size is 0 + 1 * 4294967296 and the
    // unpacked size 5 + 3 * 4294967296. The name has 1100 letters, more than its field of 1024,
    // and both times are zero.
    const wcx::THandle handle =
        module.OpenArchive(Archive("entry 0 1 5 3 0 0 0 " + std::string("N*1100") + "\ncode 30\n"), 0, result);
    ASSERT_NE(handle, nullptr);
    std::unique_ptr<TWCXHeader> header;
    ASSERT_EQ(module.ReadHeader(handle, header), 0);
    EXPECT_EQ(header->FileName, std::string(1024, 'N'));
    EXPECT_EQ(header->PackSize, 4294967296LL);
    EXPECT_EQ(header->UnpSize, 3 * 4294967296LL + 5);
    EXPECT_DOUBLE_EQ(header->DateTime(), kWcxInvalidDateTime);
    // A code that is neither success nor the end of the archive is handed on unchanged.
    EXPECT_EQ(module.ReadHeader(handle, header), 30);
    EXPECT_EQ(GetErrorMsg(30), "Unknown error code: 30");
    module.CloseArchive(handle);
}

TEST_F(WcxModuleLoadTest, TheChangeVolumeCallbackWritesBackAtMost259Units)
{
    // The service below captures this string by reference, so clearing it later turns the same
    // service into a user who cancels.
    std::string answer = std::string(300, 'v');
    TWcxVolumeServices services;
    services.inputQuery = [&](const std::string&, const std::string&, std::string& value)
    {
        if (answer.empty())
            return false;
        value = answer;
        return true;
    };
    SetWcxVolumeServices(services);
    TWcxModule module;
    ASSERT_TRUE(module.LoadModule(Copy("scripted_wide.wcx64")));
    int32_t result = -1;
    const wcx::THandle handle = module.OpenArchive(Archive("volume 0 part1.rar\nentry 0 0 0 0 0 0 0 x\n"), 1, result);
    ASSERT_NE(handle, nullptr);
    // The callback is set for one open handle and must be in place before ReadHeader, because the
    // script's volume line calls it while the header is being read.
    module.SetChangeVolProc(handle);
    const scripted_packer::Probe& probe = ProbeOf(module);
    std::unique_ptr<TWCXHeader> header;
    EXPECT_EQ(module.ReadHeader(handle, header), 0);
    EXPECT_EQ(probe.volumeResult, 1);
    EXPECT_EQ(std::u16string(probe.volumeBuffer), std::u16string(259, u'v'));
    // The 259 units and their NUL fill places 0 to 259. Place 260 still holds the filler, so
    // nothing was written past the field.
    EXPECT_EQ(probe.volumeBuffer[260], u'#');
    module.CloseArchive(handle);

    answer.clear();
    const wcx::THandle cancelled =
        module.OpenArchive(Archive("volume 0 part9.rar\nentry 0 0 0 0 0 0 0 x\n"), 1, result);
    module.SetChangeVolProc(cancelled);
    EXPECT_EQ(module.ReadHeader(cancelled, header), 0);
    // After a cancel the plug-in gets 0 and finds its own volume name unchanged in the buffer.
    EXPECT_EQ(probe.volumeResult, 0);
    EXPECT_EQ(std::u16string(probe.volumeBuffer), u"part9.rar");
    module.CloseArchive(cancelled);
    // The service refers to the local answer, so it is removed before that string goes out of
    // scope.
    SetWcxVolumeServices({});
}

TEST_F(WcxModuleLoadTest, TheListSharesOneModuleAndRetriesAFailedLoad)
{
    const std::string path = Copy("scripted_wide.wcx64");
    TWCXModuleList list;
    list.Add("zip", 1, path);
    list.Add("jar", 1, path);
    TWcxModule* module = list.LoadModule(list.GetFileName(0));
    ASSERT_NE(module, nullptr);
    // Two entries with the same path share one module: the cache goes by the file and not by the
    // extension.
    EXPECT_EQ(list.LoadModule(list.GetFileName(1)), module);
    std::string upper = path;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(list.LoadModule(upper), module) << "the cache ignores case";
    EXPECT_EQ(ProbeOf(*module).initializeCalls, 1);
    int32_t capabilities = 0;
    EXPECT_TRUE(list.LoadModule(path, capabilities));
    EXPECT_EQ(capabilities, wcx::kCapsNew | wcx::kCapsMultiple);

    // The file does not exist yet, so both overloads fail. Once it is copied into place the same
    // path loads, which shows that the failure was not kept in the cache.
    const std::string later = folder / "later.wcx64";
    EXPECT_EQ(list.LoadModule(later), nullptr);
    EXPECT_FALSE(list.LoadModule(later, capabilities));
    ASSERT_TRUE(::CopyFileW(Wide(TestPluginPath("scripted_wide.wcx64")).c_str(), Wide(later).c_str(), FALSE));
    EXPECT_NE(list.LoadModule(later), nullptr) << "a failed load is tried again";
    EXPECT_EQ(list.LoadModule(Copy("scripted_ansi_noclose.wcx64")), nullptr);
}

TEST_F(WcxModuleLoadTest, EightThreadsLoadingAtOnceLoadOnce)
{
    const std::string path = Copy("scripted_wide.wcx64");
    TWCXModuleList list;
    // Holds the threads back until all eight are running, so that their loads overlap as far as
    // possible. Without it the first could be done before the last one starts.
    std::atomic<int> ready{0};
    // Sized before the threads start, so each writes its own element without a lock and the vector
    // is not reallocated under them.
    std::vector<TWcxModule*> modules(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < modules.size(); ++i)
        threads.emplace_back(
            [&, i]
            {
                ++ready;
                while (ready < 8)
                    std::this_thread::yield();
                modules[i] = list.LoadModule(path);
            });
    // The results may be read only after the joins, which also order the threads' writes before
    // the checks.
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_NE(modules[0], nullptr);
    for (TWcxModule* module : modules)
        EXPECT_EQ(module, modules[0]);
    // Equal pointers alone would not show a library that was started twice by mistake, but its own
    // counts do.
    EXPECT_EQ(ProbeOf(*modules[0]).initializeCalls, 1);
    EXPECT_EQ(ProbeOf(*modules[0]).defaultParamsCalls, 1);
}

TEST(WcxModuleListTest, TheProgramsListLoadsAndSavesWithTheMainConfiguration)
{
    config::ConfigChainHooks hooks;
    InstallPackerPlugins(hooks);
    EXPECT_EQ(PluginInstallServices().wcx, &ConfiguredPackerPlugins());
    foundation::TXmlConfig config;
    config.LoadFromString("<?xml version=\"1.0\"?><config><Plugins><WcxPlugins><WcxPlugin>"
                          "<ArchiveExt>tgz</ArchiveExt><Path>zip.wcx64</Path><Flags>95</Flags>"
                          "</WcxPlugin></WcxPlugins></Plugins></config>");
    xml::Element* plugins = config.LocateNode(config.GetRootNode(), "Plugins", false);
    // The packer plug-ins sit at index 1 of the plug-in owners. Both functions are checked before
    // the test calls them.
    ASSERT_TRUE(hooks.owners.plugins[1].load && hooks.owners.plugins[1].save);
    hooks.owners.plugins[1].load(config, plugins);
    ASSERT_EQ(ConfiguredPackerPlugins().Count(), 1);
    EXPECT_EQ(ConfiguredPackerPlugins().Text(0), "tgz=95,zip.wcx64");
    foundation::TXmlConfig saved;
    // The new document has no Plugins element yet; the true lets LocateNode create it.
    hooks.owners.plugins[1].save(saved, saved.LocateNode(saved.GetRootNode(), "Plugins", true));
    EXPECT_NE(saved.SaveToString().find("<ArchiveExt>tgz</ArchiveExt>"), std::string::npos);
    // The list and the install services outlive this test, so both are emptied for whatever runs
    // next in the process.
    ConfiguredPackerPlugins().Clear();
    PluginInstallServices().wcx = nullptr;
}

} // namespace
} // namespace filesources
