// The tar writer on real files and on faked file-system calls (links, reparse tags and files that
// shrink: Wine makes no links), its stream read back by our packer's tar reader; GNU tar checks what
// it wrote in tar-writer-check.sh.
#include "ArchiveTestPaths.h"
#include "filesources/FileSourceOperation.h"
#include "filesources/archives/TarWriter.h"
#include "filesources/archives/zipfamily/Tar.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace filesources
{
namespace
{

using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;

struct TStopped
{
};

struct TRead
{
    std::string name;
    uint64_t size;
    bool directory;
    std::string data;
};

std::vector<TRead> ReadTar(const std::string& bytes)
{
    zipfamily::TMemoryStream in(bytes.data(), bytes.size());
    zipfamily::TTarReader reader(in);
    std::vector<TRead> entries;
    zipfamily::TEntry entry;
    while (reader.Next(entry))
    {
        class TCollect : public zipfamily::TSink
        {
        public:
            void Write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
            std::string text;
        } sink;
        reader.ReadData(&sink);
        entries.push_back({entry.name, entry.size, entry.directory, sink.text});
    }
    return entries;
}

// Link faking: any path whose name starts with "link" or "tag" is a reparse point.
std::string s_linkTarget;
uint32_t FakeFindFirst(std::string_view pattern, uint32_t flags, foundation::TSearchRecEx& rec)
{
    const uint32_t result = DefaultFileSystemCalls().FindFirst(pattern, flags, rec);
    const std::string_view name = pattern.substr(pattern.rfind('\\') + 1);
    if (result == 0 && (name.rfind("link", 0) == 0 || name.rfind("tag", 0) == 0))
    {
        rec.FindData.dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        rec.FindData.dwReserved0 = name.rfind("link", 0) == 0 ? 0xA0000003 : 0x80000017;
    }
    return result;
}
std::string FakeReadLink(std::string_view)
{
    return s_linkTarget;
}

// A file named "short*" ends after 100 bytes, whatever its size said when it was opened.
uint32_t s_shortRead = 0;
bool ShortRead(HANDLE handle, void* buffer, uint32_t size, uint32_t& read)
{
    wchar_t path[MAX_PATH] = {};
    ::GetFinalPathNameByHandleW(handle, path, MAX_PATH, 0);
    const std::wstring text = path;
    if (text.find(L"\\short") == std::wstring::npos)
        return DefaultFileSystemCalls().FileRead(handle, buffer, size, read);
    const uint32_t left = s_shortRead >= 100 ? 0 : std::min<uint32_t>(size, 100 - s_shortRead);
    const bool ok = DefaultFileSystemCalls().FileRead(handle, buffer, left, read);
    s_shortRead += read;
    return ok;
}

class TarWriterTest : public testing::Test
{
protected:
    void SetUp() override { ::CreateDirectoryW(Wide(source).c_str(), nullptr); }
    void TearDown() override { FileSystemCalls() = DefaultFileSystemCalls(); }

    TTarWriter::TCallbacks Callbacks()
    {
        TTarWriter::TCallbacks callbacks;
        callbacks.askQuestion = [this](const std::string& message, const std::string&,
                                       const TFileSourceOperationUIResponses& responses, TFileSourceOperationUIResponse,
                                       TFileSourceOperationUIResponse)
        {
            asked.push_back(message);
            return next < answers.size() ? answers[next++] : responses.back();
        };
        callbacks.abortOperation = [] { throw TStopped{}; };
        callbacks.checkOperationState = [this]
        {
            if (stopAfter >= 0 && ++checks > stopAfter)
                throw TStopped{};
        };
        callbacks.updateStatistics = [](TFileSourceCopyOperationStatistics&) {};
        return callbacks;
    }
    // The files named, as the packing list holds them, below the source folder.
    std::unique_ptr<TFiles> List(const std::vector<std::string>& names)
    {
        auto files = std::make_unique<TFiles>(source);
        for (const std::string& name : names)
            files->Add(FileFromDisk(source + name));
        return files;
    }
    bool Write(const TFiles& files, const std::string& tar)
    {
        TTarWriter writer(tar, Callbacks());
        TFileSourceCopyOperationStatistics statistics;
        return writer.ProcessTree(files, statistics);
    }

    TestFolder folder;
    const std::string source = folder / "src\\";
    std::vector<std::string> asked;
    std::vector<TFileSourceOperationUIResponse> answers;
    size_t next = 0;
    int stopAfter = -1;
    int checks = 0;
};

TEST_F(TarWriterTest, BlocksOfFilesFoldersAndTheEnd)
{
    ::CreateDirectoryW(Wide(source + "docs").c_str(), nullptr);
    WriteFileBytes(source + "empty.txt", "");
    WriteFileBytes(source + "docs\\b513.bin", std::string(513, 'b'));
    struct Case
    {
        std::vector<std::string> names;
        size_t bytes;
    };
    const Case cases[] = {
        {{}, 1024},
        {{"empty.txt"}, 512 + 1024},
        {{"docs\\b513.bin"}, 512 + 1024 + 1024},
        {{"docs"}, 512 + 1024},
    };
    for (const Case& c : cases)
    {
        const std::string tar = folder / "t.tar";
        ASSERT_TRUE(Write(*List(c.names), tar));
        const std::string bytes = ReadFileBytes(tar);
        EXPECT_EQ(bytes.size(), c.bytes) << c.names.size();
        EXPECT_EQ(bytes.substr(bytes.size() - 1024), std::string(1024, '\0'));
    }
    const std::vector<TRead> read = ReadTar(ReadFileBytes(folder / "t.tar"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, "docs");
    EXPECT_TRUE(read[0].directory);
    ASSERT_TRUE(Write(*List({"docs\\b513.bin"}), folder / "t.tar"));
    const std::string bytes = ReadFileBytes(folder / "t.tar");
    EXPECT_EQ(bytes.substr(512, 513), std::string(513, 'b'));
    EXPECT_EQ(bytes.substr(1025, 511), std::string(511, '\0'));
}

TEST_F(TarWriterTest, AFileThatEndsEarlyIsPaddedAndLaterEntriesStayAligned)
{
    WriteFileBytes(source + "short.bin", std::string(5000, 's'));
    WriteFileBytes(source + "after.txt", "after");
    FileSystemCalls().FileRead = &ShortRead;
    s_shortRead = 0;
    answers = {fsourSkip};
    ASSERT_TRUE(Write(*List({"short.bin", "after.txt"}), folder / "t.tar"));
    EXPECT_EQ(asked.size(), 1u) << "the read error is told";
    const std::vector<TRead> read = ReadTar(ReadFileBytes(folder / "t.tar"));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].size, 5000u);
    EXPECT_EQ(read[0].data, std::string(100, 's') + std::string(4900, '\0'));
    EXPECT_EQ(read[1].name, "after.txt");
    EXPECT_EQ(read[1].data, "after");

    // Abort instead: no tar is left.
    s_shortRead = 0;
    answers = {fsourAbort};
    next = 0;
    EXPECT_THROW(Write(*List({"short.bin", "after.txt"}), folder / "u.tar"), TStopped);
    EXPECT_EQ(::GetFileAttributesW(Wide(folder / "u.tar").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(TarWriterTest, AStopInTheMiddleDeletesTheTar)
{
    WriteFileBytes(source + "big.bin", std::string(3 << 20, 'g'));
    WriteFileBytes(source + "more.bin", "more");
    stopAfter = 1;
    EXPECT_THROW(Write(*List({"big.bin", "more.bin"}), folder / "t.tar"), TStopped);
    EXPECT_EQ(::GetFileAttributesW(Wide(folder / "t.tar").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(TarWriterTest, LinksAreNamedAndOtherReparsePointsArePlainEntries)
{
    const std::string longName = "link" + std::string(120, 'l');
    ::CreateDirectoryW(Wide(source + longName).c_str(), nullptr);
    ::CreateDirectoryW(Wide(source + "linkj").c_str(), nullptr);
    WriteFileBytes(source + "tagged.txt", "tagged");
    FileSystemCalls().FindFirst = &FakeFindFirst;
    FileSystemCalls().ReadLinkTarget = &FakeReadLink;
    s_linkTarget = "C:\\" + std::string(130, 't');
    auto files = std::make_unique<TFiles>(source);
    for (const std::string& name : {longName, std::string("linkj"), std::string("tagged.txt")})
        files->Add(FileFromDisk(source + name));
    ASSERT_TRUE(Write(*files, folder / "t.tar"));
    const std::string bytes = ReadFileBytes(folder / "t.tar");
    // K group (2 blocks), L group (2 blocks), header; the junction's K group and header; the file.
    EXPECT_EQ(bytes[156], 'K');
    EXPECT_EQ(bytes[2 * 512 + 156], 'L');
    EXPECT_EQ(bytes[4 * 512 + 156], '2');
    EXPECT_EQ(bytes[5 * 512 + 156], 'K');
    EXPECT_EQ(bytes.substr(7 * 512, 6), "linkj/");
    EXPECT_EQ(bytes[7 * 512 + 156], '2');
    EXPECT_EQ(bytes.substr(7 * 512 + 124, 12), std::string("00000000000\0", 12));
    EXPECT_EQ(bytes.substr(7 * 512 + 157, 100), s_linkTarget.substr(0, 100));
    EXPECT_EQ(bytes[8 * 512 + 156], '0') << "a tag that is no name surrogate: the file itself";
    EXPECT_EQ(bytes.substr(9 * 512, 6), "tagged");
}

// Writes a tree GNU tar then lists and extracts (tar-writer-check.sh); skipped without the folder.
TEST_F(TarWriterTest, WritesWhatGnuTarReads)
{
    char* where = std::getenv("RAVLEN_TAR_CHECK_DIR");
    if (where == nullptr)
        GTEST_SKIP() << "run by tar-writer-check.sh";
    const std::string out = std::string(where) + "\\";
    const std::string tree = out + "tree\\";
    ::CreateDirectoryW(Wide(tree).c_str(), nullptr);
    ::CreateDirectoryW(Wide(tree + "docs").c_str(), nullptr);
    WriteFileBytes(tree + "docs\\readme.txt", "read me\n");
    WriteFileBytes(tree + "b513.bin", std::string(513, 'b'));
    WriteFileBytes(tree + "empty.txt", "");
    const std::string longName(101, 'n');
    WriteFileBytes(tree + longName, "long name\n");
    auto files = std::make_unique<TFiles>(tree);
    for (const std::string& name : {std::string("b513.bin"), std::string("empty.txt"), longName, std::string("docs"),
                                    std::string("docs\\readme.txt")})
        files->Add(FileFromDisk(tree + name));
    ASSERT_TRUE(Write(*files, out + "written.tar"));
}

} // namespace
} // namespace filesources
