// The default multiarc.ini's 7Z entry against the real 7-Zip console program (built from Debian's
// 7zip source package by scripts/deps for the tests only): packing, listing, extracting, testing and
// deleting, an archive with a password, and a damaged one.
#include "ArchiveOperationRun.h"
#include "ArchiveTestPaths.h"
#include "filesources/OperationServices.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveCopyInOperation.h"
#include "filesources/archives/MultiArchiveCopyOutOperation.h"
#include "filesources/archives/MultiArchiveFileSource.h"
#include "filesources/archives/OutputParser.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/FileProcedures.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace filesources
{
namespace
{

using archivestest::ProgramFolder;
using archivestest::THolder;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;

// The 7Z section of the program's default multiarc.ini, its archiver the given program.
std::string DefaultSevenZipSection(const std::string& program)
{
    std::string path = std::string(testing_support::SourceDirectory()) + "/resources/default/multiarc.ini";
    std::replace(path.begin(), path.end(), '/', '\\');
    const std::string ini = ReadFileBytes(path);
    const size_t start = ini.find("[7Z]");
    const size_t end = ini.find("\n[", start + 1);
    std::string section;
    size_t at = start;
    while (at < end && at != std::string::npos)
    {
        size_t next = ini.find('\n', at);
        std::string line = ini.substr(at, next - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("Archiver=", 0) == 0)
            line = "Archiver=" + program;
        if (line.rfind("FallBackArchivers=", 0) != 0 && !line.empty())
            section += line + "\r\n";
        at = next == std::string::npos ? next : next + 1;
    }
    return section;
}

class SevenZipArchiverTest : public testing::Test
{
protected:
    void SetUp() override
    {
        program = ProgramFolder() + "..\\deps\\7zip\\7z.exe";
        if (::GetFileAttributesW(Wide(program).c_str()) == INVALID_FILE_ATTRIBUTES)
            GTEST_SKIP() << "scripts/deps builds 7-Zip's console program into deps\\7zip of the build tree";
        rtl::SetMainThread();
        saved = OperationSettings();
        OperationSettings().SkipFileOpError = true;
        OperationSettings().LogOptions = 0x3FF;
        ConfiguredArchivers.Clear();
        const std::string section = DefaultSevenZipSection(program);
        ASSERT_NE(section.find("List="), std::string::npos) << section;
        WriteFileBytes(folder / "multiarc.ini", "[MultiArc]\r\nFirstTime=0\r\n" + section);
        ConfiguredArchivers.LoadFromFile(folder / "multiarc.ini");
        ASSERT_EQ(ConfiguredArchivers.GetCount(), 1);
        foundation::ForceDirectories(folder / "src\\sub");
        WriteFileBytes(folder / "src\\a.txt", "first file\n");
        WriteFileBytes(folder / "src\\gr\xc3\xbc\xc3\x9f"
                                "e.txt",
                       "umlaut\n");
        std::string big;
        for (uint32_t i = 0; i < 200000; ++i)
            big += static_cast<char>('a' + (i * 7919u) % 26);
        WriteFileBytes(folder / "src\\sub\\big.txt", big);
        bigText = big;
    }
    void TearDown() override
    {
        ConfiguredArchivers.Clear();
        OperationSettings() = saved;
        SetArchiverPasswordQuery({});
    }
    IFileSourceRef Source(const std::string& archive)
    {
        return IFileSourceRef(new TMultiArchiveFileSource(holder, folder / archive, *ConfiguredArchivers.GetItem(0)));
    }
    TFileSourceOperationResult Pack(const std::string& archive, const std::string& password = {})
    {
        TFiles files(folder / "src\\");
        for (const char* name : {"a.txt",
                                 "gr\xc3\xbc\xc3\x9f"
                                 "e.txt",
                                 "sub"})
            files.Add(TFileSystemFileSource::CreateFileFromDisk(folder / "src\\" + name));
        auto operation = Source(archive)->CreateCopyInOperation(local, files, "\\");
        static_cast<TMultiArchiveCopyInOperation&>(*operation).Password = password;
        archivestest::RunAnswering(*operation);
        return operation->GetResult();
    }
    // Names below `path`, folders with a trailing "\".
    std::vector<std::string> Listed(const std::string& archive, const std::string& path = "\\")
    {
        std::vector<std::string> names;
        const std::unique_ptr<TFiles> files = Source(archive)->GetFiles(path);
        for (const TFile* file : *files)
            if (file->GetName() != "..")
                names.push_back(file->GetName() + (file->IsDirectory() ? "\\" : ""));
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::unique_ptr<TFiles> All(const IFileSourceRef& source)
    {
        const std::unique_ptr<TFiles> listed = source->GetFiles("\\");
        auto picked = std::make_unique<TFiles>("\\");
        for (const TFile* file : *listed)
            if (file->GetName() != "..")
                picked->Add(file->Clone());
        return picked;
    }
    TFileSourceOperationResult Extract(const std::string& archive, const std::string& target,
                                       const std::string& password = {})
    {
        const IFileSourceRef source = Source(archive);
        auto operation = source->CreateCopyOutOperation(holder, *All(source), target);
        static_cast<TMultiArchiveCopyOutOperation&>(*operation).Password = password;
        archivestest::RunAnswering(*operation);
        return operation->GetResult();
    }
    size_t ErrorLines()
    {
        const std::vector<std::string> lines = log.Lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                                 [](const std::string& line) { return line.rfind("E ", 0) == 0; }));
    }

    TestFolder folder;
    std::string program;
    std::string bigText;
    IFileSourceRef holder{new THolder};
    IFileSourceRef local{TFileSystemFileSource::GetSharedInstance()};
    TOperationSettings saved;
    archivestest::TLogCapture log;
};

const std::vector<std::string> kPacked = {"a.txt",
                                          "gr\xc3\xbc\xc3\x9f"
                                          "e.txt",
                                          "sub\\"};

TEST_F(SevenZipArchiverTest, PacksListsExtractsTestsAndDeletes)
{
    ASSERT_EQ(Pack("packed.7z"), fsorFinished);
    EXPECT_EQ(Listed("packed.7z"), kPacked);
    EXPECT_EQ(Listed("packed.7z", "\\sub\\"), std::vector<std::string>{"big.txt"});

    const std::string target = folder / "out\\";
    ASSERT_EQ(Extract("packed.7z", target), fsorFinished);
    EXPECT_EQ(ErrorLines(), 0u) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(ReadFileBytes(target + "a.txt"), "first file\n");
    EXPECT_EQ(ReadFileBytes(target + "gr\xc3\xbc\xc3\x9f"
                                     "e.txt"),
              "umlaut\n");
    EXPECT_EQ(ReadFileBytes(target + "sub\\big.txt"), bigText);

    log.Clear();
    const IFileSourceRef source = Source("packed.7z");
    auto test = source->CreateTestArchiveOperation(*All(source));
    archivestest::RunAnswering(*test);
    EXPECT_EQ(test->GetResult(), fsorFinished);
    EXPECT_EQ(ErrorLines(), 0u);

    TFiles one("\\");
    const std::unique_ptr<TFiles> root = source->GetFiles("\\");
    for (const TFile* file : *root)
        if (file->GetName() == "a.txt")
            one.Add(file->Clone());
    ASSERT_EQ(one.GetCount(), 1);
    auto remove = source->CreateDeleteOperation(one);
    ASSERT_TRUE(remove);
    archivestest::RunAnswering(*remove);
    EXPECT_EQ(remove->GetResult(), fsorFinished);
    EXPECT_EQ(Listed("packed.7z"), (std::vector<std::string>{"gr\xc3\xbc\xc3\x9f"
                                                             "e.txt",
                                                             "sub\\"}));
}

TEST_F(SevenZipArchiverTest, APasswordArchiveOpensWithItsPasswordAndWithNoOther)
{
    ASSERT_EQ(Pack("secret.7z", "pass word"), fsorFinished);
    EXPECT_EQ(ReadFileBytes(folder / "secret.7z").find("first file"), std::string::npos);
    EXPECT_EQ(Listed("secret.7z"), kPacked) << "the names are not encrypted";
    const std::string good = folder / "good\\";
    ASSERT_EQ(Extract("secret.7z", good, "pass word"), fsorFinished);
    EXPECT_EQ(ReadFileBytes(good + "sub\\big.txt"), bigText);
    EXPECT_EQ(ErrorLines(), 0u) << ::testing::PrintToString(log.Lines());

    // Without one, 7-Zip asks, and the user's answer goes to it.
    std::vector<std::string> asked;
    SetArchiverPasswordQuery(
        [&](const std::string& caption, const std::string&, std::string& value)
        {
            asked.push_back(caption);
            value = "pass word";
            return true;
        });
    const std::string askedTarget = folder / "asked\\";
    EXPECT_EQ(Extract("secret.7z", askedTarget), fsorFinished);
    EXPECT_FALSE(asked.empty());
    EXPECT_EQ(ReadFileBytes(askedTarget + "a.txt"), "first file\n");

    SetArchiverPasswordQuery({});
    log.Clear();
    const std::string bad = folder / "bad\\";
    Extract("secret.7z", bad, "wrong");
    EXPECT_GT(ErrorLines(), 0u) << "a wrong password is an error";
    EXPECT_NE(ReadFileBytes(bad + "a.txt"), "first file\n");
}

TEST_F(SevenZipArchiverTest, ADamagedArchiveTestsWithAnError)
{
    ASSERT_EQ(Pack("whole.7z"), fsorFinished);
    std::string bytes = ReadFileBytes(folder / "whole.7z");
    // A byte of the packed data changed: the listing still reads, the test finds the damage.
    bytes[100] = static_cast<char>(bytes[100] ^ 0x55);
    WriteFileBytes(folder / "damaged.7z", bytes);
    const IFileSourceRef source = Source("damaged.7z");
    auto test = source->CreateTestArchiveOperation(*All(source));
    log.Clear();
    archivestest::RunAnswering(*test);
    EXPECT_GT(ErrorLines(), 0u) << "damage never passes for a good test";
}

} // namespace
} // namespace filesources
