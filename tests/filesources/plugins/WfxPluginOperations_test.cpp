// Deleting, making folders, setting properties, executing and counting in a file-system plug-in's
// source, on our folder-mirroring plug-in and its call log.
#include "../OperationTestSupport.h"
#include "MirrorWfxFixture.h"
#include "filesources/FileProperty.h"
#include "filesources/plugins/WfxPluginFileSource.h"
#include "filesources/plugins/WfxPluginOperations.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#undef GetObject

namespace filesources
{
namespace
{

using testing_support::Wide;
using testing_support::WriteFileBytes;
using wfxtest::WfxSourceTest;

class WfxOperationsTest : public WfxSourceTest
{
protected:
    // Installing comes first because it sets the root name that the source is then created from. A
    // test that opens a second variant has its members, the root name among them, set anew, while
    // the earlier source stays usable through its own reference.
    IWfxPluginFileSourceRef Open(const std::string& variant, const std::string& settings = {})
    {
        Install(variant, settings);
        return TWfxPluginFileSource::CreateByRootName(rootName);
    }
    // The listed entries of the folder that have these names, in that order.
    static std::unique_ptr<TFiles> Pick(const IWfxPluginFileSourceRef& source, const std::string& folder,
                                        const std::vector<std::string>& names)
    {
        // The listing ends with this method, so the matching entries are cloned into the result.
        const std::unique_ptr<TFiles> listed = source->GetFiles(folder);
        auto picked = std::make_unique<TFiles>(folder);
        // The names form the outer loop, so the result follows the order asked for and not that of
        // the listing. Tests that depend on the processing order rely on this.
        for (const std::string& name : names)
            for (int i = 0; i < listed->GetCount(); ++i)
                if ((*listed)[i]->GetName() == name)
                    picked->Add((*listed)[i]->Clone());
        // A name that is not listed leaves the count short and fails the test here, before an
        // operation runs on an incomplete selection.
        EXPECT_EQ(picked->GetCount(), static_cast<int>(names.size()));
        return picked;
    }
    // The position of the first call that is the text or begins with it and a blank, -1 when none.
    int Position(const std::string& call) const
    {
        const std::vector<std::string> calls = Calls();
        // The added blank keeps a path from matching a longer one: "FsRemoveDirW \d" must not find
        // "FsRemoveDirW \d\sub".
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == call || calls[i].rfind(call + " ", 0) == 0)
                return static_cast<int>(i);
        return -1;
    }
    // This looks at the mirrored folder directly, past the plug-in, so it checks the effect and
    // not the plug-in's answer.
    bool Exists(const std::string& relative) const
    {
        return ::GetFileAttributesW(Wide(root + "\\" + relative).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
};

// A folder has to be empty before it can be removed, so the files and folders below it are deleted
// first. The answer for a protected file is remembered for the rest of the operation.
TEST_F(WfxOperationsTest, DeletingRemovesContentsFirstAndSkipAllLeavesTheLaterReadOnlyFiles)
{
    const IWfxPluginFileSourceRef source = Open("mirror");
    ASSERT_TRUE(source);
    ::CreateDirectoryW(Wide(root + "\\d").c_str(), nullptr);
    ::CreateDirectoryW(Wide(root + "\\d\\sub").c_str(), nullptr);
    for (const char* name : {"d\\a.txt", "d\\sub\\c.txt", "plain.txt", "ro1.txt", "ro2.txt", "ro3.txt"})
        WriteFileBytes(root + "\\" + name, "x");
    for (const char* name : {"ro1.txt", "ro2.txt", "ro3.txt"})
        ::SetFileAttributesW(Wide(root + "\\" + name).c_str(), FILE_ATTRIBUTE_READONLY);

    // The order matters: the question comes for ro3.txt, the last one picked, so the selection is
    // worked through from its end. The unprotected plain.txt lies between the read-only files and
    // must still go after Skip All.
    std::unique_ptr<TFileSourceOperation> operation =
        source->CreateDeleteOperation(*Pick(source, "\\", {"d", "ro1.txt", "plain.txt", "ro2.txt", "ro3.txt"}));
    ASSERT_TRUE(operation);
    operationstest::TScriptedUI ui(
        [](const TFileSourceOperationUIResponses& responses)
        {
            // The set of answers offered is checked as well, since the chosen one has to be among
            // them.
            EXPECT_EQ(responses, (TFileSourceOperationUIResponses{fsourYes, fsourAll, fsourSkip, fsourSkipAll}));
            return fsourSkipAll;
        });
    operation->AddUserInterface(&ui);
    operation->Execute();
    EXPECT_EQ(operation->GetResult(), fsorFinished);
    EXPECT_EQ(ui.asked, 1) << "Skip All answers for the later read-only files";
    EXPECT_EQ(ui.lastMessage, "File \\ro3.txt is marked as read-only/hidden/system. Delete it?");
    // The flag is cleared after the check because Windows does not delete a file that is still
    // read-only.
    for (const char* name : {"ro1.txt", "ro2.txt", "ro3.txt"})
    {
        EXPECT_TRUE(Exists(name)) << name;
        ::SetFileAttributesW(Wide(root + "\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    EXPECT_FALSE(Exists("plain.txt"));
    EXPECT_FALSE(Exists("d"));
    EXPECT_LT(Position("FsDeleteFileW \\d\\sub\\c.txt"), Position("FsRemoveDirW \\d\\sub"));
    EXPECT_LT(Position("FsRemoveDirW \\d\\sub"), Position("FsRemoveDirW \\d"));
    EXPECT_LT(Position("FsDeleteFileW \\d\\a.txt"), Position("FsRemoveDirW \\d"));
    // Deleting is kind 8 in the status calls. The start has to come before the deepest file goes
    // and the end after the outermost folder is gone.
    EXPECT_LT(Position("FsStatusInfoW \\ 0 8"), Position("FsDeleteFileW \\d\\sub\\c.txt"));
    EXPECT_GT(Position("FsStatusInfoW \\ 1 8"), Position("FsRemoveDirW \\d"));
    // A skipped file never reaches the plug-in.
    EXPECT_EQ(Count("FsDeleteFileW \\ro1.txt"), 0);
}

// The variant without the export for making folders does not offer the operation type, yet an
// operation can still be created. It then fails when executed, with a message to the user.
TEST_F(WfxOperationsTest, AFolderIsMadeThroughThePluginOrReportedUnsupported)
{
    const IWfxPluginFileSourceRef source = Open("mirror");
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->GetOperationsTypes().Contains(fsoCreateDirectory));
    std::unique_ptr<TFileSourceOperation> make = source->CreateCreateDirectoryOperation("\\", "made");
    make->Execute();
    EXPECT_TRUE(Exists("made"));
    // Making a folder is kind 10, and the call itself lies between the start and the end.
    EXPECT_LT(Position("FsStatusInfoW \\ 0 10"), Position("FsMkDirW \\made"));
    EXPECT_GT(Position("FsStatusInfoW \\ 1 10"), Position("FsMkDirW \\made"));

    const IWfxPluginFileSourceRef ansi = Open("mirroransi");
    ASSERT_TRUE(ansi);
    EXPECT_FALSE(ansi->GetOperationsTypes().Contains(fsoCreateDirectory));
    std::unique_ptr<TFileSourceOperation> refused = ansi->CreateCreateDirectoryOperation("\\", "other");
    operationstest::TScriptedUI ui;
    refused->AddUserInterface(&ui);
    refused->Execute();
    // The user is told once, with the same text that the error codes give for an unsupported
    // function.
    EXPECT_EQ(ui.asked, 1);
    EXPECT_EQ(ui.lastMessage, "Function not supported!");
    EXPECT_EQ(Count("FsStatusInfo \\ 0 10"), 0) << "no status calls without the export";
}

// The cases build on each other and must keep their order. Setting 0x21 first makes the second
// 0x21 an unchanged value, and the rename comes last because the file has its new name afterwards.
TEST_F(WfxOperationsTest, PropertiesGoToTheirExportsAndUnchangedOnesCallNothing)
{
    const IWfxPluginFileSourceRef source = Open("mirror");
    ASSERT_TRUE(source);
    WriteFileBytes(root + "\\a.txt", "abc");
    const struct
    {
        const char* what;
        // A property is handed over to the operation, so the table holds functions that make a new
        // one for its case.
        std::function<std::unique_ptr<TFileProperty>()> property;
        const char* call; // empty: nothing is called
    } cases[] = {
        {"the same name", [] { return TFileNameProperty::CreateWithName("a.txt"); }, ""},
        {"a Unix mode", [] { return TUnixFileAttributesProperty::CreateWithAttributes(0100644); },
         "FsExecuteFileW \\a.txt chmod 644"},
        {"Windows attributes", [] { return TFileAttributesProperty::CreateOSAttributes(0x21); },
         "FsSetAttrW \\a.txt 33"},
        {"the same attributes", [] { return TFileAttributesProperty::CreateOSAttributes(0x21); }, ""},
        {"a modification time", [] { return TFileModificationDateTimeProperty::CreateWithDateTime(40000.5); },
         "FsSetTimeW \\a.txt write"},
        {"a creation time", [] { return TFileCreationDateTimeProperty::CreateWithDateTime(40001.25); },
         "FsSetTimeW \\a.txt creation"},
        {"a new name", [] { return TFileNameProperty::CreateWithName("b.txt"); }, "FsRenMovFileW \\a.txt \\b.txt -1 0"},
    };
    for (const auto& c : cases)
    {
        ::DeleteFileW(Wide(log).c_str());
        const std::string name = Exists("a.txt") ? "a.txt" : "b.txt";
        TFileProperties properties;
        std::unique_ptr<TFileProperty> property = c.property();
        const TFilePropertyType type = property->GetID();
        properties[type] = std::move(property);
        std::unique_ptr<TFileSourceOperation> operation =
            source->CreateSetFilePropertyOperation(*Pick(source, "\\", {name}), properties);
        ASSERT_TRUE(operation) << c.what;
        operation->Execute();
        EXPECT_EQ(operation->GetResult(), fsorFinished) << c.what;
        const std::vector<std::string> calls = Calls();
        std::vector<std::string> made;
        // Picking the file lists the folder, and the operation adds its status calls. Both are
        // left out, so what remains is what the property itself caused.
        for (const std::string& call : calls)
            if (call.rfind("FsFind", 0) != 0 && call.rfind("FsStatusInfoW \\ ", 0) != 0)
                made.push_back(call);
        // The whole list is compared, so an extra call fails the case as much as a missing one.
        EXPECT_EQ(made, std::string(c.call).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
            << c.what;
        // The start of the operation, kind 9, is announced even when nothing turns out to need
        // changing.
        EXPECT_EQ(Count("FsStatusInfoW \\ 0 9"), 1) << c.what;
    }
    EXPECT_TRUE(Exists("b.txt"));
    // The read-only bit, the 1 in 0x21, is still there after the times were set and the file was
    // renamed.
    EXPECT_EQ(::GetFileAttributesW(Wide(root + "\\b.txt").c_str()) & FILE_ATTRIBUTE_READONLY, 1u);
    ::SetFileAttributesW(Wide(root + "\\b.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A command starting with "quote" goes to the current folder, while the other verbs go to the
// file's full path. The file passed in plays no part in the quoted call.
TEST_F(WfxOperationsTest, ExecuteSendsQuotedCommandsWithTheCurrentPath)
{
    const IWfxPluginFileSourceRef source = Open("mirror");
    ASSERT_TRUE(source);
    ::CreateDirectoryW(Wide(root + "\\sub").c_str(), nullptr);
    WriteFileBytes(root + "\\sub\\run.exe", "x");
    const std::unique_ptr<TFiles> files = Pick(source, "\\sub\\", {"run.exe"});
    const struct
    {
        const char* verb;
        const char* call;
        // For "open" the plug-in leaves the work to the program, so the file is to be copied out
        // and run from there. The commands that the plug-in carries out itself are done.
        TFileSourceExecuteOperationResult result;
    } cases[] = {
        {"quote PWD", "FsExecuteFileW \\sub\\ quote PWD", fseorDone},
        {"open", "FsExecuteFileW \\sub\\run.exe open", fseorCopyOutAndRun},
        {"chmod 600", "FsExecuteFileW \\sub\\run.exe chmod 600", fseorDone},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<TFileSourceOperation> operation =
            source->CreateExecuteOperation(*(*files)[0], "\\sub\\", c.verb);
        auto& execute = dynamic_cast<TFileSourceExecuteOperation&>(*operation);
        execute.Execute();
        EXPECT_EQ(Count(c.call), 1) << c.verb;
        EXPECT_EQ(execute.ExecuteResult, c.result) << c.verb;
    }
    // Three cases give three starts of kind 11. Here the path keeps its trailing delimiter, unlike
    // in the status calls of a listing.
    EXPECT_EQ(Count("FsStatusInfoW \\sub\\ 0 11"), 3);
}

// The selected folder counts along with what lies below it: d, sub and linked make 3 directories.
// The four files add up to 5 + 3 + 2 + 1 = 11 bytes.
TEST_F(WfxOperationsTest, StatisticsCountWhatLiesBelowTheSelection)
{
    const IWfxPluginFileSourceRef source = Open("mirror", "LinkFolders=1\r\n");
    ASSERT_TRUE(source);
    ::CreateDirectoryW(Wide(root + "\\d").c_str(), nullptr);
    ::CreateDirectoryW(Wide(root + "\\d\\sub").c_str(), nullptr);
    WriteFileBytes(root + "\\d\\a.txt", "12345");
    WriteFileBytes(root + "\\d\\sub\\b.txt", "123");
    WriteFileBytes(root + "\\top.txt", "1");
    // A link the plug-in marks as a directory is entered.
    ::CreateDirectoryW(Wide(root + "\\d\\linked").c_str(), nullptr);
    WriteFileBytes(root + "\\d\\linked\\c.txt", "12");
    std::unique_ptr<TFileSourceOperation> operation =
        source->CreateCalcStatisticsOperation(*Pick(source, "\\", {"d", "top.txt"}));
    auto& statistics = dynamic_cast<TFileSourceCalcStatisticsOperation&>(*operation);
    statistics.Execute();
    const TFileSourceCalcStatisticsOperationStatistics counted = statistics.RetrieveStatistics();
    EXPECT_EQ(counted.Directories, 3);
    EXPECT_EQ(counted.Files, 4);
    EXPECT_EQ(counted.Size, 11);
    // A link to a directory is counted as the directory it leads to, so it does not show up here.
    EXPECT_EQ(counted.Links, 0);
    EXPECT_EQ(Count("FsFindFirstW \\d\\linked\\"), 1);
    EXPECT_GT(counted.NewestFile, 0);
    // The two may be equal, because files written in quick succession can have the same time.
    EXPECT_LE(counted.OldestFile, counted.NewestFile);
    EXPECT_LT(Position("FsStatusInfoW \\ 0 12"), Position("FsFindFirstW \\d\\"));
    EXPECT_EQ(Count("FsFindFirstW \\d\\sub\\"), 1);
}

} // namespace
} // namespace filesources
