// The ravlen.exe a user gets: its crash reports still find source lines, and it carries no other debug
// information (that goes to ravlen.debug beside it).
#include "foundation/DebugLineInfo.h"
#include "foundation/LineInfo.h"
#include "main/ProgramProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The section names of a PE file, the long ones ("/<offset>") looked up in its string table.
std::vector<std::string> SectionNames(const std::vector<char>& image)
{
    // Every read of the image goes through this bounds check, so a short or empty file ends in an
    // exception and a failed test, not a read past the buffer.
    auto at = [&](size_t offset, size_t size)
    {
        if (offset + size > image.size())
            throw std::runtime_error("truncated image");
        return image.data() + offset;
    };
    auto u16 = [&](size_t offset)
    {
        std::uint16_t value;
        // Copied because a header field may lie at an offset unaligned for its type.
        std::memcpy(&value, at(offset, 2), 2);
        return value;
    };
    auto u32 = [&](size_t offset)
    {
        std::uint32_t value;
        std::memcpy(&value, at(offset, 4), 4);
        return value;
    };
    // The four bytes at 0x3C give the offset of the PE signature; the COFF header starts right
    // after its 4 bytes.
    const size_t header = u32(0x3C) + 4;
    const size_t sections = u16(header + 2);
    const size_t symbols = u32(header + 8);
    // The string table has no pointer of its own: it follows the symbol table, whose records take
    // 18 bytes each.
    const size_t stringTable = symbols + size_t{u32(header + 12)} * 18;
    const size_t first = header + 20 + u16(header + 16);
    std::vector<std::string> names;
    for (size_t k = 0; k < sections; ++k)
    {
        // The field is padded with zeros but has no terminator when all 8 bytes are used, so it is
        // copied before its length is measured.
        std::string name(at(first + k * 40, 8), 8);
        name.resize(std::strlen(name.c_str()));
        // ".debug_line" has 11 characters and cannot fit in 8, so the field holds a reference:
        // "/4" means the text 4 bytes from the start of the string table.
        if (!name.empty() && name[0] == '/')
            name = at(stringTable + std::stoul(name.substr(1)), 1);
        names.push_back(name);
    }
    return names;
}

TEST(ShippedProgram, KeepsItsLineTablesAndNoOtherDebugInformation)
{
    const fs::path program = maintest::TProgramProcesses::ProgramPath();
    ASSERT_TRUE(fs::exists(program)) << "the Windows build makes ravlen.exe beside the tests";
    std::ifstream in(program, std::ios::binary);
    const std::vector<char> image{std::istreambuf_iterator<char>(in), {}};

    const std::vector<std::string> names = SectionNames(image);
    EXPECT_NE(std::find(names.begin(), names.end(), ".debug_line"), names.end());
    for (const std::string& name : names)
    {
        // A prefix test, so ".gnu_debuglink" is not caught by it.
        if (name.rfind(".debug", 0) == 0)
        {
            EXPECT_TRUE(name == ".debug_line" || name == ".debug_line_str") << name;
        }
    }
    EXPECT_NE(std::find(names.begin(), names.end(), ".gnu_debuglink"), names.end());
    EXPECT_TRUE(fs::exists(program.parent_path() / "ravlen.debug"));

    // u8string() yields char8_t, so the UTF-8 bytes are copied into a plain string.
    const std::u8string path = program.u8string();
    const auto file = foundation::OpenFileByteSource(std::string(path.begin(), path.end()));
    ASSERT_TRUE(file);
    foundation::DebugLineData data;
    std::string reason;
    ASSERT_TRUE(foundation::LoadDebugLine(*file, data, reason)) << reason;
    // The program's own units are in the tables, named for the source tree.
    const std::string strings(data.lineStrings.begin(), data.lineStrings.end());
    EXPECT_NE(strings.find("Ravlen.cpp"), std::string::npos);
    EXPECT_NE(strings.find("MainWindow.cpp"), std::string::npos);
}

} // namespace
