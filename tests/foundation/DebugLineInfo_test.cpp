/*
 * Builds DWARF line tables byte by byte and checks what address lookups make of them. A Program
 * collects opcodes, a UnitSpec adds the version, offset size and name tables, and Assemble()
 * appends the finished unit to a DebugLineData, which SearchLineInfo() then walks. The same data
 * also goes through the compressed form and back, and is cut or falsified to see that readers stop
 * cleanly. Outside Windows a last test loads the running program's own tables and looks up a call
 * whose line it knows.
 */
#include "foundation/DebugLineInfo.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace foundation
{
namespace
{

using Bytes = std::vector<unsigned char>;

// Writes the low `size` bytes, lowest first, as the tables here are little-endian. `size` must not
// exceed 8, or the shift would pass the width of the value.
void Put(Bytes& out, std::uint64_t value, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02. The
// loop tests at its end so that 0 still writes one byte.
void PutUleb(Bytes& out, std::uint64_t value)
{
    do
    {
        unsigned char byte = value & 0x7F;
        value >>= 7;
        out.push_back(value ? byte | 0x80 : byte);
    } while (value);
}

// The signed form may stop only when the bits left are all copies of the sign and bit 6 of the
// last byte shows that sign. So -1 is the single byte 7F, but 64 needs C0 00, since 40 alone would
// read back as -64.
void PutSleb(Bytes& out, std::int64_t value)
{
    for (;;)
    {
        unsigned char byte = value & 0x7F;
        value >>= 7;
        const bool done = (value == 0 && !(byte & 0x40)) || (value == -1 && (byte & 0x40));
        out.push_back(done ? byte : byte | 0x80);
        if (done)
            return;
    }
}

void PutText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// A line program written opcode by opcode.
struct Program
{
    Bytes bytes;
    // An extended opcode: 0, then the length 9, which counts the opcode byte 2 and the eight
    // address bytes. The length has to change if the address width does.
    Program& SetAddress(std::uint64_t address)
    {
        bytes.insert(bytes.end(), {0, 9, 2});
        Put(bytes, address, 8);
        return *this;
    }
    Program& Line(std::int64_t delta)
    {
        bytes.push_back(3);
        PutSleb(bytes, delta);
        return *this;
    }
    // The operand counts instructions; it equals bytes here because Assemble() sets the minimum
    // instruction length to 1.
    Program& Advance(std::uint64_t delta)
    {
        bytes.push_back(2);
        PutUleb(bytes, delta);
        return *this;
    }
    Program& File(std::uint64_t file)
    {
        bytes.push_back(4);
        PutUleb(bytes, file);
        return *this;
    }
    Program& Column(std::uint64_t column)
    {
        bytes.push_back(5);
        PutUleb(bytes, column);
        return *this;
    }
    // Adds a row from the current registers. The setters above add none by themselves, and what
    // they set stays in force for later rows.
    Program& Copy()
    {
        bytes.push_back(1);
        return *this;
    }
    // Closes the sequence at the current address, so Advance() past the last row must come first
    // to give that row a length. The registers then return to their starting values.
    Program& EndSequence()
    {
        bytes.insert(bytes.end(), {0, 1, 1});
        return *this;
    }
};

struct UnitSpec
{
    unsigned version = 3;
    bool dwarf64 = false;
    std::vector<std::string> directories;                // from version 5 the first is the unit's folder
    std::vector<std::pair<std::string, unsigned>> files; // name and directory index
    Program program;
};

// Appends one unit to `data` (its names, from version 5, to the line strings).
void Assemble(DebugLineData& data, const UnitSpec& unit)
{
    // The width of the header length and of each line string offset; the 64-bit form widens both.
    const size_t offsetSize = unit.dwarf64 ? 8 : 4;
    // Kept apart until complete, because its size is written in front of it.
    Bytes header;
    Put(header, 1, 1); // minimum instruction length
    if (unit.version >= 4)
        Put(header, 1, 1); // maximum operations per instruction
    Put(header, 1, 1);     // default is-statement
    // With base -5, range 14 and opcode base 13, a special opcode moves the address by (op - 13) /
    // 14 and the line by (op - 13) % 14 - 5. For 0xFF that is 242: 17 bytes on and 4 - 5 = -1
    // line.
    Put(header, 0xFB, 1);  // line base -5
    Put(header, 14, 1);    // line range
    Put(header, 13, 1);    // opcode base
    // Operand counts for standard opcodes 1 to 12; an opcode base of 13 calls for exactly twelve
    // entries.
    header.insert(header.end(), {0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1});
    const auto lineString = [&](const std::string& text)
    {
        // The offset is taken before the text goes in, so it points at the first character. Units
        // share this string section, so offsets run on from one unit to the next.
        const size_t offset = data.lineStrings.size();
        PutText(data.lineStrings, text);
        Put(header, offset, offsetSize);
    };
    if (unit.version < 5)
    {
        for (const std::string& directory : unit.directories)
            PutText(header, directory);
        // An empty name ends the list, even when there are no directories; the file list below
        // ends the same way.
        header.push_back(0);
        for (const auto& [name, directory] : unit.files)
        {
            PutText(header, name);
            // Directory index, modification time and length are ULEB values written as single
            // bytes, so the index must stay below 128.
            header.insert(header.end(), {static_cast<unsigned char>(directory), 0, 0});
        }
        header.push_back(0);
    }
    else
    {
        // One format pair: content type 1 (path) in form 0x1F (an offset into the line strings).
        // From version 5 lists carry a count instead of an end mark.
        header.insert(header.end(), {1, 1, 0x1F});
        PutUleb(header, unit.directories.size());
        for (const std::string& directory : unit.directories)
            lineString(directory);
        // Two format pairs: the path as a line string offset, then the directory index (2) as one
        // plain byte (0x0B).
        header.insert(header.end(), {2, 1, 0x1F, 2, 0x0B});
        PutUleb(header, unit.files.size());
        for (const auto& [name, directory] : unit.files)
        {
            lineString(name);
            header.push_back(static_cast<unsigned char>(directory));
        }
    }

    Bytes afterLength;
    Put(afterLength, unit.version, 2);
    if (unit.version >= 5)
        afterLength.insert(afterLength.end(), {8, 0});
    // Counts from just after this field to the first opcode, which is how a reader finds the
    // program.
    Put(afterLength, header.size(), offsetSize);
    afterLength.insert(afterLength.end(), header.begin(), header.end());
    afterLength.insert(afterLength.end(), unit.program.bytes.begin(), unit.program.bytes.end());
    if (unit.dwarf64)
    {
        // This mark in the 32-bit length announces an 8-byte length. Neither form counts the
        // length field itself.
        Put(data.line, 0xFFFFFFFF, 4);
        Put(data.line, afterLength.size(), 8);
    }
    else
        Put(data.line, afterLength.size(), 4);
    data.line.insert(data.line.end(), afterLength.begin(), afterLength.end());
}

// Rows at 0x1000 (line 10), 0x1010 (line 12, column 4), 0x1020 (line 20); the sequence ends at 0x1030.
UnitSpec SampleUnit(unsigned version, bool dwarf64)
{
    UnitSpec unit;
    unit.version = version;
    unit.dwarf64 = dwarf64;
    if (version >= 5)
    {
        // File numbers start at 0 from version 5 and at 1 before, while the file register starts
        // at 1 in both. Listing main.cpp twice makes 1 and 2 name the same files in every version.
        unit.directories = {"/build", "/src/lib"};
        unit.files = {{"main.cpp", 1}, {"main.cpp", 1}, {"/abs/other.h", 0}};
    }
    else
    {
        unit.directories = {"/src/lib"};
        unit.files = {{"main.cpp", 1}, {"/abs/other.h", 0}};
    }
    // The line register runs 1 + 9 = 10, + 2 = 12, + 8 = 20. Column(0) is needed because the
    // column 4 of the second row would otherwise carry over to the third.
    unit.program.SetAddress(0x1000)
        .Line(9)
        .Copy()
        .Advance(0x10)
        .Line(2)
        .Column(4)
        .Copy()
        .Advance(0x10)
        .Line(8)
        .Column(0)
        .File(2)
        .Copy()
        .Advance(0x10)
        .EndSequence();
    return unit;
}

struct LookupCase
{
    std::uint64_t address;
    AddressKind kind;
    int line;
    int column;
    const char* file;
};

TEST(DebugLineInfoTest, RowsOfEveryVersionAndOffsetSize)
{
    // A return address at the start of a row names the row before it (the call); an instruction names
    // its own row; past the last row but inside the sequence is the last row.
    const LookupCase cases[] = {
        {0x1008, AddressKind::Return, 10, 0, "/src/lib/main.cpp"},
        {0x1010, AddressKind::Return, 10, 0, "/src/lib/main.cpp"},
        {0x1010, AddressKind::Instruction, 12, 4, "/src/lib/main.cpp"},
        {0x1011, AddressKind::Return, 12, 4, "/src/lib/main.cpp"},
        {0x102F, AddressKind::Return, 20, 0, "/abs/other.h"},
        {0x1030, AddressKind::Return, 20, 0, "/abs/other.h"},
        {0x1000, AddressKind::Return, 10, 0, "/src/lib/main.cpp"},
    };
    for (unsigned version : {2u, 3u, 4u, 5u})
    {
        for (bool dwarf64 : {false, true})
        {
            DebugLineData data;
            Assemble(data, SampleUnit(version, dwarf64));
            for (const LookupCase& test : cases)
            {
                SCOPED_TRACE("version " + std::to_string(version) + (dwarf64 ? " 64-bit" : " 32-bit") + " address " +
                             std::to_string(test.address));
                const SourcePosition found = SearchLineInfo(data, test.address, test.kind);
                EXPECT_EQ(found.line, test.line);
                EXPECT_EQ(found.column, test.column);
                EXPECT_EQ(found.fileName, test.file);
            }
            // One byte before the first row and one byte past the end of the sequence both belong
            // to no row.
            EXPECT_EQ(SearchLineInfo(data, 0xFFF).line, -1);
            EXPECT_EQ(SearchLineInfo(data, 0x1031).line, -1);
        }
    }
}

TEST(DebugLineInfoTest, WalksMixedUnitsAndSequencesOutOfOrder)
{
    DebugLineData data;
    UnitSpec first;
    first.files = {{"first.cpp", 0}};
    // Inline code sits in a section of its own, linked above the unit's main sequence.
    first.program.SetAddress(0x9000).Line(99).Copy().Advance(0x20).EndSequence();
    // Registers start afresh after the end of a sequence, so this one begins at 1 + 49 = 50, not
    // at 149. Its addresses lie below those of the sequence before it.
    first.program.SetAddress(0x2000).Line(49).Copy().Advance(0x40).Line(1).Copy().Advance(0x10).EndSequence();
    Assemble(data, first);
    Assemble(data, SampleUnit(5, true));
    Assemble(data, SampleUnit(2, false)); // a later unit for the same addresses is never reached

    EXPECT_EQ(SearchLineInfo(data, 0x9010).line, 100);
    EXPECT_EQ(SearchLineInfo(data, 0x2010).line, 50);
    EXPECT_EQ(SearchLineInfo(data, 0x2048).line, 51);
    // Found in the second unit, so the walk must step over the first by its length and switch from
    // 32-bit version 3 to 64-bit version 5.
    const SourcePosition second = SearchLineInfo(data, 0x1018);
    EXPECT_EQ(second.line, 12);
    EXPECT_EQ(second.fileName, "/src/lib/main.cpp");
}

TEST(DebugLineInfoTest, DamagedUnitsEndTheirWalkSafely)
{
    DebugLineData whole;
    Assemble(whole, SampleUnit(5, false));
    // Every prefix of a unit, and a unit length that claims more than is there, ends without a read
    // outside the data (the sanitizers watch).
    for (size_t length = 0; length < whole.line.size(); ++length)
    {
        DebugLineData cut = whole;
        cut.line.resize(length);
        SearchLineInfo(cut, 0x1018);
    }
    DebugLineData lying = whole;
    // The two low bytes of the unit length now claim at least 0xFFF0 bytes, far more than follow.
    // The rows that are there must still be found.
    lying.line[0] = 0xF0;
    lying.line[1] = 0xFF;
    EXPECT_EQ(SearchLineInfo(lying, 0x1018).line, 12);
    // Names live outside the line data, so losing them costs the file name but not the line.
    DebugLineData noStrings = whole;
    noStrings.lineStrings.clear();
    const SourcePosition nameless = SearchLineInfo(noStrings, 0x1018);
    EXPECT_EQ(nameless.line, 12);
    EXPECT_EQ(nameless.fileName, "");

    // A line register driven past its range, by an advance or by a special opcode, wraps instead of
    // overflowing; rows keep their places, and lines stay inside the range of a position.
    constexpr std::int64_t far = std::numeric_limits<std::int64_t>::max();
    DebugLineData wrapping;
    UnitSpec unit;
    unit.program.SetAddress(0x1000).Line(far - 1).Copy().Advance(0x10).Line(far).Line(5).Copy();
    // 3 - 3 = 0, then the register falls to the smallest value; the special opcode takes one more
    // line off and wraps it to the largest, in a row at 0x1010 + 17 = 0x1021.
    unit.program.Line(-3).Line(std::numeric_limits<std::int64_t>::min());
    unit.program.bytes.push_back(0xFF); // 17 bytes on, one line back
    unit.program.Advance(0x10).EndSequence();
    Assemble(wrapping, unit);
    EXPECT_EQ(SearchLineInfo(wrapping, 0x1008).line, std::numeric_limits<int>::max());
    EXPECT_EQ(SearchLineInfo(wrapping, 0x1018).line, 3);
    EXPECT_EQ(SearchLineInfo(wrapping, 0x1028).line, std::numeric_limits<int>::max());
}

TEST(DebugLineInfoTest, CompressedFormRoundTripsAndRejectsDamage)
{
    DebugLineData data;
    Assemble(data, SampleUnit(5, false));
    data.linkBase = 0x140000000;
    const Bytes packed = MakeCompressedLineData(data);

    MemoryByteSource source(packed.data(), packed.size());
    DebugLineData back;
    std::string reason;
    ASSERT_TRUE(ReadCompressedLineData(source, 0, back, reason)) << reason;
    EXPECT_EQ(back.line, data.line);
    EXPECT_EQ(back.lineStrings, data.lineStrings);
    EXPECT_EQ(back.linkBase, data.linkBase);

    // An older file ends after the line data.
    DebugLineData older = data;
    older.lineStrings.clear();
    const Bytes olderPacked = MakeCompressedLineData(older);
    MemoryByteSource olderSource(olderPacked.data(), olderPacked.size());
    // `back` still holds the strings of the first read, so the check for emptiness also shows that
    // a read replaces old contents.
    ASSERT_TRUE(ReadCompressedLineData(olderSource, 0, back, reason));
    EXPECT_EQ(back.line, data.line);
    EXPECT_TRUE(back.lineStrings.empty());

    // A length far beyond the data is refused without allocating it; a cut stream is refused.
    Bytes plain;
    Put(plain, ~std::uint64_t{0} >> 8, 8);
    Put(plain, 0, 8);
    plain.insert(plain.end(), {1, 2, 3});
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    Bytes lyingPacked(size);
    // The stream itself is valid zlib, so the refusal has to come from the lengths inside.
    // compress2 takes the capacity in `size` and leaves the packed size there, which the source
    // below uses.
    ASSERT_EQ(compress2(lyingPacked.data(), &size, plain.data(), static_cast<uLong>(plain.size()), 9), Z_OK);
    MemoryByteSource lyingSource(lyingPacked.data(), size);
    EXPECT_FALSE(ReadCompressedLineData(lyingSource, 0, back, reason));
    Bytes cutPacked(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2));
    MemoryByteSource cutSource(cutPacked.data(), cutPacked.size());
    EXPECT_FALSE(ReadCompressedLineData(cutSource, 0, back, reason));
    const Bytes garbage(100, 0x55);
    MemoryByteSource garbageSource(garbage.data(), garbage.size());
    EXPECT_FALSE(ReadCompressedLineData(garbageSource, 0, back, reason));
    // With position 0, rfind can match only at the start, so this is a prefix test; the text after
    // it may vary.
    EXPECT_EQ(reason.rfind("Crashed parsing the dwarf line info: ", 0), 0u);
}

TEST(DebugLineInfoTest, UnknownFilesAreNotSupported)
{
    const Bytes text(200, 'x');
    MemoryByteSource source(text.data(), text.size());
    DebugLineData data;
    std::string reason;
    EXPECT_FALSE(LoadDebugLine(source, data, reason));
    EXPECT_EQ(reason, "File not supported.");

    Bytes elf(64, 0);
    // The literal is split because E is a hex digit and would be read as part of \x7F. Byte 4 is
    // the ELF class, where only 1 (32-bit) and 2 (64-bit) are defined, so 7 passes the magic and
    // fails the header.
    std::memcpy(elf.data(),
                "\x7F"
                "ELF\x07",
                5);
    MemoryByteSource badClass(elf.data(), elf.size());
    EXPECT_FALSE(LoadDebugLine(badClass, data, reason));
    EXPECT_EQ(reason, "Invalid header.");
}

TEST(DebugLineInfoTest, AbsoluteModulePaths)
{
    EXPECT_EQ(AbsoluteModulePath("C:\\prog\\", "plugin.dll"), "C:\\prog\\plugin.dll");
    // "." vanishes and ".." takes the "x" before it away; the next two show that a path with a
    // drive or a server keeps its own root.
    EXPECT_EQ(AbsoluteModulePath("C:\\prog\\", "sub\\.\\x\\..\\plugin.dll"), "C:\\prog\\sub\\plugin.dll");
    EXPECT_EQ(AbsoluteModulePath("C:\\prog\\", "D:\\other\\plugin.dll"), "D:\\other\\plugin.dll");
    EXPECT_EQ(AbsoluteModulePath("C:\\prog\\", "\\\\server\\share\\p.dll"), "\\\\server\\share\\p.dll");
}

#ifndef _WIN32
class FileSource final : public ByteSource
{
public:
    explicit FileSource(const char* name)
        : m_stream(name, std::ios::binary)
    {
        m_stream.seekg(0, std::ios::end);
        m_size = static_cast<std::uint64_t>(m_stream.tellg());
    }
    std::uint64_t Size() const override { return m_size; }
    bool Read(std::uint64_t offset, void* buffer, size_t size) override
    {
        // A read past the end leaves the stream in a failed state, which would make each later
        // seek and read fail too.
        m_stream.clear();
        m_stream.seekg(static_cast<std::streamoff>(offset));
        m_stream.read(static_cast<char*>(buffer), static_cast<std::streamsize>(size));
        return static_cast<size_t>(m_stream.gcount()) == size;
    }

private:
    std::ifstream m_stream;
    std::uint64_t m_size = 0;
};

// Must not be inlined: merged into its caller, it would yield the caller's return address instead
// of a place in the test.
__attribute__((noinline)) void* ReturnAddress()
{
    return __builtin_return_address(0);
}

// The compiler's own line tables (DWARF 5 from GCC 12) read back from this very program.
TEST(DebugLineInfoTest, FindsTheLineOfACallInThisProgram)
{
    // clang-format off
    const int line = __LINE__; void* const address = ReturnAddress();
    // clang-format on
    Dl_info module{};
    ASSERT_NE(dladdr(address, &module), 0);
    FileSource file("/proc/self/exe");
    DebugLineData data;
    std::string reason;
    ASSERT_TRUE(LoadDebugLine(file, data, reason)) << reason;
    // The tables hold link-time addresses, so the load base is taken off. This fits a
    // position-independent program, which is linked at base 0.
    const auto linkAddress =
        reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module.dli_fbase);
    const SourcePosition found = SearchLineInfo(data, linkAddress);
    EXPECT_EQ(found.line, line);
    // The folder in front depends on how the build named the source, so just the file's own name
    // is looked for.
    EXPECT_NE(found.fileName.find("DebugLineInfo_test.cpp"), std::string::npos) << found.fileName;
}
#endif

} // namespace
} // namespace foundation
