/*
 * Runs whole plug-in installations against a temporary program folder and checks both the files
 * left on disk and the order of the outside calls. MakeArchive lays out an archive as a plain
 * folder, InstallPluginFromArchive installs it, and the fake registries and service callbacks
 * append a line to g_calls for each request. The fixture replaces process-wide services and paths
 * in SetUp and must put them back in TearDown. The later tests swap in a false directory listing,
 * an aborted extraction and, when the environment names one, a real zip.
 */
#include "ArchiveTestPaths.h"
#include "FolderArchive.h"
#include "config/ConfigPaths.h"
#include "filesources/OperationTestSupport.h"
#include "filesources/archives/ArchiveUtils.h"
#include "filesources/archives/PluginInstall.h"
#include "filesources/archives/WcxArchiveFileSource.h"
#include "filesources/archives/WcxModuleList.h"
#include "filesources/filesystem/FileSourceUtilServices.h"
#include "filesources/filesystem/FileSystemCalls.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace archivestest
{
namespace
{

using testing_support::ListFolder;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;

// What the plug-in lists, the check and the dialogs were asked, in order.
std::vector<std::string> g_calls;

// Stands in for the list of packers and records what it is asked. Its index counts up, so a test
// can see which Add a later SetFileName belongs to.
struct TFakeWcx : IWcxPluginRegistry
{
    bool loads = true;
    // The next index to hand out: two extensions give "wcx file 0" and "wcx file 1".
    int32_t count = 0;
    bool LoadModule(const std::string& path, int32_t& capabilities) override
    {
        g_calls.push_back("wcx load " + path);
        // An arbitrary mark that has to come back as the flags of Add, seen as "wcx add [zip]
        // 256".
        capabilities = 256;
        return loads;
    }
    int32_t Add(const std::string& extension, int32_t flags, const std::string& path) override
    {
        g_calls.push_back("wcx add [" + extension + "] " + std::to_string(flags) + " " + path);
        return count++;
    }
    void SetFileName(int32_t index, const std::string& path) override
    {
        g_calls.push_back("wcx file " + std::to_string(index) + " " + path);
    }
};

struct TFakeWfx : IWfxPluginRegistry
{
    // Empty unless a test sets it. The plug-in then proposes no name of its own and the installer
    // has to supply one, which is "fs" for fs.wfx.
    std::string rootName;
    bool LoadModule(const std::string& path, std::string& defaultRootName) override
    {
        g_calls.push_back("wfx load " + path);
        defaultRootName = rootName;
        return true;
    }
    int32_t Add(const std::string& name, const std::string& path) override
    {
        g_calls.push_back("wfx add " + name + " " + path);
        return 0;
    }
    void SetFileName(int32_t index, const std::string& path) override
    {
        g_calls.push_back("wfx file " + std::to_string(index) + " " + path);
    }
};

struct TFakeWdx : IWdxPluginRegistry
{
    int32_t AddFromFile(const std::string& path) override
    {
        g_calls.push_back("wdx add " + path);
        // Differs from 0, the first index the other two fakes give.
        return 4;
    }
    void SetFileName(int32_t index, const std::string& path) override
    {
        g_calls.push_back("wdx file " + std::to_string(index) + " " + path);
    }
};

// Gives each test a program folder of its own and the recording services. Tests steer the outcome
// through `refuse` and the folder archive script, then compare g_calls and the folders.
class PluginInstallTest : public operationstest::OperationFixture
{
protected:
    void SetUp() override
    {
        OperationFixture::SetUp();
        // The three saved values are taken before anything below overwrites them; TearDown depends
        // on that.
        m_savedUtil = FileSourceUtilServices();
        m_savedExePath = config::ExePath;
        m_savedGlobalConfigDir = config::GlobalConfigDir;
        InstallFileSourceUtilServices();
        RegisterFolderArchives();
        // g_calls is a global and still holds the lines of the test before.
        g_calls.clear();

        // A portable installation in the test's folder.
        m_program = m_folder / "program\\";
        ::CreateDirectoryW(Wide(m_program).c_str(), nullptr);
        ::CreateDirectoryW(Wide(m_program + "settings").c_str(), nullptr);
        // The marker of a portable installation; an empty file is enough. With it, and with
        // isPortable left unset, plug-ins go below m_program.
        WriteFileBytes(m_program + "settings\\ravlen.inf", "");
        config::ExePath = m_program;
        config::GlobalConfigDir = m_program + "settings\\";

        // Records the message in place of showing it, so "error Error" in g_calls stands for one
        // error shown to the user.
        ArchiveUtilServices().msgError = [](const std::string& text) { g_calls.push_back("error " + text); };
        TPluginInstallServices& services = PluginInstallServices();
        // Starts from empty services, so that a callback not set below, such as isPortable, is
        // known to be unset.
        services = {};
        services.wcx = &m_wcx;
        services.wdx = &m_wdx;
        services.wfx = &m_wfx;
        // Captures the fixture and not the value of `refuse`, so a test can change its mind
        // between two installations.
        services.checkPlugin = [this](std::string& path)
        {
            g_calls.push_back("check " + path);
            // The check reads the library where it is, so it must be there whole.
            if (ReadFileBytes(path) == "<missing>")
                g_calls.push_back("check found nothing");
            // Stands for the message the check itself shows. A refusal must therefore not be
            // followed by an "error" line.
            if (refuse)
                g_calls.push_back("check message");
            return !refuse;
        };
        // The prefix tells the two forms of a path apart: loading and adding get the plain path,
        // and only SetFileName gets the styled one.
        services.applyPluginPathStyle = [](const std::string& path) { return "%styled%" + path; };
        services.showOptionsByName = [](const std::string& page) { g_calls.push_back("options " + page); };
    }
    void TearDown() override
    {
        // The services hold pointers to the fake members and a lambda with `this`, so they must be
        // emptied before the fixture is destroyed.
        PluginInstallServices() = {};
        ArchiveUtilServices() = {};
        ClearArchiveBackEnds();
        FileSourceUtilServices() = m_savedUtil;
        config::ExePath = m_savedExePath;
        config::GlobalConfigDir = m_savedGlobalConfigDir;
        OperationFixture::TearDown();
    }

    // "<name>.zip" holding the installation file (under `infName`) and the named files.
    std::string MakeArchive(const std::string& name, const std::string& inf,
                            const std::vector<std::pair<std::string, std::string>>& files,
                            const std::string& infName = "pluginst.inf")
    {
        const std::string archive = m_folder / (name + ".zip");
        // Only has to exist. Its bytes are no real zip; the content comes from the folder
        // "<name>.zip.d" beside it.
        WriteFileBytes(archive, "archive");
        const std::string content = archive + ".d\\";
        ::CreateDirectoryW(Wide(content).c_str(), nullptr);
        if (!inf.empty())
        {
            // CreateDirectoryW makes a single level, so a name may hold one folder at most:
            // "doc\readme.txt" works, while "a\b\c.txt" would find no folder to be written to. The
            // same goes for the files below.
            const size_t slash = infName.rfind('\\');
            if (slash != std::string::npos)
                ::CreateDirectoryW(Wide(content + infName.substr(0, slash)).c_str(), nullptr);
            // The section line is added here, so callers pass just the "Key=value" lines.
            WriteFileBytes(content + infName, "[PluginInstall]\r\n" + inf);
        }
        for (const auto& [file, bytes] : files)
        {
            const size_t slash = file.rfind('\\');
            if (slash != std::string::npos)
                ::CreateDirectoryW(Wide(content + file.substr(0, slash)).c_str(), nullptr);
            WriteFileBytes(content + file, bytes);
        }
        return archive;
    }

    std::string Plugins(const std::string& rest = {}) const { return m_program + "plugins\\" + rest; }

    // Copies the calls in their order, leaving out those that begin with `prefix`; g_calls itself
    // stays as it is.
    static std::vector<std::string> Without(const std::string& prefix)
    {
        std::vector<std::string> kept;
        for (const std::string& call : g_calls)
            if (!call.starts_with(prefix))
                kept.push_back(call);
        return kept;
    }

    TestFolder m_folder;
    std::string m_program;
    TFakeWcx m_wcx;
    TFakeWdx m_wdx;
    TFakeWfx m_wfx;
    // What checkPlugin answers: true makes it turn the library down.
    bool refuse = false;

private:
    TFileSourceUtilServices m_savedUtil;
    std::string m_savedExePath;
    std::string m_savedGlobalConfigDir;
};

// Follows one installation through all its steps. The files are first extracted to "wfx\fs.~1",
// where the library is checked, and only then reach "wfx\fs", from where it is loaded and
// registered. The type "WFX" and the name "PLUGINST.INF" show that case doesn't matter, while the
// folder comes out in lower case.
TEST_F(PluginInstallTest, AFileSystemPluginInCapitalsGoesToTheWfxFolderAndOpensItsPage)
{
    const std::string archive = MakeArchive("fs", "File=fs.wfx\r\nType=WFX\r\n",
                                            {{"fs.wfx", "MZlibrary"}, {"doc\\readme.txt", "read me"}}, "PLUGINST.INF");
    InstallPluginFromArchive(archive);
    const std::string library = Plugins("wfx\\fs\\fs.wfx");
    EXPECT_EQ(Without("extract"),
              (std::vector<std::string>{"check " + Plugins("wfx\\fs.~1\\fs.wfx"), "wfx load " + library,
                                        "wfx add fs " + library, "wfx file 0 %styled%" + library,
                                        "options TfrmOptionsPluginsWFX"}));
    EXPECT_EQ(ReadFileBytes(library), "MZlibrary");
    EXPECT_EQ(ReadFileBytes(Plugins("wfx\\fs\\doc\\readme.txt")), "read me");
    // 15 is the length of "[PluginInstall]", the line MakeArchive puts first.
    EXPECT_EQ(ReadFileBytes(Plugins("wfx\\fs\\PLUGINST.INF")).substr(0, 15), "[PluginInstall]");
    // Nothing else is left beside the plug-in.
    EXPECT_EQ(ListFolder(Plugins("wfx\\")), std::vector<std::string>{"fs"});
}

// Of "..\..\named" only "named" is used, so the parent steps have no effect. The extensions are
// split at the comma with the blank kept, so "zip, 7z" registers "zip" and " 7z".
TEST_F(PluginInstallTest, TheDefaultDirsLastNameAndEveryExtensionOfAPackerAreUsed)
{
    const std::string archive =
        MakeArchive("pack", "File=pk.wcx\r\nType=wcx\r\nDefaultDir=..\\..\\named\r\nDefaultExtension=zip, 7z\r\n",
                    {{"pk.wcx", "MZ"}});
    InstallPluginFromArchive(archive);
    const std::string library = Plugins("wcx\\named\\pk.wcx");
    // The library is loaded once, then each extension gets its own Add, followed by SetFileName
    // with the index that Add returned.
    EXPECT_EQ(Without("extract"),
              (std::vector<std::string>{"check " + Plugins("wcx\\named.~1\\pk.wcx"), "wcx load " + library,
                                        "wcx add [zip] 256 " + library, "wcx file 0 %styled%" + library,
                                        "wcx add [ 7z] 256 " + library, "wcx file 1 %styled%" + library,
                                        "options TfrmOptionsPluginsWCX"}));
    EXPECT_EQ(ReadFileBytes(library), "MZ");
    // Nothing was created beside "plugins", which is where the parent steps could have led.
    EXPECT_EQ(ListFolder(m_program), (std::vector<std::string>{"plugins", "settings"}));
}

TEST_F(PluginInstallTest, ARefusedLibraryLeavesNoFolderAndNoSecondError)
{
    refuse = true;
    InstallPluginFromArchive(MakeArchive("bad", "File=bad.wdx\r\nType=wdx\r\n", {{"bad.wdx", "not a library"}}));
    // No load, no add and no options page follow the refusal.
    EXPECT_EQ(Without("extract"),
              (std::vector<std::string>{"check " + Plugins("wdx\\bad.~1\\bad.wdx"), "check message"}));
    // The folder "bad.~1" that held the library for the check is gone again.
    EXPECT_TRUE(ListFolder(Plugins("wdx\\")).empty());
}

// Installs over an existing plug-in twice, first refused and then accepted. Because the new files
// wait in a folder of their own until the check has passed, the refusal can't damage the old
// library. The accepted run replaces c.wdx but leaves c.ini, which the archive doesn't hold.
TEST_F(PluginInstallTest, ARefusedUpdateLeavesTheInstalledPluginAsItWasAndAnAcceptedOneKeepsItsSettings)
{
    ::CreateDirectoryW(Wide(Plugins()).c_str(), nullptr);
    ::CreateDirectoryW(Wide(Plugins("wdx")).c_str(), nullptr);
    ::CreateDirectoryW(Wide(Plugins("wdx\\c")).c_str(), nullptr);
    WriteFileBytes(Plugins("wdx\\c\\c.wdx"), "MZold");
    WriteFileBytes(Plugins("wdx\\c\\c.ini"), "user settings");

    const std::string archive = MakeArchive("c", "File=c.wdx\r\nType=wdx\r\n", {{"c.wdx", "MZnew"}});
    refuse = true;
    InstallPluginFromArchive(archive);
    EXPECT_EQ(ReadFileBytes(Plugins("wdx\\c\\c.wdx")), "MZold");
    EXPECT_EQ(ListFolder(Plugins("wdx\\c\\")), (std::vector<std::string>{"c.ini", "c.wdx"}));
    // The listing has "c" alone, so the folder used for the check hasn't been left behind.
    EXPECT_EQ(ListFolder(Plugins("wdx\\")), std::vector<std::string>{"c"});

    // Cleared so that the last call examined below belongs to the second installation.
    g_calls.clear();
    refuse = false;
    InstallPluginFromArchive(archive);
    EXPECT_EQ(ReadFileBytes(Plugins("wdx\\c\\c.wdx")), "MZnew");
    EXPECT_EQ(ReadFileBytes(Plugins("wdx\\c\\c.ini")), "user settings");
    EXPECT_EQ(ListFolder(Plugins("wdx\\")), std::vector<std::string>{"c"});
    EXPECT_EQ(g_calls.back(), "options TfrmOptionsPluginsWDX");
}

// Each set of values must end in exactly one error, before a "plugins" folder is even created.
TEST_F(PluginInstallTest, HostileOrMissingInstallationValuesGiveErrorAndTouchNothing)
{
    struct Case
    {
        const char* name;
        const char* inf;
        const char* infName;
    };
    // The case without a root installation file has to stay first. All cases share the archive
    // name "s", and MakeArchive doesn't empty its content folder, so after any other case a
    // pluginst.inf would already lie in the root. The two library cases name the valid folder "x",
    // which leaves the library path as the only ground for refusal.
    const std::vector<Case> cases = {
        {"no installation file in the root", "File=s.wcx\r\nType=wcx\r\nDefaultExtension=s\r\n", "sub\\pluginst.inf"},
        {"a kind of parent steps", "File=s.wcx\r\nType=..\\..\r\nDefaultExtension=s\r\n", "pluginst.inf"},
        {"an unknown kind", "File=s.wcx\r\nType=exe\r\n", "pluginst.inf"},
        {"a parent folder as folder", "File=s.wcx\r\nType=wcx\r\nDefaultDir=..\r\nDefaultExtension=s\r\n",
         "pluginst.inf"},
        {"an empty last folder name", "File=s.wcx\r\nType=wcx\r\nDefaultDir=x\\\r\nDefaultExtension=s\r\n",
         "pluginst.inf"},
        {"a library above the folder", "File=..\\x.dll\r\nType=wcx\r\nDefaultDir=x\r\nDefaultExtension=s\r\n",
         "pluginst.inf"},
        {"a library on a drive", "File=C:\\x.dll\r\nType=wlx\r\nDefaultDir=x\r\n", "pluginst.inf"},
        {"a packer without extensions", "File=s.wcx\r\nType=wcx\r\n", "pluginst.inf"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        InstallPluginFromArchive(MakeArchive("s", c.inf, {{"s.wcx", "MZ"}}, c.infName));
        EXPECT_EQ(Without("extract pluginst.inf"), std::vector<std::string>{"error Error"});
        // Only the folder SetUp made, so neither "plugins" nor a stray file was written.
        EXPECT_EQ(ListFolder(m_program), std::vector<std::string>{"settings"});
        // Looks one level higher as well, where a parent step out of the program folder would
        // show.
        EXPECT_EQ(ListFolder(m_folder.Path()), (std::vector<std::string>{"program", "s.zip", "s.zip.d"}));
        ::RemoveDirectoryW(Wide(Plugins()).c_str());
    }
}

TEST_F(PluginInstallTest, RootEntriesThatAreNoPlainNamesAreNotExtracted)
{
    // Names the archive lists in addition to its real files. Each would lead out of the target
    // folder if it were joined to it.
    FolderArchiveScript().extraEntries = {"..\\evil", "..", "C:\\evil2", "sub\\..\\..\\evil3"};
    InstallPluginFromArchive(MakeArchive("e", "File=e.wlx\r\nType=wlx\r\n", {{"e.wlx", "MZ"}}));
    // The archive must not even be asked for these entries. The entry ".." holds no "evil" and
    // isn't caught here; the folder listings below cover it.
    for (const std::string& call : FolderArchiveScript().calls)
        EXPECT_EQ(call.find("evil"), std::string::npos) << call;
    EXPECT_EQ(ListFolder(Plugins("wlx\\")), std::vector<std::string>{"e"});
    EXPECT_EQ(ListFolder(Plugins()), std::vector<std::string>{"wlx"});
    EXPECT_EQ(ReadFileBytes(Plugins("evil")), "<missing>");
    // The lister list is not filled yet, so nothing registers and the files stay.
    EXPECT_EQ(Without("extract").back(), "error Error");
    // A failed registration, unlike a refused check, doesn't undo the files.
    EXPECT_EQ(ReadFileBytes(Plugins("wlx\\e\\e.wlx")), "MZ");
}

// Wine creates no symbolic links, so the extracted link is shown through the calls table: the fresh
// folder's listing ends with a link to a folder.
struct TExtractedLink
{
    // The search that gets the extra link. All state is static because the functions that go into
    // the calls table have no object.
    static inline std::string s_pattern;
    static inline bool s_pending = false;
    static inline TFileSystemCalls s_saved;

    static uint32_t FindFirst(std::string_view pattern, uint32_t flags, foundation::TSearchRecEx& rec)
    {
        // Decided anew by each search: the matching pattern arms the link, and any other search
        // disarms it.
        s_pending = pattern == s_pattern;
        return s_saved.FindFirst(pattern, flags, rec);
    }
    static uint32_t FindNext(foundation::TSearchRecEx& rec)
    {
        // The real entries come first; only when they run out is the link put in place of the end.
        const uint32_t error = s_saved.FindNext(rec);
        if (error == 0 || !s_pending)
            return error;
        // Cleared before the link is returned, so that the next call reports the real end.
        // Otherwise the listing would never finish.
        s_pending = false;
        rec.Name = "out";
        rec.Attr = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        return 0;
    }
};

TEST_F(PluginInstallTest, AnExtractedLinkFailsTheInstallationAndRemovesTheFreshFolder)
{
    const std::string archive = MakeArchive("l", "File=l.wcx\r\nType=wcx\r\nDefaultExtension=l\r\n", {{"l.wcx", "MZ"}});
    // Must be copied before the two entries are replaced, because the replacements call through
    // s_saved and would otherwise call themselves.
    TExtractedLink::s_saved = FileSystemCalls();
    // The folder the archive is extracted to, before its files move to "wcx\l".
    TExtractedLink::s_pattern = Plugins("wcx\\l.~1\\*");
    FileSystemCalls().FindFirst = &TExtractedLink::FindFirst;
    FileSystemCalls().FindNext = &TExtractedLink::FindNext;
    InstallPluginFromArchive(archive);
    // Restored right after the installation, so that the listing below and TearDown see the disk
    // as it is.
    FileSystemCalls() = TExtractedLink::s_saved;
    // No "check" line: the link is found before the library is offered to the check.
    EXPECT_EQ(Without("extract"), std::vector<std::string>{"error Error"});
    EXPECT_TRUE(ListFolder(Plugins("wcx\\")).empty());
}

TEST_F(PluginInstallTest, AnAbortedExtractionEndsSilentlyAndAnythingButAnArchiveIsAnError)
{
    const std::string archive = MakeArchive("a", "File=a.wcx\r\nType=wcx\r\nDefaultExtension=a\r\n", {{"a.wcx", "MZ"}});
    // The installation file comes out; the user stops the extraction of the archive.
    FolderArchiveScript().abortedCopyOut = 2;
    InstallPluginFromArchive(archive);
    // An abort is the user's own choice, so there is no error message, and the library is never
    // checked.
    EXPECT_TRUE(g_calls.empty());

    // The first copy-out fetched the installation file and the second was the aborted one, so the
    // stop came where the test meant it to.
    EXPECT_EQ(FolderArchiveScript().copyOuts, 2);
    EXPECT_TRUE(ListFolder(Plugins("wcx\\")).empty());
    WriteFileBytes(m_folder / "plain.txt", "text");
    InstallPluginFromArchive(m_folder / "plain.txt");
    // g_calls was empty until now, so this one error belongs to the text file.
    EXPECT_EQ(g_calls, std::vector<std::string>{"error Error"});
}

// Asks only for the folder and installs nothing, since the second answer lies outside the test's
// folder.
TEST_F(PluginInstallTest, WithoutThePortableMarkerThePerUserDataFolderIsTheBase)
{
    TPluginInstallPlan plan;
    ASSERT_TRUE(PlanPluginInstall({"a.wcx", "WCX", "a", ""}, plan));
    EXPECT_EQ(PluginKindFolder(plan), m_program + "plugins\\wcx\\");
    PluginInstallServices().isPortable = [] { return false; };
    const std::string folder = PluginKindFolder(plan);
    // The per-user folder differs between machines, so only its end and its not being below
    // m_program are checked.
    EXPECT_TRUE(folder.ends_with("\\plugins\\wcx\\")) << folder;
    EXPECT_FALSE(folder.starts_with(m_program)) << folder;
}

} // namespace
} // namespace archivestest

namespace archivestest
{
namespace
{

// A zip Debian's zip made of our packer library and its installation file (plugin-install-check.sh,
// which names it in RAVLEN_PLUGIN_ZIP), extracted through our packer itself.
TEST_F(PluginInstallTest, ARealZipOfOurPackerInstallsItAndAddsItsExtensions)
{
    const char* zip = std::getenv("RAVLEN_PLUGIN_ZIP");
    if (zip == nullptr)
        GTEST_SKIP() << "run by plugin-install-check.sh";
    // Drops the folder-based back end from SetUp; otherwise it would take the zip in place of the
    // real packer.
    ClearArchiveBackEnds();
    RegisterWcxArchiveBackEnd();
    ConfiguredPackerPlugins().Clear();
    // The program's own packer has to be configured first, because it is what opens the zip being
    // installed.
    ConfiguredPackerPlugins().Add("zip", 0x5F, ProgramFolder() + "plugins\\wcx\\zip\\zip.wcx64");
    const int32_t before = ConfiguredPackerPlugins().Count();
    // Replaces the fake with the real list, so that the registrations can be counted and read
    // back.
    PluginInstallServices().wcx = &ConfiguredPackerPlugins();
    InstallPluginFromArchive(zip);
    const std::string library = Plugins("wcx\\ourzip\\ourzip.wcx64");
    EXPECT_EQ(ReadFileBytes(library), ReadFileBytes(ProgramFolder() + "plugins\\wcx\\zip\\zip.wcx64"));
    EXPECT_EQ(ConfiguredPackerPlugins().Count(), before + 2) << "tgz and tar";
    std::vector<std::string> added;
    // Starts at the old count, so the entry added above isn't among the extensions compared.
    for (int32_t i = before; i < ConfiguredPackerPlugins().Count(); ++i)
        added.push_back(ConfiguredPackerPlugins().GetExt(i));
    EXPECT_EQ(added, (std::vector<std::string>{"tgz", "tar"}));
    // The installation loaded the library; it goes so that the test's folder can.
    if (TWcxModule* module = ConfiguredPackerPlugins().LoadModule(library))
        module->UnloadModule();
    // The list is shared by the whole process and would go on naming a library in a folder that is
    // about to be deleted.
    ConfiguredPackerPlugins().Clear();
}

} // namespace
} // namespace archivestest
