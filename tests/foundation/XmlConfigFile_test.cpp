/*
 * Checks how TXmlConfig loads and saves real files: round trips, load errors, and saves that fail
 * or meet special files. The fixture gives each test its own folder and points the process-wide
 * logger at a file in it, so tests can read back what was logged. The failed saves on an existing
 * file share one pattern: the old content must be intact, no temporary file may remain, and most
 * also look for the log line. Faults are injected through a global hook, which the fixture clears
 * at the end.
 */
#include "foundation/DebugLog.h"
#include "foundation/FilePrimitives.h"
#include "foundation/Links.h"
#include "foundation/SafeSave.h"
#include "foundation/StoreErrors.h"
#include "foundation/SystemText.h"
#include "foundation/TestFolder.h"
#include "foundation/XmlConfig.h"
#include "platform/xml/XmlReader.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace
{

using foundation::TXmlConfig;
using testing_support::ListFolder;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::WriteFileBytes;

// Gives INVALID_FILE_ATTRIBUTES for a missing file, which has all bits set; test for that value
// before testing single bits.
DWORD Attributes(const std::string& fileName)
{
    return ::GetFileAttributesW(foundation::detail::WideFromUtf8(fileName).c_str());
}

void SetAttributes(const std::string& fileName, DWORD attributes)
{
    // A failed assertion leaves only this helper; the calling test is marked as failed but goes
    // on.
    ASSERT_TRUE(::SetFileAttributesW(foundation::detail::WideFromUtf8(fileName).c_str(), attributes));
}

class XmlConfigFileTest : public testing::Test
{
protected:
    // The names are built from the folder, which works because it is declared before them.
    XmlConfigFileTest()
        : fileName(folder / "ravlen.xml")
        , logName(folder / "debug.log")
    {
        foundation::TRVLogger::Instance().SetFileName(logName);
    }
    // The logger and the fault hook outlive the test. Both are reset here, before the members go,
    // so that the logger has let go of its file when the folder is removed and the next test
    // starts without a fault.
    ~XmlConfigFileTest() override
    {
        foundation::TRVLogger::Instance().SetFileName("");
        foundation::SetSafeSaveFault(nullptr);
    }

    std::string Log() const { return ReadFileBytes(logName); }
    // The names in the folder other than the log: a left-over temporary file shows here.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names = ListFolder(folder.Path());
        std::erase(names, "debug.log");
        return names;
    }

    // Must stay the first member: it is created before the names that use it and removed after
    // them.
    TestFolder folder;
    std::string fileName;
    std::string logName;
};

// The Old element shows whether a file kept its content; the tests add a New element to recognise
// a completed save.
const char kGoodFile[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Velmora>\r\n  <Old>1</Old>\r\n</Velmora>\r\n";

TEST_F(XmlConfigFileTest, SavesANewFileAndLoadsItBack)
{
    // With false the constructor doesn't load the file, which doesn't exist yet; with true, as
    // below, it does.
    TXmlConfig config(fileName, false);
    config.WriteString(config.GetRootNode(), "Main/Name", "Caf\xC3\xA9");
    config.WriteAttrInteger(config.GetRootNode(), "Main/n", 5);
    ASSERT_TRUE(config.Save());
    // The list has just the saved file, so no temporary was left behind.
    EXPECT_EQ(Files(), std::vector<std::string>{"ravlen.xml"});
    const std::string first = ReadFileBytes(fileName);

    TXmlConfig reread(fileName, true);
    EXPECT_EQ(reread.ReadString(reread.GetRootNode(), "Main/Name", ""), "Caf\xC3\xA9");
    EXPECT_EQ(reread.ReadAttrInteger(reread.GetRootNode(), "Main/n", 0), 5);
    ASSERT_TRUE(reread.Save());
    EXPECT_EQ(ReadFileBytes(fileName), first) << "a second save is byte-stable";
    // The document stays usable after a save.
    reread.WriteString(reread.GetRootNode(), "Main/Name", "x");
    EXPECT_TRUE(reread.Save());
}

TEST_F(XmlConfigFileTest, LoadFailuresRaiseAndKeepTheDocument)
{
    TXmlConfig config(fileName, false);
    // Exists in memory only. The failed loads that follow must not disturb it, which is checked
    // after the last of them.
    config.WriteString(config.GetRootNode(), "Keep", "1");
    EXPECT_THROW(config.Load(), foundation::EXmlConfigNotFound);

    WriteFileBytes(fileName, "");
    EXPECT_THROW(config.Load(), foundation::EXmlConfigEmpty);

    // Well-formed XML, so only the check of the root's name can reject it.
    WriteFileBytes(fileName, "<Other><Old>1</Old></Other>");
    try
    {
        config.Load();
        ADD_FAILURE() << "a foreign root loads";
    }
    catch (const xml::EXMLReadError& e)
    {
        EXPECT_STREQ(e.what(), "Root element is not <Velmora>.");
    }

    // The Old element is never closed, so the reader itself fails, perhaps after part of the
    // content was read.
    WriteFileBytes(fileName, "<Velmora><Old>1</Velmora>");
    EXPECT_THROW(config.Load(), xml::EXMLReadError);
    EXPECT_EQ(config.ReadString(config.GetRootNode(), "Keep", ""), "1");

    // Without a file name a load reports false and doesn't throw.
    TXmlConfig unbound;
    EXPECT_FALSE(unbound.Load());
}

TEST_F(XmlConfigFileTest, TryLoadLogsAndAutoLoadFallsBackToAnEmptyDocument)
{
    WriteFileBytes(fileName, "<Velmora><Broken></Velmora>");
    // The constructor swallows the load error: it logs the message and leaves a bare root element
    // to work with.
    TXmlConfig config(fileName, true);
    EXPECT_FALSE(config.GetRootNode()->HasChildren());
    EXPECT_EQ(config.GetRootNode()->Name(), "Velmora");
    EXPECT_NE(Log().find("Error loading configuration file " + fileName + ": "), std::string::npos) << Log();

    ::DeleteFileW(foundation::detail::WideFromUtf8(fileName).c_str());
    EXPECT_FALSE(config.TryLoad());
    // The not-found error has no message: the line ends after the name.
    EXPECT_NE(Log().find("Error loading configuration file " + fileName + "\r\n"), std::string::npos) << Log();
}

TEST_F(XmlConfigFileTest, ReadOnlyFileIsLeftAsItWas)
{
    WriteFileBytes(fileName, kGoodFile);
    // Set after writing, since a read-only file couldn't be written. The folder's clean-up resets
    // it.
    SetAttributes(fileName, FILE_ATTRIBUTE_READONLY);
    TXmlConfig config(fileName, true);
    config.WriteString(config.GetRootNode(), "New", "2");
    EXPECT_FALSE(config.Save());
    EXPECT_EQ(ReadFileBytes(fileName), kGoodFile);
    // The attribute must still be there: the save may not lift it to get its way.
    EXPECT_EQ(Attributes(fileName) & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_NE(Log().find("Cannot save configuration file " + fileName + " - check permissions"), std::string::npos);
    EXPECT_EQ(Files(), std::vector<std::string>{"ravlen.xml"});
}

TEST_F(XmlConfigFileTest, FileLockedByAnotherWriterIsLeftAsItWas)
{
    WriteFileBytes(fileName, kGoodFile);
    // Sharing only reading keeps others from writing or deleting the file while this handle is
    // open.
    HANDLE other = ::CreateFileW(foundation::detail::WideFromUtf8(fileName).c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    TXmlConfig config(fileName, false);
    // An expectation and not an assertion, so that a failure still reaches CloseHandle; an open
    // handle would keep the folder from being removed.
    EXPECT_FALSE(config.Save());
    ::CloseHandle(other);
    EXPECT_EQ(ReadFileBytes(fileName), kGoodFile);
    EXPECT_EQ(Files(), std::vector<std::string>{"ravlen.xml"});
}

TEST_F(XmlConfigFileTest, HiddenAttributeSurvivesASave)
{
    WriteFileBytes(fileName, kGoodFile);
    SetAttributes(fileName, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    TXmlConfig config(fileName, true);
    config.WriteString(config.GetRootNode(), "New", "2");
    ASSERT_TRUE(config.Save());
    EXPECT_NE(ReadFileBytes(fileName).find("<New>2</New>"), std::string::npos);
    // Only the hidden bit is compared; the other attributes may change with the save.
    EXPECT_EQ(Attributes(fileName) & FILE_ATTRIBUTE_HIDDEN, static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
}

struct FaultCase
{
    const char* name;
    foundation::SafeSaveStep step;
    // The start of the expected log line, up to the file name, which the test appends.
    const char* logLine;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class XmlConfigSafeSaveFault
    : public XmlConfigFileTest
    , public testing::WithParamInterface<FaultCase>
{
};

TEST_P(XmlConfigSafeSaveFault, KeepsTheOldFileAndNoTemporary)
{
    WriteFileBytes(fileName, kGoodFile);
    TXmlConfig config(fileName, true);
    config.WriteString(config.GetRootNode(), "New", "2");
    const foundation::SafeSaveStep failing = GetParam().step;
    // The hook is asked at the steps of a save and makes the one step fail for which it returns
    // true.
    foundation::SetSafeSaveFault([failing](foundation::SafeSaveStep step) { return step == failing; });
    EXPECT_FALSE(config.Save());
    EXPECT_EQ(ReadFileBytes(fileName), kGoodFile);
    EXPECT_EQ(Files(), std::vector<std::string>{"ravlen.xml"});
    EXPECT_NE(Log().find(GetParam().logLine + fileName), std::string::npos) << Log();

    // The same object must save once the fault is gone, so the failed attempt hasn't cost it the
    // change.
    foundation::SetSafeSaveFault(nullptr);
    EXPECT_TRUE(config.Save());
    EXPECT_NE(ReadFileBytes(fileName).find("<New>2</New>"), std::string::npos);
}

// The steps are told apart by their log text: "Error saving" for the write and "Cannot save" for
// the rename.
const FaultCase kFaultCases[] = {
    {"DiskFull", foundation::SafeSaveStep::WriteTemporary, "Error saving configuration file "},
    {"RenameFails", foundation::SafeSaveStep::Rename, "Cannot save configuration file "},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, XmlConfigSafeSaveFault, testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(XmlConfigFileTest, SaveWithoutFileNameFailsQuietly)
{
    TXmlConfig config;
    EXPECT_FALSE(config.Save());
    // An empty text means that the log exists and has no lines; a missing one would read as
    // "<missing>".
    EXPECT_EQ(Log(), "");
}

TEST_F(XmlConfigFileTest, SaveThroughASymbolicLinkRewritesTheTarget)
{
    const std::string target = folder / "real.xml";
    WriteFileBytes(target, kGoodFile);
    if (!foundation::HasSymlinkPrivilege())
        GTEST_SKIP() << "Wine: the process token lacks SeCreateSymbolicLinkPrivilege";
    // The target comes first, then the link. The attributes are checked as well, because a
    // reported success may still leave no link.
    if (!foundation::CreateSymbolicLink(target, fileName) || Attributes(fileName) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "Wine: CreateSymbolicLinkW creates no link (error " << ::GetLastError() << ")";
    TXmlConfig config(fileName, true);
    config.WriteString(config.GetRootNode(), "New", "2");
    ASSERT_TRUE(config.Save());
    // The link must still be a link. Renaming a new file over it would leave a plain file here and
    // the old content in the target.
    EXPECT_NE(Attributes(fileName) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_NE(ReadFileBytes(target).find("<New>2</New>"), std::string::npos);
}

} // namespace
