#include "UniqueTempName.h"
#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "filesources/archives/MultiArchiveUtil.h"
#include "foundation/SystemCodePages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace filesources
{
namespace
{

const std::string kArchiver = "C:\\Arc\\arc.exe";
const std::string kArchive = "D:\\My files\\a.arc";

TArchiverCommandArgs Args()
{
    TArchiverCommandArgs args;
    args.archiveName = kArchive;
    return args;
}

TEST(ExtractErrorLevel, TakesOutTheFirstMarkerAndItsDigits)
{
    struct Case
    {
        std::string command, rest;
        int32_t level;
    };
    const std::vector<Case> cases = {
        {"arc t %A %E2", "arc t %A ", 2},
        {"%E", "", 0},
        {"%E10x", "x", 10},
        {"a %E1 b %E2", "a  b %E2", 1},
        {"no marker", "no marker", 0},
        {"%E99999999999 x", " x", 0},
    };
    for (Case testCase : cases)
    {
        SCOPED_TRACE(testCase.command);
        std::string command = testCase.command;
        EXPECT_EQ(ExtractErrorLevel(command), testCase.level);
        EXPECT_EQ(command, testCase.rest);
    }
}

TEST(FormatArchiverCommand, ExpandsParametersModifiersAndOptionalParts)
{
    struct Case
    {
        std::string command;
        std::function<void(TArchiverCommandArgs&)> set;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"%P x -y %AQ", {}, "\"C:\\Arc\\arc.exe\" x -y \"D:\\My files\\a.arc\""},
        {"%p l %aW", {}, "\"C:\\Arc\\arc.exe\" l a.arc"},
        {"{-p%W} x %AQ", {}, " x \"D:\\My files\\a.arc\""},
        {"{-p%W} x %AQ", [](auto& args) { args.password = "secret"; }, "-psecret x \"D:\\My files\\a.arc\""},
        {"no parameter at all", {}, "no parameter at all"},
        {"{ -v%V}", {}, ""},
        {"{ -v%V}", [](auto& args) { args.volumeSize = "100m"; }, " -v100m"},
        {"{-p%W abc}", {}, " abc}"},
        // The brace served the password: the archive is not preceded by its text a second time.
        {"{-p%W abc} %A", {}, " abc} D:\\My files\\a.arc"},
        {"{no parameter", {}, "{no parameter"},
        {"%FQ", [](auto& args) { args.fileName = "sub dir\\a b.txt"; }, "\"sub dir\\a b.txt\""},
        {"%FW", [](auto& args) { args.fileName = "sub dir\\a b.txt"; }, "a b.txt"},
        {"%FP", [](auto& args) { args.fileName = "sub dir\\a b.txt"; }, "sub dir\\"},
        {"%FQq", [](auto& args) { args.fileName = "a b"; }, "\"\"a b\"\""},
        {"%Aq", [](auto& args) { args.archiveName = "C:\\a.arc"; }, "\"C:\\a.arc\""},
        {"%AQ", [](auto& args) { args.archiveName = "C:\\a.arc"; }, "C:\\a.arc"},
        {"x %R", [](auto& args) { args.targetPath = "C:\\out\\"; }, "x C:\\out\\"},
        {"a %S b", [](auto& args) { args.customParams = "-mx9 -r"; }, "a -mx9 -r b"},
        {"trailing %", {}, "trailing %"},
        {"ends in %A", {}, "ends in D:\\My files\\a.arc"},
        {"100%% sure %X", {}, "100 sure "},
        {"%L without a list", {}, " without a list"},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.command);
        TArchiverCommandArgs args = Args();
        if (testCase.set)
            testCase.set(args);
        const TArchiverCommand command = FormatArchiverCommand(kArchiver, testCase.command, args);
        EXPECT_EQ(command.line, testCase.line);
        if (args.password.empty())
        {
            EXPECT_EQ(command.logLine, testCase.line);
        }
    }
}

TEST(FormatArchiverCommand, APasswordStaysOneArgumentAndNeverReachesTheLog)
{
    struct Case
    {
        std::string password, line;
    };
    const std::vector<Case> cases = {
        {"a b", "-p\"a b\" x"},
        {"tab\there", "-p\"tab\there\" x"},
        {"say \"hi\"", "-p\"say \\\"hi\\\"\" x"},
        {"end\\ \\", "-p\"end\\ \\\\\" x"},
        {"-r -y", "-p\"-r -y\" x"},
        {"plain", "-pplain x"},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.password);
        TArchiverCommandArgs args = Args();
        args.password = testCase.password;
        const TArchiverCommand command = FormatArchiverCommand(kArchiver, "{-p%W} x", args);
        EXPECT_EQ(command.line, testCase.line);
        EXPECT_EQ(command.logLine, "-p****** x");
    }
}

TEST(FormatArchiverCommand, NamesThatWouldBecomeOptionsOrBreakQuotingAreRefusedOrMadeSafe)
{
    TArchiverCommandArgs args = Args();
    args.fileName = "-rf.txt";
    args.names = ArchiverNames::LocalFiles;
    EXPECT_EQ(FormatArchiverCommand(kArchiver, "a %A %F", args).line, "a D:\\My files\\a.arc .\\-rf.txt");
    args.fileName = "@list";
    EXPECT_EQ(FormatArchiverCommand(kArchiver, "%FQ", args).line, ".\\@list");
    args.fileName = "dir\\-x";
    EXPECT_EQ(FormatArchiverCommand(kArchiver, "%FW", args).line, ".\\-x");

    args.names = ArchiverNames::ArchiveEntries;
    args.fileName = "-rf";
    EXPECT_THROW(FormatArchiverCommand(kArchiver, "x %A %F", args), EArchiverCommandError);
    args.fileName = "ok.txt";
    EXPECT_EQ(FormatArchiverCommand(kArchiver, "x %A %F", args).line, "x D:\\My files\\a.arc ok.txt");

    for (const auto& set :
         std::vector<std::function<void(TArchiverCommandArgs&)>>{[](auto& a) { a.fileName = "say \"hi\".txt"; },
                                                                 [](auto& a) { a.archiveName = "C:\\a\"b.arc"; },
                                                                 [](auto& a) { a.targetPath = "C:\\x\" -y"; }})
    {
        TArchiverCommandArgs hostile = Args();
        set(hostile);
        try
        {
            FormatArchiverCommand(kArchiver, "x %AQ %FQ %RQ %aQ", hostile);
            ADD_FAILURE() << "a name with a double quote was taken";
        }
        catch (const EArchiverCommandError& error)
        {
            EXPECT_NE(std::string(error.what()).find('"'), std::string::npos) << error.what();
        }
    }
}

std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

class ListFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / testing_support::UniqueTempName("ravlen-list-");
        std::filesystem::create_directories(m_folder);
        m_files.Add(MakeFile("sub", kDirectory));
        m_files.Add(MakeFile("caf\xC3\xA9 1.txt", 0x20));
        m_files.Add(MakeFile("b.txt", 0x20));
        // In code page 1252, not in 437.
        m_files.Add(MakeFile("\xC5\x93.txt", 0x20));
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    static constexpr uint32_t kDirectory = 0x10;

    static std::unique_ptr<TFile> MakeFile(std::string_view name, uint32_t attributes)
    {
        auto file = std::make_unique<TFile>("C:\\src\\");
        file->SetName(name);
        file->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(attributes));
        return file;
    }

    std::string ListFileName() const { return Utf8(m_folder / "list.lst"); }

    std::string Listed(std::string_view command)
    {
        TArchiverCommandArgs args = Args();
        args.files = &m_files;
        args.listFileName = ListFileName();
        const TArchiverCommand result = FormatArchiverCommand(kArchiver, command, args);
        EXPECT_EQ(result.line, "a " + ListFileName());
        std::ifstream in(m_folder / "list.lst", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path m_folder;
    TFiles m_files{"C:\\src\\"};
};

TEST_F(ListFiles, OneLinePerFileInTheChosenEncoding)
{
    EXPECT_EQ(Listed("a %LU"),
              "C:\\src\\sub\r\nC:\\src\\caf\xC3\xA9 1.txt\r\nC:\\src\\b.txt\r\nC:\\src\\\xC5\x93.txt\r\n");
    EXPECT_EQ(Listed("a %LFU"), "C:\\src\\caf\xC3\xA9 1.txt\r\nC:\\src\\b.txt\r\nC:\\src\\\xC5\x93.txt\r\n");
    EXPECT_EQ(Listed("a %LFWQU"), "\"caf\xC3\xA9 1.txt\"\r\nb.txt\r\n\xC5\x93.txt\r\n");
    if (foundation::SystemAnsiCodePage() != 1252 || foundation::SystemOemCodePage() != 437)
        GTEST_SKIP() << "the byte forms below are those of code pages 1252 and 437";
    EXPECT_EQ(Listed("a %LFA"), "C:\\src\\caf\xE9 1.txt\r\nC:\\src\\b.txt\r\nC:\\src\\\x9C.txt\r\n");
    EXPECT_EQ(Listed("a %LF"), "C:\\src\\caf\x82 1.txt\r\nC:\\src\\b.txt\r\nC:\\src\\?.txt\r\n");
}

TEST_F(ListFiles, AListFileThatCannotBeWrittenExpandsToNothing)
{
    TArchiverCommandArgs args = Args();
    args.files = &m_files;
    args.listFileName = Utf8(m_folder / "missing" / "list.lst");
    EXPECT_EQ(FormatArchiverCommand(kArchiver, "a %A -i%L", args).line, "a D:\\My files\\a.arc -i");
    // The log line names the list but writes nothing.
    args.listFileName = ListFileName();
    EXPECT_EQ(FormatArchiverCommand(kArchiver, "a -i%L", args).logLine, "a -i" + ListFileName());
}

TEST(UTF8ToConsole, GoesThroughTheAnsiCodePageToTheOemOne)
{
    if (foundation::SystemAnsiCodePage() != 1252 || foundation::SystemOemCodePage() != 437)
        GTEST_SKIP() << "the byte forms below are those of code pages 1252 and 437";
    EXPECT_EQ(UTF8ToConsole("plain"), "plain");
    EXPECT_EQ(UTF8ToConsole("caf\xC3\xA9"), "caf\x82");
    // Not in code page 1252 at all: the ANSI step already loses it.
    EXPECT_EQ(UTF8ToConsole("\xE4\xB8\xAD"), "?");
}

} // namespace
} // namespace filesources
