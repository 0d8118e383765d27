// Our ZIP-family packer library, loaded through the host: what it lists of archives made by Debian's
// zip and GNU tar, what it packs, how it takes damaged and hostile archives, and its switches.
#include "ArchiveTestPaths.h"
#include "TestData.h"
#include "config/ConfigPaths.h"
#include "filesources/archives/WcxModule.h"
#include "filesources/archives/zipfamily/Tar.h"
#include "filesources/archives/zipfamily/Zip.h"
#include "filesources/plugins/ExtensionApi.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace filesources
{
namespace
{

using archivestest::Fixture;
using archivestest::ProgramFolder;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;

// One row of a listing, whether it came from a tool's text, from the packer or from a test's
// expectation. A failure travels as a row too: its name is the text "error 12" and its size 0, so
// a single vector comparison checks entries and errors together. A size of -1 stands for one the
// packer does not know yet.
struct Listed
{
    std::string name; // '/'-separated, folders with a trailing '/'
    int64_t size;
    bool operator==(const Listed&) const = default;
};

// googletest picks this up through the namespace when a comparison fails, and the damaged-archive
// test uses the same text to compare a first row, so the form "name size" with one space matters
// to both.
std::ostream& operator<<(std::ostream& out, const Listed& entry)
{
    return out << entry.name << " " << entry.size;
}

// What zipinfo -l or tar -tv printed: the name and size of each line.
std::vector<Listed> ToolListing(const std::string& fileName, bool zipinfo)
{
    // A file that cannot be opened yields no lines and so an empty listing, not an error; a caller
    // that needs the file has to check for that.
    std::ifstream file(Wide(fileName).c_str());
    std::vector<Listed> listed;
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream words(line);
        std::string perms, field;
        words >> perms;
        // Entry lines are told from headings and totals by their first word: ten characters such
        // as "-rw-r--r--" or "drwxr-xr-x". A blank line leaves the word empty and is passed over,
        // and so is a line for a link, which starts with 'l'.
        if (perms.size() != 10 || (perms[0] != '-' && perms[0] != 'd'))
            continue;
        int64_t size = 0;
        // Both tools print the size after a few words that differ. zipinfo gives permissions,
        // version, system, size; tar gives permissions, owner/group, size. Skipping two words or
        // one therefore lands on the size in either case.
        const int skip = zipinfo ? 2 : 1; // version and system, or the owner
        for (int i = 0; i < skip; ++i)
            words >> field;
        words >> size;
        for (int i = 0; i < (zipinfo ? 5 : 2); ++i) // flags, packed size, method, date, time; date, time
            words >> field;
        std::string name;
        // The rest of the line is the name, taken whole so that spaces inside it survive; std::ws
        // drops just the blanks in front of it, which a plain getline would keep.
        std::getline(words >> std::ws, name);
        listed.push_back({name, size});
    }
    return listed;
}

// Keeps what the tests share: a temporary folder, a way to load the library with given settings,
// and two loops that drive it as a host does, one to list and one to test or extract. A test's own
// module is a local variable, so it is gone before the folder is.
class ZipFamilyPackerTest : public ::testing::Test
{
protected:
    // The settings folder is a global that Load points at the temporary folder. It is saved here
    // and put back in TearDown, or later tests in the same process would look in a folder that no
    // longer belongs to them.
    void SetUp() override { m_configDir = config::ConfigDir; }
    void TearDown() override { config::ConfigDir = m_configDir; }

    // A fresh copy of the library each time, so its settings are read anew.
    std::unique_ptr<TWcxModule> Load(const std::string& settings = {})
    {
        // Windows hands back the module already in memory when the same path is loaded twice, with
        // its globals as they were. The counter gives each copy its own file name, zip1.wcx64,
        // zip2.wcx64 and so on, so every load starts from fresh state.
        const std::string copy = folder / ("zip" + std::to_string(++m_copies) + ".wcx64");
        EXPECT_TRUE(
            ::CopyFileW(Wide(ProgramFolder() + "plugins\\wcx\\zip\\zip.wcx64").c_str(), Wide(copy).c_str(), FALSE));
        // Folder and wcx.ini have to be in place before LoadModule. The file is written even when
        // the settings are empty, which wipes out what an earlier Load in the same test left
        // there.
        config::ConfigDir = folder.Path();
        WriteFileBytes(folder / "wcx.ini", settings);
        auto module = std::make_unique<TWcxModule>();
        // EXPECT rather than ASSERT, since googletest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(module->LoadModule(copy));
        return module;
    }

    // Every entry, or the first error code as a name "error <code>".
    static std::vector<Listed> List(TWcxModule& module, const std::string& archive)
    {
        // Starts at a value that is neither success nor one of the codes the tests expect, so a
        // failed open that set no code would show as "open error -1".
        int32_t result = -1;
        const wcx::THandle handle = module.OpenArchive(archive, wcx::kOpenList, result);
        if (handle == nullptr)
            return {{"open error " + std::to_string(result), 0}};
        std::vector<Listed> listed;
        std::unique_ptr<TWCXHeader> header;
        int32_t code = 0;
        // A reader that never ends would otherwise fill the memory.
        while (listed.size() < 1000 && (code = module.ReadHeader(handle, header)) == 0)
        {
            // The packer reports names with backslashes and marks folders by attribute 0x10,
            // FILE_ATTRIBUTE_DIRECTORY, while the Unix tools print slashes and end a folder with
            // one. Turning the former into the latter makes "sub" with the attribute equal to the
            // tool's "sub/".
            std::string name = header->FileName;
            for (char& c : name)
                if (c == '\\')
                    c = '/';
            if ((header->FileAttr & 0x10) != 0)
                name += '/';
            listed.push_back({name, header->UnpSize});
            // Each header has to be followed by a ProcessFile call before the next can be read;
            // skipping moves past the data without unpacking it for the caller. The result is not
            // looked at here, so a fault shows in the listing when ReadHeader returns it.
            module.ProcessFile(handle, wcx::kSkip, "", "");
        }
        // Anything but the regular end becomes a last row, after the entries that were read.
        // Hitting the limit of 1000 counts as well: the loop then stops with the code still 0 from
        // the last header, and the row says "error 0", which no expected listing contains.
        if (code != wcx::kEndArchive)
            listed.push_back({"error " + std::to_string(code), 0});
        module.CloseArchive(handle);
        return listed;
    }

    // Tests (no destination) or extracts every entry into `target`; the first failing code, else 0.
    static int32_t Process(TWcxModule& module, const std::string& archive, const std::string& target)
    {
        int32_t result = -1;
        const wcx::THandle handle = module.OpenArchive(archive, wcx::kOpenExtract, result);
        if (handle == nullptr)
            return result;
        std::unique_ptr<TWCXHeader> header;
        int32_t code = 0;
        while ((code = module.ReadHeader(handle, header)) == 0)
        {
            // An empty target selects testing, where folders go through the packer like files.
            // When extracting, the caller makes the folder itself and skips the entry.
            // CreateDirectoryW makes one level and fails harmlessly on a folder that exists, so
            // parents have to come before what lies in them. The target is joined by plain
            // concatenation and must end with a backslash.
            if (target.empty())
                code = module.ProcessFile(handle, wcx::kTest, "", "");
            else if ((header->FileAttr & 0x10) != 0)
            {
                ::CreateDirectoryW(Wide(target + header->FileName).c_str(), nullptr);
                code = module.ProcessFile(handle, wcx::kSkip, "", "");
            }
            else
                code = module.ProcessFile(handle, wcx::kExtract, "", target + header->FileName);
            if (code != 0)
                break;
        }
        module.CloseArchive(handle);
        // The loop ends on a ReadHeader code or on the first failing ProcessFile, and both arrive
        // here in the same variable. The regular end is the one ReadHeader code that means
        // success, so it alone is turned into 0.
        return code == wcx::kEndArchive ? 0 : code;
    }

    // Path() ends with a backslash, which the tests rely on when they append a name to it
    // directly.
    TestFolder folder;

private:
    std::string m_configDir;
    int m_copies = 0;
};

// The expected rows come from the text the Debian tools printed for the same archives, so packer
// and tools are compared entry by entry, order included. The zip is then extracted to check the
// bytes, which a listing does not show.
TEST_F(ZipFamilyPackerTest, ListsWhatDebiansZipAndTarList)
{
    const auto module = Load();
    for (const char* archive : {"debian.zip", "debian.tar"})
    {
        SCOPED_TRACE(archive);
        // Index 7 is the first letter after "debian.", so 'z' means the zip: its listing was saved
        // as debian.zip.zipinfo and needs the zipinfo layout, while debian.tar.list needs the tar
        // layout.
        const std::vector<Listed> expected =
            ToolListing(Fixture(std::string(archive) + (archive[7] == 'z' ? ".zipinfo" : ".list")), archive[7] == 'z');
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(List(*module, Fixture(archive)), expected);
        EXPECT_EQ(Process(*module, Fixture(archive), ""), 0);
    }
    const std::string target = folder / "out\\";
    ::CreateDirectoryW(Wide(target).c_str(), nullptr);
    EXPECT_EQ(Process(*module, Fixture("debian.zip"), target), 0);
    EXPECT_EQ(ReadFileBytes(target + "stored.txt"), "stored bytes\n");
    EXPECT_EQ(ReadFileBytes(target + "deflated.txt"), std::string(20000, 'a'));
    EXPECT_EQ(ReadFileBytes(target + "empty.txt"), "");
    // The bytes C3 BC C3 9F are the UTF-8 form of two non-ASCII letters. The literal is split
    // because a hex escape takes every hex digit that follows: without the break, the 'e' of
    // "e.txt" would become part of \x9f. The same split appears wherever this name is used.
    EXPECT_EQ(ReadFileBytes(target + "gr\xc3\xbc\xc3\x9f"
                                     "e.txt"),
              "umlaut\n");
    EXPECT_EQ(ReadFileBytes(target + "folder\\inner\\note.txt"), "inner file\n");
    EXPECT_TRUE(module->CanYouHandleThisFile(Fixture("debian.tar")));
    // The saved zipinfo text has "zip" in its name but is no archive.
    EXPECT_FALSE(module->CanYouHandleThisFile(Fixture("debian.zip.zipinfo")));
}

// Five compressed forms hold the same tar, so one expected listing serves them all. After them
// come single compressed files, which list as one entry named after the archive without its last
// suffix, then truncated data, and then zips whose entries use newer methods.
TEST_F(ZipFamilyPackerTest, ReadsTheTarThroughEveryCompressorAndSingleCompressedFiles)
{
    const auto module = Load();
    const std::vector<Listed> expected = ToolListing(Fixture("debian.tar.list"), false);
    for (const char* archive : {"debian.tgz", "debian.tar.bz2", "debian.txz", "debian.tlz", "debian.tar.zst"})
    {
        SCOPED_TRACE(archive);
        EXPECT_EQ(List(*module, Fixture(archive)), expected);
        EXPECT_EQ(Process(*module, Fixture(archive), ""), 0);
        EXPECT_TRUE(module->CanYouHandleThisFile(Fixture(archive)));
    }
    for (const char* archive : {"note.txt.bz2", "note.txt.xz", "note.txt.zst", "note.txt.lzma"})
    {
        SCOPED_TRACE(archive);
        // Their size is known only once they are unpacked.
        EXPECT_EQ(List(*module, Fixture(archive)), (std::vector<Listed>{{"note.txt", -1}}));
        const std::string target = folder / (std::string(archive) + ".out\\");
        ::CreateDirectoryW(Wide(target).c_str(), nullptr);
        EXPECT_EQ(Process(*module, Fixture(archive), target), 0);
        EXPECT_EQ(ReadFileBytes(target + "note.txt"), "one compressed file\n");
    }
    // A compressed file cut short, or another compressor's data under a name, is an error.
    for (const char* name : {"debian.txz", "debian.tar.bz2", "debian.tar.zst", "note.txt.xz"})
    {
        SCOPED_TRACE(name);
        const std::string bytes = ReadFileBytes(Fixture(name));
        // The half is written under the full name, so the suffix still announces the right format
        // and the shortened data alone causes the failure. Testing has to reach that point, which
        // is why Process is called and not List.
        WriteFileBytes(folder / name, bytes.substr(0, bytes.size() / 2));
        EXPECT_EQ(Process(*module, folder / name, ""), 12);
    }
    // "zipx" entries packed with bzip2 (by zip), xz and zstd.
    EXPECT_EQ(List(*module, Fixture("methods-bzip2.zipx")), (std::vector<Listed>{{"deflated.txt", 20000}}));
    EXPECT_EQ(List(*module, Fixture("methods.zipx")),
              (std::vector<Listed>{{"method95.txt", 20000}, {"method93.txt", 20000}}));
    for (const char* archive : {"methods-bzip2.zipx", "methods.zipx"})
    {
        SCOPED_TRACE(archive);
        const std::string target = folder / (std::string(archive) + ".out\\");
        ::CreateDirectoryW(Wide(target).c_str(), nullptr);
        EXPECT_EQ(Process(*module, Fixture(archive), target), 0);
        for (const std::string& name : testing_support::ListFolder(target))
            EXPECT_EQ(ReadFileBytes(target + name), std::string(20000, 'a')) << name;
    }
    // bzip2 data under an xz name still gives the full listing, so a wrong suffix does not make an
    // archive unreadable.
    WriteFileBytes(folder / "bzip2.txz", ReadFileBytes(Fixture("debian.tar.bz2")));
    EXPECT_EQ(List(*module, folder / "bzip2.txz"), expected) << "the content decides the compressor";
}

// Builds a zip in memory with the library's own writer. Names go in exactly as given,
// "../escape.txt" included, which lets a test make archives that packing real files from a folder
// would not yield. An entry's stream needs to live just as long as its AddFile call. Finish must
// come before the bytes are taken, as a zip without its closing directory cannot be opened.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& files)
{
    zipfamily::TStringSink out;
    zipfamily::TZipWriter zip(out);
    for (const auto& [name, bytes] : files)
    {
        zipfamily::TMemoryStream in(bytes.data(), bytes.size());
        zip.AddFile(name, 0x58650000, in, bytes.size());
    }
    zip.Finish();
    return out.bytes;
}

// Each case is listed, tested and extracted, and whatever the outcome, the target folder must be
// empty afterwards. That covers both a file that fails midway, which has to be removed again, and
// a name that points outside the target, which must never be created.
TEST_F(ZipFamilyPackerTest, DamagedAndHostileArchivesGiveErrorsAndWriteNothing)
{
    const auto module = Load();
    const std::string good = MakeZip({{"a.txt", std::string(5000, 'x')}});
    // The directory's CRC no longer matches the data.
    std::string flipped = good;
    // In a directory header the CRC follows a 4-byte signature and six 2-byte fields: version made
    // by, version needed, flags, method, time and date. 4 + 6 * 2 = 16. XOR with a non-zero value
    // is certain to change the byte, and name and size stay intact, so listing works and only the
    // data check fails.
    flipped[good.find("PK\x01\x02") + 16] ^= 0x55;
    zipfamily::TStringSink tarBytes;
    {
        zipfamily::TTarWriter tar(tarBytes);
        zipfamily::TMemoryStream in("x", 1);
        // The tar writer takes name, time, size and then the stream, whereas the zip writer's
        // AddFile takes the stream before the size. The 0 here is the time and the 1 the length of
        // "x".
        tar.AddFile("../../escape.txt", 0, 1, in);
        tar.Finish();
    }
    const struct
    {
        const char* name;
        // Bytes may hold zeros, hence std::string and, for cut.tgz, an explicit length of 10. That
        // case is a bare gzip header with no data after it. cut.zip loses its last 30 bytes: the
        // closing record without a comment takes 22 of them, and the other 8 come off the end of
        // the directory.
        std::string bytes;
        // "open error" means that OpenArchive refused the file, while plain "error" means that it
        // opened and reading the first header failed. cut.tgz is of the second kind, because its
        // header is valid and the missing data shows only on reading.
        std::string listed; // first line of the listing
        // Testing and extracting differ for the unsafe names: their data is sound, so testing
        // gives 0, and extraction alone is refused, with 12.
        int32_t tested;
        int32_t extracted;
    } cases[] = {
        {"cut.zip", good.substr(0, good.size() - 30), "open error 14", 14, 14},
        {"flipped.zip", flipped, "a.txt 5000", 13, 13},
        {"garbage.zip", std::string(300, 'G'), "open error 14", 14, 14},
        // Unsafe names are listed as they are, for the host to refuse them one by one and keep the
        // rest; the packer itself never writes them.
        {"escape.zip", MakeZip({{"../escape.txt", "x"}}), "../escape.txt 1", 0, 12},
        {"drive.zip", MakeZip({{"C:/Windows/escape.txt", "x"}}), "C:/Windows/escape.txt 1", 0, 12},
        {"absolute.zip", MakeZip({{"/escape.txt", "x"}}), "/escape.txt 1", 0, 12},
        {"escape.tar", tarBytes.bytes, "../../escape.txt 1", 0, 12},
        {"empty.gz", "", "open error 14", 14, 14},
        {"cut.tgz", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10), "error 12", 12, 12},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string archive = folder / c.name;
        WriteFileBytes(archive, c.bytes);
        const std::vector<Listed> listed = List(*module, archive);
        ASSERT_FALSE(listed.empty());
        // The row is printed with its size, so a refused file reads "open error 14 0". Comparing
        // as many characters as the case gives leaves that trailing size out and still checks a
        // full "a.txt 5000".
        std::ostringstream first;
        first << listed[0];
        EXPECT_EQ(first.str().substr(0, c.listed.size()), c.listed);
        const std::string target = folder / (std::string(c.name) + ".out\\");
        ::CreateDirectoryW(Wide(target).c_str(), nullptr);
        EXPECT_EQ(Process(*module, archive, ""), c.tested);
        EXPECT_EQ(Process(*module, archive, target), c.extracted);
        EXPECT_TRUE(testing_support::ListFolder(target).empty()) << "a file that fails is removed";
    }
    // ReadFileBytes gives "<missing>" for a file that is not there. From the target
    // escape.zip.out, one ".." leads to the test folder, and the two in escape.tar lead to its
    // parent. Both places are checked, the second by dropping the backslash that ends Path() and
    // going up one level.
    EXPECT_EQ(ReadFileBytes(folder / "escape.txt"), "<missing>");
    EXPECT_EQ(ReadFileBytes(folder.Path().substr(0, folder.Path().size() - 1) + "\\..\\escape.txt"), "<missing>");
}

// With RAVLEN_PACK_CHECK_DIR set (tests/filesources/archives/debian-tools-check.sh), the sources and
// the archives go there for Debian's unzip and tar to check.
TEST_F(ZipFamilyPackerTest, PacksZipTarGzAndGzFromMemory)
{
    const auto module = Load();
    const char* checkDir = std::getenv("RAVLEN_PACK_CHECK_DIR");
    // With the variable set, the archives outlive the test for other tools to read; otherwise they
    // go into the temporary folder. Either way the value ends with a backslash.
    const std::string out = checkDir != nullptr ? std::string(checkDir) + "\\" : folder.Path();
    const std::string source = out + "source\\";
    ::CreateDirectoryW(Wide(source).c_str(), nullptr);
    ::CreateDirectoryW(Wide(source + "sub").c_str(), nullptr);
    // Steps of 7919 leave 15 modulo 26, and 15 shares no factor with 26, so the text runs through
    // all 26 letters, beginning a, p, e, before it repeats. The largest product, 299999 * 7919, is
    // about 2.38 billion and fits in 32 unsigned bits. The result is large enough to need many
    // buffers and is easy to compress.
    std::string big;
    for (uint32_t i = 0; i < 300000; ++i)
        big += static_cast<char>('a' + (i * 7919u) % 26);
    WriteFileBytes(source + "big.bin", big);
    WriteFileBytes(source + "empty.txt", "");
    WriteFileBytes(source + "sub\\gr\xc3\xbc\xc3\x9f"
                            "e.txt",
                   "umlaut\n");
    // The list of names to pack puts a zero byte after each one, and a folder ends with a
    // backslash. The zeros are appended as characters because a string literal with zeros inside
    // would be cut at the first when turned into a std::string.
    const std::string list = std::string("big.bin") + '\0' + "empty.txt" + '\0' + "sub\\" + '\0' +
                             "sub\\gr\xc3\xbc\xc3\x9f"
                             "e.txt" +
                             '\0';
    // Packing into an archive that exists adds to it, so one left by an earlier run in the check
    // folder has to be deleted before each pack, or the listing would not be that of a new
    // archive.
    for (const char* name : {"packed.zip", "packed.tar.gz", "packed.tar"})
    {
        SCOPED_TRACE(name);
        ::DeleteFileW(Wide(out + name).c_str());
        ASSERT_EQ(module->PackFiles(out + name, "", source, list, wcx::kPackSavePaths), 0);
        EXPECT_EQ(List(*module, out + name), (std::vector<Listed>{{"big.bin", 300000},
                                                                  {"empty.txt", 0},
                                                                  {"sub/", 0},
                                                                  {"sub/gr\xc3\xbc\xc3\x9f"
                                                                   "e.txt",
                                                                   7}}));
        const std::string target = folder / (std::string(name) + ".out\\");
        ::CreateDirectoryW(Wide(target).c_str(), nullptr);
        EXPECT_EQ(Process(*module, out + name, target), 0);
        EXPECT_EQ(ReadFileBytes(target + "big.bin"), big);
        EXPECT_EQ(ReadFileBytes(target + "sub\\gr\xc3\xbc\xc3\x9f"
                                         "e.txt"),
                  "umlaut\n");
        if (std::string(name) != "packed.zip")
        {
            // Packed again into the tar that now exists: each entry replaced, none twice.
            const std::vector<Listed> first = List(*module, out + name);
            EXPECT_EQ(module->PackFiles(out + name, "", source, list, wcx::kPackSavePaths), 0);
            EXPECT_EQ(List(*module, out + name), first);
        }
    }
    // A zip that exists takes new entries beside its own; one of the same name replaces the old.
    const std::string updated = folder / "updated.zip";
    ::CopyFileW(Wide(out + "packed.zip").c_str(), Wide(updated).c_str(), FALSE);
    WriteFileBytes(folder / "added.txt", "added");
    WriteFileBytes(folder / "empty.txt", "no longer empty");
    ASSERT_EQ(module->PackFiles(updated, "", folder.Path(), std::string("added.txt") + '\0' + "empty.txt" + '\0',
                                wcx::kPackSavePaths),
              0);
    // Order shows how the update works: the old empty.txt is gone from second place, the entries
    // that stay keep their sequence, and the new ones follow in the order of the list. The size 15
    // is the length of "no longer empty", where the old entry had 0.
    EXPECT_EQ(List(*module, updated), (std::vector<Listed>{{"big.bin", 300000},
                                                           {"sub/", 0},
                                                           {"sub/gr\xc3\xbc\xc3\x9f"
                                                            "e.txt",
                                                            7},
                                                           {"added.txt", 5},
                                                           {"empty.txt", 15}}));
    const std::string unpacked = folder / "updated.out\\";
    ::CreateDirectoryW(Wide(unpacked).c_str(), nullptr);
    EXPECT_EQ(Process(*module, updated, unpacked), 0) << "every CRC checks";
    EXPECT_EQ(ReadFileBytes(unpacked + "big.bin"), big);
    EXPECT_EQ(ReadFileBytes(unpacked + "empty.txt"), "no longer empty");
    // Without paths, under a sub-path of the archive.
    ::DeleteFileW(Wide(out + "flat.zip").c_str());
    // Without kPackSavePaths the "sub" part of the source name is dropped, and the second argument
    // goes in front of what is left, so the entry is named inside/ plus the bare file name.
    ASSERT_EQ(module->PackFiles(out + "flat.zip", "inside", source,
                                std::string("sub\\gr\xc3\xbc\xc3\x9f"
                                            "e.txt") +
                                    '\0',
                                0),
              0);
    EXPECT_EQ(List(*module, out + "flat.zip"), (std::vector<Listed>{{"inside/gr\xc3\xbc\xc3\x9f"
                                                                     "e.txt",
                                                                     7}}));
    // A .gz holds one file and the list names four entries. The refusal must come without leaving
    // an archive behind.
    EXPECT_EQ(module->PackFiles(folder / "two.gz", "", source, list, 0), wcx::kTooManyFiles);
    EXPECT_EQ(ReadFileBytes(folder / "two.gz"), "<missing>");

    // The host streams a tar into the packer's memory pack, as the tar writer does.
    zipfamily::TStringSink tar;
    {
        zipfamily::TTarWriter writer(tar);
        zipfamily::TMemoryStream in(big.data(), big.size());
        // The name has 9 + 120 + 4 = 133 characters, over the 100 that a tar header's name field
        // holds. Splitting at the slash does not help, since 124 would remain, so the entry has to
        // carry its long name in another way and the listing below must still show it whole.
        writer.AddFile("streamed/" + std::string(120, 'L') + ".bin", 1700000000, big.size(), in);
        writer.Finish();
    }
    // These members are function pointers looked up in the library. Checking with ASSERT ends the
    // test here instead of calling through null further down.
    ASSERT_NE(module->PackToMem, nullptr);
    // Nothing is written under this name by the packer; its suffix chooses the compression of the
    // stream.
    const wcx::THandle pack = module->StartMemPack(wcx::kMemPackWantHeaders, "memory.tgz");
    ASSERT_NE(pack, nullptr);
    std::string gz;
    std::vector<char> buffer(4096);
    size_t offset = 0;
    int32_t result = 0;
    // Input and output move at their own pace. A call offers up to 10000 bytes and room for 4096,
    // and reports how many it took and wrote; either count may be 0. Once all input is taken the
    // chunk is 0, which tells the packer that no more will come, and the loop goes on collecting
    // output until it reports that it is done.
    do
    {
        int32_t taken = 0, written = 0, seekBy = 0;
        const auto remaining = static_cast<int32_t>(tar.bytes.size() - offset);
        const int32_t chunk = std::min(remaining, 10000);
        result = module->PackToMem(pack, tar.bytes.data() + offset, chunk, &taken, buffer.data(),
                                   static_cast<int32_t>(buffer.size()), &written, &seekBy);
        // Codes from 2 upward are errors, and the test stops at once because the loop would
        // otherwise wait for an end that does not come.
        ASSERT_LT(result, 2);
        // Output beyond ten times the input can only mean a packer that keeps writing without
        // finishing; this bound ends the loop before the memory fills.
        ASSERT_LT(gz.size(), 10 * tar.bytes.size())
            << "taken " << taken << " written " << written << " offset " << offset;
        // The output is only ever appended to a string, so a request to move back and rewrite
        // earlier bytes could not be honoured.
        EXPECT_EQ(seekBy, 0);
        offset += static_cast<size_t>(taken);
        gz.append(buffer.data(), static_cast<size_t>(written));
    } while (result != wcx::kMemPackDone);
    EXPECT_EQ(offset, tar.bytes.size());
    EXPECT_EQ(module->DoneMemPack(pack), 0);
    WriteFileBytes(out + "memory.tgz", gz);
    EXPECT_EQ(List(*module, out + "memory.tgz"),
              (std::vector<Listed>{{"streamed/" + std::string(120, 'L') + ".bin", 300000}}));
}

// Every type the pack dialog offers of this packer (its default rows that can create), packed and read
// back here; debian-tools-check.sh reads the same files with tar, gzip, bzip2, xz and zstd.
TEST_F(ZipFamilyPackerTest, PacksEveryTypeTheDialogOffers)
{
    const auto module = Load();
    const char* checkDir = std::getenv("RAVLEN_PACK_CHECK_DIR");
    const std::string out = checkDir != nullptr ? std::string(checkDir) + "\\types\\" : folder / "types\\";
    const std::string source = out + "tree\\";
    ::CreateDirectoryW(Wide(out).c_str(), nullptr);
    ::CreateDirectoryW(Wide(source).c_str(), nullptr);
    ::CreateDirectoryW(Wide(source + "sub").c_str(), nullptr);
    std::string big;
    for (uint32_t i = 0; i < 300000; ++i)
        big += static_cast<char>('a' + (i * 7919u) % 26);
    WriteFileBytes(source + "big.bin", big);
    WriteFileBytes(source + "sub\\note.txt", "one compressed file\n");
    const std::string list = std::string("big.bin") + '\0' + "sub\\" + '\0' + "sub\\note.txt" + '\0';
    // The size 20 is the length of "one compressed file\n", newline included. Every tree archive
    // below must list exactly this, whatever its compression.
    const std::vector<Listed> tree{{"big.bin", 300000}, {"sub/", 0}, {"sub/note.txt", 20}};
    // Short and long suffixes of the same compression, such as tree.tgz and tree.tar.gz, are both
    // packed, since the packer has to recognise either from the name alone. tree.tar must stay in
    // place afterwards, because it is the input of a later step.
    for (const char* name : {"tree.zip", "tree.tar", "tree.tgz", "tree.tbz", "tree.tlz", "tree.txz", "tree.tzst",
                             "tree.tar.gz", "tree.tar.bz2", "tree.tar.lzma", "tree.tar.xz", "tree.tar.zst"})
    {
        SCOPED_TRACE(name);
        ::DeleteFileW(Wide(out + name).c_str());
        ASSERT_EQ(module->PackFiles(out + name, "", source, list, wcx::kPackSavePaths), 0);
        EXPECT_EQ(List(*module, out + name), tree);
        EXPECT_EQ(Process(*module, out + name, ""), 0);
    }
    // One file compressed as it stands.
    for (const char* name : {"big.bin.gz", "big.bin.bz2", "big.bin.lzma", "big.bin.xz", "big.bin.zst"})
    {
        SCOPED_TRACE(name);
        ::DeleteFileW(Wide(out + name).c_str());
        // The archive's name less its suffix has to be the source name, as that is what the
        // extraction below finds: big.bin.gz gives back big.bin.
        ASSERT_EQ(module->PackFiles(out + name, "", source, std::string("big.bin") + '\0', 0), 0);
        const std::string target = folder / (std::string(name) + ".out\\");
        ::CreateDirectoryW(Wide(target).c_str(), nullptr);
        EXPECT_EQ(Process(*module, out + name, target), 0);
        EXPECT_EQ(ReadFileBytes(target + "big.bin"), big);
        EXPECT_EQ(module->PackFiles(folder / ("two-" + std::string(name)), "", source, list, 0), wcx::kTooManyFiles);
    }
    // The host's "tar first" hands over the tar it wrote: it is compressed, never put in another tar.
    ::DeleteFileW(Wide(out + "tree.tar.gz").c_str());
    ::DeleteFileW(Wide(out + "tree.tar.bz2").c_str());
    // tree.tar comes from the first loop of this test. The two targets had to be deleted first,
    // because a tar packed into a compressed tar that exists is refused. Listing the tree's own
    // entries, not a single tree.tar, proves that the tar was compressed as it stood.
    for (const char* name : {"tree.tar.gz", "tree.tar.bz2"})
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(module->PackFiles(out + name, "", out, std::string("tree.tar") + '\0', 0), 0);
        EXPECT_EQ(List(*module, out + name), tree);
    }
    // A tar the host streams into the memory pack comes out compressed as the archive's name says.
    zipfamily::TStringSink streamed;
    {
        zipfamily::TTarWriter writer(streamed);
        zipfamily::TMemoryStream in(big.data(), big.size());
        writer.AddFile("streamed.bin", 1700000000, big.size(), in);
        writer.Finish();
    }
    // A null handle is how the refusal shows, and it comes at the start, before any data has been
    // handed over.
    EXPECT_EQ(module->StartMemPack(wcx::kMemPackWantHeaders, "memory.zip"), nullptr) << "no zip from memory";
    for (const char* name : {"memory.tbz", "memory.txz", "memory.tlz", "memory.tzst"})
    {
        SCOPED_TRACE(name);
        const wcx::THandle pack = module->StartMemPack(wcx::kMemPackWantHeaders, name);
        ASSERT_NE(pack, nullptr);
        std::string packed;
        std::vector<char> buffer(4096);
        size_t offset = 0;
        int32_t result = 0;
        // The same exchange as in the gzip test: take what was accepted, append what was written,
        // and keep calling with an empty chunk until the packer reports the end.
        do
        {
            int32_t taken = 0, written = 0, seekBy = 0;
            const int32_t chunk = std::min(static_cast<int32_t>(streamed.bytes.size() - offset), 10000);
            result = module->PackToMem(pack, streamed.bytes.data() + offset, chunk, &taken, buffer.data(),
                                       static_cast<int32_t>(buffer.size()), &written, &seekBy);
            ASSERT_LT(result, 2);
            ASSERT_LT(packed.size(), 10 * streamed.bytes.size());
            offset += static_cast<size_t>(taken);
            packed.append(buffer.data(), static_cast<size_t>(written));
        } while (result != wcx::kMemPackDone);
        EXPECT_EQ(module->DoneMemPack(pack), 0);
        WriteFileBytes(out + name, packed);
        EXPECT_EQ(List(*module, out + name), (std::vector<Listed>{{"streamed.bin", 300000}}));
    }
    // A failing pack leaves what was there, and a file of the name a temporary one could take.
    WriteFileBytes(folder / "kept.tar.xz", "the user's own");
    WriteFileBytes(folder / "new.zip.part", "the user's own part");
    // The existing file has the name of an xz tar but holds plain text, so it cannot be read as
    // one to add to. The pack has to fail before it touches that file.
    EXPECT_NE(module->PackFiles(folder / "kept.tar.xz", "", source, list, wcx::kPackSavePaths), 0);
    EXPECT_EQ(ReadFileBytes(folder / "kept.tar.xz"), "the user's own");
    // The source does not exist, so packing fails after the target's name is settled. Neither a
    // new.zip may appear nor the neighbour ending in .part be overwritten or removed.
    EXPECT_NE(module->PackFiles(folder / "new.zip", "", source, std::string("missing.txt") + '\0', 0), 0);
    EXPECT_EQ(ReadFileBytes(folder / "new.zip"), "<missing>");
    EXPECT_EQ(ReadFileBytes(folder / "new.zip.part"), "the user's own part");
}

// Archives Debian's zip and tar made lose the entries asked for, through every compressor; the rest
// stays byte for byte (debian-tools-check.sh has unzip and tar test what is left).
TEST_F(ZipFamilyPackerTest, DeletesEntriesFromZipsAndTars)
{
    const auto module = Load();
    ASSERT_NE(module->DeleteFilesW, nullptr);
    const char* checkDir = std::getenv("RAVLEN_PACK_CHECK_DIR");
    const std::string out = checkDir != nullptr ? std::string(checkDir) + "\\deleted\\" : folder / "deleted\\";
    ::CreateDirectoryW(Wide(out).c_str(), nullptr);
    // 60 letters for the folder, a slash, 85 letters and ".txt" make a path of 150 characters, too
    // long for the 100-byte name field of a tar header. Deleting such a file has to take its
    // long-name record along.
    const std::string longFolder(60, 'd');
    for (const char* name :
         {"debian.tar", "debian.tgz", "debian.tar.bz2", "debian.txz", "debian.tlz", "debian.tar.zst", "debian.zip"})
    {
        SCOPED_TRACE(name);
        const std::string archive = out + name;
        ::CopyFileW(Wide(Fixture(name)).c_str(), Wide(archive).c_str(), FALSE);
        std::vector<Listed> expected = List(*module, archive);
        ASSERT_GT(expected.size(), 2u);
        const bool zip = std::string(name) == "debian.zip";
        // A file by its name, and a folder with everything below it; in the tars a file of a long name
        // (with its long-name record) beside its folder.
        const std::string deleteList =
            zip ? std::string("deflated.txt") + '\0' + "folder\\*.*" + '\0'
                : std::string("stored.txt") + '\0' + longFolder + "\\" + std::string(85, 'n') + ".txt" + '\0';
        // The expectation is the listing from before the deletion with the same entries taken out.
        // "folder\*.*" removes the folder itself and all below it, hence the test for the prefix
        // "folder/". In the tars the long folder with its slash has 61 characters, so "longer than
        // 61" picks the file inside it and keeps the folder.
        std::erase_if(expected,
                      [&](const Listed& entry)
                      {
                          return zip ? entry.name == "deflated.txt" || entry.name.rfind("folder/", 0) == 0
                                     : entry.name == "stored.txt" || entry.name.size() > longFolder.size() + 1;
                      });
        // Names in the delete list use backslashes and end with a zero byte each, the same form
        // that PackFiles takes.
        EXPECT_EQ(module->DeleteFiles(archive, deleteList), 0);
        EXPECT_EQ(List(*module, archive), expected);
        EXPECT_EQ(Process(*module, archive, ""), 0) << "what stays is whole";
    }
    // Seven archives were copied in and changed in place, so seven names is exactly what may be
    // there.
    EXPECT_EQ(testing_support::ListFolder(out).size(), 7u) << "no temporary file stays behind";
    // A damaged archive keeps every byte.
    const std::string cut = ReadFileBytes(Fixture("debian.zip")).substr(0, 100);
    WriteFileBytes(folder / "cut.zip", cut);
    EXPECT_NE(module->DeleteFiles(folder / "cut.zip", std::string("stored.txt") + '\0'), 0);
    EXPECT_EQ(ReadFileBytes(folder / "cut.zip"), cut);
    EXPECT_EQ(module->DeleteFiles(Fixture("note.txt.xz"), std::string("note.txt") + '\0'), wcx::kNotSupported)
        << "a single compressed file has nothing to delete from";
}

// Files added to a tar that exists: the tar is written anew through a temporary file, its entries
// copied as they were (long-name records too) but those a new file replaces, whatever the letter case,
// in the compression it had; the new entries follow, in the folder the host names.
TEST_F(ZipFamilyPackerTest, AddsToTarsThatExistInTheirOwnCompression)
{
    const auto module = Load();
    const std::string source = folder / "src\\";
    ::CreateDirectoryW(Wide(source).c_str(), nullptr);
    ::CreateDirectoryW(Wide(source + "fresh").c_str(), nullptr);
    // The capitals are deliberate: the fixtures hold stored.txt, and this file has to replace it,
    // not stand beside it.
    WriteFileBytes(source + "STORED.txt", "replaced");
    WriteFileBytes(source + "fresh\\new.txt", "new one");
    const std::string out = folder / "added\\";
    ::CreateDirectoryW(Wide(out).c_str(), nullptr);
    const std::string longFolder(60, 'd');
    // The checks that use this compare which entries exist and their sizes, not their order. Names
    // are unique in these listings, so sorting by name alone gives a definite result.
    const auto sorted = [](std::vector<Listed> listed)
    {
        std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.name < b.name; });
        return listed;
    };
    for (const char* name :
         {"debian.tar", "debian.tgz", "debian.tar.bz2", "debian.txz", "debian.tlz", "debian.tar.zst"})
    {
        SCOPED_TRACE(name);
        const std::string archive = out + name;
        ::CopyFileW(Wide(Fixture(name)).c_str(), Wide(archive).c_str(), FALSE);
        std::vector<Listed> expected = List(*module, archive);
        // The three are stored.txt, the long folder and the long-named file in it. Taking out the
        // first and adding three makes five rows after the first pack, and six after the second.
        ASSERT_EQ(expected.size(), 3u);
        std::erase_if(expected, [](const Listed& entry) { return entry.name == "stored.txt"; });
        expected.insert(expected.end(), {{"STORED.txt", 8}, {"fresh/", 0}, {"fresh/new.txt", 7}});
        EXPECT_EQ(module->PackFiles(archive, "", source,
                                    std::string("STORED.txt") + '\0' + "fresh\\" + '\0' + "fresh\\new.txt" + '\0',
                                    wcx::kPackSavePaths),
                  0);
        EXPECT_EQ(sorted(List(*module, archive)), sorted(expected));
        // Into the archive's folder of a long name, beside the entry that is there.
        EXPECT_EQ(module->PackFiles(archive, longFolder, source + "fresh\\", std::string("new.txt") + '\0', 0), 0);
        expected.push_back({longFolder + "/new.txt", 7});
        EXPECT_EQ(sorted(List(*module, archive)), sorted(expected));
        const std::string target = out + name + ".out\\";
        ::CreateDirectoryW(Wide(target).c_str(), nullptr);
        EXPECT_EQ(Process(*module, archive, target), 0);
        EXPECT_EQ(ReadFileBytes(target + "STORED.txt"), "replaced");
        EXPECT_EQ(ReadFileBytes(target + longFolder + "\\new.txt"), "new one");
        const std::string head = ReadFileBytes(archive);
        if (std::string(name) == "debian.tar")
        {
            // Offset 257 is where the tar header's magic begins, after name, mode, owner, group,
            // size, time, checksum, type and link name: 100 + 8 + 8 + 8 + 12 + 12 + 8 + 1 + 100.
            // The compressed forms are recognised by their first three bytes instead, compared
            // with those of the fixture.
            EXPECT_EQ(head.substr(257, 5), "ustar") << "a plain tar";
        }
        else
            EXPECT_EQ(head.substr(0, 3), ReadFileBytes(Fixture(name)).substr(0, 3)) << "the compression it had";
        ::DeleteFileW(Wide(target + "STORED.txt").c_str());
    }
    // A damaged tar keeps every byte, and nothing is left beside it.
    const std::string cut = ReadFileBytes(Fixture("debian.tar")).substr(0, 1000);
    WriteFileBytes(out + "cut.tar", cut);
    EXPECT_NE(module->PackFiles(out + "cut.tar", "", source, std::string("STORED.txt") + '\0', 0), 0);
    EXPECT_EQ(ReadFileBytes(out + "cut.tar"), cut);
    // A tar into a compressed tar: neither the archive nor its entries, refused as it was.
    const std::string tgz = out + "debian.tgz";
    const std::string before = ReadFileBytes(tgz);
    ::CopyFileW(Wide(Fixture("debian.tar")).c_str(), Wide(source + "inner.tar").c_str(), FALSE);
    // Packing a lone .tar to a compressed tar name means compressing that tar, which would wipe
    // out the archive already there. The refusal must leave the bytes read just before unchanged.
    EXPECT_EQ(module->PackFiles(tgz, "", source, std::string("inner.tar") + '\0', 0), wcx::kNotSupported);
    EXPECT_EQ(ReadFileBytes(tgz), before);
    // The extraction folders have ".out" in their names and are left out of the count. What
    // remains is the six archives and cut.tar.
    size_t files = 0;
    for (const std::string& entry : testing_support::ListFolder(out))
        files += entry.find(".out") == std::string::npos ? 1 : 0;
    EXPECT_EQ(files, 7u) << "no temporary file stays behind";
}

TEST_F(ZipFamilyPackerTest, SwitchesComeFromTheSettingsFileItIsHanded)
{
    // Not const, as a second module with other settings replaces it. The new copy is loaded before
    // the old one is released, which works because the two have different file names.
    auto module = Load();
    EXPECT_EQ(module->BackgroundFlags(), 7);
    EXPECT_EQ(module->GetPluginCapabilities(), wcx::kCapsNew | wcx::kCapsModify | wcx::kCapsMultiple |
                                                   wcx::kCapsDelete | wcx::kCapsMemPack | wcx::kCapsByContent |
                                                   wcx::kCapsEncrypt);
    // Refuse takes a list of formats. A refused tar fails to open with the same code as a file
    // that is no archive, while zip, which is not on the list, still shows its seven entries.
    module = Load("[ZipFamily]\r\nBackgroundFlags=1\r\nRefuse=tar, gz\r\n");
    EXPECT_EQ(module->BackgroundFlags(), 1);
    EXPECT_EQ(List(*module, Fixture("debian.tar")), (std::vector<Listed>{{"open error 14", 0}}));
    EXPECT_EQ(List(*module, Fixture("debian.zip")).size(), 7u);
}

// What the packer asked and was told through the host's callbacks, for one test.
struct TAsked
{
    std::string stored;               // what the password store holds for every archive; empty: nothing
    std::vector<std::string> answers; // the input box's answers in turn; when none are left, Cancel
    std::vector<std::string> prompts;
    std::vector<std::string> messages;
};
// The callbacks are plain functions with no argument that leads back to the test, so they reach
// its record through this pointer. It is set for the length of one test, and the callbacks
// dereference it unchecked, so they may be installed only while it is set.
TAsked* s_asked = nullptr;

// Stands in for the host's password store. It answers mode 2 alone and reports nothing found for
// other modes, for an empty store, and for a password that does not fit.
int32_t TestCryptProc(int32_t, int32_t mode, char16_t*, char16_t* password, int32_t size)
{
    if (mode != 2 || s_asked->stored.empty())
        return wcx::kNoFiles;
    const std::wstring wide = Wide(s_asked->stored);
    // The size counts the closing zero as well, so a password of nine characters needs room for
    // ten; equality already means it does not fit.
    if (static_cast<int32_t>(wide.size()) >= size)
        return wcx::kNoFiles;
    std::copy(wide.begin(), wide.end(), password);
    password[wide.size()] = 0;
    return 0;
}

// Plays the user at the input box. Each call records the prompt, then uses up one prepared answer.
// 0 stands for Cancel and is what the packer gets once the answers run out, so a packer that asks
// again and again comes to an end.
intptr_t TestInputBox(const char*, const char* prompt, uint8_t masked, char* value, int32_t size)
{
    EXPECT_EQ(masked, 1) << "a password is masked";
    s_asked->prompts.push_back(prompt);
    if (s_asked->answers.empty())
        return 0;
    const std::string answer = s_asked->answers.front();
    s_asked->answers.erase(s_asked->answers.begin());
    // snprintf keeps within the given size and always ends the text with a zero, so an answer that
    // is too long is shortened and does not run over the packer's buffer.
    std::snprintf(value, static_cast<size_t>(size), "%s", answer.c_str());
    return -1;
}

intptr_t TestMessageBox(const char* text, const char*, uint32_t)
{
    s_asked->messages.push_back(text);
    return IDOK;
}

// Made by debian-archives-check.sh with Debian's own tar, zip and 7z.
class ZipFamilyDebianArchivesTest : public ZipFamilyPackerTest
{
protected:
    void SetUp() override
    {
        ZipFamilyPackerTest::SetUp();
        const char* dir = std::getenv("RAVLEN_DEBIAN_ARCHIVES");
        // Skipping returns from SetUp before the pointer is set. The test body does not run then,
        // but TearDown does, so it has to cope with a half-finished setup; clearing a null pointer
        // and restoring the folder both do.
        if (dir == nullptr)
            GTEST_SKIP() << "the archives come from debian-archives-check.sh";
        m_dir = std::string(dir) + "\\";
        s_asked = &asked;
    }
    void TearDown() override
    {
        s_asked = nullptr;
        ZipFamilyPackerTest::TearDown();
    }
    std::string Archive(const char* name) const { return m_dir + name; }

    // The packer with the test's password store and dialogs in place of the host's.
    std::unique_ptr<TWcxModule> LoadAsked()
    {
        auto module = Load();
        const auto library = static_cast<HMODULE>(module->LibraryHandle());
        const auto setCrypt = reinterpret_cast<wcx::TPkSetCryptCallbackW>(
            reinterpret_cast<void*>(::GetProcAddress(library, "PkSetCryptCallbackW")));
        const auto initialize = reinterpret_cast<TExtensionInitializeFunc>(
            reinterpret_cast<void*>(::GetProcAddress(library, "ExtensionInitialize")));
        EXPECT_NE(setCrypt, nullptr);
        EXPECT_NE(initialize, nullptr);
        if (setCrypt == nullptr || initialize == nullptr)
            return module;
        // The last argument tells the library whether the store has a master key. It is read from
        // the member at this moment, so a test has to change storeHasMasterKey before it calls
        // LoadAsked.
        setCrypt(&TestCryptProc, 0, storeHasMasterKey ? 1 : 0);
        auto record = std::make_unique<TExtensionStartupRecord>();
        // Zeroed first, so every callback the test does not supply is null and not a stray
        // address. RecordSize states how much of the record is valid.
        std::memset(record.get(), 0, sizeof *record);
        record->RecordSize = sizeof *record;
        record->PluginInputBox = &TestInputBox;
        record->PluginMessageBox = &TestMessageBox;
        initialize(record.get());
        return module;
    }

    static std::vector<Listed> Sorted(std::vector<Listed> listed)
    {
        std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.name < b.name; });
        return listed;
    }

    // Tests assign a whole new value to this before each case, which also clears the recorded
    // prompts and messages. The object stays where it is, so s_asked remains valid throughout.
    TAsked asked;
    bool storeHasMasterKey = true;

private:
    std::string m_dir;
};

TEST_F(ZipFamilyDebianArchivesTest, DotTarsListTheirTreeAndOneUnsafeNameHidesNothing)
{
    const auto module = Load();
    // Names come without any "./" in front, and the archive's own root is not listed as an entry.
    // Sorting takes the order in which the tree was packed out of the comparison.
    EXPECT_EQ(Sorted(List(*module, Archive("dot.tar.gz"))),
              (std::vector<Listed>{{"secret.txt", 11}, {"sub/", 0}, {"sub/inner.txt", 6}}));
    const std::string target = folder / "dot\\";
    ::CreateDirectoryW(Wide(target).c_str(), nullptr);
    EXPECT_EQ(Process(*module, Archive("dot.tar.gz"), target), 0);
    EXPECT_EQ(ReadFileBytes(target + "sub\\inner.txt"), "inner\n");
    // Listed by its own name for the host to refuse, the entries around it as they are.
    EXPECT_EQ(List(*module, Archive("unsafe.tar")), (std::vector<Listed>{{"secret.txt", 11}, {"../escape.txt", 6}}));
}

// Links in a tar are either made as links or reported as errors. The test runs its own loop
// because Process stops at the first failure, while here some entries are expected to fail and
// those after them must still be read.
TEST_F(ZipFamilyDebianArchivesTest, LinksBecomeLinksOrAnErrorNeverAnEmptyFile)
{
    const auto module = Load();
    const std::string target = folder / "links\\";
    ::CreateDirectoryW(Wide(target).c_str(), nullptr);
    int32_t result = -1;
    const wcx::THandle handle = module->OpenArchive(Archive("links.tar"), wcx::kOpenExtract, result);
    ASSERT_NE(handle, nullptr);
    // The keys are the names as the packer reports them, with backslashes, so they are looked up
    // below as "sub\inner.txt" and not in the form that List returns.
    std::map<std::string, int32_t> codes;
    std::map<std::string, int32_t> attributes;
    std::unique_ptr<TWCXHeader> header;
    while (module->ReadHeader(handle, header) == 0)
    {
        attributes[header->FileName] = header->FileAttr;
        const std::string path = target + header->FileName;
        if ((header->FileAttr & 0x10) != 0)
        {
            ::CreateDirectoryW(Wide(path).c_str(), nullptr);
            codes[header->FileName] = module->ProcessFile(handle, wcx::kSkip, "", "");
        }
        else
            codes[header->FileName] = module->ProcessFile(handle, wcx::kExtract, "", path);
    }
    module->CloseArchive(handle);
    EXPECT_EQ(codes["secret.txt"], 0);
    EXPECT_EQ(codes["sub\\inner.txt"], 0);
    // 0x400 is FILE_ATTRIBUTE_REPARSE_POINT, the attribute Windows gives symbolic links, so a host
    // can tell a link from a file before extracting it.
    EXPECT_EQ(attributes["link.txt"] & 0x400, 0x400) << "listed as a link";
    EXPECT_EQ(codes["hard.txt"], 0);
    EXPECT_EQ(ReadFileBytes(target + "hard.txt"), "top secret\n") << "a hard link to the file before it";
    // A link out of the archive's folder is never made: a later entry could write through it.
    EXPECT_EQ(codes["sub\\escape"], wcx::kBadData);
    EXPECT_EQ(::GetFileAttributesW(Wide(target + "sub\\escape").c_str()), INVALID_FILE_ATTRIBUTES);
    // Symbolic links need a right Windows may not grant, and Wine makes none: either a link to the
    // right target or an error with nothing in its place, never an empty file.
    for (const auto& [name, pointsTo] :
         std::vector<std::pair<std::string, std::string>>{{"link.txt", "top secret\n"}, {"linkdir", ""}})
    {
        SCOPED_TRACE(name);
        // GetFileAttributesW describes the link itself and does not follow it, which is why the
        // reparse attribute can be checked here, whereas ReadFileBytes below reads through the
        // link to its target.
        const DWORD made = ::GetFileAttributesW(Wide(target + name).c_str());
        if (codes[name] != 0)
        {
            EXPECT_EQ(codes[name], wcx::kECreate);
            EXPECT_EQ(made, INVALID_FILE_ATTRIBUTES);
            continue;
        }
        ASSERT_NE(made, INVALID_FILE_ATTRIBUTES);
        EXPECT_NE(made & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
        if (name == "linkdir")
        {
            EXPECT_NE(made & FILE_ATTRIBUTE_DIRECTORY, 0u) << "a link to a folder is a folder link";
        }
        else
            EXPECT_EQ(ReadFileBytes(target + name), pointsTo);
    }
}

TEST_F(ZipFamilyDebianArchivesTest, BothZipEncryptionsReadWithThePasswordFromTheStoreOrTheUser)
{
    for (const char* name : {"traditional.zip", "aes.zip"})
    {
        SCOPED_TRACE(name);
        // Each case pairs what the store and the user offer with the expected code and the number
        // of prompts. A right password in the store asks nobody. A stale one is tried first and
        // costs no prompt, so one question is enough. With no answers at all, the first prompt is
        // cancelled and the extraction aborts.
        const struct
        {
            const char* what;
            std::string stored;
            std::vector<std::string> answers;
            int32_t result;
            size_t prompts;
        } cases[] = {
            {"from the store", "pass word", {}, 0, 0},
            {"asked, wrong first", "", {"wrong", "pass word"}, 0, 2},
            {"a wrong stored one, then asked", "stale", {"pass word"}, 0, 1},
            {"cancelled", "", {}, wcx::kEAborted, 1},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            asked = {c.stored, c.answers, {}, {}};
            // A new library copy for each case, loaded after the answers are set, so a password
            // accepted in one case cannot open the archive in the next.
            const auto module = LoadAsked();
            // The pointer difference is the index of the case, so the folders end in .0 to .3 and
            // no case sees the files of another. "sub" is made beforehand for the file inside it.
            const std::string target = folder / (std::string(name) + "." + std::to_string(&c - cases) + "\\");
            ::CreateDirectoryW(Wide(target).c_str(), nullptr);
            ::CreateDirectoryW(Wide(target + "sub").c_str(), nullptr);
            EXPECT_EQ(Process(*module, Archive(name), target), c.result);
            // The archive holds more than one encrypted file, yet a single right answer is enough:
            // the password is kept for the entries that follow and not asked for again.
            EXPECT_EQ(asked.prompts.size(), c.prompts);
            if (c.prompts == 2 && asked.prompts.size() == 2)
            {
                // rfind with position 0 tests for a prefix. The second prompt has to tell the user
                // that the first answer was wrong before it repeats the question.
                EXPECT_EQ(asked.prompts[1].rfind("Wrong password. ", 0), 0u) << asked.prompts[1];
            }
            if (c.result == 0)
            {
                EXPECT_EQ(ReadFileBytes(target + "secret.txt"), "top secret\n");
                EXPECT_EQ(ReadFileBytes(target + "sub\\inner.txt"), "inner\n");
            }
            else
                EXPECT_EQ(ReadFileBytes(target + "secret.txt"), "<missing>");
        }
    }
    // Testing asks the same way: the one password for every entry. A store without a master key
    // holds nothing and is not asked.
    asked = {"pass word", {"pass word"}, {}, {}};
    // The store does hold the right password here, so consulting it would mean no prompt at all.
    // The one prompt counted below proves that it was left alone.
    storeHasMasterKey = false;
    const auto module = LoadAsked();
    EXPECT_EQ(Process(*module, Archive("aes.zip"), ""), 0);
    EXPECT_EQ(asked.prompts.size(), 1u);
}

// The zip it writes goes beside the Debian archives, for 7z to read in debian-archives-check.sh.
TEST_F(ZipFamilyDebianArchivesTest, EncryptWritesAes256AndNeverAnArchiveInTheClear)
{
    const std::string source = folder / "src\\";
    ::CreateDirectoryW(Wide(source).c_str(), nullptr);
    ::CreateDirectoryW(Wide(source + "sub").c_str(), nullptr);
    WriteFileBytes(source + "secret.txt", "top secret\n");
    std::string big;
    for (uint32_t i = 0; i < 300000; ++i)
        big += static_cast<char>('a' + (i * 7919u) % 26);
    WriteFileBytes(source + "sub\\big.txt", big);
    const std::string list = std::string("secret.txt") + '\0' + "sub\\" + '\0' + "sub\\big.txt" + '\0';
    const int32_t flags = wcx::kPackSavePaths | wcx::kPackEncrypt;
    // Three ways for encryption not to happen, none of which may leave a file. A tar.gz cannot be
    // encrypted and says so in a message. Two different entries give a message and a new question,
    // which is cancelled as no answers are left. A cancelled confirmation needs no message.
    const struct
    {
        const char* archive;
        std::vector<std::string> answers;
        int32_t result;
        size_t messages;
    } refused[] = {
        {"secret.tar.gz", {"pass word", "pass word"}, wcx::kNotSupported, 1},
        // Two that differ are asked again; then Cancel.
        {"differ.zip", {"pass word", "pass wort"}, wcx::kEAborted, 1},
        {"cancelled.zip", {"pass word"}, wcx::kEAborted, 0},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.archive);
        asked = {"", c.answers, {}, {}};
        const auto module = LoadAsked();
        EXPECT_EQ(module->PackFiles(folder / c.archive, "", source, list, flags), c.result);
        EXPECT_EQ(ReadFileBytes(folder / c.archive), "<missing>") << "nothing in the clear";
        EXPECT_EQ(asked.messages.size(), c.messages) << "the reason, unless cancelled";
    }

    // The password is asked for twice per attempt. The first pair differs and is rejected, the
    // second agrees, so all four answers are used and packing goes ahead.
    asked = {"", {"pass word", "pass wort", "pass word", "pass word"}, {}, {}};
    auto module = LoadAsked();
    const std::string archive = Archive("ours-aes.zip");
    ASSERT_EQ(module->PackFiles(archive, "", source, list, flags), 0);
    const std::string bytes = ReadFileBytes(archive);
    EXPECT_EQ(bytes.find("top secret"), std::string::npos);
    EXPECT_EQ(bytes.find("abcdefg"), std::string::npos);
    // Read back with the password, and refused without it.
    asked = {"pass word", {}, {}, {}};
    module = LoadAsked();
    EXPECT_EQ(List(*module, archive), (std::vector<Listed>{{"secret.txt", 11}, {"sub/", 0}, {"sub/big.txt", 300000}}));
    const std::string target = folder / "back\\";
    ::CreateDirectoryW(Wide(target).c_str(), nullptr);
    ::CreateDirectoryW(Wide(target + "sub").c_str(), nullptr);
    EXPECT_EQ(Process(*module, archive, target), 0);
    EXPECT_EQ(ReadFileBytes(target + "secret.txt"), "top secret\n");
    EXPECT_EQ(ReadFileBytes(target + "sub\\big.txt"), big);
    // Nothing in the store and a single wrong answer: the first prompt takes it, the second finds
    // none left and counts as Cancel.
    asked = {"", {"not it"}, {}, {}};
    module = LoadAsked();
    EXPECT_EQ(Process(*module, archive, ""), wcx::kEAborted) << "a wrong password, then Cancel";
}

TEST_F(ZipFamilyDebianArchivesTest, ZipTimesComeFromTheExtendedTimeFieldAndACutZipIsNoArchive)
{
    const auto module = Load();
    int32_t result = -1;
    const wcx::THandle handle = module->OpenArchive(Archive("times.zip"), wcx::kOpenList, result);
    ASSERT_NE(handle, nullptr);
    std::unique_ptr<TWCXHeader> header;
    ASSERT_EQ(module->ReadHeader(handle, header), 0);
    // The third field is the day of the week, which SystemTimeToFileTime ignores, so 0 will do.
    // The seconds are odd on purpose: DOS times count in steps of two seconds, so 9 cannot come
    // from that field.
    SYSTEMTIME utc{2024, 3, 0, 5, 6, 7, 9, 0};
    FILETIME expected{};
    ::SystemTimeToFileTime(&utc, &expected);
    // FILETIME comes as two 32-bit halves. The high one is widened before the shift, as shifting a
    // 32-bit value by 32 is undefined.
    EXPECT_EQ(header->MfileTime, (static_cast<uint64_t>(expected.dwHighDateTime) << 32) | expected.dwLowDateTime)
        << "to the second, where the DOS time is two seconds off";
    module->CloseArchive(handle);
    EXPECT_EQ(List(*module, Archive("truncated.zip")), (std::vector<Listed>{{"open error 14", 0}}));
}

} // namespace
} // namespace filesources
