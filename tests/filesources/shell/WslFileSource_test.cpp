/*
 * Tests the file source for Linux distributions under Windows, with the Windows build, the
 * services and the shell namespace all faked. The build number in g_net decides both the server
 * name that forms the root and the service that is asked for availability. Path rules accept
 * either server name, and listing the root reads the fake namespace tree. A last test runs without
 * the fakes and asks the system itself.
 */
#include "filesources/File.h"
#include "filesources/shell/FakeComputerFolder.h"
#include "filesources/shell/FakeShell.h"
#include "filesources/shell/FakeWinNet.h"
#include "filesources/shell/WslFileSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace filesources::shell
{
namespace
{

using shelltest::g_net;

// g_net is global and is emptied for each test, so a service is reported absent until a test gives
// it a state. The scopes follow the objects they are built from, and that order has to stay.
class WslFileSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_net = {};
        SetWinNetFunctions(shelltest::kFakeWinNetFunctions);
    }
    void TearDown() override { SetWinNetFunctions({}); }

    std::vector<std::string> m_lines;
    shelltest::TShellOperationScope m_scope{m_lines};
    shelltest::TFakeComputer m_tree;
    shelltest::TFakeNamespaceScope m_namespace{m_tree};
};

TEST_F(WslFileSourceTest, TheRootAndTheServiceGoByTheBuild)
{
    struct TCase
    {
        uint32_t build;
        const char* root;
        const char* service;
    };
    // The builds sit on both sides of each change: 21999 and 22000 for the root, 26199 and 26200
    // for the service.
    const TCase cases[] = {
        {21999, "\\\\wsl$\\", "LxssManager"},
        {22000, "\\\\wsl.localhost\\", "LxssManager"},
        {26199, "\\\\wsl.localhost\\", "LxssManager"},
        {26200, "\\\\wsl.localhost\\", "WSLService"},
    };
    for (const TCase& c : cases)
    {
        g_net.build = c.build;
        // The fake collects the names asked, so without this the second case would see two.
        g_net.servicesAsked.clear();
        EXPECT_EQ(TWslFileSource::RootPath(), c.root) << c.build;
        EXPECT_FALSE(TWslFileSource::IsAvailable());
        EXPECT_EQ(g_net.servicesAsked, std::vector<std::string>{c.service}) << c.build;
    }
    // The build is still 26200 from the last case, so this is the state of the newer service.
    // Availability asks whether the service exists, not whether it runs.
    g_net.otherServiceState = 1;
    EXPECT_TRUE(TWslFileSource::IsAvailable()) << "a stopped service is there";
}

TEST_F(WslFileSourceTest, PathsBelowEitherServerInAnyCase)
{
    const IFileSourceRef source(new TWslFileSource());
    auto& wsl = dynamic_cast<TWslFileSource&>(*source.Get());
    const std::pair<const char*, bool> cases[] = {
        {"\\\\wsl$\\Ubuntu\\home\\", true}, {"\\\\WSL.LOCALHOST\\Debian", true}, {"\\\\Wsl$", true},
        {"\\\\wslx\\Ubuntu\\", false},      {"\\\\server\\share\\", false},      {"C:\\wsl$\\", false},
    };
    for (const auto& [path, supported] : cases)
        EXPECT_EQ(wsl.IsSupportedPath(path), supported) << path;
    EXPECT_TRUE(source->IsPathAtRoot("\\\\WSL$"));
    EXPECT_TRUE(source->IsPathAtRoot("\\\\wsl.localhost\\"));
    EXPECT_FALSE(source->IsPathAtRoot("\\\\wsl.localhost\\Ubuntu\\"));
    // Going up from a distribution ends at the server root and keeps the server name that was in
    // the path.
    EXPECT_EQ(source->GetParentDir("\\\\wsl.localhost\\Ubuntu\\"), "\\\\wsl.localhost\\");
    EXPECT_EQ(source->GetParentDir("\\\\wsl.localhost\\Ubuntu\\home\\"), "\\\\wsl.localhost\\Ubuntu\\");
}

TEST_F(WslFileSourceTest, TheRootListsTheDistributionsAsTheirUncFolders)
{
    g_net.build = 22631;
    shelltest::TFakeNode* server = m_tree.AddServer(L"\\\\wsl.localhost");
    m_tree.AddFolder(*server, L"Ubuntu");
    m_tree.AddFolder(*server, L"Debian");
    const IFileSourceRef source(new TWslFileSource());
    std::unique_ptr<TFileSourceOperation> operation = source->CreateListOperation(source->GetRootDir({}));
    operation->Execute();
    const std::unique_ptr<TFiles> files = static_cast<TFileSourceListOperation&>(*operation).ReleaseFiles();
    ASSERT_EQ(files->GetCount(), 2);
    EXPECT_EQ(files->GetItem(0)->GetFullPath(), "\\\\wsl.localhost\\Ubuntu");
    EXPECT_EQ(files->GetItem(1)->GetFullPath(), "\\\\wsl.localhost\\Debian");
    EXPECT_TRUE(files->GetItem(0)->IsDirectory());
    EXPECT_TRUE(g_net.connected.empty()) << "no connection is made first";
    // Copy and delete are not offered for the distributions themselves.
    EXPECT_EQ(source->CreateDeleteOperation(*files), nullptr);
}

// The fixture is left out on purpose, so the fake functions are not installed and no faked state
// can answer.
TEST(WslFileSourceLiveTest, WineHasNoWslService)
{
    EXPECT_FALSE(TWslFileSource::IsAvailable());
}

} // namespace
} // namespace filesources::shell
