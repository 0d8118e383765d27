/*
 * Runs the Windows network file source against a fake network and a fake shell namespace, so no
 * real server is needed. The fixture fills the global g_net with shares and installs fake
 * functions; a test then changes g_net, makes a source and runs an operation on it. The operation
 * reads its answers from g_net and leaves its traces there, such as connections made, errors shown
 * and names opened, which the test compares next. The settings that decide between the browse list
 * and the network folder are put into g_net before the source under test is made.
 */
#include "filesources/File.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/shell/FakeComputerFolder.h"
#include "filesources/shell/FakeShell.h"
#include "filesources/shell/FakeWinNet.h"
#include "filesources/shell/WinNetFileSource.h"
#include "filesources/shell/WinNetRules.h"
#include "foundation/Drives.h"
#include "foundation/Environment.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <winnetwk.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace filesources::shell
{
namespace
{

using shelltest::g_net;

// g_net is a global shared by the whole test program, so SetUp empties it before it fills in the
// shares. Traces pile up within one test, which is why later checks in a test either count on
// earlier steps or clear a list first.
class WinNetFileSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_net = {};
        // The set mixes flagged and plain shares on purpose: print$ carries no kShareSpecial
        // although its name ends in a dollar sign, and Public has neither the flag nor the sign.
        g_net.shares = {{"C$", kShareDisk | kShareSpecial, "Default share"},
                        {"ADMIN$", kShareDisk | kShareSpecial, "Remote Admin"},
                        {"IPC$", kShareIpc | kShareSpecial, "Remote IPC"},
                        {"print$", kShareDisk, "Printer Drivers"},
                        {"Public", kShareDisk, "Everyone's"},
                        {"LaserJet", kSharePrinter, "Second floor"}};
        SetWinNetFunctions(shelltest::kFakeWinNetFunctions);
    }
    void TearDown() override { SetWinNetFunctions({}); }

    static IFileSourceRef NewSource() { return IFileSourceRef(new TWinNetFileSource()); }
    // Runs a listing to its end and checks the result code. ReleaseFiles hands the list over to
    // the caller, which is needed because the operation is destroyed on return.
    static std::unique_ptr<TFiles> List(const IFileSourceRef& source, const std::string& path,
                                        TFileSourceOperationResult expected = fsorFinished)
    {
        std::unique_ptr<TFileSourceOperation> operation = source->CreateListOperation(path);
        operation->Execute();
        EXPECT_EQ(operation->GetResult(), expected) << path;
        return static_cast<TFileSourceListOperation&>(*operation).ReleaseFiles();
    }
    // Returns the finished operation rather than a result, since the callers read both
    // ExecuteResult and ResultText from it after a cast.
    static std::unique_ptr<TFileSourceOperation> Execute(const IFileSourceRef& source, const std::string& fullPath,
                                                         const std::string& currentPath)
    {
        TFile file("");
        file.SetFullPath(fullPath);
        std::unique_ptr<TFileSourceOperation> operation = source->CreateExecuteOperation(file, currentPath, "open");
        operation->Execute();
        return operation;
    }

    // The declaration order matters: m_scope is built from m_lines and m_namespace from m_tree, so
    // each source object must be constructed before its scope and destroyed after it.
    std::vector<std::string> m_lines;
    shelltest::TShellOperationScope m_scope{m_lines};
    shelltest::TFakeComputer m_tree;
    shelltest::TFakeNamespaceScope m_namespace{m_tree};
};

TEST_F(WinNetFileSourceTest, AServersSharesShowWhatTheyAre)
{
    const std::unique_ptr<TFiles> files = List(NewSource(), "\\\\SERVER\\");
    // The connection is made to the server name without the trailing backslash of the listed path.
    EXPECT_EQ(g_net.connected, std::vector<std::string>{"\\\\SERVER"});
    ASSERT_EQ(files->GetCount(), 6);
    // The entries stand in the order of g_net.shares, because the loop compares by index. IPC$ is
    // a system entry and no directory, and the printer has no attributes at all.
    const std::pair<const char*, uint32_t> expected[] = {
        {"C$", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN},
        {"ADMIN$", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN},
        {"IPC$", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN},
        {"print$", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN},
        {"Public", FILE_ATTRIBUTE_DIRECTORY},
        {"LaserJet", 0},
    };
    for (int i = 0; i < files->GetCount(); ++i)
    {
        const TFile& share = *files->GetItem(i);
        EXPECT_EQ(share.GetName(), expected[i].first);
        EXPECT_EQ(share.GetAttributes(), expected[i].second) << share.GetName();
        EXPECT_EQ(share.GetFullPath(), std::string("\\\\SERVER\\") + expected[i].first);
    }
    EXPECT_EQ(files->GetItem(5)->GetCommentProperty()->GetValue(), "Second floor");
}

TEST_F(WinNetFileSourceTest, ParentsWithAndWithoutTheBrowseList)
{
    const IFileSourceRef modern = NewSource();
    // The reference form of dynamic_cast throws when the source lacks the interface, so the test
    // cannot go on with a null pointer.
    auto& net = dynamic_cast<IWinNetFileSource&>(*modern.Get());
    EXPECT_FALSE(net.GetSmb1Browsing());
    EXPECT_EQ(net.GetProviderName(), "Microsoft Windows Network");
    EXPECT_EQ(modern->GetParentDir("\\\\SERVER\\"), "\\");
    EXPECT_EQ(modern->GetParentDir("\\\\SERVER\\share\\dir\\"), "\\\\SERVER\\share\\");
    EXPECT_EQ(modern->GetRootDir({}), "\\");
    EXPECT_TRUE(modern->IsPathAtRoot("\\"));
    EXPECT_FALSE(modern->IsPathAtRoot("\\\\SERVER\\"));

    // Windows 7 with the SMB1 client running asks the provider.
    g_net.major = 7;
    g_net.smb1State = 4;
    const IFileSourceRef browsing = NewSource();
    EXPECT_TRUE(dynamic_cast<IWinNetFileSource&>(*browsing.Get()).GetSmb1Browsing());
    g_net.parent = "WORKGROUP";
    // The provider answers with the bare name WORKGROUP, and the source wraps it in single
    // backslashes to make a path.
    EXPECT_EQ(browsing->GetParentDir("\\\\SERVER\\"), "\\WORKGROUP\\");
    // When the provider fails, the error is shown once and the parent falls back to the root.
    g_net.parentResult = ERROR_BAD_NETPATH;
    EXPECT_EQ(browsing->GetParentDir("\\\\SERVER\\"), "\\");
    EXPECT_EQ(g_net.errors, std::vector<std::string>{foundation::GetNetworkErrorText(ERROR_BAD_NETPATH)});

    // Another source is made after the state changes, so the check does not depend on an existing
    // source noticing the change.
    g_net.smb1State = 1;
    EXPECT_FALSE(dynamic_cast<IWinNetFileSource&>(*NewSource().Get()).GetSmb1Browsing());
}

TEST_F(WinNetFileSourceTest, TheRootListsTheNetworkFolderOrTheBrowseList)
{
    m_tree.AddComputer(L"NAS");
    m_tree.AddComputer(L"OFFICE-PC");
    const std::unique_ptr<TFiles> computers = List(NewSource(), "\\");
    ASSERT_EQ(computers->GetCount(), 2);
    EXPECT_EQ(computers->GetItem(0)->GetFullPath(), "\\\\NAS");
    EXPECT_EQ(computers->GetItem(1)->GetFullPath(), "\\\\OFFICE-PC");
    EXPECT_EQ(computers->GetItem(0)->GetAttributes(), 0u);
    // Listing the network folder needs no connection, unlike listing a server.
    EXPECT_TRUE(g_net.connected.empty());

    g_net.major = 5;
    g_net.browseList = {{"WORKGROUP", "", RESOURCEDISPLAYTYPE_DOMAIN},
                        {"\\\\SERVER", "File server", RESOURCEDISPLAYTYPE_SERVER},
                        {"\\\\SERVER\\Public", "", RESOURCEDISPLAYTYPE_SHARE}};
    const IFileSourceRef browsing = NewSource();
    const std::unique_ptr<TFiles> root = List(browsing, "\\");
    EXPECT_EQ(g_net.browsedUnder, "");
    // Three entries prove that the browse list was used, as the fake network folder still holds
    // two computers.
    ASSERT_EQ(root->GetCount(), 3);
    EXPECT_EQ(root->GetItem(0)->GetFullPath(), "WORKGROUP");
    EXPECT_EQ(root->GetItem(1)->GetCommentProperty()->GetValue(), "File server");
    EXPECT_EQ(root->GetItem(1)->GetAttributes(), 0u);
    EXPECT_EQ(root->GetItem(2)->GetAttributes(), static_cast<uint32_t>(FILE_ATTRIBUTE_DIRECTORY));
    List(browsing, "\\WORKGROUP\\");
    EXPECT_EQ(g_net.browsedUnder, "WORKGROUP");
}

TEST_F(WinNetFileSourceTest, ExecutingAWorkgroupAServerAndAPrinter)
{
    const IFileSourceRef source = NewSource();
    // A name without leading backslashes is a workgroup: the panel is sent to a path and nothing
    // is connected.
    auto workgroup = Execute(source, "WORKGROUP", "\\");
    EXPECT_EQ(static_cast<TFileSourceExecuteOperation&>(*workgroup).ExecuteResult, fseorChangePath);
    EXPECT_EQ(static_cast<TFileSourceExecuteOperation&>(*workgroup).ResultText, "\\WORKGROUP");
    EXPECT_TRUE(g_net.connected.empty());

    // A server is connected first, and the new path ends in a backslash so that it can be listed.
    auto server = Execute(source, "\\\\NAS", "\\");
    EXPECT_EQ(g_net.connected, std::vector<std::string>{"\\\\NAS"});
    EXPECT_EQ(static_cast<TFileSourceExecuteOperation&>(*server).ExecuteResult, fseorChangePath);
    EXPECT_EQ(static_cast<TFileSourceExecuteOperation&>(*server).ResultText, "\\\\NAS\\");

    // The resource type the fake reports decides the next case: a printer is opened by its full
    // name and the panel stays where it is.
    g_net.resourceType = RESOURCETYPE_PRINT;
    auto printer = Execute(source, "\\\\NAS\\LaserJet", "\\\\NAS\\");
    EXPECT_EQ(static_cast<TFileSourceExecuteOperation&>(*printer).ExecuteResult, fseorDone);
    EXPECT_EQ(g_net.opened, std::vector<std::string>{"\\\\NAS\\LaserJet"});

    g_net.connectResults["\\\\GONE"] = ERROR_BAD_NETPATH;
    auto gone = Execute(source, "\\\\GONE", "\\");
    EXPECT_EQ(static_cast<TFileSourceExecuteOperation&>(*gone).ExecuteResult, fseorFailed);
    // A failed connection is told through the result alone here, whereas a failed listing also
    // shows an error text.
    EXPECT_TRUE(g_net.errors.empty());
}

TEST_F(WinNetFileSourceTest, AboveTheShareLevelOnlyCountingIsOffered)
{
    const IFileSourceRef source = NewSource();
    const std::unique_ptr<TFiles> shares = List(source, "\\\\SERVER\\");
    EXPECT_EQ(source->CreateCopyOutOperation(source, *shares, "C:\\"), nullptr);
    EXPECT_EQ(source->CreateCopyInOperation(source, *shares, "\\\\SERVER\\"), nullptr);
    EXPECT_EQ(source->CreateMoveOperation(*shares, "C:\\"), nullptr);
    EXPECT_EQ(source->CreateDeleteOperation(*shares), nullptr);
    EXPECT_EQ(source->CreateWipeOperation(*shares), nullptr);
    EXPECT_EQ(source->CreateCreateDirectoryOperation("\\\\SERVER\\", "new"), nullptr);
    EXPECT_EQ(source->CreateSetFilePropertyOperation(*shares, {}), nullptr);
    EXPECT_NE(source->CreateCalcStatisticsOperation(*shares), nullptr);
    // The two lists made here are empty, so their path alone decides: counting is refused at the
    // root, and deleting is offered inside a share.
    TFiles servers("\\");
    EXPECT_EQ(source->CreateCalcStatisticsOperation(servers), nullptr);
    TFiles inside("\\\\SERVER\\Public\\");
    EXPECT_NE(source->CreateDeleteOperation(inside), nullptr);
}

TEST_F(WinNetFileSourceTest, ARefusedConnectionListsNothingAndACancelAborts)
{
    const IFileSourceRef source = NewSource();
    g_net.connectResults["\\\\SERVER\\Private"] = ERROR_ACCESS_DENIED;
    const std::unique_ptr<TFiles> refused = List(source, "\\\\SERVER\\Private\\docs\\");
    // Only the server and share are connected, not the docs folder below them.
    EXPECT_EQ(g_net.connected, std::vector<std::string>{"\\\\SERVER\\Private"});
    // A refusal still finishes with fsorFinished, the default of List, and gives an empty list
    // instead of a null one.
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetCount(), 0);
    EXPECT_EQ(g_net.errors, std::vector<std::string>{foundation::GetNetworkErrorText(ERROR_ACCESS_DENIED)});

    // The refusal above left its text in the list, which would hide whether the cancel shows one.
    g_net.errors.clear();
    g_net.connectResults["\\\\SERVER"] = kNetworkCancelled;
    List(source, "\\\\SERVER\\", fsorAborted);
    EXPECT_TRUE(g_net.errors.empty());
}

} // namespace
} // namespace filesources::shell
