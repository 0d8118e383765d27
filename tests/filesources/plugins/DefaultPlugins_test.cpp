/*
 * Checks how a library's kind is read from its first bytes, which file a plug-in path ends up at,
 * and how the default packer rows merge into a user's list. The file tests share a fixture with a
 * fresh temporary folder: PeFile makes the bytes, Write puts them on disk and hands back the path
 * to test. The packer test works on plain strings and an in-memory list, so the folder stays empty
 * there.
 */
#include "UniqueTempName.h"
#include "filesources/archives/WcxModuleList.h"
#include "filesources/plugins/DefaultPlugins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace filesources
{
namespace
{

namespace fs = std::filesystem;

class DefaultPlugins : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / testing_support::UniqueTempName("default-plugins-");
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    // Returns the path as UTF-8 bytes. The unnamed stream is destroyed at the end of its
    // statement, so the file is flushed and closed before a caller opens it.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
        const std::u8string text = (m_folder / name).u8string();
        return std::string(text.begin(), text.end());
    }

    fs::path m_folder;
};

// An MZ stub whose header at 0x40 says PE with the optional-header magic given.
std::string PeFile(uint16_t magic)
{
    // Just long enough for the magic: 0x40 bytes of stub, 4 of signature, 20 of COFF header and 2
    // of magic make 90, with the magic at 88 and 89, low byte first.
    std::string bytes(0x40 + 24 + 2, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[60] = 0x40;
    // The explicit length keeps both NULs. Built from the bare literal, the string would be 2
    // bytes long and the replace would shrink the buffer to 88, cutting off the place of the
    // magic.
    bytes.replace(0x40, 4, std::string("PE\0\0", 4));
    bytes[0x40 + 24] = static_cast<char>(magic & 0xFF);
    bytes[0x40 + 25] = static_cast<char>(magic >> 8);
    return bytes;
}

TEST_F(DefaultPlugins, BinaryTypeFromTheHeader)
{
    // The split after \x7F stops the hex escape from taking in the E of ELF. The byte after ELF
    // tells 32 from 64 bit, and each Mach-O magic appears in both byte orders. "short" ends before
    // offset 60, where the header position is stored; "pastend" is 64 bytes long but points to
    // 0xFFFF.
    struct Case
    {
        const char* name;
        std::string bytes;
        TBinaryType type;
    } cases[] = {
        {"pe32", PeFile(0x10B), btPe32},
        {"pe64", PeFile(0x20B), btPe64},
        {"elf32",
         std::string("\x7F"
                     "ELF\x01\x01",
                     6),
         btElf32},
        {"elf64",
         std::string("\x7F"
                     "ELF\x02\x01",
                     6),
         btElf64},
        {"macho32", std::string("\xCE\xFA\xED\xFE", 4), btMacho32},
        {"macho32be", std::string("\xFE\xED\xFA\xCE", 4), btMacho32},
        {"macho64", std::string("\xCF\xFA\xED\xFE", 4), btMacho64},
        {"macho64be", std::string("\xFE\xED\xFA\xCF", 4), btMacho64},
        {"short", std::string("MZ\x90\0\x03\0\0\0\x04\0", 10), btUnknown},
        {"pastend", std::string("MZ") + std::string(58, '\0') + std::string("\xFF\xFF\0\0", 4), btUnknown},
        {"text", "hello, world", btUnknown},
        {"empty", "", btUnknown},
    };
    for (const Case& test : cases)
        EXPECT_EQ(GetBinaryType(Write(test.name, test.bytes)), test.type) << test.name;
    EXPECT_EQ(GetBinaryType((m_folder / "missing.dll").string()), btUnknown);
    EXPECT_EQ(GetBinaryType(m_folder.string()), btUnknown) << "a folder can't be read as a file";
}

TEST_F(DefaultPlugins, CheckPluginPrefersThe64BitFileAndRefusesOthers)
{
    // CheckPlugin rewrites its argument: the 32-bit demo.wcx goes in, and the path of demo.wcx64
    // beside it comes out with no message shown.
    std::string chosen = Write("demo.wcx", PeFile(0x10B));
    const std::string wide = Write("demo.wcx64", PeFile(0x20B));
    std::string message;
    const auto show = [&message](const std::string& text) { message = text; };
    EXPECT_TRUE(CheckPlugin(chosen, show));
    EXPECT_EQ(chosen, wide);
    EXPECT_EQ(message, "");

    std::string old = Write("old.wcx", PeFile(0x10B));
    EXPECT_FALSE(CheckPlugin(old, show));
    EXPECT_EQ(message,
              "This plugin is built for Ravlen for Windows 32 bit.\r\nIt can not work with Ravlen for Windows 64 bit!");
    std::string text = Write("text.wcx", "not a library");
    EXPECT_FALSE(CheckPlugin(text, show));
    EXPECT_EQ(message, "This is not a valid plugin!");
}

TEST_F(DefaultPlugins, PackerRowsFollowTheirRules)
{
    TWCXModuleList list;
    const std::string mine = "C:\\mine\\zip.wcx64";
    const std::string other = "C:\\other\\bz.wcx64";
    list.Add("ZIP", 1, mine);
    list.Add("bz2", 2, other);
    list.Add("jar", 3, other);
    list.Add("xz", 4, false, other);
    RegisterDefaultPackerPlugins(list);
    // Compares case exactly, so finding "ZIP" also shows that the row kept the user's spelling.
    const auto find = [&list](const std::string& extension)
    {
        for (int32_t i = 0; i < list.Count(); ++i)
            if (list.GetExt(i) == extension)
                return i;
        return -1;
    };
    const std::string path = DefaultZipPackerPath();
    struct Case
    {
        const char* extension;
        int32_t flags;
        std::string path;
        bool enabled;
    } cases[] = {
        {"ZIP", 735, mine, true}, // flags reset, the user's path kept
        {"bz2", 91, path, true},  // pointed back
        {"jar", 3, other, true},  // only when missing
        {"xz", 4, other, false},  // kept as the user left it
        {"tar", 223, path, true}, // added
        {"lzma", 1, path, true},  // added
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.extension);
        const int32_t index = find(test.extension);
        ASSERT_GE(index, 0);
        EXPECT_EQ(list.GetFlags(index), test.flags);
        EXPECT_EQ(list.GetFileName(index), test.path);
        EXPECT_EQ(list.GetEnabled(index), test.enabled);
    }
    // Four rows were there before, so ten were added.
    EXPECT_EQ(list.Count(), 14);
    RegisterDefaultPackerPlugins(list);
    EXPECT_EQ(list.Count(), 14) << "a second run adds nothing";
}

} // namespace
} // namespace filesources
