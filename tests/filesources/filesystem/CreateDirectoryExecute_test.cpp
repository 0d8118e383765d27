/*
 * Tests two things a panel asks of the local file source: making a directory, possibly several
 * levels deep, and executing a file, a link or the properties verb. Both fixtures replace
 * process-wide settings or hooks in SetUp and put them back in TearDown. The directory tests read
 * the questions asked and the log lines written; the execute tests let hooks record what was to be
 * opened or shown instead of doing it.
 */
#include "filesources/OperationServices.h"
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "filesources/filesystem/FileSourceUtilServices.h"
#include "filesources/filesystem/FileSystemExecuteOperation.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/WindowsInfo.h"

#include <windows.h>

#include <objbase.h>

namespace
{

using namespace copyenginetest;
using testing_support::TestFolder;

class CreateDirectoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_savedOptions = OperationSettings().LogOptions;
        // Success and errors are both switched on for directories, so an empty list of lines means
        // that neither was logged.
        OperationSettings().LogOptions = kLogDirectories | kLogSuccess | kLogErrors;
        // The sink holds this, so it must be removed in TearDown, before the fixture goes away.
        SetOperationLogSink([this](rtl::TThread*, const std::string& text, TLogMessageType, bool, bool)
                            { lines.push_back(text); });
    }
    void TearDown() override
    {
        SetOperationLogSink(nullptr);
        OperationSettings().LogOptions = m_savedOptions;
    }
    // The questions the operation asked.
    std::vector<TAsked> MakeDirectory(const std::string& base, const std::string& path)
    {
        const IFileSystemFileSourceRef source = TFileSystemFileSource::GetSharedInstance();
        auto operation = source->CreateCreateDirectoryOperation(base, path);
        EXPECT_TRUE(operation);
        TScriptedUI ui;
        RunOperation(*operation, ui);
        // An existing folder leads to a message, but the operation still ends as finished.
        EXPECT_EQ(operation->GetResult(), fsorFinished);
        return ui.asked;
    }

    TestFolder folder;
    std::vector<std::string> lines;

private:
    uint32_t m_savedOptions = 0;
};

// Three levels are made, yet the log names just the deepest one.
TEST_F(CreateDirectoryTest, MakesEveryMissingFolderWithOneLogLine)
{
    EXPECT_TRUE(MakeDirectory(folder.Path(), "a\\b\\c").empty());
    EXPECT_TRUE(foundation::DirectoryExists(folder / "a\\b\\c"));
    EXPECT_EQ(lines, (std::vector<std::string>{"Done: Create directory " + folder / "a\\b\\c"}));
}

TEST_F(CreateDirectoryTest, AnExistingFolderOrFileIsToldWithoutALogLine)
{
    ASSERT_TRUE(foundation::ForceDirectories(folder / "there"));
    WriteFileBytes(folder / "file", "x");
    for (const char* name : {"there", "file"})
    {
        SCOPED_TRACE(name);
        // lines belongs to the fixture and would carry over from one name to the next.
        lines.clear();
        const std::vector<TAsked> asked = MakeDirectory(folder.Path(), name);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].message, "Directory " + folder / name + " exists!");
        EXPECT_EQ(asked[0].responses, (TFileSourceOperationUIResponses{fsourOk}));
        EXPECT_TRUE(lines.empty());
    }
}

class ExecuteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Shell links are COM objects; the program's main thread has the apartment from its start.
        m_comInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        InstallFileSourceUtilServices();
        m_saved = SetExecuteOperationHooks({
            [this](const std::string& path)
            {
                opened.push_back(path);
                // Read at the moment of opening, since that is when the folder matters to the
                // opened program.
                currentDirectory = foundation::GetCurrentDir();
                return openSucceeds;
            },
            [this](const IFileSourceRef&, const TFiles& files)
            {
                for (const TFile* file : files)
                    properties.push_back(file->GetFullPath());
            },
        });
        m_savedDirectory = foundation::GetCurrentDir();
    }
    void TearDown() override
    {
        SetExecuteOperationHooks(m_saved);
        // The operation changes the process's current directory to the panel's folder. Windows
        // won't delete a folder while it is a current directory, so this comes before the test
        // folders are destroyed.
        foundation::SetCurrentDir(m_savedDirectory);
        // A successful CoInitializeEx has to be matched by CoUninitialize, and a failed one must
        // not be.
        if (m_comInitialized)
            CoUninitialize();
    }
    std::unique_ptr<TFileSourceExecuteOperation> Execute(const std::string& name, const std::string& verb = "open")
    {
        const IFileSystemFileSourceRef source = TFileSystemFileSource::GetSharedInstance();
        const auto file = FileFromDisk(folder / name);
        std::unique_ptr<TFileSourceOperation> made = source->CreateExecuteOperation(*file, panel, verb);
        // CreateExecuteOperation returns the base type; release gives up ownership so that the
        // derived pointer, which offers ExecuteResult and ResultText, takes it over.
        auto operation =
            std::unique_ptr<TFileSourceExecuteOperation>(dynamic_cast<TFileSourceExecuteOperation*>(made.release()));
        EXPECT_TRUE(operation);
        operation->Execute();
        return operation;
    }

    TestFolder folder;
    // A folder apart from the file's own, so a test can tell which of the two became current.
    TestFolder panelFolder;
    // Initialised from panelFolder, which must therefore be declared above it.
    std::string panel = panelFolder.Path();
    std::vector<std::string> opened;
    std::vector<std::string> properties;
    std::string currentDirectory;
    bool openSucceeds = true;

private:
    TExecuteOperationHooks m_saved;
    std::string m_savedDirectory;
    bool m_comInitialized = false;
};

TEST_F(ExecuteTest, ALinkToAFolderLeadsThePanelThere)
{
    ASSERT_TRUE(foundation::ForceDirectories(folder / "target"));
    foundation::CreateShortcut(folder / "target", folder / "to folder.lnk");
    const auto operation = Execute("to folder.lnk");
    EXPECT_EQ(operation->ExecuteResult, fseorChangePath);
    // The result may end in a backslash, hence the stripping before the comparison.
    EXPECT_TRUE(
        foundation::FileNamesEqual(foundation::StripTrailingDelimiter(operation->ResultText), folder / "target"))
        << operation->ResultText;
    EXPECT_TRUE(opened.empty());
}

TEST_F(ExecuteTest, LinksToFilesAndDocumentsOpenInThePanelsFolder)
{
    WriteFileBytes(folder / "doc.txt", "text");
    foundation::CreateShortcut(folder / "doc.txt", folder / "to file.lnk");
    for (const char* name : {"to file.lnk", "doc.txt"})
    {
        SCOPED_TRACE(name);
        opened.clear();
        const auto operation = Execute(name);
        EXPECT_EQ(operation->ExecuteResult, fseorDone);
        // The link itself is handed over for opening, not the document it points to.
        EXPECT_EQ(opened, (std::vector<std::string>{folder / name}));
        EXPECT_TRUE(foundation::FileNamesEqual(foundation::StripTrailingDelimiter(currentDirectory),
                                               foundation::StripTrailingDelimiter(panel)))
            << currentDirectory;
    }
    openSucceeds = false;
    // A hook that returns false turns into a failed result.
    EXPECT_EQ(Execute("doc.txt")->ExecuteResult, fseorFailed);
}

TEST_F(ExecuteTest, PropertiesShowTheSheetForTheFile)
{
    WriteFileBytes(folder / "doc.txt", "text");
    // This verb goes to the second hook, which gets file objects; the open hook stays unused.
    const auto operation = Execute("doc.txt", "properties");
    EXPECT_EQ(operation->ExecuteResult, fseorDone);
    EXPECT_EQ(properties, (std::vector<std::string>{folder / "doc.txt"}));
    EXPECT_TRUE(opened.empty());
}

} // namespace
